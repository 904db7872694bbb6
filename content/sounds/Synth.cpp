/*
 * Turns lists of partials into float buffers, and float buffers into finished 16-bit clips. Struck
 * and plucked tones are summed from damped sinusoids, while Sine and Harmonics read a shared table
 * for sounds that steer their own phase. Levels are free while buffers are mixed; Finish then
 * scales to a common peak and rounds to shorts, so it comes last. RunAtOnce spreads independent
 * jobs over threads, and the sine table they share is read-only once built.
 */
#include "content/sounds/Synth.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <thread>
#include <vector>

#ifdef __linux__
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace wp::synth {

namespace {

constexpr int kTableBits = 12;
constexpr int kTableSize = 1 << kTableBits;
constexpr double kPi = std::numbers::pi;
constexpr float kPeakLevel = 0.70795f;  // -3 dBFS

// Built on the first call; a local static is initialised once even if several threads arrive
// together. The extra last entry lets Sine read i + 1 when i is 4095.
const std::array<float, kTableSize + 1>& SineTable() {
    static const auto table = [] {
        std::array<float, kTableSize + 1> t{};
        for (int i = 0; i <= kTableSize; ++i) t[i] = float(std::sin(2 * kPi * i / kTableSize));
        return t;
    }();
    return table;
}

// Each entry is a ratio to the base frequency, a level and a decay time in seconds.
constexpr Partial kMarimba[] = {{1, 1, 0.42}, {3.98, 0.22, 0.07}, {9.2, 0.05, 0.025}, {2.0, 0.04, 0.2}};
constexpr Partial kPluck[] = {{1, 1, 0.8},    {2, 0.45, 0.45},   {3, 0.22, 0.3},
                              {4, 0.12, 0.2}, {5, 0.06, 0.14},   {6, 0.03, 0.1}};
constexpr Partial kBell[] = {{1, 1, 0.7}, {2.76, 0.35, 0.35}, {5.40, 0.16, 0.18}, {8.93, 0.07, 0.09}};
constexpr Partial kGlock[] = {{1, 1, 0.5}, {2.0, 0.15, 0.3}, {3.0, 0.25, 0.12}, {5.4, 0.05, 0.05}};
constexpr Partial kSoftBass[] = {{1, 1, 0.55}, {2, 0.3, 0.25}, {3, 0.08, 0.12}};

}  // namespace

// Note 69 is 440 Hz and 12 steps double it, so 81 gives 880 and 57 gives 220. Fractions give
// pitches between keys.
double MidiToHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

// Takes the phase in turns, not radians, and keeps only the fraction: 2.25 becomes 0.25, table
// position 1024, value 1. Negative phases work too, as floor takes -0.25 to 0.75.
float Sine(double cycles) {
    const double f = cycles - std::floor(cycles);
    const double pos = f * kTableSize;
    const int i = int(pos);
    const float frac = float(pos - i);
    const auto& t = SineTable();
    return t[i] + (t[i + 1] - t[i]) * frac;
}

// Dividing by a0 makes that coefficient 1, so it need not be stored.
void Biquad::Set(double b0, double b1, double b2, double a0, double a1, double a2) {
    b0_ = float(b0 / a0);
    b1_ = float(b1 / a0);
    b2_ = float(b2 / a0);
    a1_ = float(a1 / a0);
    a2_ = float(a2 / a0);
}

void Biquad::Lowpass(double freq, double q) {
    // The cap at 0.45 of the rate keeps w below pi. Past pi the sine turns negative, a2 exceeds 1
    // and the filter would blow up. q must not be zero.
    const double w = 2 * kPi * std::min(freq, kRate * 0.45) / kRate, c = std::cos(w), a = std::sin(w) / (2 * q);
    Set((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + a, -2 * c, 1 - a);
}

void Biquad::Highpass(double freq, double q) {
    const double w = 2 * kPi * std::min(freq, kRate * 0.45) / kRate, c = std::cos(w), a = std::sin(w) / (2 * q);
    Set((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + a, -2 * c, 1 - a);
}

void Biquad::Bandpass(double freq, double q) {
    const double w = 2 * kPi * std::min(freq, kRate * 0.45) / kRate, c = std::cos(w), a = std::sin(w) / (2 * q);
    Set(a, 0, -a, 1 + a, -2 * c, 1 - a);
}

namespace {

// Adds one damped sinusoid by rotating a phasor: a few multiplies a sample, no
// sin(). After the attack, eight phasors a sample apart advance together by
// eight samples, which the compiler turns into vector code.
void AddDamped(float* out, int n, double freq, double amp, double tau, int attack) {
    const double w = 2 * kPi * freq / kRate;
    // Decay per sample: after tau seconds the level has fallen to 1/e.
    const double r = std::exp(-1.0 / (tau * kRate));
    const double cr = r * std::cos(w), sr = r * std::sin(w);
    double re = amp, im = 0;  // the imaginary part is the sine, starting at 0
    int i = 0;
    // The attack runs one sample at a time because its gain changes with each; a raised cosine
    // lifts it from 0 towards 1.
    for (; i < n && i < attack; ++i) {
        out[i] += float(im) * (0.5f - 0.5f * std::cos(float(kPi) * float(i) / float(attack)));
        const double nre = re * cr - im * sr;
        im = re * sr + im * cr;
        re = nre;
    }
    constexpr int kLanes = 8;
    float zr[kLanes], zi[kLanes];
    // Seeds the lanes with the next eight samples, carrying on from the phase and level the attack
    // ended on.
    for (int k = 0; k < kLanes; ++k) {
        zr[k] = float(re);
        zi[k] = float(im);
        const double nre = re * cr - im * sr;
        im = re * sr + im * cr;
        re = nre;
    }
    const double r8 = std::pow(r, kLanes);
    const float wr = float(r8 * std::cos(w * kLanes)), wi = float(r8 * std::sin(w * kLanes));
    // With n = 100 and attack = 10, eleven blocks take i from 10 to 98; the last two samples then
    // come from zi[0] and zi[1], which already hold the values due next.
    for (; i + kLanes <= n; i += kLanes) {
        float* o = out + i;
        for (int k = 0; k < kLanes; ++k) {
            o[k] += zi[k];
            const float nr = zr[k] * wr - zi[k] * wi;
            zi[k] = zr[k] * wi + zi[k] * wr;
            zr[k] = nr;
        }
    }
    for (int k = 0; i < n; ++i, ++k) out[i] += zi[k];
}

// Uses the same 18000 Hz limit as AddTone, so a partial that is skipped there does not lengthen
// the buffer.
int ToneLength(double freq, std::span<const Partial> partials) {
    double longest = 0;
    for (const Partial& p : partials)
        if (freq * p.ratio < 18000) longest = std::max(longest, p.tau * 6.9);  // -60 dB
    return Samples(longest);
}

// The memory pages wholly inside [from, to) go back to the system; what they
// held is never read again, and the buffer itself is freed as usual.
void GiveBack(float* from, float* to) {
#ifdef __linux__
    const auto page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    // The start rounds up and the end down, so a page shared with other data is left alone. With
    // 4096-byte pages, 5000 to 20000 gives back 8192 to 16384.
    const std::uintptr_t begin = (std::uintptr_t(from) + page - 1) & ~(page - 1);
    const std::uintptr_t end = std::uintptr_t(to) & ~(page - 1);
    if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_DONTNEED);
#else
    (void)from, (void)to;
#endif
}

}  // namespace

// Adds to what out already holds and never lengthens it: a tone running past the end is cut there,
// and one starting past the end is ignored.
void AddTone(Buffer& out, double startSec, double freq, double amp, std::span<const Partial> partials,
             double attackSec) {
    const int start = Samples(startSec);
    if (start >= int(out.size())) return;
    const int attack = std::max(1, Samples(attackSec));
    for (const Partial& p : partials) {
        // Very high partials are left out before they near half the sample rate, where they would
        // fold back as false tones. At 2000 Hz a ratio of 9.2 gives 18400 and is skipped.
        if (freq * p.ratio >= 18000) continue;
        const int n = std::min(Samples(p.tau * 6.9), int(out.size()) - start);
        AddDamped(out.data() + start, n, freq * p.ratio, amp * p.amp, p.tau, attack);
    }
}

Buffer RenderTone(double freq, std::span<const Partial> partials, double attackSec, double maxSec) {
    int length = ToneLength(freq, partials);
    const bool cut = maxSec > 0 && length > Samples(maxSec);
    if (cut) length = Samples(maxSec);
    Buffer b(length, 0.f);
    AddTone(b, 0, freq, 1, partials, attackSec);
    // A tone cut short is still sounding, so it fades over the last fifth (0.22 s of 1.1 s). An
    // uncut one has almost died away and needs 5 ms. A maxSec of zero or less means no cut.
    FadeOut(b, cut ? maxSec * 0.2 : 0.005);
    return b;
}

// Sums sines at 1, 2, 3... times the phase, with weights[0] on the first. Each next sine comes
// from the two before it, as sin((h+1)x) = 2 cos(x) sin(hx) - sin((h-1)x), so two table lookups
// serve any count.
float Harmonics(double cycles, const float* weights, int count) {
    const float s1 = Sine(cycles), c = Sine(cycles + 0.25);
    float prev = 0, cur = s1, sum = 0;
    for (int h = 0; h < count; ++h) {
        sum += weights[h] * cur;
        const float next = 2 * c * cur - prev;
        prev = cur;
        cur = next;
    }
    return sum;
}

// Drops what runs past the end of out. The offset must be zero or more; one past the end makes n
// negative and adds nothing.
void Mix(Buffer& out, const Buffer& src, int offset, float gain) {
    const int n = std::min(int(src.size()), int(out.size()) - offset);
    for (int i = 0; i < n; ++i) out[offset + i] += src[i] * gain;
}

void MixWrapped(Buffer& loop, const Buffer& src, long offset, float gain) {
    const long size = long(loop.size());
    // Brings any offset, negative ones too, into the loop, which must not be empty. In a loop of
    // 100, offset -30 starts at 70; a source of 50 puts 30 samples there and the other 20 at the
    // start.
    long pos = ((offset % size) + size) % size;
    std::size_t done = 0;
    while (done < src.size()) {
        const std::size_t run = std::min(src.size() - done, std::size_t(size - pos));
        float* dst = loop.data() + pos;
        const float* s = src.data() + done;
        for (std::size_t i = 0; i < run; ++i) dst[i] += s[i] * gain;
        done += run;
        pos = 0;
    }
}

std::span<const Partial> Marimba() { return kMarimba; }
std::span<const Partial> Pluck() { return kPluck; }
std::span<const Partial> Bell() { return kBell; }
std::span<const Partial> Glock() { return kGlock; }
std::span<const Partial> SoftBass() { return kSoftBass; }

void FadeIn(Buffer& b, double seconds) {
    const int n = std::min(int(b.size()), std::max(1, Samples(seconds)));
    for (int i = 0; i < n; ++i) b[i] *= 0.5f - 0.5f * std::cos(float(kPi) * float(i) / float(n));
}

void FadeOut(Buffer& b, double seconds) {
    const int n = std::min(int(b.size()), std::max(1, Samples(seconds)));
    const int size = int(b.size());
    // Counts back from the end. The quarter turn makes Sine a cosine, so the last sample gets gain
    // 0 and the one halfway through the fade gets 0.5.
    for (int i = 0; i < n; ++i) b[size - 1 - i] *= 0.5f - 0.5f * Sine(0.25 + 0.5 * i / n);
}

float Peak(const Buffer& b) {
    float peak = 0;
    for (float v : b) peak = std::max(peak, std::abs(v));
    return peak;
}

// The limit follows the buffer's own peak, so trimming works before levels are set. A silent
// buffer has limit 0 and keeps its length.
void TrimTail(Buffer& b, float relative) {
    const float limit = Peak(b) * relative;
    std::size_t end = b.size();
    while (end > 0 && std::abs(b[end - 1]) < limit) --end;
    // At least one sample stays, so Finish can touch the front and back of the clip.
    b.resize(std::max<std::size_t>(end, 1));
}

void SoftClip(Buffer& b, float drive) {
    // Keeps full scale at full scale: 1 maps to 1, while with drive 2 a sample of 0.5 rises to
    // about 0.79. The drive must not be zero.
    const float norm = 1.f / std::tanh(drive);
    for (float& v : b) v = std::tanh(v * drive) * norm;
}

// Threads draw indices from one counter, so each job runs once and a slow one holds up only its
// own thread. Jobs overlap in time, so they must not write shared data, and they must not throw:
// that would end the program.
void RunAtOnce(std::size_t count, unsigned threads, const std::function<void(std::size_t)>& job) {
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i; (i = next.fetch_add(1)) < count;) job(i);
    };
    // The core count may be reported as 0, hence the lower bound of 1. The caller is one of the n,
    // so n = 1 starts no thread.
    const unsigned n = std::min<std::size_t>(std::clamp(std::thread::hardware_concurrency(), 1u, threads), count);
    std::vector<std::thread> helpers;
    for (unsigned i = 1; i < n; ++i) helpers.emplace_back(work);
    work();
    for (auto& t : helpers) t.join();
}

// One-shots are trimmed and faded at both ends to avoid clicks; a loop is left whole, since either
// would break its seam.
AudioClip Finish(std::string name, Buffer b, bool loop) {
    if (!loop) {
        TrimTail(b);
        FadeIn(b, 0.0015);
        FadeOut(b, std::min(0.012, b.size() / double(kRate) * 0.2));
    }
    // Measured after the fades and before the conversion, which gives the floats away as it goes.
    const float peak = Peak(b);
    const float scale = peak > 0 ? kPeakLevel * 32767.f / peak : 0.f;
    AudioClip clip;
    clip.name = std::move(name);
    clip.sampleRate = kRate;
    // A stretch at a time, each stretch of floats given back once converted:
    // a loop is made while the game plays, and its floats and its samples
    // side by side would be half as much again as the floats alone.
    clip.samples.reserve(b.size());
    constexpr std::size_t kStretch = 64 * 1024;
    for (std::size_t from = 0; from < b.size(); from += kStretch) {
        const std::size_t to = std::min(b.size(), from + kStretch);
        // Stays within the reserved room, so samples already converted are not moved.
        clip.samples.resize(to);
        for (std::size_t i = from; i < to; ++i) {
            const float v = b[i] * scale;
            // The cast drops the fraction, so half is added away from zero to round: -2.6 becomes
            // -3.1, then -3.
            clip.samples[i] = short(v + (v >= 0 ? 0.5f : -0.5f));
        }
        GiveBack(b.data() + from, b.data() + to);
    }
    if (!loop) clip.samples.front() = clip.samples.back() = 0;
    return clip;
}

}  // namespace wp::synth

#include "content/sounds/Effects.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "content/sounds/Synth.h"

namespace wp::effects {

using namespace synth;

namespace {

constexpr double kPi = std::numbers::pi;

// Gain of the last 5 ms of a span of n samples, so a span never ends on a step.
float EndFade(int i, int n) {
    const int fade = std::min(n, Samples(0.005));
    return i < n - fade ? 1.f : float(n - i) / float(fade);
}

// A sine whose frequency and level follow functions of time (seconds).
template <typename Freq, typename Env>
void AddSweep(Buffer& out, double startSec, double durSec, Freq freq, Env env) {
    const int start = Samples(startSec);
    const int n = std::min(Samples(durSec), int(out.size()) - start);
    double phase = 0;
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / kRate;
        out[start + i] += float(env(t)) * EndFade(i, n) * Sine(phase);
        phase += freq(t) / kRate;
    }
}

// Noise through a band-pass (two stages, for soft skirts) whose centre and
// level follow functions of time.
template <typename Centre, typename Env>
void AddNoiseBand(Buffer& out, double startSec, double durSec, double q, std::uint32_t seed, Centre centre,
                  Env env) {
    const int start = Samples(startSec);
    const int n = std::min(Samples(durSec), int(out.size()) - start);
    Noise noise(seed);
    Biquad bp1, bp2;
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / kRate;
        if (i % 32 == 0) {
            bp1.Bandpass(centre(t), q);
            bp2.Bandpass(centre(t), q);
        }
        out[start + i] += float(env(t)) * EndFade(i, n) * bp2.Process(bp1.Process(noise.Next()));
    }
}

double Decay(double t, double tau) { return std::exp(-t / tau); }
double Attack(double t, double a) { return t < a ? 0.5 - 0.5 * std::cos(kPi * t / a) : 1.0; }
// Rises over a, holds, falls to zero at the end d.
double Hump(double t, double a, double d) {
    if (t >= d) return 0;
    return Attack(t, a) * (t > d * 0.5 ? 0.5 + 0.5 * std::cos(kPi * (t - d * 0.5) / (d * 0.5)) : 1.0);
}
double Exp(double t, double d, double f0, double f1) { return f0 * std::pow(f1 / f0, std::min(t / d, 1.0)); }

// A sustained, slightly brassy tone for the fanfare and the losing phrase:
// summed harmonics with a vibrato and an attack-hold-release envelope.
void AddHorn(Buffer& out, double start, double dur, double freq, double amp, int harmonics, double bright,
             double vibrato = 0.006) {
    const double release = 0.2;
    const int s = Samples(start);
    const int n = std::min(Samples(dur + release), int(out.size()) - s);
    float weights[16] = {};
    harmonics = std::min({harmonics, 16, int(16000 / (freq * 1.02))});
    for (int h = 0; h < harmonics; ++h) weights[h] = float(std::pow(bright, h) / (h + 1));
    double phase = 0;
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / kRate;
        // Held with a slight droop, then a release that reaches zero.
        const double env = Attack(t, 0.025) *
                           (t < dur ? 1.0 - 0.15 * t / dur : 0.85 * (0.5 + 0.5 * std::cos(kPi * (t - dur) / release)));
        const double f = freq * (1 + vibrato * Sine(5.2 * t) * std::min(t / 0.25, 1.0));
        out[s + i] += float(amp * env) * Harmonics(phase, weights, harmonics);
        phase += f / kRate;
    }
}

// A formant meow: a buzzy source whose pitch rises and falls, through three
// resonances gliding from a closed "m-ee" to an open "aa" and a rounded "oo".
struct MeowShape {
    double duration, f0Start, f0Peak, f0End, vibratoDepth;
    double f1[3], f2[3];
};

constexpr float kSaw[12] = {1, 1 / 2.f, 1 / 3.f, 1 / 4.f, 1 / 5.f, 1 / 6.f, 1 / 7.f, 1 / 8.f, 1 / 9.f, 1 / 10.f, 1 / 11.f, 1 / 12.f};

AudioClip MakeMeow(const char* name, const MeowShape& m) {
    Buffer b(Samples(m.duration + 0.05), 0.f);
    Biquad formant[3];
    Noise breath(7);
    double phase = 0;
    const int n = Samples(m.duration);
    auto glide = [](const double v[3], double x) {
        return x < 0.35 ? v[0] + (v[1] - v[0]) * (x / 0.35) : v[1] + (v[2] - v[1]) * ((x - 0.35) / 0.65);
    };
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / kRate, x = t / m.duration;
        const double shape = x < 0.35 ? std::sin(kPi * 0.5 * x / 0.35) : std::cos(kPi * 0.5 * (x - 0.35) / 0.65);
        const double base = x < 0.35 ? m.f0Start : m.f0End;
        double f0 = base + (m.f0Peak - base) * shape;
        f0 *= 1 + m.vibratoDepth * std::sin(2 * kPi * 5.5 * t);
        if (i % 32 == 0) {
            formant[0].Bandpass(glide(m.f1, x), 5);
            formant[1].Bandpass(glide(m.f2, x), 8);
            formant[2].Bandpass(3100, 10);
        }
        // Band-limited saw: a few harmonics is enough under the formants.
        float src = Harmonics(phase, kSaw, std::min(12, int(12000 / f0))) + 0.08f * breath.Next();
        phase += f0 / kRate;
        const float v = formant[0].Process(src) + 0.7f * formant[1].Process(src) + 0.25f * formant[2].Process(src);
        const double env = Attack(t, 0.06) * (x > 0.7 ? 0.5 + 0.5 * std::cos(kPi * (x - 0.7) / 0.3) : 1.0);
        b[i] = float(env) * v;
    }
    return Finish(name, std::move(b));
}

}  // namespace

AudioClip ButtonClick() {
    Buffer b(Samples(0.09), 0.f);
    constexpr Partial body[] = {{1, 1, 0.014}, {0.5, 0.6, 0.022}, {2.3, 0.15, 0.006}};
    AddTone(b, 0, 1350, 1, body, 0.0008);
    AddNoiseBand(b, 0, 0.01, 1.2, 11, [](double) { return 2500; }, [](double t) { return 0.4 * Decay(t, 0.002); });
    return Finish("button_click", std::move(b));
}

AudioClip CatPop() {
    Buffer b(Samples(0.22), 0.f);
    // A bubble: a fast upward chirp that rings briefly at the top.
    auto f = [](double t) { return Exp(t, 0.045, 480, 1500); };
    AddSweep(b, 0, 0.2, f, [](double t) { return Attack(t, 0.002) * Decay(t, 0.045); });
    AddSweep(b, 0, 0.2, [&](double t) { return 2 * f(t); }, [](double t) { return 0.25 * Decay(t, 0.025); });
    AddTone(b, 0.035, 2250, 0.22, Glock(), 0.001);
    return Finish("cat_pop", std::move(b));
}

AudioClip CatLand() {
    Buffer b(Samples(0.07), 0.f);
    constexpr Partial tick[] = {{1, 1, 0.006}, {2.1, 0.35, 0.003}};
    AddTone(b, 0, 2600, 0.8, tick, 0.0005);
    constexpr Partial thump[] = {{1, 1, 0.018}};
    AddTone(b, 0, 190, 0.5, thump, 0.001);
    return Finish("cat_land", std::move(b));
}

AudioClip Bomb() {
    Buffer b(Samples(1.3), 0.f);
    AddSweep(b, 0, 1.25, [](double t) { return Exp(t, 0.45, 150, 38); },
             [](double t) { return Attack(t, 0.003) * Decay(t, 0.32); });
    // The blast: low-passed noise that darkens as it fades.
    Noise noise(3);
    Biquad lp;
    for (int i = 0; i < Samples(1.2); ++i) {
        const double t = double(i) / kRate;
        if (i % 32 == 0) lp.Lowpass(Exp(t, 0.6, 3500, 180), 0.8);
        b[i] += float(0.9 * Attack(t, 0.002) * Decay(t, 0.22)) * lp.Process(noise.Next());
    }
    SoftClip(b, 1.6f);
    return Finish("bomb", std::move(b));
}

AudioClip Rocket() {
    Buffer b(Samples(0.85), 0.f);
    AddNoiseBand(b, 0, 0.8, 1.5, 5, [](double t) { return Exp(t, 0.7, 500, 4500); },
                 [](double t) { return 1.2 * Hump(t, 0.25, 0.8); });
    AddSweep(b, 0, 0.8, [](double t) { return Exp(t, 0.7, 320, 1300); },
             [](double t) { return 0.25 * Hump(t, 0.3, 0.8); });
    return Finish("rocket", std::move(b));
}

AudioClip Paw() {
    Buffer b(Samples(0.36), 0.f);
    // Three claws in quick succession, each a downward scratch.
    for (int k = 0; k < 3; ++k) {
        AddNoiseBand(b, 0.055 * k, 0.12, 2.5, 20 + k, [k](double t) { return Exp(t, 0.11, 3200 - 300 * k, 900); },
                     [](double t) { return 1.6 * Hump(t, 0.01, 0.12); });
    }
    AddNoiseBand(b, 0, 0.34, 0.9, 29, [](double t) { return Exp(t, 0.34, 900, 300); },
                 [](double t) { return 0.6 * Hump(t, 0.05, 0.34); });
    return Finish("paw", std::move(b));
}

AudioClip Rainbow() {
    Buffer b(Samples(1.3), 0.f);
    const int notes[] = {84, 86, 88, 91, 93, 96, 98, 100, 103};
    for (int i = 0; i < 9; ++i) AddTone(b, 0.055 * i, MidiToHz(notes[i]), 0.5 + 0.03 * i, Bell(), 0.001);
    AddNoiseBand(b, 0, 1.0, 3, 41, [](double t) { return 7000 + 2000 * std::sin(2 * kPi * 3 * t); },
                 [](double t) { return 0.25 * Hump(t, 0.2, 1.0); });
    return Finish("rainbow", std::move(b));
}

AudioClip Swap() {
    Buffer b(Samples(0.5), 0.f);
    // One smooth air sweep up and back down.
    AddNoiseBand(b, 0, 0.46, 2.2, 51, [](double t) { return 350 + 2300 * std::sin(kPi * t / 0.46); },
                 [](double t) { return 1.3 * std::pow(std::sin(kPi * std::min(t / 0.46, 1.0)), 2); });
    AddSweep(b, 0.12, 0.3, [](double t) { return Exp(t, 0.2, 520, 780); },
             [](double t) { return 0.12 * Hump(t, 0.04, 0.3); });
    return Finish("swap", std::move(b));
}

AudioClip UseSkill() {
    Buffer b(Samples(0.9), 0.f);
    AddTone(b, 0, MidiToHz(88), 0.7, Bell(), 0.001);   // E6
    AddTone(b, 0.08, MidiToHz(95), 0.6, Bell(), 0.001);  // B6
    AddTone(b, 0, MidiToHz(76), 0.3, Marimba(), 0.002);
    return Finish("use_skill", std::move(b));
}

AudioClip GameWin() {
    Buffer b(Samples(2.6), 0.f);
    // G4 C5 E5 G5, then a held C6 over a C major chord.
    const int run[] = {67, 72, 76, 79};
    for (int i = 0; i < 4; ++i) AddHorn(b, 0.12 * i, 0.1, MidiToHz(run[i]), 0.35, 8, 0.75);
    AddHorn(b, 0.48, 1.1, MidiToHz(84), 0.4, 8, 0.72);
    for (int n : {60, 64, 67, 72}) AddHorn(b, 0.48, 1.1, MidiToHz(n), 0.14, 6, 0.6, 0.004);
    for (int n : {48, 60, 64, 67}) AddTone(b, 0.48, MidiToHz(n), 0.35, Pluck());
    for (int i = 0; i < 6; ++i) AddTone(b, 0.6 + 0.07 * i, MidiToHz(96 + (i % 3) * 4), 0.18, Bell(), 0.001);
    return Finish("game_win", std::move(b));
}

AudioClip GameLose() {
    Buffer b(Samples(2.2), 0.f);
    // A gentle falling phrase: G4 F#4 F4, then a long, wavering E4.
    const int notes[] = {67, 66, 65};
    for (int i = 0; i < 3; ++i) AddHorn(b, 0.36 * i, 0.28, MidiToHz(notes[i]), 0.4, 7, 0.55, 0.004);
    AddHorn(b, 1.08, 0.85, MidiToHz(64), 0.42, 7, 0.5, 0.02);
    AddTone(b, 1.08, MidiToHz(40), 0.4, SoftBass());
    return Finish("game_lose", std::move(b));
}

AudioClip ClearStart() {
    Buffer b(Samples(1.3), 0.f);
    const int run[] = {84, 88, 91, 96};
    for (int i = 0; i < 4; ++i) AddTone(b, 0.075 * i, MidiToHz(run[i]), 0.6, Marimba(), 0.001);
    AddTone(b, 0.3, MidiToHz(100), 0.35, Bell(), 0.001);
    for (int n : {60, 64, 67}) AddTone(b, 0.3, MidiToHz(n), 0.3, Pluck());
    return Finish("clear_start", std::move(b));
}

AudioClip Talk() {
    Buffer b(Samples(0.8), 0.f);
    // A cheerful "whoop" up into a bright chord.
    AddSweep(b, 0, 0.2, [](double t) { return Exp(t, 0.16, 620, 1570) * (1 + 0.02 * std::sin(2 * kPi * 24 * t)); },
             [](double t) { return 0.35 * Hump(t, 0.02, 0.2); });
    for (int n : {79, 84, 88}) AddTone(b, 0.16, MidiToHz(n), 0.35, Glock(), 0.001);
    for (int n : {67, 72, 76}) AddTone(b, 0.16, MidiToHz(n), 0.3, Pluck());
    return Finish("talk", std::move(b));
}

AudioClip Gift() {
    Buffer b(Samples(1.5), 0.f);
    // A harp run up the major scale, then a bell chord.
    const int scale[] = {72, 74, 76, 77, 79, 81, 83, 84, 86, 88, 89, 91};
    for (int i = 0; i < 12; ++i) AddTone(b, 0.032 * i, MidiToHz(scale[i]), 0.35, Pluck(), 0.001);
    for (int n : {84, 88, 91, 96}) AddTone(b, 0.42, MidiToHz(n), 0.3, Bell(), 0.001);
    return Finish("gift", std::move(b));
}

AudioClip Wheel() {
    Buffer b(Samples(3.2), 0.f);
    // Ticks of a ratchet that start fast and slow down as the wheel spends its spin.
    constexpr Partial tick[] = {{1, 1, 0.004}, {0.53, 0.6, 0.007}, {2.2, 0.3, 0.002}};
    double t = 0, gap = 0.045;
    int k = 0;
    while (t < 3.0) {
        AddTone(b, t, 2900 + 60 * (k++ % 2), 0.8, tick, 0.0004);
        t += gap;
        gap *= 1.065;
    }
    return Finish("wheel", std::move(b));
}

AudioClip Meow() {
    return MakeMeow("meow", {0.42, 560, 780, 470, 0.01, {380, 900, 500}, {2300, 1500, 1000}});
}

AudioClip BigMeow() {
    return MakeMeow("big_meow", {0.9, 380, 560, 300, 0.025, {330, 780, 420}, {2000, 1300, 850}});
}

AudioClip Reward() {
    Buffer b(Samples(1.0), 0.f);
    // Twinkles scattered over a short coin-like rise.
    AddTone(b, 0, MidiToHz(95), 0.5, Glock(), 0.001);
    AddTone(b, 0.09, MidiToHz(100), 0.55, Glock(), 0.001);
    const int notes[] = {103, 98, 105, 100, 108};
    const double times[] = {0.16, 0.22, 0.29, 0.37, 0.46};
    for (int i = 0; i < 5; ++i) AddTone(b, times[i], MidiToHz(notes[i]), 0.22, Bell(), 0.001);
    return Finish("reward", std::move(b));
}

}  // namespace wp::effects

#include "content/sounds/Music.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "content/sounds/Synth.h"

namespace wp::music {

using namespace synth;

namespace {

enum class Voice { Marimba, Vibes, Pluck, Bass, Shaker, Kick };

struct Note {
    int midi;      // -1 for a rest
    int eighths;
};

// "E5/2 G5 -/2": note name, optional sharp or flat, octave, length in eighths (default 1).
std::vector<Note> Parse(std::string_view text) {
    static constexpr int kSteps[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    std::vector<Note> notes;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (std::isspace(static_cast<unsigned char>(c)) || c == '|') {
            ++i;
            continue;
        }
        Note n{-1, 1};
        if (c == '-') {
            ++i;
        } else {
            int semis = kSteps[c - 'A'];
            ++i;
            if (text[i] == '#') semis++, i++;
            if (text[i] == 'b') semis--, i++;
            n.midi = 12 * (text[i++] - '0' + 1) + semis;
        }
        if (i < text.size() && text[i] == '/') {
            ++i;
            n.eighths = 0;
            while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
                n.eighths = n.eighths * 10 + (text[i++] - '0');
        }
        notes.push_back(n);
    }
    return notes;
}

constexpr Partial kVibes[] = {{1, 1, 0.9}, {4.0, 0.12, 0.15}, {10.0, 0.02, 0.03}};

// Each distinct note is rendered once and mixed in as often as it plays;
// that keeps a whole loop to a few milliseconds of synthesis. The notes are
// written down first, then rendered side by side and mixed in the order they
// were played, so the sum comes out the same.
class Arranger {
public:
    Arranger(int bars, int beatsPerBar, int samplesPerBeat)
        : spb_(samplesPerBeat), loop_(std::size_t(bars) * beatsPerBar * samplesPerBeat, 0.f) {}

    void Play(Voice voice, int midi, double beat, float gain) {
        auto [it, added] = index_.try_emplace(std::make_pair(int(voice), midi), notes_.size());
        if (added) notes_.push_back({voice, midi});
        plays_.push_back({it->second, long(beat * spb_ + 0.5), gain});
    }
    void Melody(Voice voice, std::string_view text, double startBeat, float gain) {
        double beat = startBeat;
        for (const Note& n : Parse(text)) {
            // Notes on the beat speak a little louder than those between beats.
            const bool onBeat = beat == double(long(beat));
            if (n.midi >= 0) Play(voice, n.midi, beat, gain * (onBeat ? 1.f : 0.85f));
            beat += n.eighths * 0.5;
        }
    }
    // The loop with every note played so far mixed in. A loop is made while
    // the game plays, so a note is rendered when the plays reach it (a few
    // side by side) and let go unless it plays again soon; one played later
    // is rendered again, the same.
    Buffer& Loop() {
        const std::size_t count = plays_.size(), never = std::size_t(-1);
        std::vector<std::size_t> nextUse(count), seen(notes_.size(), never);
        for (std::size_t k = count; k-- > 0;) {
            nextUse[k] = seen[plays_[k].note];
            seen[plays_[k].note] = k;
        }
        std::vector<Buffer> rendered(notes_.size());
        std::vector<std::size_t> batch;
        for (std::size_t k = 0; k < count; ++k) {
            const Placed& p = plays_[k];
            if (rendered[p.note].empty()) {
                batch.clear();
                for (std::size_t j = k; j < count && j < k + kSoon && batch.size() < kThreads; ++j) {
                    const std::size_t note = plays_[j].note;
                    if (rendered[note].empty() && std::find(batch.begin(), batch.end(), note) == batch.end())
                        batch.push_back(note);
                }
                RunAtOnce(batch.size(), kThreads, [&](std::size_t i) {
                    rendered[batch[i]] = Render(notes_[batch[i]].first, notes_[batch[i]].second);
                });
            }
            MixWrapped(loop_, rendered[p.note], p.offset, p.gain);
            if (nextUse[k] == never || nextUse[k] - k > kSoon) Buffer().swap(rendered[p.note]);
        }
        plays_.clear();
        notes_.clear();
        index_.clear();
        return loop_;
    }

private:
    static constexpr unsigned kThreads = 3;
    static constexpr std::size_t kSoon = 16;  // plays ahead a rendered note is kept for
    struct Placed {
        std::size_t note;
        long offset;
        float gain;
    };
    static Buffer Render(Voice voice, int midi) {
        const double f = MidiToHz(midi);
        switch (voice) {
            case Voice::Marimba: {
                // Higher bars ring shorter, as real ones do.
                const double k = std::min(1.0, 520.0 / f);
                const Partial p[] = {{1, 1, 0.5 * k + 0.12}, {3.98, 0.2, 0.06}, {9.2, 0.04, 0.02}};
                return RenderTone(f, p, 0.002, 1.1);
            }
            case Voice::Vibes: {
                Buffer b = RenderTone(f, kVibes, 0.003, 1.6);
                for (std::size_t i = 0; i < b.size(); ++i) b[i] *= 1.f - 0.18f * (0.5f + 0.5f * Sine(5.0 * i / kRate));
                return b;
            }
            case Voice::Pluck: return RenderTone(f, synth::Pluck(), 0.004, 1.0);
            case Voice::Bass: return RenderTone(f, SoftBass(), 0.006, 1.2);
            case Voice::Shaker: {
                Buffer b(Samples(0.05), 0.f);
                Noise noise(std::uint32_t(midi) * 7919u + 1u);
                // Kept between 5 and 11 kHz: a soft rattle, not a hiss.
                Biquad hp, lp;
                hp.Highpass(5000, 0.7);
                lp.Lowpass(11000, 0.7);
                for (std::size_t i = 0; i < b.size(); ++i) {
                    const double t = double(i) / kRate;
                    b[i] = float(std::min(1.0, t / 0.003) * std::exp(-t / 0.012)) * lp.Process(hp.Process(noise.Next()));
                }
                FadeOut(b, 0.005);
                return b;
            }
            case Voice::Kick: {
                Buffer b(Samples(0.22), 0.f);
                double phase = 0;
                for (std::size_t i = 0; i < b.size(); ++i) {
                    const double t = double(i) / kRate;
                    b[i] = float(std::min(1.0, t / 0.002) * std::exp(-t / 0.06)) * Sine(phase);
                    phase += (50 + 70 * std::exp(-t / 0.03)) / kRate;
                }
                FadeOut(b, 0.01);
                return b;
            }
        }
        return {};
    }

    int spb_;
    Buffer loop_;
    std::vector<std::pair<Voice, int>> notes_;  // distinct, in the order first played, not mixed in yet
    std::map<std::pair<int, int>, std::size_t> index_;
    std::vector<Placed> plays_;  // not mixed in yet
};

struct Chord {
    std::vector<int> tones;  // mid-register chord tones
    int bass;
};

// One chord per entry; two entries share a bar where a bar changes chord half way.
void ChordsStrummed(Arranger& a, std::span<const Chord> chords, std::span<const double> beats) {
    // A strum on 1, lighter chords on the "and" of 2 and on 4; bass on 1 and 3.
    for (std::size_t c = 0; c < chords.size(); ++c) {
        const Chord& ch = chords[c];
        const double at = beats[c], len = beats[c + 1] - beats[c];
        for (std::size_t k = 0; k < ch.tones.size(); ++k) a.Play(Voice::Pluck, ch.tones[k], at + 0.03 * k, 0.16f);
        if (len >= 4) {
            for (int t : ch.tones) a.Play(Voice::Pluck, t, at + 1.5, 0.09f);
            for (int t : ch.tones) a.Play(Voice::Pluck, t, at + 3, 0.11f);
        } else {
            for (int t : ch.tones) a.Play(Voice::Pluck, t, at + 1, 0.1f);
        }
        a.Play(Voice::Bass, ch.bass, at, 0.42f);
        if (len >= 4) a.Play(Voice::Bass, ch.bass + 7, at + 2, 0.3f);
    }
}

void ChordsBroken(Arranger& a, std::span<const Chord> chords, std::span<const double> beats) {
    // Eighth-note broken chords: low, mid, high, mid across the chord's span.
    for (std::size_t c = 0; c < chords.size(); ++c) {
        const Chord& ch = chords[c];
        const double at = beats[c], len = beats[c + 1] - beats[c];
        const int order[] = {0, 1, 2, 1};
        for (int e = 0; e < int(len * 2); ++e)
            a.Play(Voice::Pluck, ch.tones[order[e % 4] % ch.tones.size()], at + 0.5 * e, e % 2 ? 0.08f : 0.11f);
        a.Play(Voice::Bass, ch.bass, at, 0.45f);
        if (len >= 4) a.Play(Voice::Bass, ch.bass + 12, at + 2.5, 0.2f);
    }
}

void Groove(Arranger& a, int beats, bool kick) {
    for (int b = 0; b < beats; ++b) {
        a.Play(Voice::Shaker, b % 4, b + 0.5, 0.05f);
        a.Play(Voice::Shaker, 4 + b % 3, b, 0.025f);
        if (kick && b % 2 == 0) a.Play(Voice::Kick, 0, b, 0.22f);
    }
}

// A soft echo on the whole loop, run twice round so the echoes of the end
// land on the start and the loop stays seamless. Each repeat is the average of
// two neighbouring samples, a little darker than the last. Each round only
// looks back one delay, so it runs in a ring of that length rather than in a
// copy of the loop: the loop is made while the game plays.
void Echo(Buffer& loop, int delay, float feedback, float wet) {
    const std::size_t n = loop.size(), span = std::size_t(delay) + 1;
    // The round's last `span` samples: the first round starts from the dry
    // loop's, the second from the first round's.
    Buffer before(loop.end() - long(span), loop.end()), ring(span);
    for (int pass = 0; pass < 2; ++pass) {
        std::size_t w = 0;  // i % span: the ring's slot of i and of i - span
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t next = w + 1 == span ? 0 : w + 1;  // of i - delay
            const float back = i + 1 < span ? before[i + 1] : ring[next];
            const float further = i < span ? before[i] : ring[w];
            const float y = loop[i] + feedback * 0.5f * (back + further);
            ring[w] = y;
            if (pass == 1) loop[i] += wet * (y - loop[i]);
            w = next;
        }
        for (std::size_t k = 0; k < span; ++k) before[k] = ring[(w + k) % span];  // oldest at n % span
    }
}

}  // namespace

AudioClip SunnyPaws() {
    constexpr int kBars = 16, kSpb = kRate * 60 / 120;  // 22050: a whole number of samples a beat
    Arranger a(kBars, 4, kSpb);
    a.Melody(Voice::Marimba,
             "E5/2 G5/2 C6/3 G5 | A5/2 G5/2 E5/4 | F5/2 A5/2 C6/2 A5/2 | G5/3 F5 E5/2 D5/2 |"
             "E5/2 G5/2 C6/3 D6 | E6/2 D6/2 B5/4 | C6/2 A5/2 B5/2 D6/2 | C6/6 -/2 |"
             "A5 C6 A5/2 F5/2 A5/2 | B5 D6 B5/2 G5/4 | G5/2 B5/2 E6/3 D6 | C6/2 B5/2 A5/4 |"
             "F5/2 A5/2 D6/2 C6/2 | B5/2 A5/2 G5/2 F5/2 | E5/2 G5/2 C6/2 E6/2 | D6/3 B5 G5/2 -/2",
             0, 0.5f);
    const Chord C{{60, 64, 67}, 36}, Am{{57, 60, 64}, 45}, F{{57, 60, 65}, 41}, G{{55, 59, 62}, 43},
        Em{{55, 59, 64}, 40}, Dm{{57, 62, 65}, 38}, G7{{55, 59, 65}, 43};
    const Chord chords[] = {C, Am, F, G, C, Em, F, G, C, F, G, Em, Am, Dm, G, C, G7};
    const double beats[] = {0, 4, 8, 12, 16, 20, 24, 26, 28, 32, 36, 40, 44, 48, 52, 56, 60, 64};
    ChordsStrummed(a, chords, beats);
    Groove(a, kBars * 4, true);
    Echo(a.Loop(), kSpb * 3 / 4, 0.3f, 0.22f);
    return Finish("music_sunny_paws", std::move(a.Loop()), true);
}

AudioClip NapInTheSun() {
    constexpr int kBars = 12, kSpb = kRate * 60 / 112;  // 23625
    Arranger a(kBars, 4, kSpb);
    a.Melody(Voice::Vibes,
             "C5/2 F5/2 A5/2 G5/2 | F5/3 E5 D5/4 | D5/2 F5/2 Bb5/2 A5/2 | G5/4 E5/2 C5/2 |"
             "C5/2 F5/2 A5/2 C6/2 | E6/3 D6 C6/4 | Bb5/2 A5/2 G5/2 F5/2 | G5/6 -/2 |"
             "A5/2 F5/2 D5/2 F5/2 | Bb5/2 D6/2 C6/2 Bb5/2 | A5/2 G5/2 E5/2 G5/2 | F5/6 -/2",
             0, 0.45f);
    // An answering marimba an octave up in the bars where the tune rests.
    a.Melody(Voice::Marimba, "E6 C6 G5 C6", 30, 0.22f);
    a.Melody(Voice::Marimba, "A5 C6 F6 C6", 45, 0.22f);
    const Chord F{{53, 57, 60}, 41}, Dm{{50, 53, 57}, 38}, Bb{{50, 53, 58}, 34}, C{{52, 55, 60}, 36},
        Am{{52, 57, 60}, 45}, Gm{{50, 55, 58}, 43};
    const Chord chords[] = {F, Dm, Bb, C, F, Am, Bb, C, Dm, Bb, Gm, C, F};
    const double beats[] = {0, 4, 8, 12, 16, 20, 24, 28, 32, 36, 40, 42, 44, 48};
    ChordsBroken(a, chords, beats);
    Groove(a, kBars * 4, false);
    Echo(a.Loop(), kSpb / 2 * 3, 0.35f, 0.25f);
    return Finish("music_nap_in_the_sun", std::move(a.Loop()), true);
}

}  // namespace wp::music

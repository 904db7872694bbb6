#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "engine/Components.h"

namespace wp::synth {

// The sounds are made in floats at one rate and turned into 16-bit clips last.
constexpr int kRate = 44100;
using Buffer = std::vector<float>;

inline int Samples(double seconds) { return int(seconds * kRate + 0.5); }
double MidiToHz(double midi);

// Table sine of a phase given in cycles; accurate to about 1e-6.
float Sine(double cycles);

// Deterministic white noise in [-1, 1], so every start-up makes the same sounds.
class Noise {
public:
    explicit Noise(std::uint32_t seed = 0x9e3779b9u) : state_(seed ? seed : 1) {}
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return float(std::int32_t(state_)) * (1.f / 2147483648.f);
    }

private:
    std::uint32_t state_;
};

// RBJ biquad; coefficients can be changed while it runs (sweeps).
class Biquad {
public:
    void Lowpass(double freq, double q);
    void Highpass(double freq, double q);
    void Bandpass(double freq, double q);  // 0 dB peak
    float Process(float x) {
        const float y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

private:
    void Set(double b0, double b1, double b2, double a0, double a1, double a2);
    float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// One exponentially decaying partial of a struck or plucked tone.
struct Partial {
    double ratio;  // frequency relative to the note
    double amp;
    double tau;    // seconds for the partial to fall to 1/e
};

// A struck tone: damped partials with a short raised-cosine attack. Partials
// whose frequency would pass 18 kHz are left out.
void AddTone(Buffer& out, double startSec, double freq, double amp, std::span<const Partial> partials,
             double attackSec = 0.002);
// The same tone rendered alone, trimmed where it has died away (-60 dB), or
// at maxSec with a fade over its last fifth (for tones inside a dense mix).
Buffer RenderTone(double freq, std::span<const Partial> partials, double attackSec = 0.002, double maxSec = 0);

// Sum of weights[h] * sin((h + 1) * phase) by the Chebyshev recurrence: two
// table look-ups for any number of harmonics.
float Harmonics(double cycles, const float* weights, int count);

// Adds src * gain into out at a sample offset, clipped to out's end.
void Mix(Buffer& out, const Buffer& src, int offset, float gain = 1);
// Adds src * gain into a loop at an offset, wrapping past the end to the start.
void MixWrapped(Buffer& loop, const Buffer& src, long offset, float gain = 1);

// Simple timbres shared by effects and music.
std::span<const Partial> Marimba();
std::span<const Partial> Pluck();
std::span<const Partial> Bell();
std::span<const Partial> Glock();
std::span<const Partial> SoftBass();

// Raised-cosine fades over the first and last samples.
void FadeIn(Buffer& b, double seconds);
void FadeOut(Buffer& b, double seconds);
// Drops the tail once it stays below the threshold (relative to the peak).
void TrimTail(Buffer& b, float relative = 3e-4f);
float Peak(const Buffer& b);
void SoftClip(Buffer& b, float drive);

// Runs job(0) .. job(count - 1) on up to `threads` threads, the caller's
// among them, taking them in order; returns when all are done. The jobs must
// not touch each other's data.
void RunAtOnce(std::size_t count, unsigned threads, const std::function<void(std::size_t)>& job);

// Scales to a peak of -3 dBFS and converts to a 16-bit clip. One-shot sounds
// also get short fades so they never click; loops are left whole.
AudioClip Finish(std::string name, Buffer b, bool loop = false);

}  // namespace wp::synth

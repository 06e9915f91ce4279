#pragma once
#include <cstdint>
#include <vector>

// The building blocks of the generated sounds: a seeded noise source, oscillators, envelopes and filters.
// Everything is plain double arithmetic in a fixed order, so a sound comes out the same on every run.
namespace SoundGen {

inline constexpr int kSampleRate = 44100;
inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kTwoPi = 2.0 * kPi;

using Buffer = std::vector<double>;

inline int Samples(double seconds) { return static_cast<int>(seconds * kSampleRate + 0.5); }

// xorshift64*: the same numbers for the same seed on every platform.
class Noise {
public:
    explicit Noise(uint64_t seed) : state_(seed ? seed : 0x9E3779B97F4A7C15ull) {}
    double Next();  // uniform in [-1, 1)
    double Uniform(double lo, double hi) { return lo + (hi - lo) * (Next() * 0.5 + 0.5); }

private:
    uint64_t state_;
};

// Band-limited square/pulse with the given duty (PolyBLEP); phase in cycles.
double Pulse(double phase, double phaseStep, double duty);
double Triangle(double phase);

// 0 -> 1 over `attack` seconds (raised cosine), then exp(-t / decay).
double Pluck(double t, double attack, double decay);
// A raised-cosine window: 0 at the edges, 1 in the middle, over [start, start + length].
double Bell(double t, double start, double length);

// RBJ biquad; coefficients may be changed between samples for sweeps.
class Biquad {
public:
    void LowPass(double hz, double q);
    void HighPass(double hz, double q);
    void BandPass(double hz, double q);  // 0 dB peak
    double Process(double x);

private:
    void Set(double b0, double b1, double b2, double a0, double a1, double a2);
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Filters a loop as if it repeated forever: one pass settles the filter's state on the loop's own end, the
// second pass writes, so the output joins itself at the loop point.
void FilterLoop(Buffer& loop, Biquad filter);
void Filter(Buffer& sound, Biquad filter);

// Adds `source` into `target` from `offset` on; with `wrap`, what runs past the end continues at the start.
void MixInto(Buffer& target, const Buffer& source, int offset, double gain, bool wrap);

}  // namespace SoundGen

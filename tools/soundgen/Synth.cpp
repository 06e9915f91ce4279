/*
 * Generates and shapes sound as plain doubles. The oscillators and envelopes are pure functions of
 * phase or time, so the caller advances both. Noise and Biquad carry state from call to call,
 * which makes the order of calls part of the result. Filter and FilterLoop take their Biquad by
 * value, so the caller's copy keeps its history.
 */
#include "soundgen/Synth.h"

#include <cmath>

namespace SoundGen {

// The shifts would keep a zero state at zero forever, hence the constructor's substitute seed.
// Dividing 53 bits by 2^52 gives [0, 2), then shifted down by one.
double Noise::Next() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    const uint64_t bits = (state_ * 0x2545F4914F6CDD1Dull) >> 11;  // 53 bits
    return static_cast<double>(bits) / static_cast<double>(1ull << 52) - 1.0;
}

namespace {
// Correction within one step `dt` of a jump at phase 0: it climbs to 1 just before and restarts
// from -1 just after, so both sides of a rising edge meet at 0.
double PolyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double Wrap(double phase) { return phase - std::floor(phase); }
}  // namespace

double Pulse(double phase, double phaseStep, double duty) {
    const double p = Wrap(phase);
    double v = p < duty ? 1.0 : -1.0;
    v += PolyBlep(p, phaseStep);
    // Shifts the phase so the falling edge at `duty` lands on 0.
    v -= PolyBlep(Wrap(p + 1.0 - duty), phaseStep);
    // Removes the mean: duty 0.25 averages -0.5, so the levels become 1.5 and -0.5.
    return v - (2.0 * duty - 1.0);
}

double Triangle(double phase) { return 4.0 * std::fabs(Wrap(phase) - 0.5) - 1.0; }

double Pluck(double t, double attack, double decay) {
    if (t < 0) return 0;
    const double rise = t < attack ? 0.5 - 0.5 * std::cos(kPi * t / attack) : 1.0;
    return rise * std::exp(-t / decay);
}

double Bell(double t, double start, double length) {
    if (t < start || t > start + length) return 0;
    return 0.5 - 0.5 * std::cos(kTwoPi * (t - start) / length);
}

// Dividing by a0 spares Process that term; the sample history stays, so a sweep continues without
// a restart.
void Biquad::Set(double b0, double b1, double b2, double a0, double a1, double a2) {
    b0_ = b0 / a0;
    b1_ = b1 / a0;
    b2_ = b2 / a0;
    a1_ = a1 / a0;
    a2_ = a2 / a0;
}

void Biquad::LowPass(double hz, double q) {
    const double w = kTwoPi * hz / kSampleRate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
    Set((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::HighPass(double hz, double q) {
    const double w = kTwoPi * hz / kSampleRate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
    Set((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::BandPass(double hz, double q) {
    const double w = kTwoPi * hz / kSampleRate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
    Set(alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
}

double Biquad::Process(double x) {
    const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
}

void FilterLoop(Buffer& loop, Biquad filter) {
    for (double x : loop) filter.Process(x);
    for (double& x : loop) x = filter.Process(x);
}

void Filter(Buffer& sound, Biquad filter) {
    for (double& x : sound) x = filter.Process(x);
}

void MixInto(Buffer& target, const Buffer& source, int offset, double gain, bool wrap) {
    const size_t n = target.size();
    if (n == 0) return;
    for (size_t i = 0; i < source.size(); ++i) {
        size_t at = static_cast<size_t>(offset) + i;
        if (at >= n) {
            if (!wrap) break;
            // Modulo, not one subtraction, since a long source may lap the target several times.
            at %= n;
        }
        target[at] += gain * source[i];
    }
}

}  // namespace SoundGen

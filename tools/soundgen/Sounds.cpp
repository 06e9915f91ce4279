/*
 * Synthesises the game's effects, engine loops and garage music and encodes them as WAV data.
 * MakeWav finds a name in the Recipes() table, calls its render function for a fresh Buffer,
 * treats the ends according to the loop flag and passes the samples on with the recipe's peak.
 * Render functions sum oscillators and filtered noise sample by sample, or mix shorter buffers
 * into a longer one with MixInto. Noise generators get fixed seeds, so changing a seed, or the
 * number of values drawn from a generator, changes the sound.
 */
#include "soundgen/Sounds.h"

#include <algorithm>
#include <cmath>

#include "soundgen/Synth.h"
#include "soundgen/Wav.h"

namespace SoundGen {
namespace {

constexpr double kDt = 1.0 / kSampleRate;

double Sine(double hz, double t) { return std::sin(kTwoPi * hz * t); }
// Note 69 is 440 Hz and twelve notes double the frequency, so note 81 is 880 Hz.
double Midi(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// Raised-cosine fades at both ends, so a one-shot starts and stops without a click.
void FadeEdges(Buffer& b, double inSeconds, double outSeconds) {
    const int n = static_cast<int>(b.size());
    // The fades are cut to the buffer's length, so a very short sound is never indexed outside its
    // range.
    const int in = std::min(n, Samples(inSeconds)), out = std::min(n, Samples(outSeconds));
    // The gain is 0 at the first sample and 0.5 halfway. The second loop mirrors this from the
    // last sample inwards. A fade of zero samples skips its loop, so nothing is divided by zero.
    for (int i = 0; i < in; ++i) b[i] *= 0.5 - 0.5 * std::cos(kPi * i / in);
    for (int i = 0; i < out; ++i) b[n - 1 - i] *= 0.5 - 0.5 * std::cos(kPi * i / out);
}

// Turns a loop to start at its gentlest upward zero crossing, so it also starts from silence without a click.
void StartAtZeroCrossing(Buffer& loop) {
    // Stays 0 if there is no upward crossing, and the rotation then changes nothing.
    size_t best = 0;
    double gentlest = 1e300;
    for (size_t i = 1; i < loop.size(); ++i) {
        const double step = loop[i] - loop[i - 1];
        // Between a crossing from -0.5 to 0.4 and one from -0.1 to 0.05, the second wins with a
        // step of 0.15 against 0.9.
        if (loop[i - 1] < 0 && loop[i] >= 0 && step < gentlest) {
            gentlest = step;
            best = i;
        }
    }
    // Rotating keeps the circular order of the samples, so the old seam from last to first sample
    // moves inside the buffer unchanged.
    std::rotate(loop.begin(), loop.begin() + static_cast<std::ptrdiff_t>(best), loop.end());
}

// A struck metal object: inharmonic partials, the higher ones dying faster.
Buffer Ping(double hz, double seconds, double decay, const std::vector<double>& ratios, double brightness) {
    Buffer b(Samples(seconds));
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = i * kDt;
        double v = 0, amp = 1;
        // Partial k has level brightness^k and its decay divided by 1 + 0.6k. With brightness 0.7
        // and decay 0.25, the third partial starts at 0.49 and decays at about 0.114 s.
        for (size_t k = 0; k < ratios.size(); ++k, amp *= brightness)
            v += amp * Sine(hz * ratios[k], t) * Pluck(t, 0.0005, decay / (1.0 + 0.6 * k));
        b[i] = v;
    }
    return b;
}

// ---- impacts ----

Buffer Hit() {
    Buffer b(Samples(0.5));
    Noise noise(11);
    Biquad crack;
    crack.LowPass(2200, 0.7);
    double phase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = i * kDt;
        // The pitch drops from 160 Hz towards 50 Hz. Phase is summed step by step, because
        // multiplying a changing frequency by t would give the wrong pitch.
        phase += (50 + 110 * std::exp(-t / 0.035)) * kDt;
        const double body = std::sin(kTwoPi * phase) * Pluck(t, 0.002, 0.11);
        const double knock = 0.35 * Sine(190, t) * Pluck(t, 0.001, 0.04);
        const double grit = 0.9 * crack.Process(noise.Next()) * Pluck(t, 0.0005, 0.02);
        // tanh rounds off the peaks where the three layers add up and keeps the result between -1
        // and 1.
        b[i] = std::tanh(1.5 * (body + knock + grit));
    }
    return b;
}

Buffer Crash() {
    Buffer b(Samples(1.8));
    // pick has its own seed, so the choice of clangs and debris doesn't depend on how many noise
    // values the bed below consumes.
    Noise noise(23), pick(24);
    Biquad burst, scrape;
    burst.LowPass(5000, 0.7);
    scrape.BandPass(2200, 2.0);
    double phase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = i * kDt;
        phase += (38 + 70 * std::exp(-t / 0.06)) * kDt;
        const double boom = std::sin(kTwoPi * phase) * Pluck(t, 0.003, 0.3);
        // A quick burst over a quieter, longer tail, both shaping the same filtered noise.
        const double smash = burst.Process(noise.Next()) * (0.8 * Pluck(t, 0.002, 0.18) + 0.25 * Pluck(t, 0.01, 0.6));
        // The 23 Hz term swings the scrape's level between 0.2 and 1.0, which makes it judder.
        const double grind = 0.5 * scrape.Process(noise.Next()) * (0.6 + 0.4 * Sine(23, t)) * Bell(t, 0.15, 1.6);
        b[i] = boom + smash + grind;
    }
    // The bike and its parts hitting the road one after another, then small debris.
    const double clangAt[] = {0.0, 0.09, 0.23, 0.41, 0.62};
    double level = 1.0;
    for (double at : clangAt) {
        MixInto(b, Ping(pick.Uniform(300, 700), 0.9, 0.25, {1, 2.32, 4.25, 6.63, 9.38}, 0.7), Samples(at),
                0.5 * level, false);
        // The fifth clang is mixed in at 0.5 * 0.78^4, about 0.185.
        level *= 0.78;
    }
    // Debris starts by 1.5 s and lasts 0.2 s, and the last clang ends at 1.52 s, so the pieces fit
    // in the 1.8 s buffer.
    for (int k = 0; k < 10; ++k) {
        const double at = pick.Uniform(0.3, 1.5);
        MixInto(b, Ping(pick.Uniform(2500, 5000), 0.2, 0.04, {1, 2.7, 5.1}, 0.5), Samples(at),
                pick.Uniform(0.08, 0.16), false);
    }
    // Applied after the mixing, so that overlapping clangs are limited together with the bed.
    for (double& x : b) x = std::tanh(1.2 * x);
    return b;
}

// ---- riding events ----

// Air rushing past: noise swept down in pitch as the car goes by.
Buffer NearMiss() {
    Buffer b(Samples(0.75));
    Noise noise(31);
    Biquad band, body;
    body.LowPass(500, 0.7);
    const double pass = 0.32;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = i * kDt;
        // Retuned for each sample: the centre starts near 2500 Hz, passes 1600 Hz at the moment of
        // passing and settles towards 700 Hz.
        band.BandPass(700 + 1800 / (1 + std::exp((t - pass) / 0.05)), 3.0);
        // The narrower spread after the pass makes the sound die away faster than it swelled.
        const double spread = t < pass ? 0.14 : 0.10;
        const double env = std::exp(-std::pow((t - pass) / spread, 2));
        const double n = noise.Next();
        b[i] = env * (1.5 * band.Process(n) + 0.3 * body.Process(n));
    }
    return b;
}

Buffer BonusPickup() {
    Buffer b(Samples(0.55));
    const int notes[] = {84, 88, 91, 96};  // C6 E6 G6 C7
    for (int k = 0; k < 4; ++k) {
        // Notes start 55 ms apart and ring on over one another; the last one decays half as fast.
        const double start = 0.055 * k, f = Midi(notes[k]), decay = k == 3 ? 0.18 : 0.09;
        for (size_t i = static_cast<size_t>(Samples(start)); i < b.size(); ++i) {
            const double t = i * kDt - start;
            const double env = Pluck(t, 0.003, decay);
            b[i] += env * (0.5 * Pulse(f * t, f * kDt, 0.5) + 0.5 * Sine(f, t));
            if (k == 3) b[i] += 0.2 * Sine(2 * f, t) * Pluck(t, 0.003, 0.12);
        }
    }
    return b;
}

// Coins pouring onto a pile: clinks that come quicker and softer.
Buffer CoinsDrop() {
    Buffer b(Samples(1.2));
    Noise pick(41);
    double at = 0;
    // Bounded by time, not by a count, so the number of clinks follows from the random gaps.
    for (int k = 0; at < 0.95; ++k) {
        const double level = pick.Uniform(0.55, 1.0) * (1.0 - 0.5 * at);
        MixInto(b, Ping(pick.Uniform(2400, 3800), 0.4, pick.Uniform(0.06, 0.2), {1, 1.48, 2.27, 2.98}, 0.6),
                Samples(at), level, false);
        // The first three gaps are stretched by 1.4, to between 0.056 and 0.154 s.
        at += pick.Uniform(0.04, 0.11) * (k < 3 ? 1.4 : 1.0);
    }
    return b;
}

// ---- interface ----

// A soft two-note chime; FM at the attack gives it a bell's edge.
Buffer Chime(const int (&notes)[2], double gap, double level, double decay, double fm) {
    // Sized from the decay: gap 0.085 and decay 0.12 give 0.469 s.
    Buffer b(Samples(gap + decay * 3.2));
    for (int k = 0; k < 2; ++k) {
        const double start = gap * k, f = Midi(notes[k]), d = decay * (k == 1 ? 1.5 : 1.0);
        for (size_t i = static_cast<size_t>(Samples(start)); i < b.size(); ++i) {
            const double t = i * kDt - start;
            // The modulation fades within a few hundredths of a second, so the tone starts bright
            // and settles close to a plain sine.
            const double mod = fm * std::exp(-t / 0.05) * Sine(2 * f, t);
            const double v = std::sin(kTwoPi * f * t + mod) + 0.25 * Sine(2 * f, t) * std::exp(-t / 0.04);
            b[i] += level * v * Pluck(t, 0.004, d);
        }
    }
    return b;
}

Buffer NotificationShow() { return Chime({81, 88}, 0.085, 1.0, 0.12, 0.6); }  // A5 up to E6
Buffer NotificationHide() { return Chime({88, 81}, 0.075, 0.8, 0.08, 0.3); }  // E6 down to A5

Buffer ButtonClick() {
    Buffer b(Samples(0.06));
    Noise noise(51);
    Biquad air;
    air.HighPass(3000, 0.7);
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = i * kDt;
        // A high tick, a lower body and a touch of noise; the slowest decay, 12 ms, is a fifth of
        // the buffer.
        b[i] = Sine(2100, t) * Pluck(t, 0.0003, 0.006) + 0.6 * Sine(520, t) * Pluck(t, 0.0005, 0.012) +
               0.5 * air.Process(noise.Next()) * Pluck(t, 0.0002, 0.002);
    }
    return b;
}

Buffer Click() {
    Buffer b(Samples(0.06));
    double phase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = i * kDt;
        // Slides from 1500 Hz down towards 900 Hz within a few milliseconds.
        phase += (900 + 600 * std::exp(-t / 0.004)) * kDt;
        b[i] = std::sin(kTwoPi * phase) * Pluck(t, 0.0005, 0.01) + 0.2 * Sine(3000, t) * Pluck(t, 0.0003, 0.003);
    }
    return b;
}

// A rising arpeggio into a held major chord, with sparkles over it.
Buffer GetReward() {
    Buffer b(Samples(1.3));
    Noise pick(61);
    const int arpeggio[] = {79, 84, 88, 91};  // G5 C6 E6 G6
    for (int k = 0; k < 4; ++k) {
        const double start = 0.07 * k, f = Midi(arpeggio[k]);
        for (size_t i = static_cast<size_t>(Samples(start)); i < b.size(); ++i) {
            const double t = i * kDt - start;
            b[i] += 0.35 * Pulse(f * t, f * kDt, 0.25) * Pluck(t, 0.003, 0.25);
        }
    }
    const int chord[] = {84, 88, 91};
    // Four arpeggio steps of 0.07 s, so the chord lands where a fifth note would have come.
    const double held = 0.28;
    for (int note : chord) {
        const double f = Midi(note);
        for (size_t i = static_cast<size_t>(Samples(held)); i < b.size(); ++i) {
            const double t = i * kDt - held;
            // An offset in time, not in pitch. Its slope peaks at 0.004, so the pitch sways by 0.4
            // percent six times a second.
            const double vibrato = 0.004 * std::sin(kTwoPi * 6 * t) / (kTwoPi * 6);
            b[i] += 0.25 * std::sin(kTwoPi * f * (t + vibrato)) * Pluck(t, 0.01, 0.4);
        }
    }
    for (int k = 0; k < 8; ++k)
        MixInto(b, Ping(pick.Uniform(3000, 6000), 0.2, 0.05, {1, 2.76}, 0.4), Samples(pick.Uniform(0.3, 1.1)),
                0.2, false);
    return b;
}

// ---- loops: every partial repeats a whole number of times per loop, filters run circularly and tails wrap ----

// Tyre squeal: a wavering tone over hissing band noise.
Buffer Drift() {
    const double seconds = 2.0;
    Buffer b(Samples(seconds)), hiss(b.size());
    Noise noise(71);
    for (double& x : hiss) x = noise.Next();
    Biquad band, high;
    band.BandPass(2400, 2.5);
    high.HighPass(600, 0.7);
    FilterLoop(hiss, band);
    FilterLoop(hiss, high);
    // Depth is the frequency swing divided by the wobble rate, so the tone moves 35 Hz either side
    // of 1150. Over 2 s the wobble makes 11 whole turns and the carrier 2300, which keeps the loop
    // seamless.
    const double carrier = 1150, wobble = 5.5, depth = 35 / wobble;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = i * kDt;
        const double fm = depth * Sine(wobble, t);
        // The overtone takes twice the modulation, so it stays exactly an octave above the tone.
        const double squeal = std::sin(kTwoPi * carrier * t + fm) + 0.35 * std::sin(kTwoPi * 2 * carrier * t + 2 * fm);
        const double level = (0.75 + 0.25 * Sine(1.5, t)) * (0.8 + 0.2 * std::sin(kTwoPi * 7 * t + 1));
        b[i] = 0.7 * squeal * level + 1.2 * hiss[i] * (0.7 + 0.3 * Sine(4, t));
    }
    return b;
}

// An engine as a train of exhaust pulses, one per firing, each a short decaying resonance.
struct Firing {
    double rate;        // firings per second; a whole number per loop
    double resonance;   // Hz
    double overtone;    // Hz
    // Level of the overtone relative to the resonance, which has level 1.
    double overtoneMix;
    double decay;       // seconds
    double jitter;      // how much firings differ in strength, 0..1
    uint64_t seed;
};

Buffer FiringLoop(double seconds, const Firing& f) {
    Buffer b(Samples(seconds));
    const int n = static_cast<int>(b.size());
    const int cycles = static_cast<int>(std::lround(f.rate * seconds));
    // Samples between firings, not necessarily a whole number. Deriving it from the rounded count
    // makes the gap from the last firing back to the first equal to the others.
    const double period = static_cast<double>(n) / cycles;
    Noise pick(f.seed);
    for (int k = 0; k < cycles; ++k) {
        // A jitter of 0.25 gives strengths between 0.75 and 1.
        const double amp = 1.0 - f.jitter * pick.Uniform(0, 1), detune = 1.0 + 0.04 * pick.Next();
        const double start = k * period;
        // Each firing rings for one and a half periods, overlapping the next. The modulo below
        // carries the last one's tail to the start of the loop.
        for (int j = static_cast<int>(std::ceil(start)); j < start + 1.5 * period; ++j) {
            const double t = (j - start) * kDt;
            const double v = std::sin(kTwoPi * f.resonance * detune * t) +
                             f.overtoneMix * std::sin(kTwoPi * f.overtone * detune * t);
            b[j % n] += amp * std::exp(-t / f.decay) * v;
        }
    }
    return b;
}

// Noise that swells with each firing (combustion roar), filtered as a loop.
Buffer FiringNoise(size_t length, double rate, double seconds, double decay, Biquad filter, uint64_t seed) {
    Buffer b(length);
    Noise noise(seed);
    // The same count as in FiringLoop for the same rate and length, so the bursts line up with the
    // firings.
    const double cycles = std::round(rate * seconds), period = static_cast<double>(length) / cycles;
    for (size_t i = 0; i < length; ++i) {
        // Seconds since the latest firing, which restarts the decay each period.
        const double within = std::fmod(static_cast<double>(i), period) * kDt;
        b[i] = noise.Next() * std::exp(-within / decay);
    }
    FilterLoop(b, filter);
    return b;
}

Buffer EngineIdle() {
    const double seconds = 2.0, rate = 24;
    Buffer b = FiringLoop(seconds, {rate, 110, 260, 0.4, 0.012, 0.25, 81});
    Biquad tick, tone;
    tick.BandPass(3000, 3.0);
    tone.LowPass(1800, 0.7);
    // Twice the firing rate gives two short ticks per firing.
    const Buffer valves = FiringNoise(b.size(), 2 * rate, seconds, 0.003, tick, 82);
    for (size_t i = 0; i < b.size(); ++i) b[i] += 0.6 * valves[i];
    // Filtered after the valves are added, so both are darkened together. The tanh that follows
    // works on single samples and can't disturb the loop's seam.
    FilterLoop(b, tone);
    for (double& x : b) x = std::tanh(1.3 * x);
    return b;
}

// Throttle open: fast, hard firings with a roar and a buzz of the firing harmonics.
Buffer EngineMidOn() {
    const double seconds = 2.0, rate = 70;
    Buffer b = FiringLoop(seconds, {rate, 180, 420, 0.6, 0.006, 0.15, 91});
    Biquad band, tone;
    band.BandPass(900, 0.8);
    tone.LowPass(4000, 0.7);
    const Buffer roar = FiringNoise(b.size(), rate, seconds, 0.004, band, 92);
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = i * kDt;
        double buzz = 0;
        // Twelve harmonics at 1/h approximate a sawtooth. Being multiples of the firing rate, they
        // too complete whole cycles within the loop.
        for (int h = 1; h <= 12; ++h) buzz += Sine(rate * h, t) / h;
        b[i] += 1.5 * roar[i] + 0.3 * buzz;
    }
    FilterLoop(b, tone);
    for (double& x : b) x = std::tanh(2.2 * x);
    return b;
}

// Throttle closed: softer, darker and uneven, with the odd burble of the overrun.
Buffer EngineMidOff() {
    const double seconds = 2.0, rate = 60;
    Buffer b = FiringLoop(seconds, {rate, 150, 330, 0.3, 0.007, 0.35, 101});
    Noise pick(102);
    for (int k = 0; k < 6; ++k) {
        Buffer pop(Samples(0.03));
        Noise noise(103 + k);
        Biquad band;
        band.BandPass(pick.Uniform(400, 900), 1.2);
        for (size_t i = 0; i < pop.size(); ++i) pop[i] = band.Process(noise.Next()) * Pluck(i * kDt, 0.001, 0.006);
        // A pop may land anywhere, and the last argument lets one near the end wrap round to the
        // start.
        MixInto(b, pop, static_cast<int>(pick.Uniform(0, 1) * b.size()), 4.0, true);
    }
    Biquad tone;
    tone.LowPass(1400, 0.7);
    FilterLoop(b, tone);
    for (double& x : b) x = std::tanh(1.5 * x);
    return b;
}

// A car going by at speed: a smooth engine hum over tyre and road rumble.
Buffer TrafficEngine() {
    const double seconds = 2.0, hum = 45;
    // Firing at 90 per second puts the pulses on the hum's second harmonic.
    Buffer b = FiringLoop(seconds, {2 * hum, 140, 300, 0.3, 0.005, 0.1, 111});
    Buffer road(b.size());
    Noise noise(112);
    for (double& x : road) x = noise.Next();
    Biquad low;
    low.LowPass(700, 0.7);
    FilterLoop(road, low);
    // Levels of the hum's harmonics from 45 to 450 Hz; the loop below reads exactly these ten.
    const double shape[] = {1.0, 0.6, 0.8, 0.35, 0.4, 0.2, 0.25, 0.1, 0.12, 0.06};
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = i * kDt;
        double v = 0;
        for (int h = 1; h <= 10; ++h) v += shape[h - 1] * Sine(hum * h, t);
        b[i] = 0.25 * b[i] + 0.5 * v + 1.2 * road[i] * (0.85 + 0.15 * Sine(2, t));
    }
    for (double& x : b) x = std::tanh(1.2 * x);
    return b;
}

// ---- music ----

struct Voice {
    enum Wave { Square, Thin, Tri } wave;
    double level;
};

// One chiptune note with a short attack and release; vibrato after the first tenth of a second.
Buffer Note(const Voice& voice, int midi, double seconds, bool vibrato) {
    // The release comes on top of the note's length, so the buffer is 0.03 s longer than asked
    // for.
    const double f = Midi(midi), release = 0.03;
    Buffer b(Samples(seconds + release));
    double phase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = i * kDt;
        const double bend = vibrato && t > 0.1 ? 1.0 + 0.006 * std::sin(kTwoPi * 5.5 * (t - 0.1)) : 1.0;
        const double step = f * bend * kDt;
        double v = voice.wave == Voice::Tri ? Triangle(phase) : Pulse(phase, step, voice.wave == Voice::Thin ? 0.25 : 0.5);
        phase += step;
        // Rises over 5 ms, then sinks from full level towards 70 percent, where it holds until the
        // release.
        double env = (t < 0.005 ? t / 0.005 : 1.0) * (0.7 + 0.3 * std::exp(-t / 0.08));
        if (t > seconds) env *= 0.5 + 0.5 * std::cos(kPi * (t - seconds) / release);
        b[i] = voice.level * v * env;
    }
    return b;
}

Buffer Kick() {
    Buffer b(Samples(0.3));
    double phase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = i * kDt;
        // Drops from 155 Hz towards 45 Hz, which gives the beat its thump.
        phase += (45 + 110 * std::exp(-t / 0.025)) * kDt;
        b[i] = std::sin(kTwoPi * phase) * Pluck(t, 0.001, 0.12);
    }
    return b;
}

// The seed comes from the caller, so repeated hits needn't share the same noise.
Buffer Snare(uint64_t seed) {
    Buffer b(Samples(0.25));
    Noise noise(seed);
    Biquad high;
    high.HighPass(1500, 0.7);
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = i * kDt;
        b[i] = 0.7 * high.Process(noise.Next()) * Pluck(t, 0.001, 0.07) + 0.5 * Sine(190, t) * Pluck(t, 0.001, 0.04);
    }
    return b;
}

Buffer Hat(uint64_t seed) {
    Buffer b(Samples(0.08));
    Noise noise(seed);
    Biquad high;
    high.HighPass(7000, 0.7);
    for (size_t i = 0; i < b.size(); ++i) b[i] = high.Process(noise.Next()) * Pluck(i * kDt, 0.0005, 0.018);
    return b;
}

// The garage: eight bars in A minor at 120 beats a minute, bass, arpeggio, lead and drums.
Buffer MusicGarage() {
    const double sixteenth = 0.125;
    const int bars = 8;
    Buffer b(Samples(bars * 16 * sixteenth));
    // Offsets are computed from the step number, not added up, so rounding doesn't accumulate over
    // the 16 s.
    const auto at = [&](int step) { return Samples(step * sixteenth); };

    const int roots[bars] = {45, 41, 48, 43, 45, 41, 43, 40};                  // Am F C G Am F G E
    // Semitones from the root to the third: 3 makes the chord minor, 4 major.
    const int thirds[bars] = {3, 4, 4, 4, 3, 4, 4, 4};
    const Voice bass{Voice::Tri, 0.35}, arp{Voice::Thin, 0.12}, lead{Voice::Square, 0.28};
    for (int bar = 0; bar < bars; ++bar) {
        const int root = roots[bar];
        const int octaves[8] = {0, 0, 12, 0, 0, 12, 7, 12};
        // Eighth notes of 0.2125 s plus the 0.03 s release end just before the next one at 0.25 s.
        for (int e = 0; e < 8; ++e)
            MixInto(b, Note(bass, root + octaves[e], 2 * sixteenth * 0.85, false), at(bar * 16 + 2 * e), 1, true);
        const int tones[4] = {0, thirds[bar], 7, thirds[bar]};
        for (int s = 0; s < 16; ++s)
            MixInto(b, Note(arp, root + 24 + tones[s % 4], sixteenth * 0.8, false), at(bar * 16 + s), 1, true);
    }

    struct Step { int length; int midi; };  // midi 0 rests
    // One row per bar, with lengths in sixteenths that must add up to 16. A longer row would run
    // into the next bar, since each bar starts at its own fixed step.
    const std::vector<std::vector<Step>> melody = {
        {{2, 76}, {2, 81}, {2, 84}, {2, 83}, {4, 81}, {4, 76}},
        {{2, 77}, {2, 81}, {4, 84}, {2, 81}, {2, 79}, {2, 77}, {2, 76}},
        {{2, 76}, {2, 79}, {2, 84}, {2, 86}, {4, 88}, {2, 86}, {2, 84}},
        {{4, 86}, {2, 83}, {2, 79}, {2, 81}, {2, 83}, {4, 86}},
        {{4, 88}, {2, 86}, {2, 84}, {2, 83}, {2, 84}, {4, 81}},
        {{2, 81}, {2, 84}, {4, 89}, {2, 88}, {2, 86}, {4, 84}},
        {{2, 83}, {2, 86}, {4, 91}, {2, 89}, {2, 86}, {4, 83}},
        {{4, 80}, {4, 83}, {4, 88}, {4, 0}},
    };
    for (int bar = 0; bar < bars; ++bar) {
        int step = bar * 16;
        for (const Step& s : melody[bar]) {
            // A rest mixes nothing but still advances the step. Notes longer than an eighth get
            // vibrato.
            if (s.midi) MixInto(b, Note(lead, s.midi, s.length * sixteenth * 0.9, s.length > 2), at(step), 1, true);
            step += s.length;
        }
    }

    const Buffer kick = Kick();
    for (int bar = 0; bar < bars; ++bar) {
        for (int s : {0, 8}) MixInto(b, kick, at(bar * 16 + s), 0.6, true);
        // The second bar of each pair gets an extra, softer kick.
        if (bar % 2 == 1) MixInto(b, kick, at(bar * 16 + 10), 0.45, true);
        for (int s : {4, 12}) MixInto(b, Snare(200 + bar * 16 + s), at(bar * 16 + s), 0.35, true);
        // Eighth-note hats, louder on the beats (steps 0, 4, 8 and 12) than between them. The seed
        // includes bar and step, so it differs from hit to hit.
        for (int s = 0; s < 16; s += 2) MixInto(b, Hat(300 + bar * 16 + s), at(bar * 16 + s), s % 4 ? 0.14 : 0.2, true);
    }
    return b;
}

struct Recipe {
    SoundInfo info;
    Buffer (*render)();
    double peak;  // of full scale
};

// The table is built on the first call and then reused. MakeWav takes the first entry whose name
// matches exactly, including case, so names have to stay unique.
const std::vector<Recipe>& Recipes() {
    static const std::vector<Recipe> recipes = {
        {{"Hit", false}, Hit, 0.89},
        {{"Crash", false}, Crash, 0.89},
        {{"NearMiss", false}, NearMiss, 0.8},
        {{"BonusPickup", false}, BonusPickup, 0.8},
        {{"drift", true}, Drift, 0.7},
        {{"CoinsDrop", false}, CoinsDrop, 0.8},
        {{"Notification_show", false}, NotificationShow, 0.7},
        {{"Notification_hide", false}, NotificationHide, 0.6},
        {{"Button - Click", false}, ButtonClick, 0.7},
        {{"Click", false}, Click, 0.7},
        {{"GetReward", false}, GetReward, 0.8},
        {{"Engine_Idle", true}, EngineIdle, 0.7},
        {{"Engine_MidOn", true}, EngineMidOn, 0.7},
        {{"Engine_MidOff", true}, EngineMidOff, 0.7},
        {{"Traffic_Engine", true}, TrafficEngine, 0.7},
        {{"Music_Garage", true}, MusicGarage, 0.7},
    };
    return recipes;
}

}  // namespace

const std::vector<SoundInfo>& Sounds() {
    static const std::vector<SoundInfo> sounds = [] {
        std::vector<SoundInfo> list;
        for (const auto& r : Recipes()) list.push_back(r.info);
        return list;
    }();
    return sounds;
}

// Renders anew on each call and returns an empty vector for an unknown name.
std::vector<uint8_t> MakeWav(const std::string& name) {
    for (const auto& r : Recipes()) {
        if (r.info.name != name) continue;
        Buffer sound = r.render();
        // Loops are rotated instead of faded, because a fade would leave a dip at each repeat.
        if (r.info.loop)
            StartAtZeroCrossing(sound);
        else
            FadeEdges(sound, 0.001, 0.01);
        return EncodeWav(ToPcm(sound, r.peak), kSampleRate);
    }
    return {};
}

}  // namespace SoundGen

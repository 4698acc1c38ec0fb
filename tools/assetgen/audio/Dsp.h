#pragma once

// Building blocks of the synthesizer: oscillators, envelopes, filters and the
// two effects (echo and reverb). Everything is plain, deterministic float maths.

#include <cmath>
#include <cstdint>
#include <vector>

namespace assetgen::dsp {

constexpr int kSampleRate = 44100;
constexpr double kTwoPi = 6.283185307179586;

// sin(2 pi x) for any x, by a polynomial on a quarter wave (error below 1e-5):
// several times faster than std::sin, and oscillators keep phase in cycles.
inline double sinCycles(double x) {
    double t = x - std::floor(x);
    double y = t < 0.25 ? t : (t < 0.75 ? 0.5 - t : t - 1.0);
    double a = kTwoPi * y, a2 = a * a;
    return a * (1 - a2 / 6 * (1 - a2 / 20 * (1 - a2 / 42 * (1 - a2 / 72))));
}

inline double midiToHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }
inline int seconds(double s) { return static_cast<int>(std::lround(s * kSampleRate)); }

// Band-limited sawtooth / square by polyBLEP, so high notes do not alias.
class Oscillator {
public:
    enum class Shape { Sine, Saw, Square, Triangle };
    Oscillator(Shape shape = Shape::Sine, double phase = 0) : shape_(shape), phase_(phase) {}
    double next(double hz);
    void setPulseWidth(double w) { width_ = w; }

private:
    Shape shape_;
    double phase_;
    double width_ = 0.5;
    double triangle_ = 0;
};

// Attack-decay-sustain-release envelope over a note of `hold` seconds.
struct Adsr {
    double attack = 0.01, decay = 0.1, sustain = 0.8, release = 0.2;
    double at(double t, double hold) const;
    double length(double hold) const { return hold + release; }
};

// Exponential decay from 1 with time constant `tau`, after a short attack.
inline double pluckEnvelope(double t, double attack, double tau) {
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / tau);
}

// State-variable filter (Chamberlin, twice oversampled for stability).
class StateVariableFilter {
public:
    enum class Mode { Low, Band, High };
    explicit StateVariableFilter(Mode mode = Mode::Low) : mode_(mode) {}
    double process(double in, double cutoffHz, double resonance);

private:
    Mode mode_;
    double low_ = 0, band_ = 0;
    double cutoff_ = -1, f_ = 0;
};

class OnePole {
public:
    double lowpass(double in, double cutoffHz);
    double highpass(double in, double cutoffHz) { return in - lowpass(in, cutoffHz); }

private:
    double state_ = 0;
};

// Biquad used for the loudness weighting and the effects' tone controls.
class Biquad {
public:
    static Biquad highpass(double hz, double q);
    static Biquad lowpass(double hz, double q);
    static Biquad highShelf(double hz, double gainDb);
    static Biquad peak(double hz, double q, double gainDb);
    double process(double x);

private:
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Deterministic white noise in [-1, 1].
class Noise {
public:
    explicit Noise(uint64_t seed) : state_(seed * 2654435761ull + 1) {}
    double next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return static_cast<double>(state_ >> 11) * (2.0 / 9007199254740992.0) - 1.0;
    }

private:
    uint64_t state_;
};

// Freeverb-style stereo reverb.
class Reverb {
public:
    Reverb(double roomSize, double damping);
    void process(double in, double* outL, double* outR);

private:
    struct Comb {
        std::vector<float> buffer;
        size_t index = 0;
        float store = 0;
    };
    struct Allpass {
        std::vector<float> buffer;
        size_t index = 0;
    };
    float feedback_, damping_;
    Comb combs_[2][8];
    Allpass allpasses_[2][4];
};

// Ping-pong echo with a darkening feedback path.
class Echo {
public:
    Echo(int delayFrames, double feedback, double toneHz);
    void process(double in, double* outL, double* outR);

private:
    std::vector<float> left_, right_;
    size_t index_ = 0;
    double feedback_;
    double toneHz_;
    OnePole toneL_, toneR_;
};

// Gentle saturation that leaves quiet signals alone and rounds off peaks.
inline double softLimit(double x) {
    const double knee = 0.6, ceiling = 0.9;
    double a = std::fabs(x);
    if (a <= knee) return x;
    double over = (a - knee) / (ceiling - knee);
    double shaped = knee + (ceiling - knee) * std::tanh(over);
    return x < 0 ? -shaped : shaped;
}

}  // namespace assetgen::dsp

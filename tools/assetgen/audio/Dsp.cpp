/*
 * Generates and shapes sound one sample at a time. Oscillators, filters, reverb and echo keep
 * their state between calls, so each object serves one signal and must be given its samples in
 * order; the envelope is a pure function of time. The Biquad factories divide their coefficients
 * by a0 beforehand, so process() needs no division. Reverb and Echo take one channel and give two,
 * using ring buffers for their delays.
 */
#include "audio/Dsp.h"

#include <algorithm>

namespace assetgen::dsp {

namespace {

// Smooths a jump at the phase wrap over one sample on either side; t is a phase from 0 to 1 and dt
// the phase step. The result climbs from 0 to 1 just before the wrap and from -1 to 0 just after
// it. Subtracted from the saw, it turns the ends 1 and -1 of the jump into 0.
double polyBlep(double t, double dt) {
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

}  // namespace

double Oscillator::next(double hz) {
    double dt = hz / kSampleRate;
    double out = 0;
    switch (shape_) {
        case Shape::Sine:
            out = sinCycles(phase_);
            break;
        case Shape::Saw:
            out = 2.0 * phase_ - 1.0 - polyBlep(phase_, dt);
            break;
        case Shape::Square:
        case Shape::Triangle: {
            out = phase_ < width_ ? 1.0 : -1.0;
            out += polyBlep(phase_, dt);
            // Moves the falling edge at width_ to phase 0, where polyBlep() expects it. With a
            // width of 0.25, phase 0.3 becomes 0.05 and phase 0.1 becomes 0.85.
            double shifted = phase_ - width_ + (phase_ < width_ ? 1.0 : 0.0);
            out -= polyBlep(shifted, dt);
            // Half a cycle lasts 0.5 / dt samples and each adds 4 x dt, so the sum rises by about
            // 2, from -1 to 1, at any pitch. The small leak lets a starting offset die away.
            if (shape_ == Shape::Triangle) {
                // Leaky integration of the square gives a band-limited triangle.
                triangle_ = dt * 4.0 * out + (1 - dt * 0.5) * triangle_;
                out = triangle_;
            }
            break;
        }
    }
    phase_ += dt;
    // Taking off the whole part, not just 1, keeps the phase in range even when a step spans more
    // than one cycle.
    if (phase_ >= 1.0) phase_ -= std::floor(phase_);
    return out;
}

// `hold` is the time from the start of the note to its release, attack and decay included.
double Adsr::at(double t, double hold) const {
    auto level = [this](double u) {
        if (u < attack) return attack > 0 ? u / attack : 1.0;
        u -= attack;
        if (u < decay) return 1.0 - (1.0 - sustain) * (u / decay);
        return sustain;
    };
    if (t < 0) return 0;
    if (t < hold) return level(t);
    double r = t - hold;
    // Returning here also keeps a release of 0 from reaching the division below.
    if (r >= release) return 0;
    // The release starts from the level actually reached. With an attack of 0.1, a note released
    // at 0.05 fades from 0.5 and does not jump. The fall is squared: halfway through, a quarter of
    // the start level is left.
    double start = level(hold);
    return start * (1.0 - r / release) * (1.0 - r / release);
}

double StateVariableFilter::process(double in, double cutoffHz, double resonance) {
    // The coefficient follows the cutoff only when it has moved audibly.
    if (std::fabs(cutoffHz - cutoff_) > cutoff_ * 0.003) {
        cutoff_ = cutoffHz;
        // The filter runs twice per sample, hence twice the sample rate in the divisor. Capping
        // the cutoff at 0.22 of the sample rate keeps f_ at about 0.68 or less.
        f_ = 2.0 * std::sin(M_PI * std::min(cutoffHz, kSampleRate * 0.22) / (2.0 * kSampleRate));
    }
    double f = f_;
    // q is the damping, so more resonance means a smaller q; the floor of 0.5 limits it to 2.
    double q = 1.0 / std::max(0.5, resonance);
    double out = 0;
    for (int i = 0; i < 2; ++i) {
        low_ += f * band_;
        double high = in - low_ - q * band_;
        band_ += f * high;
        out = mode_ == Mode::Low ? low_ : mode_ == Mode::Band ? band_ : high;
    }
    return out;
}

double OnePole::lowpass(double in, double cutoffHz) {
    // Turns the cutoff into the share of the remaining distance covered per sample. A cutoff of 0
    // gives 0, and the state stands still.
    double a = 1.0 - std::exp(-kTwoPi * cutoffHz / kSampleRate);
    state_ += a * (in - state_);
    return state_;
}

// The three b coefficients add up to 0, so a constant input dies away to silence.
Biquad Biquad::highpass(double hz, double q) {
    Biquad b;
    double w = kTwoPi * hz / kSampleRate, cw = std::cos(w), alpha = std::sin(w) / (2 * q);
    double a0 = 1 + alpha;
    b.b0_ = (1 + cw) / 2 / a0;
    b.b1_ = -(1 + cw) / a0;
    b.b2_ = (1 + cw) / 2 / a0;
    b.a1_ = -2 * cw / a0;
    b.a2_ = (1 - alpha) / a0;
    return b;
}

// The b coefficients add up to the same value as 1 + a1 + a2, so a constant input passes at its
// own level.
Biquad Biquad::lowpass(double hz, double q) {
    Biquad b;
    double w = kTwoPi * hz / kSampleRate, cw = std::cos(w), alpha = std::sin(w) / (2 * q);
    double a0 = 1 + alpha;
    b.b0_ = (1 - cw) / 2 / a0;
    b.b1_ = (1 - cw) / a0;
    b.b2_ = (1 - cw) / 2 / a0;
    b.a1_ = -2 * cw / a0;
    b.a2_ = (1 - alpha) / a0;
    return b;
}

Biquad Biquad::highShelf(double hz, double gainDb) {
    Biquad b;
    // Divided by 40, not 20, because the shelf's full gain is A squared: 6 dB gives A of about
    // 1.41 and a gain of about 2.
    double A = std::pow(10.0, gainDb / 40), w = kTwoPi * hz / kSampleRate;
    double cw = std::cos(w), sw = std::sin(w), alpha = sw / 2 * std::sqrt(2.0);
    double sa = 2 * std::sqrt(A) * alpha;
    double a0 = (A + 1) - (A - 1) * cw + sa;
    b.b0_ = A * ((A + 1) + (A - 1) * cw + sa) / a0;
    b.b1_ = -2 * A * ((A - 1) + (A + 1) * cw) / a0;
    b.b2_ = A * ((A + 1) + (A - 1) * cw - sa) / a0;
    b.a1_ = 2 * ((A - 1) - (A + 1) * cw) / a0;
    b.a2_ = ((A + 1) - (A - 1) * cw - sa) / a0;
    return b;
}

Biquad Biquad::peak(double hz, double q, double gainDb) {
    Biquad b;
    double A = std::pow(10.0, gainDb / 40), w = kTwoPi * hz / kSampleRate;
    double alpha = std::sin(w) / (2 * q), cw = std::cos(w);
    // At the centre the gain is A squared. With 0 dB, A is 1, both halves of the filter are equal
    // and the signal passes unchanged.
    double a0 = 1 + alpha / A;
    b.b0_ = (1 + alpha * A) / a0;
    b.b1_ = -2 * cw / a0;
    b.b2_ = (1 - alpha * A) / a0;
    b.a1_ = -2 * cw / a0;
    b.a2_ = (1 - alpha / A) / a0;
    return b;
}

double Biquad::process(double x) {
    double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    // The older value is moved first; the other way round, both history slots would hold the new
    // sample.
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
}

// A roomSize from 0 to 1 gives a feedback of 0.7 to 0.98. It has to stay below 1, reached at a
// roomSize of about 1.07, for the tail to die away.
Reverb::Reverb(double roomSize, double damping)
    : feedback_(static_cast<float>(0.7 + 0.28 * roomSize)), damping_(static_cast<float>(damping)) {
    static const int combTuning[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    static const int allpassTuning[4] = {556, 441, 341, 225};
    // The second channel's delays are 23 samples longer, such as 1139 against 1116, so the two
    // tails differ although both get the same input.
    const int spread = 23;
    for (int ch = 0; ch < 2; ++ch) {
        for (int i = 0; i < 8; ++i) combs_[ch][i].buffer.assign(combTuning[i] + ch * spread, 0.0f);
        for (int i = 0; i < 4; ++i) allpasses_[ch][i].buffer.assign(allpassTuning[i] + ch * spread, 0.0f);
    }
}

void Reverb::process(double in, double* outL, double* outR) {
    // Scaled down because eight combs, each feeding back on itself, are added up.
    float input = static_cast<float>(in * 0.015);
    float out[2] = {0, 0};
    for (int ch = 0; ch < 2; ++ch) {
        for (Comb& c : combs_[ch]) {
            float y = c.buffer[c.index];
            // A one-pole lowpass inside the loop: the treble fades faster than the bass with each
            // round. A damping of 0 leaves the tone unchanged.
            c.store = y * (1 - damping_) + c.store * damping_;
            c.buffer[c.index] = input + c.store * feedback_;
            if (++c.index == c.buffer.size()) c.index = 0;
            out[ch] += y;
        }
        // The allpasses run in series, each taking the previous one's output through out[ch].
        for (Allpass& a : allpasses_[ch]) {
            float b = a.buffer[a.index];
            a.buffer[a.index] = out[ch] + b * 0.5f;
            if (++a.index == a.buffer.size()) a.index = 0;
            out[ch] = b - out[ch];
        }
    }
    *outL = out[0];
    *outR = out[1];
}

// At least one slot per side, so index_ has a valid place to start. Both sides have equal length
// and share that index.
Echo::Echo(int delayFrames, double feedback, double toneHz)
    : left_(std::max(1, delayFrames), 0.0f),
      right_(std::max(1, delayFrames), 0.0f),
      feedback_(feedback),
      toneHz_(toneHz) {}

void Echo::process(double in, double* outL, double* outR) {
    // Both old samples are read before either slot is overwritten. With a delay of D frames, an
    // input is heard on the left after D, on the right after 2D and on the left again after 3D.
    double l = left_[index_], r = right_[index_];
    // Ping-pong: the input enters on the left and bounces between the sides.
    left_[index_] = static_cast<float>(in + toneR_.lowpass(r, toneHz_) * feedback_);
    // Feedback is not applied on this way across, so it counts once per round trip, while the tone
    // filter darkens the sound on both crossings.
    right_[index_] = static_cast<float>(toneL_.lowpass(l, toneHz_));
    if (++index_ == left_.size()) index_ = 0;
    *outL = l;
    *outR = r;
}

}  // namespace assetgen::dsp

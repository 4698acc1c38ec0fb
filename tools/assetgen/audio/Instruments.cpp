/*
 * Renders single notes and drum hits to mono sample buffers, one function per voice. Apart from
 * loopDrone, the voices share one path: make sizes a silent buffer from the note's length, a loop
 * turns the sample index into a time t and fills it from an oscillator, noise or phase sum shaped
 * by an envelope, and declick fades both ends last. Oscillators, filters and phases are locals, so
 * no state passes from one note to the next, and whatever is random in a voice comes from its seed
 * argument. loopDrone skips the envelope and the fades because its last sample has to lead
 * straight into its first.
 */
#include "audio/Instruments.h"

#include "core/Random.h"

#include <algorithm>
#include <cmath>

namespace assetgen::instruments {

using dsp::kSampleRate;
using dsp::kTwoPi;

namespace {

// At least one sample is allocated, so a zero or negative length gives a single silent sample
// rather than an empty buffer or a huge size_t.
Buffer make(double seconds) { return Buffer(static_cast<size_t>(std::max(1, dsp::seconds(seconds))), 0.0f); }

// Short fades at both ends so no note starts or stops with a step.
void declick(Buffer& b, double inSeconds = 0.002, double outSeconds = 0.01) {
    // Both fades are cut to the buffer's length, so a very short note is faded across its whole
    // span instead of being indexed out of range.
    size_t in = std::min(b.size(), static_cast<size_t>(dsp::seconds(inSeconds)));
    size_t out = std::min(b.size(), static_cast<size_t>(dsp::seconds(outSeconds)));
    // The ramp starts at 0/in, so the first sample becomes exactly zero. The default 2 ms is 88
    // frames; with no frames to fade the loop does not run and nothing is divided by zero.
    for (size_t i = 0; i < in; ++i) b[i] *= static_cast<float>(static_cast<double>(i) / in);
    // This ramp counts backwards from the last sample, which becomes zero. Where the two fades
    // overlap in a short buffer, their gains multiply.
    for (size_t i = 0; i < out; ++i) b[b.size() - 1 - i] *= static_cast<float>(static_cast<double>(i) / out);
}

// Vibrato that sets in after the note's onset, as a player's would.
double smoothVibrato(double t) { return std::clamp((t - 0.15) / 0.3, 0.0, 1.0); }

}  // namespace

// The sum of three detuned voices and a sub sine passes through a low-pass whose cutoff follows
// both the envelope and a slow sweep. The buffer lasts hold plus tone.release seconds.
Buffer pad(double midi, double hold, const PadTone& tone, uint64_t seed) {
    Random rnd(seed);
    dsp::Adsr env{tone.attack, 1.0, 0.8, tone.release};
    Buffer b = make(env.length(hold));
    double hz = dsp::midiToHz(midi);
    // Offsets are in semitones, and the upper one is slightly smaller so that the two outer voices
    // beat against the middle one at different rates. With detune 0.1 at 440 Hz they sit near
    // 437.5 and 442.3 Hz, giving beats of about 2.5 and 2.3 Hz.
    const double offsets[3] = {-tone.detune, 0.0, tone.detune * 0.9};
    // Random start phases keep the three voices from lining up at the onset. The draws run in a
    // fixed order (three voices, sub, sweep), and changing it changes the sound that a seed gives.
    dsp::Oscillator osc[3] = {{tone.shape, rnd.uniform()}, {tone.shape, rnd.uniform()}, {tone.shape, rnd.uniform()}};
    dsp::Oscillator sub(Shape::Sine, rnd.uniform());
    double voiceHz[3];
    for (int v = 0; v < 3; ++v) voiceHz[v] = hz * std::pow(2.0, offsets[v] / 12);
    dsp::StateVariableFilter lp;
    double lfoPhase = rnd.uniform();
    for (size_t i = 0; i < b.size(); ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        double e = env.at(t, hold);
        double s = 0;
        for (int v = 0; v < 3; ++v) s += osc[v].next(voiceHz[v]);
        s = s / 3 + tone.sub * sub.next(hz / 2);
        // The sweep moves between 0.2 and 1.0, with one cycle in about 9 seconds.
        double sweep = 0.6 + 0.4 * dsp::sinCycles(lfoPhase + t * 0.11);
        // The cutoff is a multiple of the note's pitch, so high and low notes keep a similar
        // colour. With brightness 0.4, e at 0.8 and sweep at 1 it is 1.5 + 7 * 0.4 * 0.88, or
        // about 3.96 times hz.
        double cutoff = hz * (1.5 + 7 * tone.brightness * (0.4 + 0.6 * e) * sweep);
        // The envelope is applied after the filter, so the filter's own ringing fades with the
        // note. The 9000 Hz cap holds the cutoff down for bright, high notes.
        b[i] = static_cast<float>(lp.process(s, std::min(cutoff, 9000.0), 0.8) * e * 0.5);
    }
    declick(b);
    return b;
}

// loopFrames must be positive, because the loop's length in seconds is a divisor below. The tone's
// attack and release are not read: the drone sounds at a constant level throughout.
Buffer loopDrone(double midi, int loopFrames, const PadTone& tone, uint64_t seed) {
    Random rnd(seed);
    double loopSeconds = static_cast<double>(loopFrames) / kSampleRate;
    // Moves a frequency to the nearest one with a whole number of cycles in the loop, and at least
    // one. Over 10 seconds 0.11 Hz makes 1.1 cycles and becomes 0.1 Hz; over 4 seconds it makes
    // 0.44, which would round to none, and becomes 0.25 Hz.
    auto periodic = [loopSeconds](double hz) { return std::max(1.0, std::round(hz * loopSeconds)) / loopSeconds; };
    double hz = dsp::midiToHz(midi);
    const double offsets[3] = {-tone.detune, 0.0, tone.detune * 0.9};
    double voiceHz[3];
    for (int v = 0; v < 3; ++v) voiceHz[v] = periodic(hz * std::pow(2.0, offsets[v] / 12));
    double subHz = periodic(hz / 2), sweepHz = periodic(0.11);
    dsp::Oscillator osc[3] = {{tone.shape, rnd.uniform()}, {tone.shape, rnd.uniform()}, {tone.shape, rnd.uniform()}};
    dsp::Oscillator sub(Shape::Sine, rnd.uniform());
    dsp::StateVariableFilter lp;
    double lfoPhase = rnd.uniform();
    Buffer b(static_cast<size_t>(loopFrames));
    // Two passes: the first only settles the filter.
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < loopFrames; ++i) {
            // Time restarts with the second pass while the oscillators and the filter run on. That
            // fits because whole cycles bring the phases back to where they began, and the second
            // pass overwrites the samples of the first.
            double t = static_cast<double>(i) / kSampleRate;
            double s = 0;
            for (int v = 0; v < 3; ++v) s += osc[v].next(voiceHz[v]);
            s = s / 3 + tone.sub * sub.next(subHz);
            double sweep = 0.6 + 0.4 * dsp::sinCycles(lfoPhase + sweepHz * t);
            // Without an envelope, this is the cutoff that pad reaches when its envelope is at 1.
            double cutoff = hz * (1.5 + 7 * tone.brightness * sweep);
            b[i] = static_cast<float>(lp.process(s, std::min(cutoff, 9000.0), 0.8) * 0.5);
        }
    // No declick here: fading the ends would cut a dip into the sound at each repeat.
    return b;
}

// A delay line about one period long is filled with filtered noise and read round and round. Each
// trip averages neighbouring samples and lowers them a little, so the noise settles into a pitched
// tone that loses its high partials first.
Buffer pluck(double midi, double decaySeconds, double brightness, uint64_t seed) {
    Random rnd(seed);
    double hz = dsp::midiToHz(midi);
    // Delay line with a first-order all-pass for the fractional part, so the
    // string is in tune at every pitch.
    double delay = kSampleRate / hz - 0.5;
    // The half sample taken off above is the delay of the two-point average. Subtracting 0.1
    // before flooring keeps frac between 0.1 and 1.1 and so c well below 1, where the all-pass
    // would ring. For 440 Hz the delay is 99.73, n is 99, frac 0.73 and c about 0.16. At least two
    // cells are needed for the averaging to have a neighbour.
    int n = std::max(2, static_cast<int>(std::floor(delay - 0.1)));
    double frac = delay - n;
    double c = (1 - frac) / (1 + frac);
    std::vector<double> line(n);
    dsp::OnePole shape;
    for (int i = 0; i < n; ++i) line[i] = shape.lowpass(rnd.range(-1, 1), 800 + 9000 * brightness);
    // The average passes a constant offset without loss, so an offset in the noise would last as
    // long as the note itself. Removing the mean keeps the string centred on zero.
    double mean = 0;
    for (double v : line) mean += v / n;
    for (double& v : line) v -= mean;
    // Loop gain for a 60 dB decay over decaySeconds.
    double loopGain = std::pow(10.0, -3.0 / (decaySeconds * hz));
    Buffer b = make(decaySeconds * 1.1);
    int idx = 0;
    double prev = 0, apIn = 0, apOut = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        double cur = line[idx];
        int nextIdx = (idx + 1) % n;
        // The neighbour still holds its value from the previous trip, since a cell is rewritten
        // only after it has been read. loopGain applies once per period: at 440 Hz with a 2 second
        // decay it is about 0.992, which over 880 trips comes to 0.001.
        double avg = 0.5 * (cur + line[nextIdx]) * loopGain;
        // The all-pass delays by the fractional part without changing any partial's level, so
        // tuning and decay stay independent.
        double ap = c * avg + apIn - c * apOut;
        apIn = avg;
        apOut = ap;
        line[idx] = ap;
        prev = cur;
        idx = nextIdx;
        b[i] = static_cast<float>(prev * 0.6);
    }
    // A fade-in of just 0.5 ms keeps the snap of the pluck.
    declick(b, 0.0005, 0.05);
    return b;
}

Buffer bell(double midi, double decaySeconds, double ratio, double index) {
    double hz = dsp::midiToHz(midi);
    Buffer b = make(decaySeconds * 1.2);
    double cp = 0, mp = 0, hp = 0;
    // These are per-sample factors, so one multiplication a sample replaces an exp call. The level
    // has a time constant of decaySeconds / 4.5 and is down to about 1% after decaySeconds; the
    // modulation and the extra partial fade sooner, which makes the strike bright and the tail
    // mellow.
    const double ampDecay = std::exp(-1.0 / (kSampleRate * decaySeconds / 4.5));
    const double indexDecay = std::exp(-1.0 / (kSampleRate * decaySeconds * 0.15));
    const double partialDecay = std::exp(-1.0 / (kSampleRate * decaySeconds * 0.1));
    const int attack = dsp::seconds(0.002);
    double amp = 1, idxEnv = 1, partial = 1;
    for (size_t i = 0; i < b.size(); ++i) {
        // amp starts to shrink only once the 2 ms ramp is over, so the envelope goes from 0 up to
        // 1 and falls from there without a jump.
        double e = static_cast<int>(i) < attack ? static_cast<double>(i) / attack : (amp *= ampDecay);
        idxEnv *= indexDecay;
        partial *= partialDecay;
        double idx = index * (0.25 + 0.75 * idxEnv);
        // The index is in radians and sinCycles takes cycles, hence the division: an index of 2.2
        // moves the phase by up to 0.35 cycles.
        double m = dsp::sinCycles(mp) * idx / kTwoPi;
        double s = dsp::sinCycles(cp + m) + 0.18 * dsp::sinCycles(hp) * partial;
        cp += hz / kSampleRate;
        mp += hz * ratio / kSampleRate;
        hp += hz * 2.76 / kSampleRate;
        // The three phases are wrapped separately because ratio and 2.76 need not be whole
        // numbers; deriving one from another's wrapped value would make it jump. One subtraction
        // is enough while a step stays below one cycle.
        if (cp > 1) cp -= 1;
        if (mp > 1) mp -= 1;
        if (hp > 1) hp -= 1;
        b[i] = static_cast<float>(s * e * 0.45);
    }
    declick(b, 0.001, 0.05);
    return b;
}

Buffer electricPiano(double midi, double hold, double velocity) {
    double hz = dsp::midiToHz(midi);
    double release = 0.35;
    Buffer b = make(hold + release);
    double cp = 0, tp = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        // After hold, a straight ramp over the 0.35 s release takes the decaying tone to zero
        // where the buffer ends. Halfway through the release the factor is 0.5.
        double e = dsp::pluckEnvelope(t, 0.003, 1.6) * (t > hold ? std::max(0.0, 1 - (t - hold) / release) : 1.0);
        // Velocity changes the timbre as well as the level: the index starts at 0.6 for velocity 0
        // and at 1.8 for velocity 1. The modulator shares the carrier's phase, so the overtones
        // stay harmonic.
        double idx = (0.6 + 1.2 * velocity) * std::exp(-t / 0.5);
        double s = dsp::sinCycles(cp + idx * dsp::sinCycles(cp) / kTwoPi);
        double tine = 0.25 * velocity * dsp::sinCycles(tp) * std::exp(-t / 0.05);
        cp += hz / kSampleRate;
        tp += hz * 7.0 / kSampleRate;
        if (cp > 1) cp -= 1;
        if (tp > 1) tp -= 1;
        b[i] = static_cast<float>((s + tine) * e * 0.4 * (0.5 + 0.5 * velocity));
    }
    declick(b);
    return b;
}

Buffer bass(double midi, double hold, Shape shape, double cutoffHz, double envAmount) {
    double hz = dsp::midiToHz(midi);
    dsp::Adsr env{0.006, 0.25, 0.75, 0.09};
    Buffer b = make(env.length(hold));
    dsp::Oscillator osc(shape), sub(Shape::Sine);
    dsp::StateVariableFilter lp;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        // The filter opens on the attack and closes with a 90 ms time constant. With cutoffHz 380
        // and envAmount 2 it starts at 1140 Hz, is near 660 Hz after 90 ms and settles towards 380
        // Hz.
        double cutoff = cutoffHz * (1 + envAmount * std::exp(-t / 0.09));
        // The sine plays the note's own pitch, not an octave below, and so strengthens the
        // fundamental.
        double s = 0.6 * osc.next(hz) + 0.55 * sub.next(hz);
        b[i] = static_cast<float>(lp.process(s, cutoff, 1.1) * env.at(t, hold) * 0.6);
    }
    declick(b);
    return b;
}

Buffer lead(double midi, double hold, const LeadTone& tone) {
    dsp::Adsr env{tone.attack, 0.2, 0.78, tone.release};
    Buffer b = make(env.length(hold));
    dsp::Oscillator osc(tone.shape);
    osc.setPulseWidth(tone.pulseWidth);
    dsp::StateVariableFilter lp;
    double hz = dsp::midiToHz(midi);
    for (size_t i = 0; i < b.size(); ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        if (i % 16 == 0) {  // pitch moves at control rate
            double note = midi;
            // The glide is linear in semitones, so it sounds even across the range: from 60 to 72,
            // the note is 66 after 45 ms.
            if (tone.glideFrom >= 0 && t < 0.09) note = tone.glideFrom + (midi - tone.glideFrom) * (t / 0.09);
            // Vibrato is absent for the first 0.15 s, at half depth by 0.3 s and full from 0.45 s.
            // It therefore starts after the 90 ms glide is over, and very short notes have none.
            double vib = tone.vibratoDepth * smoothVibrato(t) * dsp::sinCycles(tone.vibratoRate * t);
            hz = dsp::midiToHz(note + vib);
        }
        double s = osc.next(hz);
        b[i] = static_cast<float>(lp.process(s, tone.cutoffHz, 0.9) * env.at(t, hold) * 0.45);
    }
    declick(b);
    return b;
}

Buffer arp(double midi, double hold, Shape shape, double cutoffHz, double decay) {
    double hz = dsp::midiToHz(midi);
    double length = hold + 0.12;
    Buffer b = make(length);
    dsp::Oscillator osc(shape);
    osc.setPulseWidth(0.3);
    dsp::StateVariableFilter lp;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        double e = dsp::pluckEnvelope(t, 0.003, decay) * (t > hold ? std::max(0.0, 1 - (t - hold) / 0.12) : 1.0);
        // The cutoff starts at three times cutoffHz and falls towards half of it: 2200 gives 6600
        // Hz at the onset and 1100 Hz at the end.
        double cutoff = cutoffHz * (0.5 + 2.5 * std::exp(-t / 0.06));
        b[i] = static_cast<float>(lp.process(osc.next(hz), cutoff, 1.4) * e * 0.45);
    }
    declick(b);
    return b;
}

Buffer whistle(double midi, double hold, uint64_t seed) {
    dsp::Adsr env{0.06, 0.2, 0.85, 0.25};
    Buffer b = make(env.length(hold));
    dsp::Noise noise(seed);
    dsp::StateVariableFilter breath(dsp::StateVariableFilter::Mode::Band);
    double phase = 0, hz = dsp::midiToHz(midi);
    for (size_t i = 0; i < b.size(); ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        if (i % 16 == 0) hz = dsp::midiToHz(midi + 0.18 * smoothVibrato(t) * dsp::sinCycles(5.6 * t));
        // The phase is accumulated rather than computed from t, so the changes of pitch by vibrato
        // do not make it jump.
        phase += hz / kSampleRate;
        if (phase > 1) phase -= 1;
        double tone = dsp::sinCycles(phase) + 0.08 * dsp::sinCycles(2 * phase);
        // The noise band is centred on the current pitch, so the breath follows the vibrato.
        double air = breath.process(noise.next(), hz, 6) * 0.35;
        b[i] = static_cast<float>((tone + air) * env.at(t, hold) * 0.42);
    }
    declick(b);
    return b;
}

Buffer kick(double punch, double decay) {
    Buffer b = make(decay * 1.6);
    double phase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        double hz = 44 + 110 * punch * std::exp(-t / 0.035);
        // Adding up the falling frequency keeps the sweep smooth. The phase is in radians here,
        // for std::sin. With punch 0.8 the pitch drops from 132 Hz towards 44 Hz and is near 76 Hz
        // after 35 ms.
        phase += kTwoPi * hz / kSampleRate;
        double e = std::exp(-t / (decay * 0.45));
        // A pulse that fades out within 4 ms marks the attack. The 0.3 ms fade-in below is short
        // enough to leave most of it.
        double click = t < 0.004 ? (1 - t / 0.004) * 0.3 * punch : 0;
        b[i] = static_cast<float>((std::sin(phase) * e + click) * 0.9);
    }
    declick(b, 0.0003, 0.02);
    return b;
}

Buffer snare(double tone, uint64_t seed) {
    Buffer b = make(0.32);
    dsp::Noise noise(seed);
    dsp::Biquad hp = dsp::Biquad::highpass(1200, 0.7);
    dsp::Biquad body = dsp::Biquad::peak(3500, 1.0, 4);
    double phase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        double n = body.process(hp.process(noise.next())) * std::exp(-t / 0.085);
        // The drum's pitch falls from 225 Hz towards 185 Hz; the tone argument scales this part
        // and leaves the noise as it is.
        phase += kTwoPi * (185 + 40 * std::exp(-t / 0.02)) / kSampleRate;
        double drum = std::sin(phase) * std::exp(-t / 0.05) * tone;
        b[i] = static_cast<float>((0.55 * n + 0.6 * drum) * 0.8);
    }
    declick(b, 0.0003, 0.02);
    return b;
}

Buffer hat(bool open, uint64_t seed) {
    double decay = open ? 0.22 : 0.03;
    // Four time constants leave under 2% of the level for the final fade to remove: 0.88 s when
    // open, 0.12 s when closed.
    Buffer b = make(decay * 4);
    dsp::Noise noise(seed);
    dsp::Biquad hp = dsp::Biquad::highpass(7500, 0.7);
    dsp::Biquad shine = dsp::Biquad::peak(10000, 1.2, 3);
    for (size_t i = 0; i < b.size(); ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        b[i] = static_cast<float>(shine.process(hp.process(noise.next())) * std::exp(-t / decay) * 0.5);
    }
    declick(b, 0.0003, 0.01);
    return b;
}

Buffer clap(uint64_t seed) {
    Buffer b = make(0.35);
    dsp::Noise noise(seed);
    dsp::StateVariableFilter band(dsp::StateVariableFilter::Mode::Band);
    for (size_t i = 0; i < b.size(); ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        double bursts = 0;
        // Three bursts start at 0, 11 and 22 ms, like hands that do not quite meet. Taking the
        // maximum rather than the sum keeps the peak at 1.
        for (int k = 0; k < 3; ++k) {
            double tk = t - k * 0.011;
            if (tk >= 0) bursts = std::max(bursts, std::exp(-tk / 0.006));
        }
        // The tail starts together with the third burst and takes over once that burst has dropped
        // below it.
        double tail = t > 0.022 ? std::exp(-(t - 0.022) / 0.09) : 0;
        double e = std::max(bursts, tail * 0.8);
        b[i] = static_cast<float>(band.process(noise.next(), 1300, 2.2) * e * 1.1);
    }
    declick(b, 0.0003, 0.02);
    return b;
}

Buffer woodblock(double midi) {
    double hz = dsp::midiToHz(midi);
    Buffer b = make(0.12);
    double p1 = 0, p2 = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        p1 += kTwoPi * hz / kSampleRate;
        // A partial at 2.3 times the pitch, which is not a harmonic, dies away sooner than the
        // main tone and gives the knock its woody edge.
        p2 += kTwoPi * hz * 2.3 / kSampleRate;
        double s = std::sin(p1) * std::exp(-t / 0.03) + 0.4 * std::sin(p2) * std::exp(-t / 0.012);
        b[i] = static_cast<float>(s * 0.5);
    }
    declick(b, 0.0003, 0.01);
    return b;
}

Buffer tom(double midi, double decay) {
    double hz = dsp::midiToHz(midi);
    Buffer b = make(decay * 1.5);
    double phase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        // The pitch starts at one and a half times hz and settles within a few multiples of 40 ms.
        phase += kTwoPi * hz * (1 + 0.5 * std::exp(-t / 0.04)) / kSampleRate;
        b[i] = static_cast<float>(std::sin(phase) * std::exp(-t / (decay * 0.4)) * 0.8);
    }
    declick(b, 0.0005, 0.02);
    return b;
}

Buffer shaker(uint64_t seed) {
    Buffer b = make(0.09);
    dsp::Noise noise(seed);
    dsp::Biquad hp = dsp::Biquad::highpass(5000, 0.7);
    for (size_t i = 0; i < b.size(); ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        // The level climbs for 15 ms before it falls, which gives a soft rush instead of a hit.
        double e = t < 0.015 ? t / 0.015 : std::exp(-(t - 0.015) / 0.02);
        b[i] = static_cast<float>(hp.process(noise.next()) * e * 0.35);
    }
    declick(b, 0.0005, 0.01);
    return b;
}

Buffer swell(double seconds, double fromHz, double toHz, uint64_t seed) {
    Buffer b = make(seconds + 0.4);
    dsp::Noise noise(seed);
    dsp::StateVariableFilter band(dsp::StateVariableFilter::Mode::Band);
    double hz = fromHz;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        double u = std::min(1.0, t / seconds);
        // The band moves by equal ratios, so the sweep sounds even: from 300 to 6000 Hz it passes
        // about 1342 Hz halfway. Both frequencies must be positive and seconds must not be zero.
        if (i % 32 == 0) hz = fromHz * std::pow(toHz / fromHz, u);
        // The swell peaks exactly at `seconds` and dies away in the extra 0.4 s, so a caller
        // starts it that long before the beat it should lead into.
        double e = t < seconds ? u * u : std::exp(-(t - seconds) / 0.08);
        b[i] = static_cast<float>(band.process(noise.next(), hz, 3) * e * 0.5);
    }
    declick(b, 0.002, 0.05);
    return b;
}

}  // namespace assetgen::instruments

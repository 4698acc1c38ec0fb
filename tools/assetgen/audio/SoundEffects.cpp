// The six sound effects. The game plays most of them at pitch 1.4 (some at 0.8
// or 1), so they are voiced to sound right across that range.
#include "audio/SoundEffects.h"

#include "audio/Dsp.h"
#include "audio/Instruments.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

using dsp::kSampleRate;
using dsp::kTwoPi;
using Buffer = std::vector<float>;

Buffer silence(double seconds) { return Buffer(static_cast<size_t>(dsp::seconds(seconds)), 0.0f); }

void mixInto(Buffer& into, const Buffer& note, double atSeconds, double gain) {
    size_t start = static_cast<size_t>(dsp::seconds(atSeconds));
    for (size_t i = 0; i < note.size() && start + i < into.size(); ++i) into[start + i] += static_cast<float>(note[i] * gain);
}

void fadeEnds(Buffer& b, double inSeconds, double outSeconds) {
    size_t in = std::min(b.size(), static_cast<size_t>(dsp::seconds(inSeconds)));
    size_t out = std::min(b.size(), static_cast<size_t>(dsp::seconds(outSeconds)));
    for (size_t i = 0; i < in; ++i) b[i] *= static_cast<float>(static_cast<double>(i) / in);
    for (size_t i = 0; i < out; ++i) b[b.size() - 1 - i] *= static_cast<float>(static_cast<double>(i) / out);
}

// A short plate-like ambience so effects sit in the game's space.
void ambience(Buffer& b, double amount) {
    dsp::Reverb reverb(0.55, 0.5);
    for (float& s : b) {
        double l, r;
        reverb.process(s, &l, &r);
        s = static_cast<float>(s + amount * 0.5 * (l + r));
    }
}

// Bright chime: two quick glassy notes rising, with a sparkle on top.
Buffer collectAtom() {
    Buffer b = silence(0.75);
    mixInto(b, instruments::bell(88, 0.7, 3.5, 1.6), 0.0, 0.55);
    mixInto(b, instruments::bell(95, 0.6, 3.5, 1.4), 0.055, 0.5);
    mixInto(b, instruments::bell(100, 0.35, 5.0, 0.8), 0.1, 0.25);
    ambience(b, 0.5);
    fadeEnds(b, 0.0005, 0.08);
    return b;
}

// Soft burst: a low thump under a darkening puff of noise and falling sparks.
Buffer death() {
    Buffer b = silence(0.9);
    dsp::Noise noise(7);
    dsp::StateVariableFilter lp;
    double phase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        double puff = lp.process(noise.next(), 4500 * std::exp(-t / 0.18) + 200, 0.7) * std::exp(-t / 0.22);
        phase += kTwoPi * (55 + 140 * std::exp(-t / 0.06)) / kSampleRate;
        double thump = std::sin(phase) * std::exp(-t / 0.16);
        b[i] = static_cast<float>(0.7 * puff + 0.8 * thump);
    }
    for (int k = 0; k < 5; ++k) mixInto(b, instruments::bell(84 - 5 * k, 0.25, 2.0, 1.0), 0.05 + 0.06 * k, 0.12);
    ambience(b, 0.4);
    fadeEnds(b, 0.001, 0.12);
    return b;
}

// The door sliding shut: a falling swish that ends in a solid thud.
Buffer doorClose() {
    Buffer b = silence(0.55);
    dsp::Noise noise(11);
    dsp::StateVariableFilter band(dsp::StateVariableFilter::Mode::Band);
    dsp::Oscillator saw(dsp::Oscillator::Shape::Saw);
    dsp::StateVariableFilter lp;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        double u = std::min(1.0, t / 0.22);
        double swish = band.process(noise.next(), 2400 * std::pow(0.2, u), 2.0) * (t < 0.22 ? std::sin(M_PI * u) : 0);
        double hum = lp.process(saw.next(220 - 120 * u), 900, 1.0) * (t < 0.25 ? 0.4 * u : 0.4 * std::exp(-(t - 0.25) / 0.05));
        b[i] = static_cast<float>(0.6 * swish + 0.35 * hum);
    }
    Buffer thud = instruments::kick(0.7, 0.25);
    mixInto(b, thud, 0.22, 0.9);
    mixInto(b, instruments::tom(40, 0.25), 0.22, 0.5);
    ambience(b, 0.3);
    fadeEnds(b, 0.001, 0.06);
    return b;
}

// The buzz of a force field or a locked door: under a third of a second, so it
// can repeat every 0.333 s without piling up.
Buffer forcefield() {
    Buffer b = silence(0.3);
    dsp::Oscillator saw1(dsp::Oscillator::Shape::Saw), saw2(dsp::Oscillator::Shape::Square);
    dsp::Noise noise(13);
    dsp::StateVariableFilter band(dsp::StateVariableFilter::Mode::Band);
    for (size_t i = 0; i < b.size(); ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        double env = t < 0.01 ? t / 0.01 : t > 0.22 ? std::max(0.0, 1 - (t - 0.22) / 0.08) : 1.0;
        double trem = 0.6 + 0.4 * std::sin(kTwoPi * 50 * t);
        double tone = 0.6 * saw1.next(110) + 0.3 * saw2.next(165.5);
        double crackle = noise.next();
        crackle = std::fabs(crackle) > 0.96 ? crackle * 2.0 : crackle * 0.15;
        double s = band.process(tone + crackle, 1400, 1.2) * trem;
        b[i] = static_cast<float>(s * env);
    }
    fadeEnds(b, 0.001, 0.02);
    return b;
}

// A door opening: a rising chime over an airy upward swish.
Buffer openDoor() {
    Buffer b = silence(0.8);
    dsp::Noise noise(17);
    dsp::StateVariableFilter band(dsp::StateVariableFilter::Mode::Band);
    for (size_t i = 0; i < b.size(); ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        double u = std::min(1.0, t / 0.45);
        double swish = band.process(noise.next(), 500 * std::pow(12.0, u), 2.5) * std::sin(M_PI * u) * (t < 0.45 ? 1 : 0);
        b[i] = static_cast<float>(0.45 * swish);
    }
    const double notes[] = {72, 76, 79, 84};
    for (int k = 0; k < 4; ++k) mixInto(b, instruments::bell(notes[k], 0.55, 2.0, 1.2), 0.05 + 0.07 * k, 0.35);
    ambience(b, 0.5);
    fadeEnds(b, 0.001, 0.1);
    return b;
}

// Teleport: a whoosh through a sweeping comb with a pitch that shoots upward.
Buffer teleport() {
    Buffer b = silence(0.85);
    dsp::Noise noise(19);
    dsp::StateVariableFilter band(dsp::StateVariableFilter::Mode::Band);
    std::vector<double> comb(2048, 0.0);
    size_t ci = 0;
    double phase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        double u = t / 0.85;
        double env = std::sin(M_PI * std::pow(u, 0.7));
        double centre = 300 * std::pow(20.0, std::sin(M_PI * u));
        double whoosh = band.process(noise.next(), centre, 1.6);
        // Comb with a sweeping delay gives the whoosh its metallic shimmer.
        double delay = 40 + 300 * (0.5 + 0.5 * std::cos(kTwoPi * 1.3 * t));
        size_t di = (ci + comb.size() - static_cast<size_t>(delay)) % comb.size();
        double shimmer = whoosh + 0.7 * comb[di];
        comb[ci] = shimmer * 0.6;
        ci = (ci + 1) % comb.size();
        phase += kTwoPi * (200 * std::pow(8.0, u)) / kSampleRate;
        double zap = std::sin(phase) * 0.25 * std::sin(M_PI * u);
        b[i] = static_cast<float>((0.5 * shimmer + zap) * env);
    }
    ambience(b, 0.45);
    fadeEnds(b, 0.002, 0.1);
    return b;
}

}  // namespace

const std::vector<SoundEffect>& soundEffects() {
    static const std::vector<SoundEffect> effects = {
        {"collect_atom3.wav", "an atom is collected: bright chime", collectAtom},
        {"death.mp3", "the player or an enemy dies: soft burst", death},
        {"door_close.wav", "a switch closes a door: sliding thud", doorClose},
        {"forcefield.wav", "pressing a force field or closed door: short buzz, repeats every 0.333 s", forcefield},
        {"open_door.wav", "a door opens: rising chime", openDoor},
        {"teleport6.mp3", "portal or exit door: whoosh", teleport},
    };
    return effects;
}

}  // namespace assetgen

/*
 * Turns beats into frame positions for notes mixed into one loop, and scale degrees into MIDI
 * notes. Tempo and bar count fix the loop's length at construction.
 */
#include "audio/Score.h"

#include <cmath>

namespace assetgen {

Score::Score(double bpm, int bars, int beatsPerBar, uint64_t seed, double swing)
    : bpm_(bpm),
      bars_(bars),
      beatsPerBar_(beatsPerBar),
      swing_(swing),
      random_(seed),
      mix_(static_cast<int>(std::lround(bars * beatsPerBar * 60.0 / bpm * dsp::kSampleRate))) {}

int Score::frameAt(double beat) const {
    double whole = std::floor(beat);
    // With swing 1, an off-beat at 0.5 moves to 0.667, a triplet feel; 0.25 moves to 0.333.
    double frac = beat - whole;
    // Swing delays the off-beat eighths (and the sixteenths around them).
    if (std::fabs(frac - 0.5) < 1e-9) frac += swing_ / 6;
    else if (std::fabs(frac - 0.25) < 1e-9 || std::fabs(frac - 0.75) < 1e-9) frac += swing_ / 12;
    return static_cast<int>(std::lround((whole + frac) * beatSeconds() * dsp::kSampleRate));
}

void Score::add(double beat, const instruments::Buffer& note, const Send& send, double humanize) {
    // Zero humanize draws no random number, so changing it shifts every later draw from this seed.
    // At beat 0 the offset can make the frame negative.
    int offset = humanize > 0 ? static_cast<int>(std::lround(random_.range(-humanize, humanize) * dsp::kSampleRate)) : 0;
    mix_.place(frameAt(beat) + offset, note, send);
}

namespace music {

int degree(int tonic, const std::vector<int>& scale, int d) {
    int n = static_cast<int>(scale.size());
    // Rounds down for negative degrees: with 7 notes, d = -1 gives octave -1, index 6.
    int octave = d >= 0 ? d / n : -((-d + n - 1) / n);
    int index = d - octave * n;
    return tonic + 12 * octave + scale[index];
}

std::vector<int> triad(int tonic, const std::vector<int>& scale, int root, int notes) {
    std::vector<int> chord;
    for (int i = 0; i < notes; ++i) chord.push_back(degree(tonic, scale, root + 2 * i));
    return chord;
}

}  // namespace music

}  // namespace assetgen

#pragma once

#include "audio/Instruments.h"
#include "audio/LoopMix.h"
#include "core/Random.h"

#include <vector>

namespace assetgen {

// Musical time for one loop: tempo, bars and swing, and the mix notes go into.
// Beats count from 0 at the loop's start; a note placed at a beat past the end
// wraps to the start, as the loop does.
class Score {
public:
    Score(double bpm, int bars, int beatsPerBar, uint64_t seed, double swing = 0.0);

    int frames() const { return mix_.frames(); }
    int bars() const { return bars_; }
    int beatsPerBar() const { return beatsPerBar_; }
    double totalBeats() const { return static_cast<double>(bars_) * beatsPerBar_; }
    double beatSeconds() const { return 60.0 / bpm_; }
    double seconds() const { return totalBeats() * beatSeconds(); }
    int frameAt(double beat) const;

    // Places a note at `beat`, nudged by up to `humanize` seconds.
    void add(double beat, const instruments::Buffer& note, const Send& send, double humanize = 0.004);

    LoopMix& mix() { return mix_; }
    Random& random() { return random_; }
    uint64_t nextSeed() { return random_.next(); }

private:
    double bpm_;
    int bars_, beatsPerBar_;
    double swing_;
    Random random_;
    LoopMix mix_;
};

// Pitch helpers.
namespace music {
inline const std::vector<int> major = {0, 2, 4, 5, 7, 9, 11};
inline const std::vector<int> minor = {0, 2, 3, 5, 7, 8, 10};
inline const std::vector<int> dorian = {0, 2, 3, 5, 7, 9, 10};
inline const std::vector<int> phrygian = {0, 1, 3, 5, 7, 8, 10};
inline const std::vector<int> lydian = {0, 2, 4, 6, 7, 9, 11};
inline const std::vector<int> minorPentatonic = {0, 3, 5, 7, 10};
inline const std::vector<int> majorPentatonic = {0, 2, 4, 7, 9};

// The MIDI note of scale degree `degree` (0-based, may be negative or above the
// octave) over `tonic`.
int degree(int tonic, const std::vector<int>& scale, int degree);
// A chord stacked in thirds from scale degree `root`, `notes` notes deep.
std::vector<int> triad(int tonic, const std::vector<int>& scale, int root, int notes = 3);
}  // namespace music

}  // namespace assetgen

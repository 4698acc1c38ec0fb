#pragma once

#include "audio/Dsp.h"

#include <vector>

namespace assetgen {

// Where a rendered note goes in the mix: loudness, stereo position and how much
// of it feeds the reverb and the echo.
struct Send {
    double gain = 1.0;
    double pan = 0.0;  // -1 left .. +1 right
    double reverb = 0.2;
    double echo = 0.0;
};

// A music loop under construction. Notes are added at frame positions modulo
// the loop length, so a note that rings past the end continues at the start; the
// effects run over two passes of the loop and keep the second, so their tails
// wrap as well. The finished loop repeats without a seam.
class LoopMix {
public:
    explicit LoopMix(int frames);

    int frames() const { return frames_; }
    void place(int startFrame, const std::vector<float>& mono, const Send& send);

    struct Effects {
        double reverbRoom = 0.8, reverbDamping = 0.4, reverbWet = 1.0;
        int echoFrames = 0;
        double echoFeedback = 0.35, echoTone = 3500, echoWet = 1.0;
    };
    // Mixes down to interleaved stereo, with the effects applied seamlessly.
    std::vector<float> render(const Effects& fx) const;

private:
    int frames_;
    std::vector<float> left_, right_, reverbSend_, echoSend_;
};

// Scales interleaved stereo so its K-weighted loudness reaches `targetDb`
// (dB relative to full scale) and rounds off any peaks.
void normaliseLoudness(std::vector<float>& stereo, double targetDb);

// K-weighted RMS level in dB of interleaved stereo, the measure of loudness the
// tracks are matched by.
double weightedLevelDb(const std::vector<float>& stereo);

}  // namespace assetgen

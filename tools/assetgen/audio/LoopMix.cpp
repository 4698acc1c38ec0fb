#include "audio/LoopMix.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

LoopMix::LoopMix(int frames)
    : frames_(frames), left_(frames, 0.0f), right_(frames, 0.0f), reverbSend_(frames, 0.0f), echoSend_(frames, 0.0f) {}

void LoopMix::place(int startFrame, const std::vector<float>& mono, const Send& send) {
    double angle = (send.pan + 1) * M_PI / 4;  // constant power
    double gl = std::cos(angle) * send.gain * std::sqrt(2.0), gr = std::sin(angle) * send.gain * std::sqrt(2.0);
    int pos = ((startFrame % frames_) + frames_) % frames_;
    for (float s : mono) {
        left_[pos] += static_cast<float>(s * gl);
        right_[pos] += static_cast<float>(s * gr);
        reverbSend_[pos] += static_cast<float>(s * send.gain * send.reverb);
        echoSend_[pos] += static_cast<float>(s * send.gain * send.echo);
        if (++pos == frames_) pos = 0;
    }
}

std::vector<float> LoopMix::render(const Effects& fx) const {
    std::vector<float> out(static_cast<size_t>(frames_) * 2);
    dsp::Reverb reverb(fx.reverbRoom, fx.reverbDamping);
    dsp::Echo echo(fx.echoFrames, fx.echoFeedback, fx.echoTone);
    dsp::Biquad dcL = dsp::Biquad::highpass(24, 0.7), dcR = dsp::Biquad::highpass(24, 0.7);
    // The effects first run over the loop's last seconds (long enough for their
    // tails to die away), so they enter the loop in the state its end leaves.
    const int warmUp = std::min(frames_, dsp::seconds(15));
    // Echo feeds the reverb a little, so repeats sit in the same space.
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = pass == 0 ? frames_ - warmUp : 0; i < frames_; ++i) {
            double el = 0, er = 0;
            if (fx.echoFrames > 0) echo.process(echoSend_[i], &el, &er);
            double rl = 0, rr = 0;
            reverb.process(reverbSend_[i] + 0.25 * (el + er), &rl, &rr);
            double l = left_[i] + fx.reverbWet * rl + fx.echoWet * el;
            double r = right_[i] + fx.reverbWet * rr + fx.echoWet * er;
            l = dcL.process(l);
            r = dcR.process(r);
            if (pass == 1) {
                out[2 * i] = static_cast<float>(l);
                out[2 * i + 1] = static_cast<float>(r);
            }
        }
    }
    return out;
}

double weightedLevelDb(const std::vector<float>& stereo) {
    // Simplified K-weighting: a high-pass at 60 Hz and a +4 dB shelf above 1.5 kHz.
    dsp::Biquad hpL = dsp::Biquad::highpass(60, 0.5), hpR = dsp::Biquad::highpass(60, 0.5);
    dsp::Biquad shL = dsp::Biquad::highShelf(1500, 4), shR = dsp::Biquad::highShelf(1500, 4);
    double sum = 0;
    size_t frames = stereo.size() / 2;
    for (size_t i = 0; i < frames; ++i) {
        double l = shL.process(hpL.process(stereo[2 * i]));
        double r = shR.process(hpR.process(stereo[2 * i + 1]));
        sum += l * l + r * r;
    }
    double rms = std::sqrt(sum / std::max<size_t>(1, frames * 2));
    return 20 * std::log10(std::max(rms, 1e-9));
}

void normaliseLoudness(std::vector<float>& stereo, double targetDb) {
    // The limiter takes a little level off loud peaks, so the gain is refined on
    // trial copies until the limited result meets the target.
    double gain = std::pow(10.0, (targetDb - weightedLevelDb(stereo)) / 20);
    std::vector<float> trial(stereo.size());
    for (int round = 0; round < 3; ++round) {
        for (size_t i = 0; i < stereo.size(); ++i) trial[i] = static_cast<float>(dsp::softLimit(stereo[i] * gain));
        gain *= std::pow(10.0, (targetDb - weightedLevelDb(trial)) / 20);
    }
    // The ceiling leaves room for the MP3 coder, whose output overshoots a little.
    for (float& s : stereo) s = std::clamp(static_cast<float>(dsp::softLimit(s * gain)), -0.9f, 0.9f);
}

}  // namespace assetgen

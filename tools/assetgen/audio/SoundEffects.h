#pragma once

#include <vector>

namespace assetgen {

// One of the game's sound effects: its file under Audio/ (.wav or .mp3), when
// the game plays it, and the function that synthesizes it (mono, 44.1 kHz).
struct SoundEffect {
    const char* file;
    const char* moment;
    std::vector<float> (*render)();
};

const std::vector<SoundEffect>& soundEffects();

}  // namespace assetgen

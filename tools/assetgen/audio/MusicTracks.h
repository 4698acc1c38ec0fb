#pragma once

#include <vector>

namespace assetgen {

// One of the game's music loops: its file under Audio/, the mood it is written
// for, and the function that renders it as interleaved stereo at 44.1 kHz.
struct MusicTrack {
    const char* file;
    const char* character;
    std::vector<float> (*render)();
};

const std::vector<MusicTrack>& musicTracks();

}  // namespace assetgen

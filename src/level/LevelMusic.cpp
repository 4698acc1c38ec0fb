/*
 * Maps any level number onto a fixed table of ten tracks, so levels ten apart share one.
 */
#include "level/LevelMusic.h"

namespace {

const char* const kTracks[10] = {
    "Audio/Spacial Winds.mp3",      "Audio/Deep Haze.mp3",          "Audio/Ambient B.mp3",
    "Audio/Finding the Balance.mp3", "Audio/Rising.mp3",             "Audio/Martian Cowboy.mp3",
    "Audio/Chill Denoumont.mp3",    "Audio/Darkness is Coming.mp3", "Audio/Chill Dark.mp3",
    "Audio/Rising Game.mp3",
};

}  // namespace

std::string levelMusicForLevel(int level) {
  // The second step keeps negative numbers in range: 23 gives 3, and -3 gives -3 + 10 = 7.
  const int index = ((level % 10) + 10) % 10;
  return kTracks[index];
}

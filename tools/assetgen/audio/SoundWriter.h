#pragma once

#include <string>

namespace assetgen {

// Synthesizes the six sound effects and the thirteen music loops into
// `audioDir`, rendering music on up to `threads` threads. Returns false (after
// printing why) on any failure.
bool writeSounds(const std::string& audioDir, int threads);

// Prints the sound effects and music tracks as Markdown tables.
void printSoundTable();

}  // namespace assetgen

#pragma once
// The background track of a level: every part of a level plays the same one,
// chosen by the level's number within its zone.
#include <string>

// The track for level number `level` (entry level mod 10 of a ten-track table).
std::string levelMusicForLevel(int level);

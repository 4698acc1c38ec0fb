#pragma once
// What a finished level leaves behind: what the store keeps of it and what the
// level-completed screen shows. It is taken from the game state once, as the
// player leaves through the exit door (CGameData::takeLevelResult); from then
// on it is a plain value, and the background save works on its own copy.
#include <string>

#include "app/AtomsWrite.h"

struct LevelResult {
  int zone = 0;
  int level = 0;
  std::string mode;  // the mode's key in the store: "easy", "medium" or "hard"
  int seconds = 0;   // the level clock, truncated to whole seconds
  int stars = 0;     // the level's atoms, at most 3
  int score = 0;
  AtomsWrite atoms{0};  // the atom currency as the save writes it
  bool unseen = false;  // finished without being seen by an enemy

  // "zone.level", e.g. "2.7": the level's key in the store.
  std::string id() const;
};


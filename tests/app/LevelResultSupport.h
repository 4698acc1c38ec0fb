#pragma once
// A finished level's result for the store tests: the level and mode given
// here, every other field set by name where a test cares about it.
#include <string>

#include "app/LevelResult.h"

inline LevelResult levelResult(int zone, int level, const std::string& mode) {
  LevelResult result;
  result.zone = zone;
  result.level = level;
  result.mode = mode;
  return result;
}

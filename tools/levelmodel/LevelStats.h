#pragma once
// What a level asks of the player, measured from its replays, and the rule
// that difficulty rises within a zone.
#include <string>
#include <vector>

#include "Pictures.h"
#include "ReplayScript.h"

namespace levels {

struct LevelMeasure {
  int zone = 0, level = 0;
  bool measured = false;  // the medium and drawn replays were there
  double seconds = 0;     // medium replay: first touch to the last lift
  double pathLength = 0;  // drawn replay: points its strokes draw
  int strokes = 0;        // drawn replay
  int enemiesPassed = 0;  // drawn replay: enemies whose body came within kPassDistance of the orb's
  double closest = -1;  // drawn replay: the least gap between the orb and an enemy (bodies), -1 with no enemy
  int powerUps[4] = {-1, -1, -1, -1};  // easy, medium, hard, drawn; -1 when the replay is missing
  double difficulty = 0;
};

// Bodies nearer than this (gap, points) count as an enemy passed.
constexpr double kPassDistance = 40;

// Where the orb is frame by frame along a replay, and the enemies of the part
// it is in on their patrols (frozen after a power-up), in `gameMode` (13-15).
struct Approach {
  int enemiesPassed = 0;
  double closest = -1;
};
Approach measureApproach(const ReplayScript& script, const std::string& replayPath,
                         const std::string& adventures, int zone, int level, int gameMode,
                         const Pictures& pictures);

// Measures level zone.level from content/replays/ (in `content`).
LevelMeasure measureLevel(const std::string& content, int zone, int level, const Pictures& pictures);

// The difficulty figure: seconds, plus 4 a passed enemy, 2 a stroke after the
// first, up to 10 for a close shave (gap under 30 points) and 3 a medium power-up.
double difficultyOf(const LevelMeasure& m);

// Why the levels of one zone (in order) do not rise as they should; empty when they do.
std::vector<std::string> difficultyProblems(const std::vector<LevelMeasure>& zone);

// The markdown table of one zone.
std::string difficultyTable(const std::vector<LevelMeasure>& zone);

}  // namespace levels

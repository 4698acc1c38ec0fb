#pragma once
// A replay: an input script of the game (docs/HOST.md) named after the level
// and the way it plays it, read back as touches so it can be measured and
// checked for being drawn as a player draws.
#include <string>
#include <vector>

#include "LevelFile.h"

namespace levels {

// content/replays/Z.L.txt (medium), Z.L.easy.txt, Z.L.hard.txt, Z.L.drawn.txt (medium, drawn strokes).
struct ReplayName {
  bool ok = false;
  int zone = 0, level = 0;
  std::string mode;  // "easy", "medium" or "hard"
  bool drawn = false;
  std::string id() const { return std::to_string(zone) + "." + std::to_string(level); }
};
ReplayName parseReplayName(const std::string& fileName);
// The file name of a replay of level zone.level.
std::string replayFileName(int zone, int level, const std::string& mode, bool drawn);

struct TouchEvent {
  int frame = 0;
  enum Kind { Down, Move, Up } kind = Move;
  Vec at;  // window points, origin top left
  int id = 0;
};

// One touch from down to up: the level's (a stroke) or a HUD button's.
struct Touch {
  std::vector<TouchEvent> events;
  bool onPowerUpButton = false;  // begins on the power-up button (bottom right)
  double length() const;
};

struct ReplayScript {
  bool ok = false;
  std::string problem;
  int frames = 0;  // "# frames N"
  std::vector<Touch> touches;

  std::vector<const Touch*> strokes() const;  // the touches of the level, HUD buttons left out
  int powerUps() const;                       // times the power-up menu is opened
  int lastFrame() const;
};

ReplayScript readReplayScript(const std::string& path);

// Why the strokes are not drawn as a player draws (empty when they are):
// every stroke moves each frame from its first move to its last, at a
// steady speed between `slowest` and `fastest` points a second (its last
// step may be shorter), and there are at most `mostStrokes` of them.
std::vector<std::string> notDrawnAsAPlayer(const ReplayScript& script, double slowest = 150,
                                           double fastest = 400, int mostStrokes = 8);

}  // namespace levels

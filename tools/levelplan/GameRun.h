#pragma once
// Plays an input script in the real game, headless, with a data folder of
// its own, and reads what the game logged about the level.
#include <string>

namespace levels {

struct GameRunResult {
  bool ran = false;       // the game started and stopped by itself
  bool finished = false;  // the level was completed
  int atoms = 0;          // atoms the level counted (completion, else the last pick-up)
  int seconds = 0;        // the level's time as the game saved it
  int restarts = 0;       // parts reloaded after the orb was lost
  std::string log;
};

// `game` is the halcyra executable; the script is run for `frames` frames in `mode`.
// `levelFolder` holds the Adventures folder the script was planned on: the
// game reads the level from there, before its resources, so what is proven
// is the level as planned even when the resources hold an older copy.
GameRunResult runInGame(const std::string& game, const std::string& resources, const std::string& levelFolder,
                        const std::string& level, const std::string& mode, int frames,
                        const std::string& scriptPath, const std::string& scratchDir, int timeoutSeconds = 240);

}  // namespace levels

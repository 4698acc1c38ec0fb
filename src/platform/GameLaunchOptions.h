#pragma once
// Where the flags ask the game to open (--start, --mode), as the game's
// launch record: shared by every host of the game.
#include "app/GameApplication.h"
#include "app/GameMode.h"
#include "platform/HostOptions.h"

namespace platform {

inline GameLaunch gameLaunchFrom(const HostOptions& options) {
  GameLaunch launch;
  if (options.mode == "easy") launch.mode = kGameModeEasy;
  if (options.mode == "medium") launch.mode = kGameModeMedium;
  if (options.mode == "hard") launch.mode = kGameModeHard;
  if (options.start) {
    launch.zone = options.start->zone;
    launch.level = options.start->level;
  }
  return launch;
}

}  // namespace platform

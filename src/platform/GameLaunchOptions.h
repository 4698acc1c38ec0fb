#pragma once
// Where the flags ask the game to open (--start, --mode), as the game's
// launch record: shared by every host of the game.
#include "app/GameApplication.h"
#include "platform/HostOptions.h"

namespace platform {

inline GameLaunch gameLaunchFrom(const HostOptions& options) {
  GameLaunch launch;
  if (options.mode == "easy") launch.mode = 13;
  if (options.mode == "medium") launch.mode = 14;
  if (options.mode == "hard") launch.mode = 15;
  if (options.start) {
    launch.zone = options.start->zone;
    launch.level = options.start->level;
  }
  return launch;
}

}  // namespace platform

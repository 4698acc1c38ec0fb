// The halcyra executable: everything but the choice of application lives in
// the library, where the tests reach it.
#include <memory>

#include "app/GameApplication.h"
#include "platform/Host.h"

namespace {

GameLaunch launchFrom(const platform::HostOptions& options) {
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

}  // namespace

int main(int argc, char** argv) {
  return platform::hostMain(
      argc, argv,
      [](const platform::HostOptions& options) { return std::make_unique<GameApplication>(launchFrom(options)); },
      GameApplication::requiredResources());
}

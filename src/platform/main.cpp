// The halcyra executable: everything but the choice of application lives in
// the library, where the tests reach it.
#include <memory>

#include "app/GameApplication.h"
#include "platform/GameLaunchOptions.h"
#include "platform/Host.h"

int main(int argc, char** argv) {
  return platform::hostMain(
      argc, argv,
      [](const platform::HostOptions& options) {
        return std::make_unique<GameApplication>(platform::gameLaunchFrom(options));
      },
      GameApplication::requiredResources());
}

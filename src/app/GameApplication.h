#pragma once
// The game's application object: brings up the game state and the first
// screen, and follows the app into and out of the background.
#include <string>
#include <vector>

#include "engine/director/Application.h"

// How the game opens: on the loading screen, or straight in a level (the
// desktop host's --start and --mode).
struct GameLaunch {
  int mode = 0;   // a code of app/GameMode.h; 0 keeps the stored mode
  int zone = 0;   // with `level`, the level to open; 0 opens the loading screen
  int level = 0;
};

class GameApplication : public engine::Application {
 public:
  explicit GameApplication(GameLaunch launch = {}) : launch_(launch) {}
  ~GameApplication() override;

  bool applicationDidFinishLaunching() override;
  void applicationDidEnterBackground() override;
  void applicationWillEnterForeground() override;

  // Resource files the first screen shows, in every screen class: a resources
  // folder without them is not the game's, and the host refuses it.
  static std::vector<std::string> requiredResources();

 private:
  // Sets the mode, zone, level and part 1, and fades the level in as the
  // level menu does.
  void openRequestedLevel();

  GameLaunch launch_;
};

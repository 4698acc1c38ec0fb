#pragma once
// The game's application object: brings up the game state and the first
// screen, and follows the app into and out of the background.
#include <string>
#include <vector>

#include "engine/Application.h"

class GameApplication : public engine::Application {
 public:
  ~GameApplication() override;

  bool applicationDidFinishLaunching() override;
  void applicationDidEnterBackground() override;
  void applicationWillEnterForeground() override;

  // Resource files the first screen shows, in every screen class: a resources
  // folder without them is not the game's, and the host refuses it.
  static std::vector<std::string> requiredResources();
};

#pragma once
// The game's application object: brings up the game state and the first
// screen, and follows the app into and out of the background.
#include "engine/Application.h"

class GameApplication : public engine::Application {
 public:
  ~GameApplication() override;

  bool applicationDidFinishLaunching() override;
  void applicationDidEnterBackground() override;
  void applicationWillEnterForeground() override;
};

/*
 * Takes the app through launch, background and foreground. Launch fills the shared GameData first,
 * then runs the loading screen and, if the launch options name a level, asks for that level's
 * screen as well. Going to the background stops the director's animation and pauses the music, and
 * coming back undoes both.
 */
#include "app/GameApplication.h"

#include "app/AppiraterHelper.h"
#include "app/GameData.h"
#include "app/PartPath.h"
#include "app/ScreenFlow.h"
#include "app/ScreenTransition.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/nodes/Scene.h"

GameApplication::~GameApplication() = default;

// Pairs each of three device folders with each of three pictures, giving nine relative paths such
// as IPad/star.png.
std::vector<std::string> GameApplication::requiredResources() {
  std::vector<std::string> names;
  for (const char* screenClass : {"IPhone/", "IPad/", "IPadHD/"})
    for (const char* picture : {"galaxy2.png", "tolbit.png", "star.png"}) names.push_back(std::string(screenClass) + picture);
  return names;
}

bool GameApplication::applicationDidFinishLaunching() {
  engine::Director& director = engine::Director::shared();
  // The host has already bound the director to its window or headless surface.
  GameData.setDeviceSize(director.getWinSize());
  director.setDisplayStats(false);
  setAnimationInterval(0.016666666666666666);
  // Mode 0 means none was requested and leaves GameData.GameMode as it was.
  if (launch_.mode != 0) GameData.GameMode = launch_.mode;
  if (engine::Scene* first = screenflow::loadingScreen()) director.runWithScene(first);
  // Both numbers must be positive; a zone with level 0 stays on the loading screen.
  if (launch_.zone > 0 && launch_.level > 0) openRequestedLevel();
  return true;
}

void GameApplication::openRequestedLevel() {
  GameData.CurrentWorld = launch_.zone;
  GameData.CurrentLevel = launch_.level;
  // A requested level starts at its first part.
  GameData.CurrentPart = 1;
  const std::string path = levelPartPath(GameData.CurrentWorld, GameData.CurrentLevel, GameData.CurrentPart);
  engine::log("Starting level %d.%d (%s) in mode %d", GameData.CurrentWorld, GameData.CurrentLevel,
              path.c_str(), GameData.GameMode);
  showScreen(screenflow::levelScreen(path));
}

void GameApplication::applicationDidEnterBackground() {
  engine::Director::shared().stopAnimation();
  engine::AudioEngine::shared().pauseBackgroundMusic();
  AppiraterHelper::AppEnteredForeground(false);
}

void GameApplication::applicationWillEnterForeground() {
  engine::Director::shared().startAnimation();
  engine::AudioEngine::shared().resumeBackgroundMusic();
}

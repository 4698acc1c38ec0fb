#include "app/GameApplication.h"

#include "app/AppiraterHelper.h"
#include "app/GameData.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "screens/LoadingScene.h"

GameApplication::~GameApplication() = default;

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
  if (engine::Scene* first = LoadingScene::scene()) director.runWithScene(first);
  return true;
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

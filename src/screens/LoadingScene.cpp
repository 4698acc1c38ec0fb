/*
 * Preloads the level sounds behind a simple picture, then hands over to the title screen. init()
 * builds the picture, requests the effects and notes the time, and update() compares the clock
 * with that time on each tick. The flag leaving_ makes the hand-over happen once.
 */
#include "screens/LoadingScene.h"

#include <cmath>

#include "app/GameData.h"
#include "app/ScreenFlow.h"
#include "app/ScreenTransition.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/director/Clock.h"
#include "engine/director/Director.h"
#include "engine/nodes/Factory.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "screens/StarField.h"

const char* const LoadingScene::kPreloadedEffects[6] = {
    "Audio/collect_atom3.wav", "Audio/death.mp3",    "Audio/door_close.wav",
    "Audio/forcefield.wav",    "Audio/open_door.wav", "Audio/teleport6.mp3",
};

engine::Scene* LoadingScene::scene() { return engine::sceneWith(create()); }

LoadingScene* LoadingScene::create() { return engine::createInitialised<LoadingScene>(); }

bool LoadingScene::init() {
  const engine::Size win = engine::Director::shared().getWinSize();
  const float s = GameData.Scale;
  addStars(this);

  addGalaxyBackdrop(this);
  if (engine::Sprite* mark = engine::Sprite::create(GameData.getResourcePath("tolbit.png"))) {
    mark->setScale(2.0f);
    mark->setPosition(win.width / 2, win.height / 2 - 100 * s);
    addChild(mark, 1);
  }

  for (const char* effect : kPreloadedEffects) engine::AudioEngine::shared().preloadEffect(effect);

  // Taken after the preload calls, so the time they take does not shorten the wait that update()
  // measures.
  startTime_ = engine::wallClockSeconds();
  leaving_ = false;
  scheduleUpdate();
  return true;
}

void LoadingScene::update(float dt) {
  (void)dt;
  // Once the title screen has been requested, later ticks stop here.
  if (leaving_) return;
  // Counted in whole seconds, "more than 2" takes between two and three seconds.
  const double elapsed = std::floor(engine::wallClockSeconds()) - std::floor(startTime_);
  // A start at 10.9 counts as 10, so the screen leaves at 13.0, after 2.1 seconds; a start at 10.0
  // also leaves at 13.0, after 3 seconds.
  if (elapsed <= 2) return;
  // Set first: the update keeps running until the fade has taken this screen
  // out, and the hand-over must happen once.
  leaving_ = true;
  engine::log("Loading finished");
  showScreen(screenflow::titleScreen());
}

// The level loader on arbitrary bytes: the real LevelScene::loadXML on a bare
// level layer of a headless game (generated resources, software renderer,
// silent audio, a store in a scratch folder), followed by a few frames of
// play, so objects built from hostile attribute values also meet the world
// step, the contact hooks and their ticks.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzQuiet.h"
#include "FuzzScratch.h"
#include "app/GameData.h"
#include "engine/actions/ActionManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/files/FileUtils.h"
#include "engine/nodes/Scene.h"
#include "engine/rendering/Renderer.h"
#include "engine/rendering/TextureCache.h"
#include "level/LevelScene.h"
#include "physics/MyContactListener.h"
#include "platform/DataDirectory.h"

namespace {

constexpr int kFramesPlayed = 3;
constexpr float kFrame = 1.0f / 60.0f;

// Lives to the end of the process, never destroyed: its destructor would
// run after the engine's singletons it talks to are gone.
engine::OffscreenTarget* target = nullptr;

void bringUpTheGame() {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  fuzzing::silenceGameLog();
  const std::string& scratch = fuzzing::scratch().path();
  setDataDirectory(scratch + "/data");
  engine::FileUtils& files = engine::FileUtils::shared();
  files.clearSearchPaths();
  files.setResourceRoot(HALCYRA_RESOURCES_DIR);
  files.addSearchPath(scratch + "/levels");
  engine::AudioEngine::shared().init(false);
  engine::Director::shared().setWinSize(engine::Size(480, 320));
  target = new engine::OffscreenTarget(480, 320);
  if (!target->isValid()) std::abort();
  engine::TextureCache::shared().setRenderer(target->sdlRenderer());
  GameData.setDeviceSize(engine::Size(480, 320));
  GameData.CurrentWorld = 1;
  GameData.CurrentLevel = 1;
  GameData.CurrentPart = 1;
  GameData.GameMode = 14;
  engine::Director::shared().runWithScene(engine::Scene::create());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  bringUpTheGame();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::scratch().write("levels/Adventures/1/1.1.xml", data, size);
  engine::Scene* running = engine::Director::shared().getRunningScene();

  LevelScene* layer = LevelScene::create();
  running->addChild(layer);
  layer->levelPath = "Adventures/1/1.1";
  layer->contactListener = new MyContactListener();
  layer->world->SetContactListener(layer->contactListener);
  if (layer->loadXML()) {
    layer->paused = false;
    for (int i = 0; i < kFramesPlayed; ++i) {
      layer->update(kFrame);
      engine::ActionManager::shared().update(kFrame);
    }
  }
  running->removeChild(layer, true);
  engine::AutoreleasePool::shared().drain();
  // The action manager and the scheduler let stopped actions, timers and
  // their targets go at their next pass. Make those passes now, so every
  // input frees what it made: libFuzzer runs its (slow) leak check after any
  // input whose allocations and frees do not match, and a leak then shows on
  // the input that caused it.
  engine::ActionManager::shared().update(0);
  engine::Scheduler::shared().update(0);
  engine::AutoreleasePool::shared().drain();
  return 0;
}

// One frame of level logic on a busy level part: the orb following a drawn
// trail of about 40 dots while eight atoms patrol, walls all round. The
// frame is what the director's tick runs for a level: the level's update
// (world step, contact pass, body pass with every object's tick, HUD
// refresh) and the running actions; it is set against
// b2World::Step alone on the same world, timed in the same iterations, so
// the ratio says what the game adds to the physics. Goal: ratio <= 4.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/GameData.h"
#include "app/GameMode.h"
#include "characters/PathEndMarker.h"
#include "characters/Player.h"
#include "engine/actions/ActionManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/nodes/Scene.h"
#include "engine/rendering/Renderer.h"
#include "engine/rendering/TextureCache.h"
#include "level/LevelScene.h"
#include "platform/DataDirectory.h"

namespace {

constexpr int kWidth = 480, kHeight = 320;
constexpr double kFrame = 1.0 / 60;
constexpr size_t kTrailDots = 40;

// Walls round a room; eight atoms, each on a four-point circular patrol in
// the upper half; the orb in the lower half, where its trail runs.
std::string busyLevel() {
  std::string xml = "<?xml version=\"1.0\"?>\n<adventure>\n<level width=\"480\" height=\"320\"/>\n"
                    "<walls color=\"#40c0ff\"/>\n";
  for (int x : {120, 360}) {
    xml += "<wall x=\"" + std::to_string(x) + "\" y=\"10\" angle=\"0\" image=\"wall_long.png\"/>\n";
    xml += "<wall x=\"" + std::to_string(x) + "\" y=\"310\" angle=\"0\" image=\"wall_long.png\"/>\n";
  }
  for (int x : {8, 472}) xml += "<wall x=\"" + std::to_string(x) + "\" y=\"160\" angle=\"90\" image=\"wall_long.png\"/>\n";
  xml += "<player x=\"60\" y=\"70\"/>\n";
  for (int i = 0; i < 8; ++i) {
    const int x = 60 + i * 50, y = 200 + (i % 2) * 40;
    xml += "<atom x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" patrol=\"Circular\"/>\n";
    const int corners[4][2] = {{x, y}, {x + 20, y}, {x + 20, y + 30}, {x, y + 30}};
    for (const auto& c : corners)
      xml += "<point x=\"" + std::to_string(c[0]) + "\" y=\"" + std::to_string(c[1]) + "\"/>\n";
  }
  return xml + "</adventure>\n";
}

class BusyLevel {
 public:
  BusyLevel() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    char pattern[] = "/tmp/halcyra-level-bench-XXXXXX";
    folder_ = mkdtemp(pattern) ? pattern : "/tmp";
    std::filesystem::create_directories(folder_ + "/Adventures/1");
    std::ofstream(folder_ + "/Adventures/1/1.1.xml") << busyLevel();

    target_ = new engine::OffscreenTarget(kWidth, kHeight);
    engine::TextureCache::shared().setRenderer(target_->sdlRenderer());
    engine::Director::shared().setWinSize(engine::Size(kWidth, kHeight));
    engine::FileUtils::shared().setResourceRoot(HALCYRA_DEFAULT_RESOURCES);
    engine::AudioEngine::shared().init(false);
    setDataDirectory(folder_);
    GameData.setDeviceSize(engine::Size(kWidth, kHeight));
    GameData.CurrentWorld = 1;
    GameData.CurrentLevel = 3;  // no tutorial texts or hints
    GameData.CurrentPart = 1;
    GameData.GameMode = kGameModeMedium;

    // Named by its full path: no search path, so pictures resolve as in play.
    engine::Scene* scene = LevelScene::scene(folder_ + "/Adventures/1/1.1");
    engine::Director::shared().runWithScene(scene);
    layer_ = scene ? dynamic_cast<LevelScene*>(scene->getChildByTag(LevelScene::kLevelLayerTag)) : nullptr;
  }
  ~BusyLevel() {
    engine::Director::shared().reset();
    engine::AutoreleasePool::shared().drain();
    engine::TextureCache::shared().removeAll();
    engine::TextureCache::shared().setRenderer(nullptr);
    delete target_;
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  bool ok() const { return layer_ && layer_->player && layer_->player->body; }
  LevelScene* layer() const { return layer_; }

  // Keeps a trail of about 40 dots ahead of the orb: the finger stays down
  // and swings between the two ends of the lower half; while the trail is
  // long enough the finger rests on the marker, so no more dots are laid.
  void keepDrawing() {
    Player* player = layer_->player;
    if (!player->pathEndMarker) return;
    const float s = GameData.Scale;
    const engine::Vec2 marker = player->pathEndMarker->getPosition();
    if (!drawing_) {
      player->touchesBegan(player->getPosition());
      drawing_ = true;
    }
    if (player->pathDots.size() >= kTrailDots) {
      player->touchesMoved(marker);
      return;
    }
    const engine::Vec2 goal((toRight_ ? 440 : 40) * s, (toRight_ ? 60 : 110) * s);
    if (std::hypot(marker.x - goal.x, marker.y - goal.y) < 20 * s) toRight_ = !toRight_;
    player->touchesMoved(engine::Vec2((toRight_ ? 440 : 40) * s, (toRight_ ? 60 : 110) * s));
  }

 private:
  std::string folder_;
  engine::OffscreenTarget* target_ = nullptr;
  LevelScene* layer_ = nullptr;
  bool toRight_ = true;
  bool drawing_ = false;
};

void BM_LevelFrame(benchmark::State& state) {
  BusyLevel level;
  if (!level.ok()) {
    state.SkipWithError("the busy level did not load");
    return;
  }
  engine::Director& director = engine::Director::shared();
  b2World* world = level.layer()->world;
  // Warm up until the trail is drawn and the atoms are on their way.
  for (int i = 0; i < 240; ++i) {
    level.keepDrawing();
    director.tick(kFrame);
    director.endFrame();
  }

  // The frame in its two halves, as the director's tick runs them: the
  // level's update (step, contacts, bodies and ticks, HUD), then the actions.
  LevelScene* layer = level.layer();
  layer->unscheduleUpdate();
  engine::ActionManager& actions = engine::ActionManager::shared();

  using Clock = std::chrono::steady_clock;
  double frameSeconds = 0, levelSeconds = 0, stepSeconds = 0, dots = 0;
  int64_t frames = 0;
  for (auto _ : state) {
    level.keepDrawing();
    const auto t0 = Clock::now();
    layer->update(static_cast<float>(kFrame));
    const auto tLevel = Clock::now();
    actions.update(kFrame);
    const auto t1 = Clock::now();
    // The same world stepped once more on its own: the physics' share.
    world->Step(static_cast<float>(kFrame), 8, 1);
    const auto t2 = Clock::now();
    director.endFrame();
    frameSeconds += std::chrono::duration<double>(t1 - t0).count();
    levelSeconds += std::chrono::duration<double>(tLevel - t0).count();
    stepSeconds += std::chrono::duration<double>(t2 - t1).count();
    dots += static_cast<double>(level.layer()->player->pathDots.size());
    ++frames;
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
  }
  if (frames == 0) return;
  state.counters["frame_us"] = frameSeconds / frames * 1e6;
  state.counters["step_us"] = stepSeconds / frames * 1e6;
  state.counters["level_us"] = levelSeconds / frames * 1e6;
  state.counters["actions_us"] = (frameSeconds - levelSeconds) / frames * 1e6;
  state.counters["running_actions"] = static_cast<double>(actions.totalRunningActions());
  state.counters["ratio"] = stepSeconds > 0 ? frameSeconds / stepSeconds : 0;
  state.counters["trail_dots"] = dots / frames;
  state.counters["bodies"] = world->GetBodyCount();
  state.counters["atoms_left"] = 8 - GameData.LevelAtoms;
}
BENCHMARK(BM_LevelFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(30000);

}  // namespace

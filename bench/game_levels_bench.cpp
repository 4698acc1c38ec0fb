// Every shipped level part as it is played: the logic frame (the director's
// tick: world step, contact pass, body pass with every object's tick, ray
// casts, the HUD, the actions) set against b2World::Step alone on the same
// world in the same iterations, with a finger drawing paths across the
// level. Goal: ratio <= 4 on the heaviest part. And each part's load
// (LevelScene::loadXML on a fresh layer, pictures already cached). Goal:
// <= 3 ms for the largest file.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "GameBenchSupport.h"
#include "engine/core/AutoreleasePool.h"
#include "physics/MyContactListener.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kFrame = 1.0 / 60;
constexpr int kWarmUpFrames = 120;

double median(std::vector<double> values) {
  if (values.empty()) return 0;
  const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
  std::nth_element(values.begin(), middle, values.end());
  return *middle;
}

void BM_LevelLogicFrame(benchmark::State& state, gamebench::Part part) {
  gamebench::Game& game = gamebench::Game::shared();
  LevelScene* layer = game.start(part);
  if (!layer || !layer->isLoaded()) {
    state.SkipWithError("the part did not load");
    return;
  }
  engine::Director& director = engine::Director::shared();
  int frame = 0;
  for (; frame < kWarmUpFrames; ++frame) {
    game.drawPaths(frame);
    gamebench::Game::frames(1);
  }
  double frameSeconds = 0, stepSeconds = 0;
  // Per frame too: a loaded machine preempts a few frames by far more than
  // a frame takes, which moves the means; the medians show the typical frame.
  std::vector<double> frameTimes, stepTimes;
  int64_t frames = 0, otherFrames = 0;
  int bodies = 0;
  for (auto _ : state) {
    game.drawPaths(frame++);
    LevelScene* before = gamebench::Game::currentLayer();
    const auto t0 = Clock::now();
    director.tick(kFrame);
    const auto t1 = Clock::now();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    // Frames that are not play - the part restarting after the orb was lost
    // (a whole new level scene is built), a fade, a paused or ending level,
    // the completed screen - are counted apart and left out of the ratio.
    layer = gamebench::Game::currentLayer();
    const bool play = layer && layer == before && layer->world && !layer->paused && !layer->isEnding() &&
                      !dynamic_cast<engine::TransitionFade*>(director.getRunningScene());
    if (!play) {
      ++otherFrames;
      director.endFrame();
      continue;
    }
    const auto t2 = Clock::now();
    layer->world->Step(static_cast<float>(kFrame), 8, 1);
    const auto t3 = Clock::now();
    bodies = std::max(bodies, layer->world->GetBodyCount());
    director.endFrame();
    frameSeconds += std::chrono::duration<double>(t1 - t0).count();
    stepSeconds += std::chrono::duration<double>(t3 - t2).count();
    frameTimes.push_back(std::chrono::duration<double>(t1 - t0).count());
    stepTimes.push_back(std::chrono::duration<double>(t3 - t2).count());
    ++frames;
  }
  state.counters["other_frames"] = static_cast<double>(otherFrames);
  if (frames == 0) return;
  state.counters["frame_us"] = frameSeconds / frames * 1e6;
  state.counters["step_us"] = stepSeconds / frames * 1e6;
  state.counters["ratio"] = stepSeconds > 0 ? frameSeconds / stepSeconds : 0;
  const double frameMedian = median(frameTimes), stepMedian = median(stepTimes);
  state.counters["median_ratio"] = stepMedian > 0 ? frameMedian / stepMedian : 0;
  state.counters["bodies"] = bodies;
  game.leave();
}

void BM_LevelPartLoad(benchmark::State& state, gamebench::Part part) {
  gamebench::Game& game = gamebench::Game::shared();
  engine::Scene* scene = engine::Director::shared().getRunningScene();
  auto loadOnce = [&](bool timed) {
    GameData.CurrentWorld = part.zone;
    GameData.CurrentLevel = part.level;
    GameData.CurrentPart = part.part;
    LevelScene* layer = LevelScene::create();
    scene->addChild(layer);
    layer->levelPath = part.path();
    layer->contactListener = new MyContactListener();
    layer->world->SetContactListener(layer->contactListener);
    const auto t0 = Clock::now();
    const bool ok = layer->loadXML();
    const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    scene->removeChild(layer, true);
    engine::AutoreleasePool::shared().drain();
    if (timed) state.SetIterationTime(seconds);
    return ok;
  };
  (void)game;
  if (!loadOnce(false)) {  // the pictures into the cache
    state.SkipWithError("the part did not load");
    return;
  }
  for (auto _ : state) loadOnce(true);
  state.counters["file_bytes"] = static_cast<double>(part.bytes);
}

const bool registered = [] {
  for (const gamebench::Part& part : gamebench::shippedParts()) {
    benchmark::RegisterBenchmark(("BM_LevelLogicFrame/" + part.name()).c_str(), BM_LevelLogicFrame, part)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond)
        ->Iterations(600);
    benchmark::RegisterBenchmark(("BM_LevelPartLoad/" + part.name()).c_str(), BM_LevelPartLoad, part)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(20);
  }
  return true;
}();

}  // namespace

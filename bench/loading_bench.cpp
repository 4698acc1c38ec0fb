// One frame of the loading screen (star field, the galaxy scaled 7.5 times,
// the studio's mark) at every device size, headless as the host draws it:
// our own rasteriser on an offscreen surface. Budget: 16.7 ms a frame at
// tablet-hd. Variants: the pictures from the atlas or from their own files,
// sampled linear (the headless choice) or nearest, and the batches handed
// to SDL's software renderer instead (as before our rasteriser).
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "app/GameData.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Scene.h"
#include "engine/rendering/Renderer.h"
#include "engine/rendering/TextureCache.h"
#include "platform/DataDirectory.h"
#include "screens/LoadingScene.h"

namespace {

struct Device {
  const char* name;
  int width, height;
};
constexpr Device kDevices[] = {
    {"phone", 480, 320}, {"phone-wide", 568, 320}, {"tablet", 1024, 768}, {"tablet-wide", 1280, 800},
    {"tablet-hd", 2048, 1536},
};

void BM_LoadingScreenFrame(benchmark::State& state) {
  const Device& device = kDevices[state.range(0)];
  const bool atlas = state.range(1) != 0;
  const bool nearest = state.range(2) != 0;
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  char data[] = "/tmp/halcyra-loading-bench-XXXXXX";
  if (!mkdtemp(data)) {
    state.SkipWithError("no scratch folder");
    return;
  }
  setDataDirectory(data);
  engine::FileUtils::shared().setResourceRoot(HALCYRA_RESOURCES_DIR);
  engine::AudioEngine::shared().init(false);
  engine::Director& director = engine::Director::shared();
  director.setWinSize(engine::Size(float(device.width), float(device.height)));
  {
    engine::OffscreenTarget target(device.width, device.height);
    engine::Renderer renderer(target.sdlRenderer(), engine::Size(float(device.width), float(device.height)), 1.0f);
    renderer.setDrawsInSoftware(state.range(4) == 0);
    engine::TextureCache& cache = engine::TextureCache::shared();
    cache.setRenderer(target.sdlRenderer());
    cache.setUsesAtlases(atlas);
    cache.setScaleMode(nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    GameData.setDeviceSize(director.getWinSize());
    director.runWithScene(LoadingScene::scene());
    const int hide = int(state.range(3));  // 1: no galaxy, 2: only the galaxy
    if (hide) {
      engine::Scene* scene = LoadingScene::scene();
      director.runWithScene(scene);
      for (engine::Node* child : scene->getChildren()[0]->getChildren()) {
        const bool galaxy = child->getScale() == 7.5f;
        child->setVisible(hide == 1 ? !galaxy : galaxy);
      }
    }
    auto frame = [&] {
      director.tick(1.0 / 60);
      renderer.beginFrame(engine::Color4B(0, 0, 0, 255));
      director.render(renderer);
      renderer.endFrame();
      director.endFrame();
    };
    frame();  // loads the pictures
    for (auto _ : state) frame();
    state.counters["ms_per_frame"] =
        benchmark::Counter(double(state.iterations()) / 1000, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["draw_calls"] = renderer.drawCalls();
    state.SetLabel(std::string(device.name) + (atlas ? ", atlas" : ", own files") +
                   (nearest ? ", nearest" : ", linear") +
                   (renderer.drawsInSoftware() ? "" : ", through SDL"));
    director.reset();
    engine::AutoreleasePool::shared().drain();
    cache.removeAll();
    cache.setRenderer(nullptr);
    cache.setUsesAtlases(true);
    cache.setScaleMode(SDL_ScaleModeLinear);
  }
  engine::AudioEngine::shared().shutdown();
  std::string cleanup = std::string("rm -rf ") + data;
  if (std::system(cleanup.c_str()) != 0) std::fprintf(stderr, "could not remove %s\n", data);
}

// Arguments: device (index into kDevices), atlas (0/1), nearest (0/1), what is
// drawn (0 all, 1 all but the galaxy, 2 only the galaxy), through SDL (0/1).
// Every device as the host draws it headless (atlas, linear), the same
// through SDL, then tablet-hd in every variant.
BENCHMARK(BM_LoadingScreenFrame)
    ->ArgsProduct({{0, 1, 2, 3, 4}, {1}, {0}, {0}, {0, 1}})
    ->ArgsProduct({{4}, {0, 1}, {0, 1}, {0, 1, 2}, {0}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

}  // namespace

// Drawing 2,000 sprites at 1024x768 with SDL's software renderer, against the
// floor: one SDL_RenderGeometry call on the same vertices built beforehand.
// The difference is what the engine adds per frame: visiting the nodes,
// computing their transforms and filling the batch. Target: ratio <= 1.25.
//
// The clear of each frame runs outside the timed part of both sides, so the
// ratio compares drawing with drawing.
//
// The engine draws headless with our own rasteriser; the batching cases
// turn it off so that both sides rasterise through SDL and the ratio shows
// the engine's own cost. The "own rasteriser" cases time our rasteriser
// against the same SDL floor (the pictures then differ in rounding).
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/rendering/Renderer.h"
#include "engine/rendering/Texture.h"
#include "engine/rendering/TextureCache.h"

namespace {

constexpr int kWidth = 1024, kHeight = 768;
constexpr int kSprites = 2000;

// A soft round glow with alpha, the kind of picture the game draws most.
std::string writeGlowPng(const std::string& folder, int size) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
  auto* px = static_cast<uint32_t*>(s->pixels);
  const float r = size / 2.0f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float d = std::hypot(x + 0.5f - r, y + 0.5f - r) / r;
      const float a = d >= 1 ? 0 : 1 - d * d;
      px[y * (s->pitch / 4) + x] = SDL_MapRGBA(s->format, 120, 200, 255, static_cast<uint8_t>(a * 255));
    }
  const std::string path = folder + "/glow.png";
  IMG_SavePNG(s, path.c_str());
  SDL_FreeSurface(s);
  return path;
}

uint64_t checksum(engine::Renderer& renderer, SDL_Renderer* sdl) {
  renderer.flush();
  std::vector<uint32_t> pixels(size_t(kWidth) * kHeight);
  SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), kWidth * 4);
  uint64_t h = 1469598103934665603ull;
  for (uint32_t p : pixels) h = (h ^ p) * 1099511628211ull;
  return h;
}

struct SpriteScene {
  engine::OffscreenTarget target{kWidth, kHeight};
  engine::Renderer renderer{target.sdlRenderer(), engine::Size(kWidth, kHeight), 1.0f};
  engine::Scene* scene = nullptr;
  std::vector<SDL_Vertex> floorVertices;
  std::vector<int> floorIndices;
  engine::Texture* texture = nullptr;

  SpriteScene(bool rotated, int spriteSize, bool ownRasteriser) {
    renderer.setDrawsInSoftware(ownRasteriser);
    char folder[] = "/tmp/halcyra-render-bench-XXXXXX";
    if (!mkdtemp(folder)) return;
    const std::string png = writeGlowPng(folder, spriteSize);
    engine::Director::shared().setWinSize(engine::Size(kWidth, kHeight));
    engine::TextureCache::shared().setRenderer(target.sdlRenderer());
    texture = engine::TextureCache::shared().addImage(png);
    std::remove(png.c_str());
    rmdir(folder);

    scene = engine::Scene::create();
    scene->retain();
    engine::Layer* layer = engine::Layer::create();
    scene->addChild(layer);
    uint32_t seed = 12345;
    auto next = [&seed] { return (seed = seed * 1664525u + 1013904223u) >> 8; };
    for (int i = 0; i < kSprites; ++i) {
      engine::Sprite* s = engine::Sprite::createWithTexture(texture);
      s->setPosition(float(next() % kWidth), float(next() % kHeight));
      if (rotated) s->setRotation(float(next() % 360));
      layer->addChild(s);
    }
    engine::AutoreleasePool::shared().drain();

    // The floor's vertices: the same quads, built once, outside the engine.
    const float w = float(spriteSize), h = float(spriteSize);
    for (engine::Node* node : layer->getChildren()) {
      const engine::AffineTransform t = node->nodeToWorldTransform();
      const engine::Vec2 corners[4] = {t.apply({0, 0}), t.apply({w, 0}), t.apply({0, h}), t.apply({w, h})};
      const SDL_FPoint uv[4] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
      const int base = int(floorVertices.size());
      for (int k = 0; k < 4; ++k)
        floorVertices.push_back({renderer.toPixels(corners[k]), {255, 255, 255, 255}, uv[k]});
      floorIndices.insert(floorIndices.end(), {base, base + 1, base + 2, base + 2, base + 1, base + 3});
    }
  }

  ~SpriteScene() {
    if (scene) scene->release();
    engine::AutoreleasePool::shared().drain();
  }

  void clearUntimed() {
    renderer.beginFrame({0, 0, 0, 255});
    SDL_RenderFlush(target.sdlRenderer());
  }

  void drawEngine() {
    // The same visit the director makes each frame.
    scene->visit(renderer, engine::AffineTransform::identity());
    renderer.flush();
    SDL_RenderFlush(target.sdlRenderer());
  }

  void drawFloor() {
    SDL_SetTextureBlendMode(texture->sdlTexture(), SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(target.sdlRenderer(), texture->sdlTexture(), floorVertices.data(),
                       int(floorVertices.size()), floorIndices.data(), int(floorIndices.size()));
    SDL_RenderFlush(target.sdlRenderer());
  }
};

// Both sides alternate within one run so that clock and cache drift hit them alike.
void BM_DrawSprites(benchmark::State& state) {
  const bool rotated = state.range(0) != 0;
  const int spriteSize = int(state.range(1));
  const bool ownRasteriser = state.range(2) != 0;
  SpriteScene bench(rotated, spriteSize, ownRasteriser);
  if (!bench.texture) {
    state.SkipWithError("no texture");
    return;
  }
  bench.clearUntimed();
  bench.drawEngine();
  const uint64_t engineImage = checksum(bench.renderer, bench.target.sdlRenderer());
  if (bench.renderer.drawCalls() != 1) state.SkipWithError("the sprites did not draw as one batch");
  bench.clearUntimed();
  bench.drawFloor();
  if (!ownRasteriser && checksum(bench.renderer, bench.target.sdlRenderer()) != engineImage)
    state.SkipWithError("engine and floor drew different pictures");

  using Clock = std::chrono::steady_clock;
  double engineSeconds = 0, floorSeconds = 0;
  for (auto _ : state) {
    bench.clearUntimed();
    auto t0 = Clock::now();
    bench.drawEngine();
    auto t1 = Clock::now();
    bench.clearUntimed();
    auto t2 = Clock::now();
    bench.drawFloor();
    auto t3 = Clock::now();
    const double engineTime = std::chrono::duration<double>(t1 - t0).count();
    engineSeconds += engineTime;
    floorSeconds += std::chrono::duration<double>(t3 - t2).count();
    state.SetIterationTime(engineTime);
  }
  const double n = double(state.iterations());
  state.counters["engine_us"] = engineSeconds / n * 1e6;
  state.counters["floor_us"] = floorSeconds / n * 1e6;
  state.counters["ratio"] = engineSeconds / floorSeconds;
  state.counters["traversal_ns_per_sprite"] = (engineSeconds - floorSeconds) / n / kSprites * 1e9;
  state.SetLabel(std::string(rotated ? "rotated" : "upright") + " sprites of " + std::to_string(spriteSize) +
                 " px" + (ownRasteriser ? ", own rasteriser" : ", through SDL"));
}

// Arguments: rotated (0/1), sprite size in pixels, our own rasteriser (0/1).
// 32 px is the size of the game's orbs and atoms; 8 px (sparks, dots) makes
// the engine's share largest.
BENCHMARK(BM_DrawSprites)
    ->Args({0, 32, 0})
    ->Args({1, 32, 0})
    ->Args({0, 8, 0})
    ->Args({0, 32, 1})
    ->Args({1, 32, 1})
    ->Args({0, 8, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(2.0);

// The engine's side alone, without rasterising: what visiting 2,000 sprites
// and filling the batch costs per frame.
void BM_VisitSpritesOnly(benchmark::State& state) {
  SpriteScene bench(false, 32, true);
  if (!bench.texture) {
    state.SkipWithError("no texture");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    bench.clearUntimed();
    state.ResumeTiming();
    bench.scene->visit(bench.renderer, engine::AffineTransform::identity());
    state.PauseTiming();
    bench.renderer.flush();
    SDL_RenderFlush(bench.target.sdlRenderer());
    state.ResumeTiming();
  }
  state.counters["ns_per_sprite"] =
      benchmark::Counter(double(kSprites) * state.iterations(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_VisitSpritesOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

// main() comes from benchmark_main (bench/CMakeLists.txt).

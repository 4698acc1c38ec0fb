// Sprites of many pictures in interleaved z-order, scaled and turned, as a
// level draws its walls, atoms, rings, dots, keys and enemies: 2,000 sprites
// cycling through 16 pictures, each with its own tint and opacity. Reported
// as a ratio to the floor, one raw SDL_RenderGeometry call of the same
// vertices on the atlas page. Target: ratio <= 1.25.
//
// Variants: the pictures from an atlas page (the game's way) or each from
// its own file (a batch break on nearly every sprite), headless (SDL's
// software renderer on an offscreen surface) and in a window (SDL's default
// renderer; run under Xvfb where there is no display:
// `xvfb-run -a build-rel/bench/pictures_bench`). The window cases are skipped
// when no window can be opened. Headless, the engine draws with our own
// rasteriser unless told to go through SDL as the floor does; only then do
// both sides draw the same pixels.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/files/FileUtils.h"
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
constexpr int kPictures = 16;

// A soft ring or glow of its own size and hue: picture i.
SDL_Surface* makePicture(int i) {
  const int size = 12 + 4 * i;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
  auto* px = static_cast<uint32_t*>(s->pixels);
  const float r = size / 2.0f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float d = std::hypot(x + 0.5f - r, y + 0.5f - r) / r;
      const float ring = i % 2 ? std::fabs(d - 0.7f) * 3 : d;
      const float a = ring >= 1 || d >= 1 ? 0 : 1 - ring * ring;
      px[y * (s->pitch / 4) + x] = SDL_MapRGBA(s->format, uint8_t(60 + 12 * i), uint8_t(255 - 10 * i), 200,
                                               static_cast<uint8_t>(a * 255));
    }
  return s;
}

// The pictures as files in folder/Pics, and their atlas (one page, each frame
// extruded by 2 pixels with a 2 pixel gap, as assetgen makes it).
bool writePictures(const std::string& folder) {
  namespace fs = std::filesystem;
  fs::create_directories(fs::path(folder) / "Pics" / "Atlas");
  SDL_Surface* page = SDL_CreateRGBSurfaceWithFormat(0, 512, 256, 32, SDL_PIXELFORMAT_RGBA32);
  std::string table = "page page0.png 512 256\n";
  int x = 4, y = 4, rowHeight = 0;
  for (int i = 0; i < kPictures; ++i) {
    SDL_Surface* picture = makePicture(i);
    const std::string file = "p" + std::to_string(i) + ".png";
    IMG_SavePNG(picture, (fs::path(folder) / "Pics" / file).c_str());
    if (x + picture->w + 4 > 512) x = 4, y += rowHeight + 8, rowHeight = 0;
    for (int row = -2; row < picture->h + 2; ++row)
      for (int col = -2; col < picture->w + 2; ++col) {
        const int sx = std::min(std::max(col, 0), picture->w - 1), sy = std::min(std::max(row, 0), picture->h - 1);
        static_cast<uint32_t*>(page->pixels)[(y + row) * (page->pitch / 4) + x + col] =
            static_cast<uint32_t*>(picture->pixels)[sy * (picture->pitch / 4) + sx];
      }
    table += "frame " + file + " 0 " + std::to_string(x) + " " + std::to_string(y) + " " +
             std::to_string(picture->w) + " " + std::to_string(picture->h) + "\n";
    x += picture->w + 8;
    rowHeight = std::max(rowHeight, picture->h);
    SDL_FreeSurface(picture);
  }
  const bool ok = IMG_SavePNG(page, (fs::path(folder) / "Pics" / "Atlas" / "page0.png").c_str()) == 0;
  SDL_FreeSurface(page);
  std::ofstream(fs::path(folder) / "Pics" / "Atlas" / "frames.txt") << table;
  return ok;
}

struct Target {
  SDL_Window* window = nullptr;
  SDL_Renderer* sdl = nullptr;
  std::unique_ptr<engine::OffscreenTarget> offscreen;

  explicit Target(bool inWindow) {
    if (!inWindow) {
      offscreen = std::make_unique<engine::OffscreenTarget>(kWidth, kHeight);
      sdl = offscreen->sdlRenderer();
      return;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
    window = SDL_CreateWindow("pictures_bench", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight,
                              SDL_WINDOW_SHOWN);
    if (window) sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
  }
  ~Target() {
    engine::TextureCache::shared().setRenderer(nullptr);
    if (window) {
      if (sdl) {
        engine::TextureCache::shared().rendererDestroyed(sdl);
        SDL_DestroyRenderer(sdl);
      }
      SDL_DestroyWindow(window);
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
  }
  // Waits for the drawing queued so far to reach the pixels.
  void finish() {
    SDL_RenderFlush(sdl);
    Uint32 pixel = 0;
    SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(sdl, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
  }
};

std::vector<uint32_t> image(SDL_Renderer* sdl) {
  std::vector<uint32_t> pixels(size_t(kWidth) * kHeight);
  SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), kWidth * 4);
  return pixels;
}

void BM_InterleavedPictures(benchmark::State& state) {
  const bool inWindow = state.range(0) != 0;
  const bool atlas = state.range(1) != 0;
  const bool ownRasteriser = state.range(2) != 0;
  char folder[] = "/tmp/halcyra-pictures-bench-XXXXXX";
  if (!mkdtemp(folder) || !writePictures(folder)) {
    state.SkipWithError("cannot write the pictures");
    return;
  }
  {
    Target target(inWindow);
    if (!target.sdl) {
      state.SkipWithError("no window (run under xvfb-run where there is no display)");
    } else {
      engine::Renderer renderer(target.sdl, engine::Size(kWidth, kHeight), 1.0f);
      renderer.setDrawsInSoftware(ownRasteriser);
      engine::Director::shared().setWinSize(engine::Size(kWidth, kHeight));
      engine::Director::shared().setContentScaleFactor(1);
      engine::TextureCache& cache = engine::TextureCache::shared();
      cache.setRenderer(target.sdl);
      cache.setUsesAtlases(atlas);
      cache.setScaleMode(SDL_ScaleModeLinear);
      engine::FileUtils::shared().setResourceRoot(folder);

      engine::Scene* scene = engine::Scene::create();
      scene->retain();
      engine::Layer* layer = engine::Layer::create();
      scene->addChild(layer);
      uint32_t seed = 12345;
      auto next = [&seed] { return (seed = seed * 1664525u + 1013904223u) >> 8; };
      std::vector<SDL_Vertex> floorVertices;
      std::vector<int> floorIndices;
      engine::Texture* page = nullptr;
      for (int i = 0; i < kSprites; ++i) {
        engine::Sprite* s = engine::Sprite::create("Pics/p" + std::to_string(i % kPictures) + ".png");
        if (!s) break;
        s->setPosition(float(next() % kWidth), float(next() % kHeight));
        s->setScale(0.5f + float(next() % 150) / 100);
        s->setRotation(float(next() % 360));
        s->setColor({uint8_t(next()), uint8_t(next()), uint8_t(next())});
        s->setOpacity(uint8_t(128 + next() % 128));
        layer->addChild(s);
      }
      engine::AutoreleasePool::shared().drain();
      // The floor: the same quads on the atlas page, built once, outside the engine.
      cache.setUsesAtlases(true);
      for (engine::Node* node : layer->getChildren()) {
        auto* s = static_cast<engine::Sprite*>(node);
        engine::Texture* framed = cache.addImage(s->getTexture()->getKey());
        if (!framed || !framed->getPage()) break;
        page = framed->getPage();
        const float w = float(framed->getPixelsWide()), h = float(framed->getPixelsHigh());
        const engine::AffineTransform t = node->nodeToWorldTransform();
        // Corners as the sprite makes them, so both sides rasterise the same edges.
        const engine::Vec2 origin{t.tx, t.ty}, across{t.a * w, t.b * w}, up{t.c * h, t.d * h};
        const engine::Vec2 corners[4] = {origin, origin + across, origin + up, origin + across + up};
        const engine::Vec2 uv[4] = {framed->textureCoordinate(0, h), framed->textureCoordinate(w, h),
                                    framed->textureCoordinate(0, 0), framed->textureCoordinate(w, 0)};
        const SDL_Color c{s->getColor().r, s->getColor().g, s->getColor().b, s->getOpacity()};
        const int base = int(floorVertices.size());
        for (int k = 0; k < 4; ++k)
          floorVertices.push_back({renderer.toPixels(corners[k]), c, {uv[k].x, uv[k].y}});
        floorIndices.insert(floorIndices.end(), {base, base + 1, base + 2, base + 2, base + 1, base + 3});
      }
      if (!page || floorVertices.size() != size_t(kSprites) * 4) {
        state.SkipWithError("the pictures did not load");
      } else {
        auto clear = [&] {
          renderer.beginFrame({0, 0, 0, 255});
          target.finish();
        };
        auto drawEngine = [&] {
          scene->visit(renderer, engine::AffineTransform::identity());
          renderer.flush();
          target.finish();
        };
        auto drawFloor = [&] {
          SDL_SetTextureBlendMode(page->sdlTexture(), SDL_BLENDMODE_BLEND);
          SDL_RenderGeometry(target.sdl, page->sdlTexture(), floorVertices.data(), int(floorVertices.size()),
                             floorIndices.data(), int(floorIndices.size()));
          target.finish();
        };
        clear();
        drawEngine();
        const int calls = renderer.drawCalls();
        const std::vector<uint32_t> engineImage = image(target.sdl);
        clear();
        drawFloor();
        const std::vector<uint32_t> floorImage = image(target.sdl);
        size_t differing = 0;
        for (size_t i = 0; i < engineImage.size(); ++i) differing += engineImage[i] != floorImage[i];
        state.counters["pixels_unlike_floor"] = double(differing);

        using Clock = std::chrono::steady_clock;
        double engineSeconds = 0, floorSeconds = 0;
        for (auto _ : state) {
          clear();
          auto t0 = Clock::now();
          drawEngine();
          auto t1 = Clock::now();
          clear();
          auto t2 = Clock::now();
          drawFloor();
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
        state.counters["draw_calls"] = calls;
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(target.sdl, &info);
        state.SetLabel(std::string(inWindow ? "window, " : "headless, ") + info.name +
                       (atlas ? ", atlas" : ", own files") +
                       (renderer.drawsInSoftware() ? ", own rasteriser" : ""));
      }
      scene->release();
      engine::AutoreleasePool::shared().drain();
      cache.removeAll();
      cache.setUsesAtlases(true);
    }
  }
  std::filesystem::remove_all(folder);
}

// Arguments: in a window (0/1), from the atlas (0/1), headless with our own
// rasteriser (0/1).
BENCHMARK(BM_InterleavedPictures)
    ->ArgsProduct({{0, 1}, {1, 0}, {0}})
    ->ArgsProduct({{0}, {1, 0}, {1}})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(1.0);

}  // namespace

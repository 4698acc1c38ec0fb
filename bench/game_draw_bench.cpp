// Drawing a level frame against the raw geometry submit of the same
// vertices: the heaviest shipped part (most vertices drawn) is played for two
// seconds, one frame's SDL_RenderGeometry calls are recorded (texture,
// vertices, indices), and then each iteration draws the frame through the
// engine (visit, transforms, batching, submit) and, separately, submits the
// recorded calls straight to SDL. Goal: ratio <= 1.25. Headless (the
// offscreen software target) and in a window (SDL's window renderer; a
// dummy video driver unless SDL_VIDEODRIVER names another).
//
// The recording works by interposing SDL_RenderGeometry in this executable;
// the engine's calls reach the real one through it. Headless the engine
// draws with our own rasteriser, which calls no SDL_RenderGeometry: the
// frame is recorded through SDL, and the headless cases time the engine
// through SDL (its own cost) and with our rasteriser, both against the
// recorded floor.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <chrono>
#include <string>
#include <vector>

#include "GameBenchSupport.h"

namespace {

struct Call {
  SDL_Texture* texture;
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
};

bool recording = false;
std::vector<Call> recorded;

using GeometryFn = int (*)(SDL_Renderer*, SDL_Texture*, const SDL_Vertex*, int, const int*, int);
GeometryFn realGeometry() {
  static GeometryFn real = reinterpret_cast<GeometryFn>(dlsym(RTLD_NEXT, "SDL_RenderGeometry"));
  return real;
}

}  // namespace

extern "C" int SDL_RenderGeometry(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Vertex* vertices,
                                  int numVertices, const int* indices, int numIndices) {
  if (recording) {
    Call call{texture, std::vector<SDL_Vertex>(vertices, vertices + numVertices), {}};
    if (indices) call.indices.assign(indices, indices + numIndices);
    recorded.push_back(std::move(call));
  }
  return realGeometry()(renderer, texture, vertices, numVertices, indices, numIndices);
}

namespace {

using Clock = std::chrono::steady_clock;

// The part whose frame draws the most vertices, found once.
gamebench::Part heaviestPart(engine::Renderer& renderer) {
  gamebench::Game& game = gamebench::Game::shared();
  gamebench::Part best;
  size_t most = 0;
  for (const gamebench::Part& part : gamebench::shippedParts()) {
    if (!game.start(part)) continue;
    gamebench::Game::frames(30);
    renderer.beginFrame(engine::Color4B(0, 0, 0, 255));
    engine::Director::shared().getRunningScene()->visit(renderer, engine::AffineTransform::identity());
    renderer.endFrame();
    if (renderer.verticesDrawn() > most) most = renderer.verticesDrawn(), best = part;
    game.leave();
  }
  return best;
}

void drawFrame(SDL_Renderer* sdl, engine::Renderer& renderer, benchmark::State& state, bool window,
               bool ownRasteriser = false) {
  std::string where = ownRasteriser ? "offscreen, own rasteriser" : "offscreen";
  SDL_RendererInfo info;
  if (window && SDL_GetRendererInfo(sdl, &info) == 0)
    where = std::string(info.name) + " renderer, " + SDL_GetCurrentVideoDriver() + " video";
  gamebench::Game& game = gamebench::Game::shared();
  static const gamebench::Part part = heaviestPart(renderer);
  LevelScene* layer = game.start(part);
  if (!layer || !sdl) {
    state.SkipWithError("no level or no target");
    return;
  }
  for (int frame = 0; frame < 120; ++frame) {
    game.drawPaths(frame);
    gamebench::Game::frames(1);
  }
  engine::Scene* running = engine::Director::shared().getRunningScene();
  recorded.clear();
  recording = true;
  renderer.setDrawsInSoftware(false);
  renderer.beginFrame(engine::Color4B(0, 0, 0, 255));
  running->visit(renderer, engine::AffineTransform::identity());
  renderer.flush();
  recording = false;
  renderer.setDrawsInSoftware(ownRasteriser);
  size_t vertices = 0;
  for (const Call& c : recorded) vertices += c.vertices.size();

  double engineSeconds = 0, rawSeconds = 0;
  int64_t frames = 0;
  for (auto _ : state) {
    // Renderers may queue their commands: every clear is carried out before
    // the clock starts, and each side's drawing before it stops.
    SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
    SDL_RenderClear(sdl);
    SDL_RenderFlush(sdl);
    const auto t0 = Clock::now();
    running->visit(renderer, engine::AffineTransform::identity());
    renderer.flush();
    SDL_RenderFlush(sdl);
    const auto t1 = Clock::now();
    SDL_RenderClear(sdl);
    SDL_RenderFlush(sdl);
    const auto t2 = Clock::now();
    for (const Call& c : recorded)
      realGeometry()(sdl, c.texture, c.vertices.data(), static_cast<int>(c.vertices.size()),
                     c.indices.empty() ? nullptr : c.indices.data(), static_cast<int>(c.indices.size()));
    SDL_RenderFlush(sdl);
    const auto t3 = Clock::now();
    if (window) SDL_RenderPresent(sdl);
    engineSeconds += std::chrono::duration<double>(t1 - t0).count();
    rawSeconds += std::chrono::duration<double>(t3 - t2).count();
    ++frames;
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
  }
  state.SetLabel(part.name() + ", " + where);
  state.counters["engine_us"] = engineSeconds / frames * 1e6;
  state.counters["raw_us"] = rawSeconds / frames * 1e6;
  state.counters["ratio"] = rawSeconds > 0 ? engineSeconds / rawSeconds : 0;
  state.counters["vertices"] = static_cast<double>(vertices);
  state.counters["draw_calls"] = static_cast<double>(recorded.size());
  game.leave();
}

void BM_DrawLevelFrameHeadless(benchmark::State& state) {
  gamebench::Game& game = gamebench::Game::shared();
  SDL_Renderer* sdl = game.target().sdlRenderer();
  engine::Renderer renderer(sdl, engine::Size(static_cast<float>(game.width()), static_cast<float>(game.height())), 1.0f);
  drawFrame(sdl, renderer, state, false);
}
BENCHMARK(BM_DrawLevelFrameHeadless)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(2000);

void BM_DrawLevelFrameHeadlessOwnRasteriser(benchmark::State& state) {
  gamebench::Game& game = gamebench::Game::shared();
  SDL_Renderer* sdl = game.target().sdlRenderer();
  engine::Renderer renderer(
      sdl, engine::Size(static_cast<float>(game.width()), static_cast<float>(game.height())), 1.0f);
  drawFrame(sdl, renderer, state, false, true);
}
BENCHMARK(BM_DrawLevelFrameHeadlessOwnRasteriser)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(2000);

void BM_DrawLevelFrameWindow(benchmark::State& state) {
  gamebench::Game& game = gamebench::Game::shared();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    state.SkipWithError(SDL_GetError());
    return;
  }
  SDL_Window* window = SDL_CreateWindow("halcyra bench", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, game.width(),
                                        game.height(), SDL_WINDOW_HIDDEN);
  SDL_Renderer* sdl = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
  if (!sdl) {
    state.SkipWithError(SDL_GetError());
    if (window) SDL_DestroyWindow(window);
    return;
  }
  // The level's pictures belong to the window's renderer while it runs.
  engine::TextureCache::shared().removeAll();
  engine::TextureCache::shared().setRenderer(sdl);
  {
    engine::Renderer renderer(sdl, engine::Size(static_cast<float>(game.width()), static_cast<float>(game.height())), 1.0f);
    drawFrame(sdl, renderer, state, true);
  }
  engine::TextureCache::shared().removeAll();
  engine::TextureCache::shared().setRenderer(game.target().sdlRenderer());
  SDL_DestroyRenderer(sdl);
  SDL_DestroyWindow(window);
}
BENCHMARK(BM_DrawLevelFrameWindow)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(2000);

}  // namespace

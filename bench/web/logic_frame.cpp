// The logic frame (the director's tick: world step, contact pass, every
// object's tick, ray casts, the HUD, the actions) of one shipped level part,
// with a finger drawing paths across it, as game_levels_bench measures it,
// but with no benchmark library, so that the same source builds natively and
// as WebAssembly for Node (bench/web/wasm_logic_bench.mjs builds and runs
// both). Prints one line: the part, frames timed, median and mean in us.
//   logic_frame_bench [ZONE LEVEL PART [FRAMES]]     (default 2 15 1 600)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "../GameBenchSupport.h"
#include "engine/director/TransitionFade.h"

int main(int argc, char** argv) {
  gamebench::Part part;
  part.zone = argc > 3 ? std::atoi(argv[1]) : 2;
  part.level = argc > 3 ? std::atoi(argv[2]) : 15;
  part.part = argc > 3 ? std::atoi(argv[3]) : 1;
  const int timed = argc > 4 ? std::atoi(argv[4]) : 600;
  constexpr int kWarmUpFrames = 120;
  constexpr double kFrame = 1.0 / 60;

  gamebench::Game& game = gamebench::Game::shared();
  LevelScene* layer = game.start(part);
  if (!layer || !layer->isLoaded()) {
    std::fprintf(stderr, "logic_frame_bench: part %s did not load\n", part.name().c_str());
    return 1;
  }
  engine::Director& director = engine::Director::shared();
  int frame = 0;
  for (; frame < kWarmUpFrames; ++frame) {
    game.drawPaths(frame);
    gamebench::Game::frames(1);
  }
  std::vector<double> micros;
  for (int i = 0; i < timed; ++i) {
    game.drawPaths(frame++);
    LevelScene* before = gamebench::Game::currentLayer();
    const auto t0 = std::chrono::steady_clock::now();
    director.tick(kFrame);
    const auto t1 = std::chrono::steady_clock::now();
    // Only frames of play count: not a restart after the orb was lost, a fade,
    // a paused or ending level.
    layer = gamebench::Game::currentLayer();
    const bool play = layer && layer == before && layer->world && !layer->paused && !layer->isEnding() &&
                      !dynamic_cast<engine::TransitionFade*>(director.getRunningScene());
    director.endFrame();
    if (play) micros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
  }
  if (micros.empty()) return 1;
  double sum = 0;
  for (double m : micros) sum += m;
  std::vector<double> sorted = micros;
  std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2),
                   sorted.end());
  std::printf("%s frames %zu median_us %.2f mean_us %.2f\n", part.name().c_str(), micros.size(),
              sorted[sorted.size() / 2], sum / static_cast<double>(micros.size()));
  game.leave();
  return 0;
}

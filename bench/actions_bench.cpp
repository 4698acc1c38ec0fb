// Per-frame cost of the action manager with a busy scene: 2,000 sprites
// running 6,000 actions, each a speed-wrapped repeat-forever sequence of moves,
// fades, scales and turns. One manager update per iteration.
// Target: at most 100 ns per running action per frame (counter ns_per_action)
// for the 2,000-sprite case; the 200-sprite case shows the same work with the
// scene in cache. On a shared machine, run with --benchmark_repetitions=5 and
// read the median.
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/actions/Actions.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/nodes/Sprite.h"

using namespace engine;

namespace {

constexpr int kSprites = 2000;
constexpr int kActionsPerSprite = 3;
constexpr double kFrame = 1.0 / 60;

// Durations and rates vary from sprite to sprite so that rounds end on
// different frames, as in a real scene.
void runActionsOn(Sprite* sprite, int i) {
  const double d = 0.25 + 0.05 * (i % 7);
  const double rate = 0.5 + 0.1 * (i % 11);
  sprite->runAction(Speed::create(RepeatForever::create(Sequence::create({
                                      MoveBy::create(d, Vec2(40, 10)),
                                      MoveBy::create(d, Vec2(-40, -10)),
                                  })),
                                  rate));
  sprite->runAction(Speed::create(RepeatForever::create(Sequence::create({
                                      FadeTo::create(d * 1.5, 60),
                                      FadeTo::create(d * 1.5, 255),
                                  })),
                                  rate));
  sprite->runAction(Speed::create(RepeatForever::create(Sequence::create({
                                      ScaleTo::create(d, 1.3f),
                                      RotateBy::create(d / 2, 90),
                                      ScaleTo::create(d, 1.0f),
                                      DelayTime::create(0.1),
                                  })),
                                  rate));
}

// A running root holding the sprites (textureless sprites: the picture does not
// matter to the actions, the node type does).
Node* buildScene(int sprites) {
  Node* root = Node::create();
  root->retain();
  root->onEnter();
  for (int i = 0; i < sprites; ++i) {
    Sprite* sprite = autoreleased(new Sprite());
    sprite->setPosition(static_cast<float>(i % 50) * 20, static_cast<float>(i / 50) * 15);
    root->addChild(sprite);
    runActionsOn(sprite, i);
  }
  AutoreleasePool::shared().drain();
  return root;
}

void tearDown(Node* root) {
  root->onExit();
  root->cleanup();
  root->release();
  ActionManager::shared().reset();
  AutoreleasePool::shared().drain();
}

void BM_ActionManagerUpdate(benchmark::State& state) {
  const int sprites = static_cast<int>(state.range(0));
  Node* root = buildScene(sprites);
  ActionManager& manager = ActionManager::shared();
  const size_t running = manager.totalRunningActions();
  if (running != static_cast<size_t>(sprites * kActionsPerSprite)) {
    state.SkipWithError("the scene does not run the expected number of actions");
    tearDown(root);
    return;
  }
  for (int i = 0; i < 120; ++i) manager.update(kFrame);  // warm up past the first rounds

  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    manager.update(kFrame);
    benchmark::ClobberMemory();
  }
  const auto elapsed = std::chrono::steady_clock::now() - start;

  const double frames = static_cast<double>(state.iterations());
  const double ns = std::chrono::duration<double, std::nano>(elapsed).count();
  state.counters["actions"] = static_cast<double>(running);
  state.counters["ns_per_action"] = ns / (frames * static_cast<double>(running));
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(running));
  state.SetLabel("target: ns_per_action <= 100");
  tearDown(root);
}
BENCHMARK(BM_ActionManagerUpdate)->Arg(kSprites)->Arg(200)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// Starting and stopping one action on one node while 2,000 others have
// actions: what runAction/stopAllActions cost in a busy scene. The manager
// finds a node's actions by a linear search, and this node's entry is the last.
void BM_ActionManagerStartStopInBusyScene(benchmark::State& state) {
  Node* root = buildScene(kSprites);
  Node* node = root->getChildren()[kSprites / 2];
  for (auto _ : state) {
    node->runAction(DelayTime::create(1));
    node->stopAllActions();
    AutoreleasePool::shared().drain();
  }
  tearDown(root);
}
BENCHMARK(BM_ActionManagerStartStopInBusyScene)->Unit(benchmark::kNanosecond);

}  // namespace

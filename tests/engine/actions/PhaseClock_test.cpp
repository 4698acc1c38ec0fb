// Phases walked by hand against the actions they stand for: a repeating
// table must put a node exactly where a repeat-forever of the same moves and
// call-backs puts its twin in every frame, and a table walked once, alone or
// side by side, must end in the same step and hand on the same leftover as
// a sequence or a spawn.
#include "engine/actions/PhaseClock.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/actions/Actions.h"
#include "engine/actions/Tween.h"
#include "support/EngineFixture.h"

namespace {

using engine::Vec2;
using PhaseClockTest = enginetest::EngineFixture;

// Frame lengths, repeated: even, uneven across the ends, and a stall longer
// than a whole round.
const std::vector<std::vector<double>> kFrameCases = {
    {1.0 / 60}, {0.016, 0.0171, 0.0333, 0.001, 0.05}, {1.0 / 60, 1.0 / 60, 2.9, 1.0 / 60}};

struct Move {
  double seconds;  // 0: a call-back instead
  float toX;
};
// Lengths a sum of frames lands on, near and far from, and one shorter than
// a frame.
constexpr Move kMoves[] = {{0.3, 40}, {0, 0}, {0.05, -10}, {0.51, 25}, {0, 0}, {0.25, 0}};

struct Moves : engine::PhaseHooks {
  static constexpr bool kInstants = true;
  engine::Node* node;
  Vec2 from;
  int calls = 0;
  bool stopAtCall = false;

  explicit Moves(engine::Node* n) : node(n) {}
  static constexpr size_t count() { return sizeof(kMoves) / sizeof(kMoves[0]); }
  static constexpr double seconds(size_t phase) { return kMoves[phase].seconds; }
  void enter(size_t) { from = node->getPosition(); }
  void show(size_t phase, double t) {
    node->setPosition(engine::tween::point(from, Vec2(kMoves[phase].toX, 0), t));
  }
  void finish(size_t phase) { show(phase, 1.0); }
  bool instant(size_t) {
    ++calls;
    return !stopAtCall;
  }
};

TEST_F(PhaseClockTest, ARepeatedTableMovesANodeAsARepeatForeverOfItsActionsWould) {
  for (const std::vector<double>& frames : kFrameCases) {
    SCOPED_TRACE(testing::Message() << "first frame " << frames[0] << ", " << frames.size() << " lengths");
    resetEngine();
    engine::Node* walked = addNode();
    engine::Node* twin = addNode();
    int twinCalls = 0;
    std::vector<engine::FiniteTimeAction*> actions;
    for (const Move& move : kMoves) {
      if (move.seconds == 0) {
        actions.push_back(engine::CallFunc::create([&] { ++twinCalls; }));
      } else {
        actions.push_back(engine::MoveTo::create(move.seconds, Vec2(move.toX, 0)));
      }
    }
    twin->runAction(engine::RepeatForever::create(engine::Sequence::create(actions)));
    Moves moves(walked);
    engine::PhaseWalk walk;
    walk.start(moves);
    for (int frame = 0; frame < 600; ++frame) {
      const double dt = frames[static_cast<size_t>(frame) % frames.size()];
      stepActions(1, dt);
      ASSERT_TRUE(walk.repeat(moves, dt));
      SCOPED_TRACE(frame);
      ASSERT_EQ(walked->getPosition().x, twin->getPosition().x);
      ASSERT_EQ(moves.calls, twinCalls);
    }
    EXPECT_GE(moves.calls, 16);  // two a round, some nine rounds
  }
}

TEST_F(PhaseClockTest, AnInstantThatStopsTheWalkHappensAgainAtTheNextStep) {
  Moves moves(addNode());
  engine::PhaseWalk walk;
  walk.start(moves);
  moves.stopAtCall = true;
  EXPECT_FALSE(walk.repeat(moves, 0.31));  // past the first move, into the call
  EXPECT_EQ(walk.phase(), 1u);
  EXPECT_EQ(moves.node->getPosition().x, 40);
  moves.stopAtCall = false;
  EXPECT_TRUE(walk.repeat(moves, 0.01));
  EXPECT_EQ(moves.calls, 2);
  EXPECT_EQ(walk.phase(), 2u);
}

// Two waits, walked once; the lengths end inside frames.
struct Waits : engine::PhaseHooks {
  double lengths[2];
  Waits(double first, double second) : lengths{first, second} {}
  static constexpr size_t count() { return 2; }
  double seconds(size_t phase) const { return lengths[phase]; }
  void show(size_t, double) {}
};

TEST_F(PhaseClockTest, WalkedOnceAloneOrSideBySideItHandsOnWhatASequenceOrSpawnWould) {
  for (const std::vector<double>& frames : kFrameCases) {
    SCOPED_TRACE(testing::Message() << "first frame " << frames[0]);
    resetEngine();
    engine::Node* node = addNode();
    Waits slow(0.37, 0.4), quick(0.1, 0.0999);
    // The engine's composites, stepped by hand to read what they return.
    auto* sequence = engine::Sequence::create(
        {engine::DelayTime::create(slow.lengths[0]), engine::DelayTime::create(slow.lengths[1])});
    auto* spawn = engine::Spawn::create(
        {sequence->clone(), engine::Sequence::create({engine::DelayTime::create(quick.lengths[0]),
                                                      engine::DelayTime::create(quick.lengths[1])})});
    sequence->startWithTarget(node);
    spawn->startWithTarget(node);
    engine::PhaseWalk alone, first, second;
    alone.start(slow);
    first.start(slow);
    second.start(quick);
    bool ended = false;
    for (int frame = 0; !ended; ++frame) {
      ASSERT_LT(frame, 200);
      const double dt = frames[static_cast<size_t>(frame) % frames.size()];
      double left = 0;
      ended = alone.once(slow, dt, left);
      const double sequenceLeft = sequence->step(dt);
      ASSERT_EQ(ended, sequence->finished()) << frame;
      engine::SideBySide pair(dt);
      pair.once(first, slow);
      pair.once(second, quick);
      const double spawnLeft = spawn->step(dt);
      ASSERT_EQ(pair.over(), spawn->finished()) << frame;
      ASSERT_EQ(pair.over(), ended) << frame;  // the slow one is the longer
      if (ended) {
        EXPECT_EQ(left, sequenceLeft);
        EXPECT_EQ(pair.left(), spawnLeft);
      }
    }
    EXPECT_TRUE(alone.ended(slow));
    EXPECT_TRUE(second.ended(quick));
    sequence->stop();
    spawn->stop();
  }
}

TEST_F(PhaseClockTest, APhaseWithinTheToleranceOfItsEndIsOverAndHandsOnAHairBelowZero) {
  const double seconds = 0.1f;  // a float length, a few nanoseconds above 0.1
  const engine::PhaseAt justShort = engine::phaseAt(0.1, seconds);
  EXPECT_TRUE(justShort.over);
  EXPECT_EQ(justShort.t, 1.0);
  EXPECT_LT(justShort.left, 0);
  const engine::PhaseAt early = engine::phaseAt(0.1 - 2 * engine::kActionTimeTolerance, 0.1);
  EXPECT_FALSE(early.over);
  EXPECT_LT(early.t, 1.0);
  // A leftover carried in below zero shows the start, not before it.
  EXPECT_EQ(engine::phaseAt(-1e-9, 0.5).t, 0.0);
}

}  // namespace

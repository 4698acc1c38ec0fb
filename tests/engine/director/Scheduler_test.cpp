// Per-frame updates and interval timers: when they fire, in what order, and
// that a callback may take its own node out of the scene.
#include "engine/director/Scheduler.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/director/Director.h"
#include "support/EngineFixture.h"

namespace {

using engine::Node;

// Counts its updates and notes the order in which nodes were updated.
class Updating : public Node {
 public:
  // A null order is allowed and means that only the updates are counted.
  Updating(std::vector<int>* order, int id) : order_(order), id_(id) {}
  void update(float dt) override {
    ++updates;
    lastDt = dt;
    if (order_) order_->push_back(id_);
  }
  int updates = 0;
  float lastDt = 0;

 private:
  std::vector<int>* order_;
  int id_;
};

class SchedulerTest : public enginetest::EngineFixture {
 protected:
  // Frames (1-based) on which the timer fired.
  std::vector<int> firings(Node* node, float interval, unsigned repeat, float delay, int frames) {
    std::vector<int> fired;
    int frame = 0;
    node->schedule("timer", [&](float) { fired.push_back(frame); }, interval, repeat, delay);
    // The loop advances the same variable the callback captured, so each firing records the
    // current frame. The callback also refers to locals of this function, so the timer must not
    // fire once it has returned.
    for (frame = 1; frame <= frames; ++frame) tickFrames();
    return fired;
  }
};

TEST_F(SchedulerTest, TimersFireOnTheFramesTheirIntervalRepeatAndDelayGive) {
  struct Case {
    const char* what;
    float interval;
    unsigned repeat;
    float delay;
    int frames;
    std::vector<int> expected;
  } cases[] = {
      {"every quarter second", 0.25f, Node::kRepeatForever, 0, 60, {15, 30, 45, 60}},
      {"three firings in all", 0.25f, 2, 0, 120, {15, 30, 45}},
      {"once after half a second", 0, 0, 0.5f, 90, {30}},
      {"every frame", 0, Node::kRepeatForever, 0, 4, {1, 2, 3, 4}},
      {"a delay, then every 0.1 s", 0.1f, 2, 0.2f, 60, {12, 18, 24}},
  };
  // At 60 frames a second 0.25 s is 15 frames. A repeat of 2 means two firings after the first, so
  // three in all. With a delay of 0.2 s the first firing comes at frame 12, then one follows every
  // 6 frames: 18 and 24.
  for (const Case& c : cases) {
    Node* node = addNode();
    EXPECT_EQ(firings(node, c.interval, c.repeat, c.delay, c.frames), c.expected) << c.what;
    // A timer with a finite repeat count unschedules itself after its last firing.
    EXPECT_EQ(node->isScheduled("timer"), c.repeat == Node::kRepeatForever) << c.what;
    // Takes an endless timer out with its node before the next case ticks the frames.
    node->removeFromParent();
  }
}

TEST_F(SchedulerTest, LongRunningTimerKeepsItsPhase) {
  Node* node = addNode();
  int fired = 0;
  node->schedule("tick", [&](float) { ++fired; }, 1.0 / 3);
  tickFrames(60 * 600);  // ten minutes at 60 frames per second
  // A third of a second is 20 frames, so 36000 frames give 1800 firings. Rounding that built up,
  // or a remainder thrown away at each firing, would change the total.
  EXPECT_EQ(fired, 1800);
}

TEST_F(SchedulerTest, UpdatesRunByPriorityThenInTheOrderScheduled) {
  std::vector<int> order;
  auto* late = new Updating(&order, 3);
  auto* first = new Updating(&order, 1);
  auto* second = new Updating(&order, 2);
  for (Updating* n : {late, first, second}) {
    scene()->addChild(n);
    // new leaves the caller with one reference and addChild takes its own, so this hands the node
    // over to the scene.
    n->release();
  }
  // Scheduled in a different order from the expected one, so priority must decide here and the
  // order of scheduling only between the two at -1.
  late->scheduleUpdate(5);
  first->scheduleUpdate(-1);
  second->scheduleUpdate(-1);
  tickFrames();
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
  EXPECT_FLOAT_EQ(first->lastDt, 1.0f / 60);
}

TEST_F(SchedulerTest, NothingRunsOutsideTheRunningSceneOrAfterCleanup) {
  auto* node = new Updating(nullptr, 0);
  node->scheduleUpdate();  // not in a running scene yet: waits
  tickFrames();
  EXPECT_EQ(node->updates, 0);

  scene()->addChild(node);
  node->release();
  tickFrames(2);
  EXPECT_EQ(node->updates, 2);

  // The scene held the last reference, so without this the removal would destroy the node.
  node->retain();
  node->removeFromParent(false);  // off the scene, work kept but paused
  tickFrames();
  EXPECT_EQ(node->updates, 2);
  scene()->addChild(node);
  // Putting the node back resumes its update without another scheduleUpdate().
  tickFrames();
  EXPECT_EQ(node->updates, 3);

  node->removeFromParent(true);  // cleanup drops it
  // After the cleanup, entering the scene again brings no updates back, so the count stays at 3.
  scene()->addChild(node);
  node->release();
  tickFrames();
  EXPECT_EQ(node->updates, 3);
}

TEST_F(SchedulerTest, CallbackMayRemoveItsOwnNodeAndUnscheduleOthers) {
  Node* node = addNode();
  Node* other = addNode();
  int otherFired = 0;
  other->schedule("other", [&](float) { ++otherFired; });
  node->schedule("suicide", [&](float) {
    other->unschedule("other");
    node->removeFromParent(true);  // the scheduler still holds the node until it returns
  });
  tickFrames(3);
  EXPECT_EQ(scene()->getChildrenCount(), 1u);
  // The other timer may fire once in the first frame before it is unscheduled, but not in the two
  // frames after.
  EXPECT_LE(otherFired, 1);
  EXPECT_FALSE(other->isScheduled("other"));
}

TEST_F(SchedulerTest, PausedDirectorStopsUpdatesAndTimers) {
  auto* node = new Updating(nullptr, 0);
  scene()->addChild(node);
  node->release();
  node->scheduleUpdate();
  int fired = 0;
  node->schedule("timer", [&](float) { ++fired; }, 0.5f);
  engine::Director::shared().pause();
  tickFrames(60);
  EXPECT_EQ(node->updates, 0);
  EXPECT_EQ(fired, 0);
  engine::Director::shared().resume();
  // 30 frames are exactly the timer's 0.5 s, so it fires once. Had the 60 paused frames counted,
  // it would have fired more often.
  tickFrames(30);
  EXPECT_EQ(node->updates, 30);
  EXPECT_EQ(fired, 1);
}

}  // namespace

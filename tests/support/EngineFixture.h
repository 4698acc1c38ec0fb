#pragma once
// A clean engine around each test: no scene, no actions, no schedules, an empty
// autorelease pool; plus a running scene to hang nodes on and short-hands that
// advance time in fixed 1/60 s frames.
#include <gtest/gtest.h>

#include "engine/nodes/Node.h"
#include "engine/nodes/Scene.h"

namespace enginetest {

class EngineFixture : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60;

  void SetUp() override;
  void TearDown() override;

  // The running scene, made on first use. Nodes added to it run their actions.
  engine::Scene* scene();
  // A plain node, already a child of the running scene.
  engine::Node* addNode();

  // Steps only the action manager, `frames` times by `dt`, in double precision.
  static void stepActions(int frames = 1, double dt = kFrame);
  // Whole director frames (notifications, scheduler with actions, scene swap,
  // autorelease pool), `frames` times by `dt`.
  static void tickFrames(int frames = 1, double dt = kFrame);

  static void resetEngine();
};

}  // namespace enginetest

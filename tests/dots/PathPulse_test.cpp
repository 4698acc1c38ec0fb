// The path dots' one-action pulse against the repeat of two scales it stands
// for: dots laid in different frames, stepped by frames of several lengths,
// must have exactly the twins' scale in every frame; a dot that leaves its
// parent leaves the pulse, which lets go of it.
#include "dots/PathPulse.h"

#include <gtest/gtest.h>

#include <vector>

#include "characters/PathDot.h"
#include "characters/PlayerTestLevel.h"
#include "engine/actions/Actions.h"

namespace {

class PathPulseTest : public playertest::PlayerLevelTest {};

engine::Action* treePulse() {
  return engine::RepeatForever::create(
      engine::Sequence::create({engine::ScaleTo::create(0.25, 0.6f), engine::ScaleTo::create(0.25, 1.1f)}));
}

TEST_F(PathPulseTest, EveryDotPulsesAsItsRepeatedScalesWould) {
  const std::vector<std::vector<double>> frameCases = {{1.0 / 60}, {1.0 / 30}, {0.013, 0.021, 0.0071}, {0.016, 0.6}};
  for (const std::vector<double>& frames : frameCases) {
    SCOPED_TRACE(testing::Message() << "first frame length " << frames[0]);
    newLevel();
    PathPulse* pulse = level->pathPulse();
    ASSERT_NE(pulse, nullptr);
    EXPECT_EQ(level->pathPulse(), pulse);
    std::vector<PathDot*> dots, twins;
    for (int frame = 0; frame < 150; ++frame) {
      if (frame < 40 && frame % 4 == 0) {
        PathDot* dot = PathDot::create();
        PathDot* twin = PathDot::create();
        ASSERT_TRUE(dot && twin);
        for (PathDot* d : {dot, twin}) {
          level->addChild(d);
          d->retain();
        }
        if (frame == 8) dot->setScale(0.8f), twin->setScale(0.8f);  // one laid at another scale
        pulse->add(dot);
        twin->runAction(treePulse());
        dots.push_back(dot);
        twins.push_back(twin);
      }
      stepActions(1, frames[static_cast<size_t>(frame) % frames.size()]);
      for (size_t i = 0; i < dots.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "frame " << frame << ", dot " << i);
        EXPECT_EQ(dots[i]->getScaleX(), twins[i]->getScaleX());
        EXPECT_EQ(dots[i]->getScaleY(), twins[i]->getScaleY());
      }
      if (HasFailure()) return;
    }
    EXPECT_EQ(pulse->size(), dots.size());
    // Eaten: off the layer, and the pulse lets go at its next step.
    dots[0]->removeFromParent();
    stepActions(1);
    EXPECT_EQ(pulse->size(), dots.size() - 1);
    EXPECT_EQ(dots[0]->referenceCount(), 2u);  // ours and the autorelease pool's
    for (PathDot* dot : dots) dot->release();
    for (PathDot* twin : twins) twin->release();
  }
}

}  // namespace

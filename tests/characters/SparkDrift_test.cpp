// A trail spark's one-action drift against the move, scale and fades it
// stands for: the same spark twice, driven both ways, must look the same in
// every frame and leave its parent in the same frame.
#include <gtest/gtest.h>

#include "characters/SparkDrift.h"
#include "characters/TrailParticle.h"
#include "engine/Actions.h"
#include "engine/Layer.h"
#include "characters/PlayerTestLevel.h"

namespace {

// A level with the game's pictures, as sparks are made in.
class SparkDriftTest : public playertest::PlayerLevelTest {};

engine::Action* treeDrift(double lifetime, engine::Vec2 offset, float endScale, double brighten) {
  auto* fade = engine::Sequence::create({engine::FadeTo::create(lifetime * brighten, 200),
                                         engine::FadeTo::create(lifetime * (1.0 - brighten), 0)});
  auto* together = engine::Spawn::create(
      {engine::MoveBy::create(lifetime * 1.2, offset), engine::ScaleTo::create(lifetime, endScale), fade});
  return engine::Sequence::create({together, engine::RemoveSelf::create()});
}

TEST_F(SparkDriftTest, LooksAsItsMoveScaleAndFadesWouldFrameForFrame) {
  struct Case {
    double brighten;
    engine::Vec2 offset;
    float scale;
    double dt;
  } cases[] = {
      {0.4, {20, -15}, 0.6f, 1.0 / 60}, {0.9, {-31, 4}, 1.09f, 1.0 / 60}, {0.6, {0, 35}, 0.8f, 1.0 / 30},
      {0.5, {12, 12}, 0.7f, 0.007},     // frames that fall across the turns
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "brighten " << c.brighten << ", dt " << c.dt);
    engine::Layer* layer = engine::Layer::create();
    level->addChild(layer);
    TrailParticle* spark = TrailParticle::create();
    TrailParticle* twin = TrailParticle::create();
    ASSERT_TRUE(spark && twin);
    for (TrailParticle* p : {spark, twin}) {
      layer->addChild(p);
      p->retain();
      p->setPosition(engine::Vec2(100, 80));
      p->setScale(c.scale);
    }
    spark->runAction(SparkDrift::create(TrailParticle::kLifetime, c.offset, 1.5f * c.scale, c.brighten));
    twin->runAction(treeDrift(TrailParticle::kLifetime, c.offset, 1.5f * c.scale, c.brighten));
    int frame = 0;
    while (twin->getParent() && frame < 1000) {
      stepActions(1, c.dt);
      ++frame;
      SCOPED_TRACE(frame);
      ASSERT_EQ(spark->getParent() != nullptr, twin->getParent() != nullptr);
      EXPECT_EQ(spark->getOpacity(), twin->getOpacity());
      EXPECT_FLOAT_EQ(spark->getScale(), twin->getScale());
      EXPECT_FLOAT_EQ(spark->getPosition().x, twin->getPosition().x);
      EXPECT_FLOAT_EQ(spark->getPosition().y, twin->getPosition().y);
      if (HasFailure()) break;
    }
    EXPECT_GT(frame, 10);
    EXPECT_EQ(spark->getOpacity(), 0);
    spark->release();
    twin->release();
    layer->removeFromParent();
  }
}

TEST_F(SparkDriftTest, RefusesALifetimeOrShareOutOfRange) {
  for (double lifetime : {0.0, -1.0, 1.0 / 0.0}) EXPECT_EQ(SparkDrift::create(lifetime, {}, 1, 0.5), nullptr);
  for (double share : {0.0, 1.0, -0.2}) EXPECT_EQ(SparkDrift::create(1.25, {}, 1, share), nullptr);
}

}  // namespace

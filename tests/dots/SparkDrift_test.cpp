// A trail spark's one-action drift against the move, scale and fades it
// stands for: the same spark twice, driven both ways, must look the same in
// every frame and leave its parent in the same frame.
#include <gtest/gtest.h>

#include <vector>

#include "characters/PlayerTestLevel.h"
#include "characters/TrailParticle.h"
#include "dots/SparkDrift.h"
#include "dots/SparkTrail.h"
#include "engine/actions/Actions.h"
#include "engine/nodes/Layer.h"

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

// The level's trail steps many drifts in one action: each spark, laid in its
// own frame, must look as the same drift run as its own action and leave its
// parent in the same frame; the trail then lets it go.
TEST_F(SparkDriftTest, TheTrailDrivesEverySparkAsItsOwnDriftWould) {
  SparkTrail* trail = level->sparkTrail();
  ASSERT_NE(trail, nullptr);
  EXPECT_EQ(level->sparkTrail(), trail);
  std::vector<TrailParticle*> sparks, twins;
  const double frames[] = {1.0 / 60, 1.0 / 30, 0.013};
  for (int frame = 0; frame < 240; ++frame) {
    if (frame < 90 && frame % 3 == 0) {  // a spark every third frame for a second and a half
      const float scale = 0.6f + 0.01f * static_cast<float>(frame % 40);
      const engine::Vec2 offset(static_cast<float>(frame % 17) - 8.0f, 30.0f - static_cast<float>(frame % 23));
      const double brighten = 0.4 + 0.1 * (frame % 6);
      TrailParticle* spark = TrailParticle::create();
      TrailParticle* twin = TrailParticle::create();
      ASSERT_TRUE(spark && twin);
      for (TrailParticle* p : {spark, twin}) {
        level->addChild(p);
        p->retain();
        p->setPosition(engine::Vec2(100.0f + static_cast<float>(frame), 80));
        p->setScale(scale);
      }
      trail->add(spark, SparkDrift::Motion(TrailParticle::kLifetime, offset, 1.5f * scale, brighten));
      twin->runAction(SparkDrift::create(TrailParticle::kLifetime, offset, 1.5f * scale, brighten));
      sparks.push_back(spark);
      twins.push_back(twin);
    }
    stepActions(1, frames[frame % 3]);
    for (size_t i = 0; i < sparks.size(); ++i) {
      SCOPED_TRACE(testing::Message() << "frame " << frame << ", spark " << i);
      ASSERT_EQ(sparks[i]->getParent() != nullptr, twins[i]->getParent() != nullptr);
      EXPECT_EQ(sparks[i]->getOpacity(), twins[i]->getOpacity());
      EXPECT_EQ(sparks[i]->getScale(), twins[i]->getScale());
      EXPECT_EQ(sparks[i]->getPosition().x, twins[i]->getPosition().x);
      EXPECT_EQ(sparks[i]->getPosition().y, twins[i]->getPosition().y);
    }
    if (HasFailure()) break;
  }
  EXPECT_EQ(trail->size(), 0u);
  for (TrailParticle* spark : sparks) {
    EXPECT_EQ(spark->getParent(), nullptr);
    EXPECT_EQ(spark->referenceCount(), 2u);  // ours and the autorelease pool's: the trail let go
    spark->release();
  }
  for (TrailParticle* twin : twins) twin->release();
}

TEST_F(SparkDriftTest, ALevelLooksTheSparkPictureUpOnceAndHoldsIt) {
  engine::Texture* picture = level->sparkPicture();
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(level->sparkPicture(), picture);
  TrailParticle* fromLevel = TrailParticle::create(picture);
  TrailParticle* fromFile = TrailParticle::create();
  ASSERT_TRUE(fromLevel && fromFile);
  EXPECT_EQ(fromLevel->getTexture(), fromFile->getTexture());
  EXPECT_EQ(fromLevel->getColor().b, fromFile->getColor().b);
  EXPECT_EQ(fromLevel->getOpacity(), 255);
}

TEST_F(SparkDriftTest, SparksLaidAfterTheTrailWasStoppedDriftOnANewOne) {
  SparkTrail* first = level->sparkTrail();
  TrailParticle* still = TrailParticle::create();
  ASSERT_NE(still, nullptr);
  level->addChild(still);
  still->drift(level);
  stepActions(10);
  // What a level does as it changes part: every child's actions stop.
  for (engine::Node* child : level->getChildren()) child->stopAllActions();
  const engine::Vec2 stoppedAt = still->getPosition();
  SparkTrail* second = level->sparkTrail();
  EXPECT_NE(second, first);
  TrailParticle* moving = TrailParticle::create();
  ASSERT_NE(moving, nullptr);
  level->addChild(moving);
  const engine::Vec2 laidAt = moving->getPosition();
  moving->drift(level);
  stepActions(10);
  EXPECT_EQ(still->getPosition().x, stoppedAt.x);
  EXPECT_EQ(still->getPosition().y, stoppedAt.y);
  EXPECT_NE(moving->getPosition().x == laidAt.x && moving->getPosition().y == laidAt.y, true);
  EXPECT_EQ(second->size(), 1u);
}

TEST_F(SparkDriftTest, RefusesALifetimeOrShareOutOfRange) {
  for (double lifetime : {0.0, -1.0, 1.0 / 0.0}) EXPECT_EQ(SparkDrift::create(lifetime, {}, 1, 0.5), nullptr);
  for (double share : {0.0, 1.0, -0.2}) EXPECT_EQ(SparkDrift::create(1.25, {}, 1, share), nullptr);
}

}  // namespace

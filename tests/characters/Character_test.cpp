// The character base: steering at a speed that ignores the distance, the
// one-shot speed override, and the heading that turns at most 10 degrees a
// frame toward the direction of travel.
#include "characters/Character.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/GameData.h"
#include "engine/core/Angles.h"
#include "physics/PhysicsTestWorld.h"
#include "support/EngineFixture.h"
#include "support/FreshGameData.h"

namespace {

using physics_test::makeSprite;

float headingDegrees(const Character& c) { return c.heading * engine::kDegreesPerRadian; }

// Moves the character's node one step along `degrees` (clockwise from +y)
// and runs its tick, as the level's body pass does each frame.
void stepToward(Character& c, float degrees, float length = 2.0f) {
  const float a = degrees * engine::kRadiansPerDegree;
  c.setPosition(c.getPosition() + engine::Vec2(std::sin(a), std::cos(a)) * length);
  c.OnTick();
}

class CharacterTest : public enginetest::EngineFixture {
 private:
  gametest::FreshGameData gameData_;
};

TEST_F(CharacterTest, FirstMovementSnapsAndStandingStillKeepsTheHeading) {
  auto c = makeSprite<Character>();
  c->health = 2;
  c->setPosition(100, 100);
  c->OnTick();  // from (-1, -1): the first movement
  EXPECT_NEAR(headingDegrees(*c), std::atan2(101.0f, 101.0f) * engine::kDegreesPerRadian, 1e-3);

  stepToward(*c, -120.0f);
  const float turned = c->heading;
  for (int i = 0; i < 5; ++i) c->OnTick();  // not moving
  EXPECT_EQ(c->heading, turned);
}

TEST_F(CharacterTest, HeadingFrom170TowardMinus170GoesThrough180) {
  auto c = makeSprite<Character>();
  c->health = 2;
  c->setPosition(50, 50);
  c->lastPosition = c->getPosition();
  c->heading = 170.0f * engine::kRadiansPerDegree;

  stepToward(*c, -170.0f);
  EXPECT_NEAR(headingDegrees(*c), 180.0f, 1e-3);
  stepToward(*c, -170.0f);
  EXPECT_NEAR(headingDegrees(*c), 190.0f, 1e-3);
  stepToward(*c, -170.0f);
  EXPECT_NEAR(headingDegrees(*c), -170.0f, 1e-3);
}

TEST_F(CharacterTest, HeadingOfExactlyZeroTurnsTowardANegativeDirection) {
  // Straight movement along +y leaves the heading at exactly 0; it must then
  // turn the short way toward any travel direction in (-170, -10].
  for (float travel : {-10.5f, -45.0f, -90.0f, -135.0f, -169.0f}) {
    auto c = makeSprite<Character>();
    c->health = 2;
    c->setPosition(200, 200);
    c->lastPosition = c->getPosition();
    c->heading = 0.0f;
    std::vector<float> seen;
    for (int frame = 0; frame < 20; ++frame) {
      stepToward(*c, travel);
      seen.push_back(headingDegrees(*c));
    }
    EXPECT_NEAR(seen.front(), -10.0f, 1e-3) << "travel " << travel;
    EXPECT_NEAR(seen.back(), travel, 1e-3) << "travel " << travel;
    for (float h : seen) EXPECT_LE(h, 0.0f) << "travel " << travel;
  }
}

TEST_F(CharacterTest, HeadingTurnsTenDegreesAFrameTheShorterWay) {
  struct Case {
    float from, travel, firstStep;
  } cases[] = {
      {30.0f, 90.0f, 40.0f},     // same sign, target above
      {90.0f, 30.0f, 80.0f},     // same sign, target below
      {-30.0f, -90.0f, -40.0f},  // both negative
      {20.0f, -60.0f, 10.0f},    // through 0
      {-20.0f, 60.0f, -10.0f},   // through 0 the other way
      {-160.0f, 150.0f, -170.0f},  // through 180
  };
  for (const Case& k : cases) {
    auto c = makeSprite<Character>();
    c->health = 2;
    c->setPosition(300, 300);
    c->lastPosition = c->getPosition();
    c->heading = k.from * engine::kRadiansPerDegree;
    stepToward(*c, k.travel);
    EXPECT_NEAR(headingDegrees(*c), k.firstStep, 1e-3) << k.from << " -> " << k.travel;
  }
}

TEST_F(CharacterTest, DyingOrGoneCharactersKeepTheirHeading) {
  for (int state : {Character::kStateDying, Character::kStateGone}) {
    auto c = makeSprite<Character>();
    c->health = 2;
    c->state = state;
    c->setPosition(10, 10);
    c->OnTick();
    EXPECT_EQ(c->heading, Character::kNoHeading);
  }
}

TEST_F(CharacterTest, DeathWithoutAnOrbIsGoneAtOnce) {
  auto c = makeSprite<Character>();
  c->health = 2;
  c->state = Character::kStateDying;
  c->fadeOut();
  EXPECT_EQ(c->state, Character::kStateGone);
}

TEST_F(CharacterTest, SpeedOverrideIsUsedForOneCallOnly) {
  physics_test::TestWorld world;
  auto c = makeSprite<Character>();
  world.add(c.get(), {});
  c->speed = 1.2f;
  c->speedOverride = 0.6f;

  c->MoveTowardPoint(b2Vec2(10.0f, 0.0f));
  // 16 x 6.4 x speed x GameSpeed x Scale points per second, / PtmRatio.
  EXPECT_NEAR(c->GetLinearVelocity().x, 1.92f, 1e-4);
  EXPECT_NEAR(c->GetLinearVelocity().y, 0.0f, 1e-4);
  EXPECT_EQ(c->speedOverride, Character::kNoSpeedOverride);

  c->MoveTowardPoint(b2Vec2(10.0f, 0.0f));
  EXPECT_NEAR(c->GetLinearVelocity().x, 3.84f, 1e-4);
}

TEST_F(CharacterTest, SteeringSpeedIgnoresDistanceButFollowsGameSpeed) {
  physics_test::TestWorld world;
  auto c = makeSprite<Character>();
  world.add(c.get(), {});
  c->speed = 1.2f;
  for (float distance : {0.1f, 1.0f, 50.0f}) {
    c->MoveTowardPoint(b2Vec2(0.0f, -distance));
    EXPECT_NEAR(c->GetLinearVelocity().y, -3.84f, 1e-4) << distance;
  }
  GameData.GameSpeed = 1.5f;
  GameData.Scale = 2.1333f;
  GameData.PtmRatio = 32.0f * 2.1333f;  // metres per second do not depend on Scale
  c->MoveTowardPoint(b2Vec2(0.0f, -3.0f));
  EXPECT_NEAR(c->GetLinearVelocity().y, -5.76f, 1e-3);

  // A target on the body moves it along +y: atan2(0, 0) is 0.
  c->MoveTowardPoint(c->GetPosition());
  EXPECT_NEAR(c->GetLinearVelocity().x, 0.0f, 1e-5);
  EXPECT_GT(c->GetLinearVelocity().y, 0.0f);
}

}  // namespace

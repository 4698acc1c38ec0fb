/*
 * Checks the sprite that stands for a Box2D body: its state before it has one, its default contact
 * hooks, its wrappers around the body's motion, and its loading from disk. The body tests share a
 * fixture that links a sprite and a body both ways, through `sprite->body` and the body's user
 * data, and then compare each wrapper with the body itself. The loading tests write a small
 * picture into a scratch directory and point the game's resource directory there first.
 */
#include "physics/SpriteEX.h"

#include <gtest/gtest.h>

#include <string>

#include "app/GameData.h"
#include "engine/RenderTestSupport.h"
#include "engine/core/AutoreleasePool.h"
#include "physics/PhysicsTestWorld.h"
#include "support/FreshGameData.h"

using physics_test::BodyPlan;
using physics_test::makeSprite;
using physics_test::TestWorld;

namespace {

TEST(SpriteEX, StartsWithoutBodyAndWithClearedFlags) {
  auto sprite = makeSprite<SpriteEX>();
  EXPECT_EQ(sprite->body, nullptr);
  EXPECT_EQ(sprite->hasHit, 0);
  EXPECT_EQ(sprite->pendingTickAction, 0);
  EXPECT_EQ(sprite->onGround, 0);
}

TEST(SpriteEX, DefaultHooksAcceptContactsAndOnlyTheGroundHookChangesState) {
  auto sprite = makeSprite<SpriteEX>();
  auto other = makeSprite<SpriteEX>();
  EXPECT_TRUE(sprite->OnPreContact(other.get()));
  sprite->OnBeginContact(other.get(), 0);
  sprite->OnEndContact(other.get(), 0);
  sprite->OnTick();
  sprite->OnContact(other.get());
  // Still 0 after the four calls above, so a subclass may override only the hooks it needs; the
  // ground hook alone has an effect by default.
  EXPECT_EQ(sprite->onGround, 0);
  sprite->OnBeginContactGround();
  EXPECT_EQ(sprite->onGround, 1);
}

class SpriteBody : public ::testing::Test {
 protected:
  SpriteBody() : sprite(makeSprite<SpriteEX>()) {
    BodyPlan plan;
    plan.position.Set(1.0f, 2.0f);
    world.add(sprite.get(), plan);
  }
  // Declared before `sprite`, so the world is built first and is ready when the constructor adds
  // the body, and the sprite is released before the world goes.
  TestWorld world;
  physics_test::SpritePtr<SpriteEX> sprite;
};

TEST_F(SpriteBody, SetTransformTakesDegreesAndGetAngleAnswersRadians) {
  sprite->SetTransform(3.0f, 4.0f, 90.0f);
  EXPECT_FLOAT_EQ(sprite->GetAngle(), 1.5707964f);
  EXPECT_EQ(sprite->GetPosition(), b2Vec2(3.0f, 4.0f));
  EXPECT_FLOAT_EQ(sprite->body->GetAngle(), 1.5707964f);

  sprite->SetTransform(b2Vec2(-1.0f, 0.5f), -180.0f);
  // The angle is not wrapped: -180 degrees stays at minus pi and does not become plus pi.
  EXPECT_FLOAT_EQ(sprite->GetAngle(), -3.1415927f);
  EXPECT_EQ(sprite->GetPosition(), b2Vec2(-1.0f, 0.5f));
}

TEST_F(SpriteBody, VelocityWrappersActOnTheBodyInMetresAndRadians) {
  sprite->SetLinearVelocity(1.5f, -2.0f);
  EXPECT_EQ(sprite->body->GetLinearVelocity(), b2Vec2(1.5f, -2.0f));
  sprite->SetLinearVelocity(b2Vec2(0.25f, 0.75f));
  EXPECT_EQ(sprite->GetLinearVelocity(), b2Vec2(0.25f, 0.75f));

  sprite->SetAngularVelocity(2.5f);
  EXPECT_FLOAT_EQ(sprite->body->GetAngularVelocity(), 2.5f);
  EXPECT_FLOAT_EQ(sprite->GetAngularVelocity(), 2.5f);

  sprite->SetFixedRotation(true);
  EXPECT_TRUE(sprite->body->IsFixedRotation());
  EXPECT_FLOAT_EQ(sprite->GetAngularVelocity(), 0.0f) << "fixing the rotation stops the spin";

  // GetPosition follows the body through a step.
  world.step();
  // With no gravity the velocity set above holds, so one step of 1/60 s moves the body from (1, 2)
  // to about (1.00417, 2.0125).
  EXPECT_NEAR(sprite->GetPosition().x, 1.0f + 0.25f / 60.0f, 1e-5f);
  EXPECT_NEAR(sprite->GetPosition().y, 2.0f + 0.75f / 60.0f, 1e-5f);
}

TEST_F(SpriteBody, FixtureListIsTheBodysOneFixtureAndTheBodyLeadsBackToTheSprite) {
  EXPECT_EQ(sprite->GetFixtureList(), sprite->body->GetFixtureList());
  EXPECT_EQ(sprite->GetFixtureList()->GetNext(), nullptr);
  EXPECT_EQ(SpriteEX::fromBody(sprite->body), sprite.get());

  b2BodyDef bare;
  // A body without user data gives null, and so does a null body, so code walking the body list
  // can test the result alone.
  EXPECT_EQ(SpriteEX::fromBody(world.world.CreateBody(&bare)), nullptr);
  EXPECT_EQ(SpriteEX::fromBody(nullptr), nullptr);
}

TEST(SpriteEX, GetNameKeepsTheTextBeforeTheFirstDot) {
  const struct {
    const char* fileName;
    const char* name;
  } cases[] = {
      {"crystalStar.png", "crystalStar"},
      {"door.glow.png", "door"},
      {"wall", "wall"},
      {".hidden", ""},
      {"", ""},
      {"IPad/orbDot.png", "IPad/orbDot"},
  };
  // The cut is at the first dot, not the last, so "door.glow.png" gives "door". A directory in
  // front is kept, and a name without a dot comes back whole.
  for (const auto& c : cases) EXPECT_EQ(SpriteEX::GetName(c.fileName), c.name) << c.fileName;
}

// The factory loads from the device resource directory.
class SpriteEXCreate : public rendertest::RenderTest {
 protected:
  void SetUp() override {
    rendertest::RenderTest::SetUp();
    // The picture name is appended to this text as it stands, so the closing slash is needed.
    GameData.ResourceDir = scratch_.path() + "/";
  }

 private:
  gametest::FreshGameData gameData_;
};

TEST_F(SpriteEXCreate, LoadsThePictureFromTheResourceDirectoryWithoutABody) {
  solidPng("crystalStar.png", 12, 10, {255, 255, 255, 255});
  SpriteEX* sprite = SpriteEX::create("crystalStar.png");
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->getContentSize(), engine::Size(12, 10));
  EXPECT_EQ(sprite->body, nullptr);
  // `create` leaves its reference with the autorelease pool, so the test must not release the
  // sprite, unlike one from `makeSprite`.
  EXPECT_TRUE(engine::AutoreleasePool::shared().contains(sprite));
}

TEST_F(SpriteEXCreate, MissingPictureGivesNull) {
  // The capture has to exist before the failing load, whose single message must name the file.
  enginetest::LogCapture log;
  EXPECT_EQ(SpriteEX::create("nowhere.png"), nullptr);
  EXPECT_EQ(log.countContaining("nowhere.png"), 1u);
}

}  // namespace

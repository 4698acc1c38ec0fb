// Building an enemy, what it can see (field of view by kind, what blocks the
// five rays), who becomes alerted, and how it dies.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/DesignMetres.h"
#include "characters/EnemyLevel.h"
#include "engine/actions/Speed.h"
#include "engine/core/AutoreleasePool.h"
#include "objects/Atom.h"
#include "objects/Door.h"
#include "objects/ForceField.h"
#include "objects/Key.h"
#include "objects/Orb.h"

namespace {

using enemytest::EnemyLevel;
using enemytest::StandIn;

using enemytest::kRadiansPerDegree;

class EnemySenses : public EnemyLevel {
 protected:
  // Takes one obstacle out of the way before the next is tried; one left behind would block the
  // view in later cases. The body is destroyed and its pointer cleared before the sprite goes, and
  // no world step may be running.
  void removeStandIn(StandIn* sprite) {
    level->world->DestroyBody(sprite->body);
    sprite->body = nullptr;
    sprite->removeFromParent(true);
  }
};

// The speed is a factor of the kind times one of the mode: 1.3 for kind 2 and 1.0 for the other
// kinds here, times 0.9, 1.0 or 1.1 for modes 13, 14 and 15. Kind 2 in mode 15 gives 1.3 * 1.1 =
// 1.43.
TEST_F(EnemySenses, KindDecidesSpeedLookAndBody) {
  struct Case {
    int kind;
    int mode;
    float speed;
  };
  const Case cases[] = {
      {1, 13, 0.9f}, {1, 14, 1.0f}, {1, 15, 1.1f}, {2, 13, 1.17f}, {2, 14, 1.3f}, {2, 15, 1.43f},
      {3, 14, 1.0f}, {4, 15, 1.1f}, {5, 13, 0.9f}, {6, 14, 1.0f},
  };
  addPlayer(400, 40);
  float y = 20;
  for (const Case& c : cases) {
    // Set before the enemy is built, because its speed is fixed then.
    GameData.GameMode = c.mode;
    Enemy* enemy = addEnemy(c.kind, 100, y += 25);
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " mode " << c.mode);
    EXPECT_NEAR(enemy->speed, c.speed, 1e-5);
    // The saved copy is what the speed returns to after a slow-down, so the two must start equal.
    EXPECT_EQ(enemy->savedSpeed, enemy->speed);
    EXPECT_EQ(enemy->health, 2);
    EXPECT_EQ(enemy->state, 1);
    EXPECT_EQ(enemy->getTag(), kTagEnemy);
    ASSERT_NE(enemy->orb, nullptr);
    EXPECT_EQ(enemy->orb->orbKind, c.kind);
    EXPECT_EQ(enemy->bodyRadius, 4.0f) << "half of the 8-point crystalStar.png";
    ASSERT_NE(enemy->body, nullptr);
    EXPECT_EQ(enemy->body->GetType(), b2_dynamicBody);
    EXPECT_TRUE(enemy->body->IsBullet());
    EXPECT_FALSE(enemy->body->IsSleepingAllowed());
    EXPECT_FALSE(enemy->body->IsFixedRotation());
    EXPECT_FLOAT_EQ(enemy->GetPosition().x, 100.0f / kDesignPointsPerMetre);
    const b2Fixture* fixture = enemy->GetFixtureList();
    // The picture's 8 points make 0.25 m, and times 1.2 that is a radius of 0.3 m.
    EXPECT_NEAR(fixture->GetShape()->m_radius, 8.0f / 32.0f * 1.2f, 1e-6);
    EXPECT_EQ(fixture->GetFilterData().categoryBits, 1);
    EXPECT_EQ(fixture->GetFilterData().maskBits, 50);
    EXPECT_FLOAT_EQ(fixture->GetDensity(), 0.1f);
  }
  // One for each case above, which also relies on the count starting at zero for this test.
  EXPECT_EQ(GameData.EnemyCount, 10);
}

// Without a layer to join, the enemy gets neither body nor orb. What matters is that a tick still
// runs with both pointers null.
TEST_F(EnemySenses, AnEnemyOffTheLevelKeepsNoOrbPastTheFrame) {
  Enemy* enemy = Enemy::create();
  ASSERT_NE(enemy, nullptr);
  // The test's own reference keeps the enemy alive through the draining of the pool below;
  // release() at the end gives it back.
  enemy->retain();
  enemy->add(nullptr, "crystalStar", 1.0f, false, 100, 100, false, false, Enemy::kKindChaser);
  EXPECT_EQ(enemy->body, nullptr);
  EXPECT_EQ(enemy->orb, nullptr) << "an unattached orb goes with the frame";
  // Does by hand what the end of a frame would do to objects nobody holds, so a pointer left to
  // the orb would now be stale.
  engine::AutoreleasePool::shared().drain();
  enemy->OnTick();
  enemy->release();
}

// Kinds 1, 2 and 6 see a sector ahead, with its edge between 74 and 80 degrees to the side in the
// cases of kind 1. Kinds 3 and 5 see about the half in front, and kind 4 sees all round. Angles
// have to wrap: from 170 to -170 is 20 degrees, not 340. An enemy that has not moved yet has no
// direction and sees everywhere.
TEST_F(EnemySenses, FieldOfViewByKind) {
  struct Case {
    int kind;
    float heading;  // degrees; -999 is "not moved yet"
    float towardPlayer;
    bool inView;
  };
  const Case cases[] = {
      {1, 0, 0, true},       {1, 0, 70, true},      {1, 0, -74, true},     {1, 0, 80, false},
      {1, 0, 180, false},    {2, 90, -90, false},   {6, 0, 100, false},    {1, 170, -170, true},
      {3, 0, 85, true},      {3, 0, 100, false},    {5, 0, -89, true},     {5, 0, 180, false},
      {4, 0, 180, true},     {4, 45, -120, true},   {1, -999, 180, true},  {3, -999, -90, true},
  };
  addPlayer(400, 300);
  for (const Case& c : cases) {
    Enemy* enemy = addEnemy(c.kind, 200, 160);
    enemy->heading = c.heading * kRadiansPerDegree;
    const float a = c.towardPlayer * kRadiansPerDegree;
    const b2Vec2 e = enemy->GetPosition();
    // Angles run clockwise from +y, so the sine goes with x and the cosine with y: 90 degrees puts
    // the point 3 m to the east. The check uses this point, not the player in the level.
    const b2Vec2 player(e.x + 3.0f * std::sin(a), e.y + 3.0f * std::cos(a));
    EXPECT_EQ(enemy->facesPlayer(player), c.inView)
        << "kind " << c.kind << ", heading " << c.heading << ", player at " << c.towardPlayer;
  }
}

TEST_F(EnemySenses, WhatBlocksTheView) {
  Player* player = addPlayer(300, 160);
  Enemy* enemy = addEnemy(Enemy::kKindShockwave, 100, 160);
  struct Case {
    const char* between;
    int tag;
    bool blocking;
    uint16_t category, mask;
    bool seen;
  };
  const Case cases[] = {
      {"a key", kTagKey, false, kCategoryKey, kMaskKey, true},
      {"a switch key", kTagKeySwitch, false, kCategoryKey, kMaskKey, true},
      {"an open door", kTagDoor, false, kCategoryDoor, kMaskOpenDoor, true},
      {"a closed door", kTagDoor, true, kCategoryDoor, kMaskDoor, false},
      {"a wall", kTagWall, true, kCategoryWall, kMaskWall, false},
      {"an active force field", kTagForceField, true, kCategoryForceField, kMaskForceField, false},
      {"a force field that is off", kTagForceField, false, kCategoryForceField, kMaskNone, true},
      {"another enemy", kTagEnemy, false, kCategoryEnemy, kMaskEnemy, true},
  };
  EXPECT_TRUE(enemy->seesPlayer()) << "nothing between";
  for (const Case& c : cases) {
    // A door and a force field appear twice with the same tag, once blocking and once not, so the
    // tag alone cannot give the answer.
    StandIn* obstacle = addStandIn(c.tag, c.blocking, 200, 160, 4, 40, c.category, c.mask);
    EXPECT_EQ(enemy->seesPlayer(), c.seen) << c.between;
    removeStandIn(obstacle);
  }

  // The game's own objects, one at a time across the way.
  auto gone = [this](SpriteEX* object) {
    level->world->DestroyBody(object->body);
    object->body = nullptr;
    object->removeFromParent(true);
  };
  Atom* atom = Atom::create();
  level->addChild(atom, 0);
  atom->add(level, Atom::kStyleBlue);
  // An atom's add() takes no place, so the atom is moved afterwards, in metres.
  atom->SetTransform(200.0f / kDesignPointsPerMetre, 160.0f / kDesignPointsPerMetre, 0.0f);
  EXPECT_TRUE(enemy->seesPlayer()) << "an atom";
  gone(atom);

  Key* key = Key::create(GameData.getResourcePath("crystal2.png"));
  level->addChild(key, 50);
  key->add(level, 200, 160, GameData.getResourcePath("crystal2.png"), 1, 19, 90);
  EXPECT_TRUE(enemy->seesPlayer()) << "a key";
  gone(key);

  Door* door = Door::create();
  level->addChild(door, 55);
  door->add(level, 200, 160, 90, -1);
  EXPECT_FALSE(enemy->seesPlayer()) << "a closed door";
  // The flag is changed by hand before openDoor() runs. No frame follows, so the view has to be
  // open as soon as that call returns.
  door->closed = false;
  door->openDoor();
  EXPECT_TRUE(enemy->seesPlayer()) << "an open door";
  gone(door);

  ForceField* field = ForceField::create("forcefield.png");
  level->addChild(field, 55);
  field->add(level, 200, 160, 90, 0.0f);
  EXPECT_FALSE(enemy->seesPlayer()) << "an active force field";
  // The flag alone is enough: the next look already passes, with no frame between.
  field->active = false;
  EXPECT_TRUE(enemy->seesPlayer()) << "a force field that is off";
  gone(field);

  addWall(200, 160, 90);
  EXPECT_FALSE(enemy->seesPlayer()) << "a wall across the way";
  // Asks for the tag on the direct line, to show that the wall itself is what the ray meets.
  EXPECT_EQ(enemy->GetClosestObjectTag(enemy->GetPosition(), player->GetPosition()), kTagWall);
}

// The first check shows that the direct ray is blocked, so the sighting after it must come from
// one of the other rays. One free ray is enough; only an obstacle that covers all of them hides
// the player.
TEST_F(EnemySenses, FiveRaysFindAPlayerHalfHidden) {
  addPlayer(300, 160);
  Enemy* enemy = addEnemy(Enemy::kKindShockwave, 100, 160);
  // A sliver on the straight line: the rays to the player's edges pass it.
  StandIn* sliver = addStandIn(kTagWall, true, 200, 160, 2, 0.5f, kCategoryWall, kMaskNone);
  EXPECT_EQ(enemy->GetClosestObjectTag(enemy->GetPosition(), level->player->GetPosition()), kTagWall);
  EXPECT_TRUE(enemy->seesPlayer());
  removeStandIn(sliver);
  // Wide enough to cover every ray.
  addStandIn(kTagWall, true, 200, 160, 2, 3, kCategoryWall, kMaskNone);
  EXPECT_FALSE(enemy->seesPlayer());
}

// Box2D asserts that a ray has a length, so equal ends have to be caught before the cast. The
// answer is then tag 0 and the end point unchanged.
TEST_F(EnemySenses, ARayOfNoLengthMeetsNothing) {
  Player* player = addPlayer(200, 160);
  Enemy* enemy = addEnemy(Enemy::kKindShockwave, 200, 160);
  const b2Vec2 p = player->GetPosition();
  EXPECT_EQ(enemy->GetClosestObjectTag(p, p), 0);
  const b2Vec2 end = enemy->GetClosestObjectPoint(p, p);
  EXPECT_EQ(end.x, p.x);
  EXPECT_EQ(end.y, p.y);
  // Standing exactly on the player: the frame runs, the other rays still find it.
  frames(2);
  EXPECT_EQ(enemy->state, 1);
}

// Kinds 3 and 4 notice the player too: their count of unseen frames is zero and they store the
// place, but they do not become alerted.
TEST_F(EnemySenses, ASightingAlertsTheChasersAndClearsUnseen) {
  addPlayer(300, 160);
  struct Case {
    int kind;
    bool alerted;
    engine::Color3B eye;
  };
  const Case cases[] = {
      {1, true, {255, 50, 50}}, {2, true, {255, 50, 50}},   {3, false, {255, 50, 50}},
      {4, false, {180, 0, 0}},  {5, true, {100, 240, 255}}, {6, true, {255, 50, 50}},
  };
  for (const Case& c : cases) {
    Enemy* enemy = addEnemy(c.kind, 100, 160);
    // Kept for the kinds that are not alerted, whose eye must keep its colour; the colour in their
    // rows is not used.
    const engine::Color3B eyeBefore = enemy->orb->directionEye->getColor();
    holdHeading(enemy, 90);
    frames(1);
    SCOPED_TRACE(testing::Message() << "kind " << c.kind);
    EXPECT_EQ(enemy->alerted, c.alerted);
    EXPECT_EQ(enemy->ticksUnseen, 0);
    EXPECT_NEAR(enemy->lastSeenPlayer.x, 300.0f / kDesignPointsPerMetre, 1e-4);
    EXPECT_EQ(enemy->orb->directionEye->getColor(), c.alerted ? c.eye : eyeBefore);
    if (c.alerted) {
      // Three times the normal rate of 1.0, to which the rings return when a chase ends.
      for (RingSpin* ring : enemy->orb->coreAtom->ringSpins) EXPECT_EQ(ring->getSpeed(), 3.0);
    }
    enemy->state = 4;  // out of the way of the next case
  }
}

// Facing away, the enemy counts each frame without a sighting, 5 in all, and the flag of the whole
// level stays set. A single frame with the player in view clears it.
TEST_F(EnemySenses, UnseenStaysUntilAnEnemyHasThePlayerInSight) {
  addPlayer(300, 160);
  Enemy* enemy = addEnemy(Enemy::kKindChaser, 100, 160);
  holdHeading(enemy, -90);  // looking away
  frames(5);
  EXPECT_TRUE(GameData.Unseen);
  EXPECT_FALSE(enemy->alerted);
  EXPECT_EQ(enemy->ticksUnseen, 5);
  holdHeading(enemy, 90);
  frames(1);
  EXPECT_FALSE(GameData.Unseen);
  EXPECT_TRUE(enemy->alerted);
}

TEST_F(EnemySenses, AForceFieldKillsAnEnemyAndAWallNeverDoes) {
  addPlayer(20, 300);  // behind both enemies
  // Read before the kill, because a destroyed enemy adds one.
  const int atoms = GameData.Atoms;
  // Each enemy patrols toward a point beyond a barrier across its way.
  Enemy* toField = addEnemy(Enemy::kKindChaser, 100, 80);
  holdHeading(toField, 90);
  toField->AddPatrolPathPoint(engine::Vec2(220, 80));
  ForceField* field = ForceField::create("forcefield.png");
  level->addChild(field, 55);
  // The enemy has 50 points to go at about 51 a second, so it meets the field after roughly one
  // second, well within the time the field is on.
  field->add(level, 150, 80, 90, 0.0f);  // on for its first 3 s
  Enemy* toWall = addEnemy(Enemy::kKindChaser, 100, 220);
  holdHeading(toWall, 90);
  toWall->AddPatrolPathPoint(engine::Vec2(220, 220));
  addWall(150, 220, 90, "wall_long.png");

  frames(3 * enemytest::kFramesPerSecond);
  EXPECT_EQ(toField->state, 3);
  // An empty mask means that the dead body collides with nothing, while the one at the wall keeps
  // its 50.
  EXPECT_EQ(toField->GetFixtureList()->GetFilterData().maskBits, 0);
  EXPECT_FLOAT_EQ(toField->GetLinearVelocity().Length(), 0.0f);
  EXPECT_LT(toField->getPosition().x, 150.0f);
  EXPECT_EQ(GameData.Atoms, atoms + 1);
  EXPECT_EQ(toWall->state, 1) << "pressed against a wall for 3 s";
  EXPECT_LT(toWall->getPosition().x, 150.0f);
  EXPECT_EQ(toWall->GetFixtureList()->GetFilterData().maskBits, 50);

  // Gone for good: a dead enemy stays, invisible, and touches nothing.
  frames(2 * enemytest::kFramesPerSecond);
  // The dead enemy is not removed from the level. The fade takes one second, so after two the eye,
  // the atom's centre and the parts of its rings must each have reached zero.
  EXPECT_EQ(toField->getParent(), level);
  EXPECT_EQ(toField->orb->directionEye->getOpacity(), 0);
  EXPECT_EQ(toField->orb->coreAtom->centre->getOpacity(), 0) << "the atom fades with the orb";
  EXPECT_EQ(toField->orb->coreAtom->rings[0]->getChildren().front()->getOpacity(), 0);
}

// The mode decides what touching the shield does: 13 destroys the enemy and yields an atom, 14
// cuts its speed to 0.25, and 15 leaves it at its usual 1.1.
TEST_F(EnemySenses, AShieldedPlayerDestroysInEasyAndSlowsInMedium) {
  struct Case {
    int mode;
    int state;
    float speedWhileTouching;
  };
  const Case cases[] = {{13, 3, 0.9f}, {14, 1, 0.25f}, {15, 1, 1.1f}};
  Player* player = addPlayer(200, 160);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode);
    GameData.GameMode = c.mode;
    // Set again for each case, because the medium one switches it off.
    player->shieldOn = true;
    // A disc thrower stands where it is: 15 points from the player, whose
    // shield reaches 15 + 4.
    Enemy* enemy = addEnemy(Enemy::kKindDiscShooter, 215, 160);
    // Read anew for each case, since an earlier kill has already raised the count.
    const int atoms = GameData.Atoms;
    frames(1);
    EXPECT_EQ(enemy->state, c.state);
    EXPECT_EQ(GameData.Atoms, atoms + (c.state == 3 ? 1 : 0));
    if (c.state == 1) {
      EXPECT_FLOAT_EQ(enemy->speed, c.speedWhileTouching);
    }
    if (c.mode == 14) {
      // The slow-down lasts 3 s from the last touching frame.
      frames(60);
      EXPECT_FLOAT_EQ(enemy->speed, 0.25f);
      // Fixes the last touching frame. From there the speed is still low after 175 frames and
      // restored after 185, on either side of the 180 that make three seconds.
      player->shieldOn = false;
      frames(3 * enemytest::kFramesPerSecond - 5);
      EXPECT_FLOAT_EQ(enemy->speed, 0.25f);
      frames(10);
      EXPECT_FLOAT_EQ(enemy->speed, enemy->savedSpeed);
    }
    enemy->state = 4;
  }
}

}  // namespace

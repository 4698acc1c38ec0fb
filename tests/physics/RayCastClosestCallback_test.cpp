/*
 * Casts rays through a small Box2D world and checks which body RayCastClosestCallback settles on.
 * The fixture puts a player at x = 10, the tests place barriers between it and the origin, and
 * closestTag casts from the origin to the player and turns the hit body back into a sprite tag. An
 * obstacle that lets sight through therefore shows up as the player's tag, and one that blocks
 * shows up as its own. The fixture holds the sprites, so they stay valid while rays are cast.
 */
#include "physics/RayCastClosestCallback.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "physics/CollisionCategories.h"
#include "physics/PhysicsTestWorld.h"
#include "physics/SightStandIns.h"

using physics_test::BodyPlan;
using physics_test::makeSprite;
using physics_test::SpritePtr;
using physics_test::StandInDoor;
using physics_test::StandInField;
using physics_test::TestWorld;

namespace {

// What stands on the ray between the looking enemy and the player.
enum class Obstacle {
  None,
  Key,
  SwitchKey,
  FirstGroupKey,
  Atom,
  Portal,
  Disc,
  PathMarker,
  Wall,
  ClosedDoor,
  OpenDoor,
  PlainDoorSprite,
  FieldOn,
  FieldOff,
  Enemy,
  BodyWithoutSprite,
};

// The raw pointer carries ownership; place puts it into a SpritePtr right after makeObstacle
// returns.
SpriteEX* tagged(int tag) {
  auto* sprite = new SpriteEX();
  sprite->setTag(tag);
  return sprite;
}

// A new sprite for the obstacle (null for none or for a bare body).
SpriteEX* makeObstacle(Obstacle obstacle) {
  switch (obstacle) {
    case Obstacle::Key: return tagged(kTagKey);
    case Obstacle::SwitchKey: return tagged(kTagKeySwitch);
    case Obstacle::FirstGroupKey: return tagged(kTagKeyFirstGroup);
    case Obstacle::Atom: return tagged(kTagAtom);
    case Obstacle::Portal: return tagged(kTagPortal);
    case Obstacle::Disc: return tagged(kTagProjectile);
    // Keeps the tag a new sprite starts with, which the table expects to let the ray through.
    case Obstacle::PathMarker: return new SpriteEX();
    case Obstacle::Wall: return tagged(kTagWall);
    case Obstacle::ClosedDoor: return new StandInDoor(true);
    case Obstacle::OpenDoor: return new StandInDoor(false);
    // Carries the door tag without StandInDoor's override of blocksSight; the table expects it to
    // block.
    case Obstacle::PlainDoorSprite: return tagged(kTagDoor);
    case Obstacle::FieldOn: return new StandInField(true);
    case Obstacle::FieldOff: return new StandInField(false);
    case Obstacle::Enemy: return tagged(kTagEnemy);
    // Both give null, and place tells them apart: None adds no body at all, while
    // BodyWithoutSprite still gets a barrier.
    case Obstacle::None:
    case Obstacle::BodyWithoutSprite: return nullptr;
  }
  // Reached only for a value outside the enumerators, since each of them returns above.
  return nullptr;
}

class SightLine : public ::testing::Test {
 protected:
  SightLine() : player(makeSprite<SpriteEX>()) {
    player->setTag(kTagPlayer);
    world.add(player.get(), circleAt(10.0f, kCategoryPlayer, kMaskPlayer));
  }

  static BodyPlan circleAt(float x, uint16_t category, uint16_t mask) {
    BodyPlan plan;
    plan.position.Set(x, 0.0f);
    plan.radius = 0.5f;
    plan.category = category;
    plan.mask = mask;
    return plan;
  }

  // A thin barrier across the ray at x.
  b2Body* place(Obstacle obstacle, float x) {
    if (obstacle == Obstacle::None) return nullptr;
    SpriteEX* sprite = makeObstacle(obstacle);
    // Null is skipped, so held contains real sprites only and held.back() is the one placed last.
    // Tests use that to change a door or field afterwards.
    if (sprite) held.emplace_back(sprite);
    BodyPlan plan;
    plan.type = b2_staticBody;
    plan.position.Set(x, 0.0f);
    // Half extents: the barrier is 0.2 wide and 4 high, so a ray along y = 0 crosses it and meets
    // its near face 0.1 before x.
    plan.boxHalf.Set(0.1f, 2.0f);
    return world.add(sprite, plan);
  }

  // As the enemies read a ray: the tag of the closest blocking sprite, 0 for
  // nothing or a body without a sprite.
  int closestTag(RayCastClosestCallback& callback) {
    // The ray ends at the player's centre, so it enters the circle of radius 0.5 at x = 9.5 and
    // finds the player when nothing nearer blocks.
    world.world.RayCast(&callback, b2Vec2(0.0f, 0.0f), player->GetPosition());
    if (!callback.hit) return 0;
    SpriteEX* sprite = SpriteEX::fromBody(callback.body);
    return sprite ? sprite->getTag() : 0;
  }

  // Declared before the sprites, so it is destroyed after held and player have let go of theirs.
  TestWorld world;
  SpritePtr<SpriteEX> player;
  std::vector<SpritePtr<SpriteEX>> held;
};

// An expectedTag of kTagPlayer means that the ray passed the obstacle.
struct SightCase {
  const char* label;
  Obstacle between;
  bool ignoreEnemies;
  int expectedTag;
};
// GoogleTest finds this by argument-dependent lookup and prints the label instead of the raw bytes
// of the struct.
void PrintTo(const SightCase& c, std::ostream* os) { *os << c.label; }

class SightThroughObstacle : public SightLine, public ::testing::WithParamInterface<SightCase> {};

TEST_P(SightThroughObstacle, ReportsTheClosestBlockingObject) {
  const SightCase& c = GetParam();
  b2Body* obstacle = place(c.between, 5.0f);
  RayCastClosestCallback callback;
  // A new callback ignores enemies, so only the opposite case has to change it, and it must do so
  // before the cast.
  if (!c.ignoreEnemies) callback.DontIgnoreEnemy();
  EXPECT_EQ(closestTag(callback), c.expectedTag);
  // Tag 0 would also come back from a ray that hit nothing, so this case looks at the hit flag and
  // the body itself.
  if (c.between == Obstacle::BodyWithoutSprite) {
    EXPECT_TRUE(callback.hit);
    EXPECT_EQ(callback.body, obstacle);
  }
}

// The function at the end turns each label into the test's name suffix, so labels must be unique
// and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    BlockingRules, SightThroughObstacle,
    ::testing::Values(SightCase{"Nothing", Obstacle::None, true, kTagPlayer},
                      SightCase{"Key", Obstacle::Key, true, kTagPlayer},
                      SightCase{"SwitchKey", Obstacle::SwitchKey, true, kTagPlayer},
                      SightCase{"FirstGroupKey", Obstacle::FirstGroupKey, true, kTagPlayer},
                      SightCase{"Atom", Obstacle::Atom, true, kTagPlayer},
                      SightCase{"Portal", Obstacle::Portal, true, kTagPlayer},
                      SightCase{"Disc", Obstacle::Disc, true, kTagPlayer},
                      SightCase{"PathMarker", Obstacle::PathMarker, true, kTagPlayer},
                      SightCase{"Wall", Obstacle::Wall, true, kTagWall},
                      SightCase{"ClosedDoor", Obstacle::ClosedDoor, true, kTagDoor},
                      SightCase{"OpenDoor", Obstacle::OpenDoor, true, kTagPlayer},
                      SightCase{"DoorWithoutState", Obstacle::PlainDoorSprite, true, kTagDoor},
                      SightCase{"FieldOn", Obstacle::FieldOn, true, kTagForceField},
                      SightCase{"FieldOff", Obstacle::FieldOff, true, kTagPlayer},
                      SightCase{"EnemyIgnored", Obstacle::Enemy, true, kTagPlayer},
                      SightCase{"EnemyNotIgnored", Obstacle::Enemy, false, kTagEnemy},
                      SightCase{"BodyWithoutSprite", Obstacle::BodyWithoutSprite, true, 0}),
    [](const ::testing::TestParamInfo<SightCase>& testCase) { return std::string(testCase.param.label); });

// No ray is cast, so this pins down the values that construction alone leaves behind.
TEST_F(SightLine, StartsIgnoringEnemiesWithNothingHit) {
  RayCastClosestCallback callback;
  EXPECT_TRUE(callback.ignoreEnemies);
  EXPECT_FALSE(callback.hit);
  EXPECT_EQ(callback.point, b2Vec2(0.0f, 0.0f));
  EXPECT_EQ(callback.normal, b2Vec2(0.0f, 0.0f));
  callback.DontIgnoreEnemy();
  EXPECT_FALSE(callback.ignoreEnemies);
}

// Box2D reports fixtures along a ray in no fixed order, so the callback cannot rely on the first
// or last report. The atom at 2 is nearest but does not block; of the three blockers at 4, 6 and 8
// the door has to win.
TEST_F(SightLine, TheNearestOfSeveralBlockersWinsWhateverTheReportOrder) {
  place(Obstacle::Atom, 2.0f);
  place(Obstacle::ClosedDoor, 4.0f);
  place(Obstacle::Wall, 6.0f);
  place(Obstacle::FieldOn, 8.0f);
  RayCastClosestCallback callback;
  EXPECT_EQ(closestTag(callback), kTagDoor);
  // The door's near face, seen from the enemy's side.
  EXPECT_NEAR(callback.point.x, 3.9f, 1e-4f);
  EXPECT_NEAR(callback.point.y, 0.0f, 1e-4f);
  // The normal points back towards the start of the ray.
  EXPECT_NEAR(callback.normal.x, -1.0f, 1e-4f);
}

// Each ray gets a new callback, and only the sprites' state changes in between. The closed door
// stops the first ray at 4, the second passes the open door and the inactive field to the player,
// and the third is stopped by the active field at 6.
TEST_F(SightLine, ADoorOrFieldIsAskedAgainOnEveryRay) {
  place(Obstacle::ClosedDoor, 4.0f);
  auto* door = static_cast<StandInDoor*>(held.back().get());
  place(Obstacle::FieldOff, 6.0f);
  auto* field = static_cast<StandInField*>(held.back().get());

  RayCastClosestCallback closedDoor;
  EXPECT_EQ(closestTag(closedDoor), kTagDoor);

  door->closed = false;
  RayCastClosestCallback openDoor;
  EXPECT_EQ(closestTag(openDoor), kTagPlayer);

  field->active = true;
  RayCastClosestCallback fieldOn;
  EXPECT_EQ(closestTag(fieldOn), kTagForceField);
}

}  // namespace

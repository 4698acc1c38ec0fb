/*
 * Checks which kinds of bodies may touch by colliding them in a real Box2D world instead of
 * comparing bits. A helper lays two overlapping circles in a fresh world, steps once and reads the
 * listener's contact list; the tests compare its answer with a hand-written expectation. The first
 * test pairs up the standing masks of all kinds, the others replace one side's mask, as for a
 * shield or an open door.
 */
#include "physics/CollisionCategories.h"

#include <gtest/gtest.h>

#include <set>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "physics/PhysicsTestWorld.h"

using physics_test::BodyPlan;
using physics_test::makeSprite;
using physics_test::TestWorld;

namespace {

struct Kind {
  const char* name;
  // Counts as much as the masks: Box2D makes no contact when neither body is dynamic, so a wall
  // and a door stay apart whatever their bits say.
  b2BodyType type;
  uint16_t category;
  uint16_t mask;
};

// Every kind of object with the body type, category and mask it is made with.
const std::vector<Kind>& kinds() {
  static const std::vector<Kind> table = {
      {"player", b2_dynamicBody, kCategoryPlayer, kMaskPlayer},
      {"enemy", b2_dynamicBody, kCategoryEnemy, kMaskEnemy},
      {"disc", b2_dynamicBody, kCategoryProjectile, kMaskProjectile},
      {"marker", b2_dynamicBody, kCategoryPathMarker, kMaskPathMarker},
      {"wall", b2_staticBody, kCategoryWall, kMaskWall},
      {"door", b2_staticBody, kCategoryDoor, kMaskDoor},
      {"key", b2_staticBody, kCategoryKey, kMaskKey},
      {"atom", b2_dynamicBody, kCategoryAtom, kMaskAtom},
      {"portal", b2_dynamicBody, kCategoryPortal, kMaskPortal},
      {"field", b2_staticBody, kCategoryForceField, kMaskForceField},
  };
  return table;
}

// The pairs that touch; every other pair of the table does not.
const std::set<std::pair<std::string, std::string>>& touchingPairs() {
  // Each pair is written once. A kind added to the table without a pair here is expected to touch
  // nothing, itself included.
  static const std::set<std::pair<std::string, std::string>> pairs = {
      {"player", "enemy"}, {"player", "disc"},   {"player", "wall"},  {"player", "door"},
      {"player", "key"},   {"player", "atom"},   {"player", "portal"}, {"player", "field"},
      {"enemy", "wall"},   {"enemy", "door"},    {"enemy", "field"},  {"disc", "wall"},
      {"disc", "door"},    {"disc", "field"},    {"marker", "wall"},  {"marker", "door"},
      {"marker", "field"},
  };
  return pairs;
}

bool expectedToTouch(const std::string& a, const std::string& b) {
  return touchingPairs().count({a, b}) || touchingPairs().count({b, a});
}

// Two overlapping bodies, one step: did Box2D report a begin?
bool touches(uint16_t categoryA, uint16_t maskA, b2BodyType typeA, uint16_t categoryB,
             uint16_t maskB, b2BodyType typeB) {
  TestWorld world;
  auto spriteA = makeSprite<SpriteEX>();
  auto spriteB = makeSprite<SpriteEX>();
  BodyPlan a;
  a.type = typeA;
  a.category = categoryA;
  a.mask = maskA;
  // Copied for the shared radius of 0.5. With centres 0.5 apart and radii adding up to 1.0 the
  // circles overlap from the start, so filter bits and body types alone decide the answer.
  BodyPlan b = a;
  b.type = typeB;
  b.category = categoryB;
  b.mask = maskB;
  b.position.Set(0.5f, 0.0f);
  world.add(spriteA.get(), a);
  world.add(spriteB.get(), b);
  // Box2D looks for new pairs and reports begins during a step, so the contact list is empty until
  // this runs.
  world.step();
  return !world.listener.contacts().empty();
}

TEST(CollisionCategories, TouchTableOfEveryPairOfKinds) {
  const auto& table = kinds();
  for (size_t i = 0; i < table.size(); ++i) {
    // Starting at i tries each pair once and lets a kind meet itself: ten kinds give 55 pairs,
    // less the two skipped below, and 17 of them must touch.
    for (size_t j = i; j < table.size(); ++j) {
      const Kind& a = table[i];
      const Kind& b = table[j];
      // There is one player and one marker; these pairs never arise.
      if (i == j && (a.name == std::string("player") || a.name == std::string("marker"))) continue;
      EXPECT_EQ(touches(a.category, a.mask, a.type, b.category, b.mask, b.type),
                expectedToTouch(a.name, b.name))
          << a.name << " / " << b.name;
    }
  }
}

// The player against one other kind, with a run-time mask on either side.
struct MaskCase {
  const char* label;
  uint16_t playerMask;
  uint16_t otherCategory;
  uint16_t otherMask;
  b2BodyType otherType;
  bool touches;
};
void PrintTo(const MaskCase& c, std::ostream* os) { *os << c.label; }

class PlayerAtRunTime : public ::testing::TestWithParam<MaskCase> {};

TEST_P(PlayerAtRunTime, TouchesWhatItsMaskAndTheOthersAllow) {
  const MaskCase& c = GetParam();
  EXPECT_EQ(touches(kCategoryPlayer, c.playerMask, b2_dynamicBody, c.otherCategory, c.otherMask,
                    c.otherType),
            c.touches);
}

// Clearing bits on the player's side is enough: Box2D needs each mask to include the other's
// category, so enemies and discs pass although their own masks still name the player.
constexpr uint16_t kShielded = kMaskPlayer & ~kShieldPassBits;

INSTANTIATE_TEST_SUITE_P(
    Masks, PlayerAtRunTime,
    ::testing::Values(
        MaskCase{"ShieldedPassesEnemies", kShielded, kCategoryEnemy, kMaskEnemy, b2_dynamicBody,
                 false},
        MaskCase{"ShieldedPassesDiscs", kShielded, kCategoryProjectile, kMaskProjectile,
                 b2_dynamicBody, false},
        MaskCase{"ShieldedStopsAtWalls", kShielded, kCategoryWall, kMaskWall, b2_staticBody, true},
        MaskCase{"ShieldedStopsAtDoors", kShielded, kCategoryDoor, kMaskDoor, b2_staticBody, true},
        MaskCase{"ShieldedStopsAtForceFields", kShielded, kCategoryForceField, kMaskForceField,
                 b2_staticBody, true},
        MaskCase{"ShieldedStillCollectsAtoms", kShielded, kCategoryAtom, kMaskAtom, b2_dynamicBody,
                 true},
        MaskCase{"TeleportingTouchesNothing", kMaskNone, kCategoryWall, kMaskWall, b2_staticBody,
                 false},
        MaskCase{"PassesAFieldSwitchedOff", kMaskPlayer, kCategoryForceField, kMaskNone,
                 b2_staticBody, false},
        MaskCase{"TouchesAnOpenExitDoor", kMaskPlayer, kCategoryDoor, kMaskOpenDoor,
                 b2_staticBody, true}),
    [](const ::testing::TestParamInfo<MaskCase>& testCase) { return std::string(testCase.param.label); });

// Only the door's mask differs from the pair table, where enemies and discs do touch a door. That
// the player still touches an open one is the last case of the list above.
TEST(CollisionCategories, AnOpenExitDoorLetsEnemiesAndDiscsThrough) {
  EXPECT_FALSE(touches(kCategoryEnemy, kMaskEnemy, b2_dynamicBody, kCategoryDoor, kMaskOpenDoor,
                       b2_staticBody));
  EXPECT_FALSE(touches(kCategoryProjectile, kMaskProjectile, b2_dynamicBody, kCategoryDoor,
                       kMaskOpenDoor, b2_staticBody));
}

}  // namespace

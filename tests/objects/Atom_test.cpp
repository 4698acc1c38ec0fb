// Atoms: the style tables, collection (once only, counted by mode), the
// patrol orders and the patrol itself in a real world.
#include "objects/Atom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/DesignMetres.h"
#include "engine/actions/Speed.h"
#include "engine/audio/AudioEngine.h"
#include "engine/nodes/Sprite.h"
#include "objects/ObjectsTestLevel.h"
#include "physics/CollisionCategories.h"

namespace {

using engine::Color3B;
using objectstest::ObjectsLevelTest;

// What one ring layer should look like: the ring picture is compared with a, its dots with b.
struct RingLook {
  Color3B a;
  Color3B b;
  bool secondDot;
};

// One style's expected look. The rings stand in the order of Atom::rings, and their number also
// says from which slot on the atom must hold null.
struct StyleCase {
  int style;
  std::vector<RingLook> rings;
  Color3B centre;
  float centreScale;
  int hiddenFrom;  // first ring index (0-based) made invisible, or -1
};

const Color3B kBlueA(0, 240, 255), kBlueB(0, 200, 220);

// Style 38 has six rings, three gold and then three blue, and is the one case with hidden rings:
// hiddenFrom 3 leaves the gold ones visible. In the other styles -1 means that all rings show.
std::vector<StyleCase> styleCases() {
  const Color3B goldA(220, 180, 0), goldB(235, 200, 0);
  const Color3B purple(255, 200, 255), red(255, 175, 175), redB(255, 130, 130), white(255, 255, 255);
  const Color3B orange(255, 200, 150);
  return {
      {37, {{kBlueA, kBlueB, false}, {kBlueA, kBlueB, false}, {kBlueA, kBlueB, false}}, {100, 240, 255}, 1.0f, -1},
      {38,
       {{goldA, goldB, false}, {goldA, goldB, false}, {goldA, goldB, false},
        {kBlueA, kBlueB, false}, {kBlueA, kBlueB, false}, {kBlueA, kBlueB, false}},
       {255, 255, 200}, 1.0f, 3},
      {39, {{purple, {235, 50, 235}, true}, {purple, {235, 150, 235}, true}, {purple, {235, 210, 50}, true}},
       {255, 220, 255}, 1.0f, -1},
      {40, {{{100, 200, 255}, {0, 200, 200}, true}, {{100, 200, 255}, {0, 200, 0}, true}}, {200, 255, 255}, 0.9f, -1},
      {41, {{red, redB, true}, {red, redB, true}, {red, redB, true}, {red, redB, true}}, {255, 230, 230}, 1.1f, -1},
      {42, {{purple, {220, 120, 225}, true}, {purple, {245, 120, 225}, true}, {purple, {220, 120, 225}, true}},
       {255, 220, 255}, 1.0f, -1},
      {43,
       {{white, {120, 225, 225}, true}, {white, {120, 190, 225}, true}, {white, {100, 200, 225}, true},
        {white, {120, 225, 225}, true}},
       {200, 255, 255}, 1.8f, -1},
      {44, {{orange, {255, 200, 100}, true}, {orange, {255, 255, 100}, true}, {orange, {255, 225, 100}, true}},
       {255, 225, 175}, 1.1f, -1},
  };
}

bool same(Color3B x, Color3B y) { return x.r == y.r && x.g == y.g && x.b == y.b; }

class AtomLookTest : public ObjectsLevelTest {
 protected:
  // Passing no level to add builds the look without a physics body, so these tests need no world
  // and can judge the pictures alone.
  Atom* bodilessAtom(int style) {
    Atom* atom = Atom::create();
    EXPECT_NE(atom, nullptr);
    scene()->addChild(atom);
    atom->add(nullptr, style);
    return atom;
  }
};

TEST_F(AtomLookTest, EveryStyleBuildsItsRingsCentreAndAdjustments) {
  for (const StyleCase& c : styleCases()) {
    SCOPED_TRACE(c.style);
    Atom* atom = bodilessAtom(c.style);
    EXPECT_EQ(atom->getTag(), kTagAtom);
    // The atom's own sprite is fully transparent; what is seen are its children.
    EXPECT_EQ(atom->getOpacity(), 0);
    EXPECT_EQ(atom->body, nullptr);
    // Goes over all slots, not just those the style fills, so a ring too many is noticed as well
    // as one too few.
    for (int i = 0; i < Atom::kRingCount; ++i) {
      SCOPED_TRACE(i);
      engine::Node* layer = atom->rings[i];
      if (i >= static_cast<int>(c.rings.size())) {
        EXPECT_EQ(layer, nullptr);
        continue;
      }
      ASSERT_NE(layer, nullptr);
      EXPECT_EQ(layer->getParent(), atom);
      EXPECT_EQ(layer->getZOrder(), 1);
      // The ring picture is found by its tag. The layer's other children are taken to be dots, so
      // anything else added to a layer would be counted as one.
      engine::Node* ring = layer->getChildByTag(Atom::kRingPictureTag);
      ASSERT_NE(ring, nullptr);
      EXPECT_TRUE(same(ring->getColor(), c.rings[i].a));
      EXPECT_EQ(ring->getOpacity(), 220);
      EXPECT_FLOAT_EQ(ring->getRotation(), 90.0f);
      int dots = 0;
      for (engine::Node* child : layer->getChildren()) {
        if (child == ring) continue;
        ++dots;
        EXPECT_TRUE(same(child->getColor(), c.rings[i].b));
      }
      // Two dots even for styles that show one: the second is still created there, but kept
      // invisible.
      EXPECT_EQ(dots, 2);
      EXPECT_EQ(layer->isVisible(), c.hiddenFrom < 0 || i < c.hiddenFrom);
    }
    // Hidden rings have their spin as well, so style 38 has six.
    EXPECT_EQ(atom->ringSpins.size(), c.rings.size());
    ASSERT_NE(atom->centre, nullptr);
    EXPECT_TRUE(same(atom->centre->getColor(), c.centre));
    EXPECT_TRUE(same(atom->flashA->getColor(), c.centre));
    EXPECT_TRUE(same(atom->flashC->getColor(), Color3B(255, 255, 225)));
    EXPECT_EQ(atom->flashA->getOpacity(), 0);
    EXPECT_FLOAT_EQ(atom->centre->getScale(), c.centreScale);
    // The overlay is nine tenths of the centre's size: a centre at 1.8 has its overlay at 1.62.
    const float overlay = c.centreScale == 1.0f ? 0.9f : c.centreScale * 0.9f;
    EXPECT_FLOAT_EQ(atom->centreOverlay->getScale(), overlay);
    EXPECT_EQ(atom->centre->getZOrder(), 6);
    EXPECT_EQ(atom->centreOverlay->getZOrder(), 7);
    ASSERT_NE(atom->frost, nullptr);
    EXPECT_EQ(atom->frost->getOpacity(), 0);
  }
}

TEST_F(AtomLookTest, WhiteStyleDimsItsCentreAndUnknownStyleBuildsOnlyFrost) {
  Atom* white = bodilessAtom(Atom::kStyleWhite);
  EXPECT_EQ(white->centre->getOpacity(), 200);
  EXPECT_EQ(white->centreOverlay->getOpacity(), 180);

  // 12 matches none of the styles in the table. Such an atom has null for its centre and rings, so
  // code that touches them must allow for that; the frost is its single child.
  Atom* other = bodilessAtom(12);
  EXPECT_EQ(other->centre, nullptr);
  for (engine::Node* ring : other->rings) EXPECT_EQ(ring, nullptr);
  ASSERT_NE(other->frost, nullptr);
  EXPECT_EQ(other->getChildrenCount(), 1u);
}

TEST_F(AtomLookTest, OneDotRingsKeepTheirSecondDotStillAndInvisible) {
  Atom* blue = bodilessAtom(Atom::kStyleBlue);      // one dot per ring
  Atom* purple = bodilessAtom(Atom::kStylePurple);  // two dots per ring
  // Collects the layer's dots in child order and takes the second. at() throws if there are fewer
  // than two, which ends the test with a clear failure.
  auto secondDot = [](Atom* atom) {
    engine::Node* layer = atom->rings[0];
    std::vector<engine::Node*> dots;
    for (engine::Node* child : layer->getChildren())
      if (child->getTag() != Atom::kRingPictureTag) dots.push_back(child);
    return dots.at(1);
  };
  engine::Node* still = secondDot(blue);
  engine::Node* moving = secondDot(purple);
  // Both positions are noted before any time passes. The purple atom serves as a control: its
  // second dot has to move in the same span, or a still blue dot would prove nothing.
  const engine::Vec2 stillAt = still->getPosition(), movingAt = moving->getPosition();
  stepActions(90);  // 1.5 s: every staggered start (at most 1.1 s) has happened
  EXPECT_EQ(still->getOpacity(), 0);
  EXPECT_EQ(still->getPosition().y, stillAt.y);
  EXPECT_NE(moving->getPosition().y, movingAt.y);
  // The unused dot runs no action at all, rather than one that happens to leave it in place.
  EXPECT_EQ(still->numberOfRunningActions(), 0u);
}

TEST_F(AtomLookTest, TheRingRatesControlTheRingMotion) {
  Atom* atom = bodilessAtom(Atom::kStyleRed);
  // 80 steps are about 1.33 s, past the latest staggered start of 1.1 s, so the ring is already
  // turning when its speed is changed.
  stepActions(80);
  engine::Node* layer = atom->rings[0];
  // Speed 0 holds the spin without removing it. That is why setting it back to 1 further down is
  // enough to go on.
  for (RingSpin* spin : atom->ringSpins) spin->setSpeed(0.0);
  const float before = layer->getRotation();
  stepActions(30);
  EXPECT_FLOAT_EQ(layer->getRotation(), before);
  for (RingSpin* spin : atom->ringSpins) spin->setSpeed(1.0);
  stepActions(30);
  // 30 steps are half a second, and at 70 degrees a second the ring gains 35. Measured from the
  // angle it was held at, this also shows that the time spent still is not caught up.
  EXPECT_NEAR(layer->getRotation() - before, 70.0f * 0.5f, 1.5f);
}

TEST_F(AtomLookTest, BurstsFlashAndTheDeathBurstScattersTheRings) {
  // A style that fills every ring slot is needed, because the loops below go through atom->rings
  // without testing for null.
  Atom* atom = bodilessAtom(Atom::kStyleGoldBlue);
  atom->startAtomExplosion();
  EXPECT_FLOAT_EQ(atom->flashA->getScale(), 0.3f);
  stepActions(4);  // the flash is brightest early on
  EXPECT_GT(atom->flashA->getOpacity(), 200);
  stepActions(80);
  EXPECT_EQ(atom->flashA->getOpacity(), 0);
  EXPECT_EQ(atom->flashC->getOpacity(), 0);
  // The flashes end transparent but keep their final scale, so the next burst has to set its own
  // starting scale.
  EXPECT_FLOAT_EQ(atom->flashA->getScale(), 2.6f);
  EXPECT_FLOAT_EQ(atom->flashC->getScale(), 0.8f);

  // One flat list, ring by ring and child by child, ring pictures included. The loop after the
  // burst must walk in the same order for its index to match.
  std::vector<engine::Vec2> dotsBefore;
  for (engine::Node* ring : atom->rings)
    for (engine::Node* child : ring->getChildren()) dotsBefore.push_back(child->getPosition());
  atom->startAtomDeathExplosion(atom);
  stepActions(60);
  EXPECT_FLOAT_EQ(atom->centre->getScale(), 0.0f);
  EXPECT_FLOAT_EQ(atom->flashA->getScale(), 8.0f);
  size_t i = 0;
  for (engine::Node* ring : atom->rings) {
    // The burst also ends the rings' spins; one left running would show up as an action here.
    EXPECT_EQ(ring->numberOfRunningActions(), 0u);
    for (engine::Node* child : ring->getChildren()) {
      // The index moves on before ring pictures are skipped. Advancing it only for dots would
      // compare each later dot with another child's old place.
      const engine::Vec2 was = dotsBefore[i++];
      EXPECT_EQ(child->getOpacity(), 0);
      if (child->getTag() == Atom::kRingPictureTag) continue;
      // Thrown 100 to 249 points away in each direction.
      EXPECT_GE(std::fabs(child->getPosition().x - was.x), 99.0f);
      EXPECT_GE(std::fabs(child->getPosition().y - was.y), 99.0f);
    }
  }
}

// ---- collection -------------------------------------------------------------------

class AtomCollectTest : public ObjectsLevelTest {
 protected:
  // A collectible atom as the loader places it.
  Atom* levelAtom(int x, int y) {
    // The order matters: the atom joins the level first, add then gives it its body, and
    // SetTransform places that body. SetTransform works in metres, so the design points are
    // divided by kDesignPointsPerMetre.
    Atom* atom = Atom::create();
    EXPECT_NE(atom, nullptr);
    level->addChild(atom, 0);
    atom->add(level, Atom::kStyleBlue);
    atom->SetTransform(x / kDesignPointsPerMetre, y / kDesignPointsPerMetre, 0.0f);
    atom->setScale(0.4f);
    return atom;
  }
};

TEST_F(AtomCollectTest, BodyMeetsOnlyThePlayer) {
  Atom* atom = levelAtom(200, 200);
  ASSERT_NE(atom->body, nullptr);
  EXPECT_EQ(atom->body->GetType(), b2_dynamicBody);
  const b2Filter filter = atom->body->GetFixtureList()->GetFilterData();
  // By default Box2D lets two fixtures touch only if each one's mask contains the other's
  // category. With the single bit 0x0002 in its mask, the atom passes through walls, enemies and
  // other atoms of any other category.
  EXPECT_EQ(filter.categoryBits, 0x0010);
  EXPECT_EQ(filter.maskBits, 0x0002);
  // The way back from body to atom must work, as a contact in the physics world knows only bodies
  // and fixtures.
  EXPECT_EQ(SpriteEX::fromBody(atom->body), atom);
}

TEST_F(AtomCollectTest, CollectedOnceWorthItsModeAndTheOrbPassesThrough) {
  struct Case {
    int mode;
    int worth;
  };
  // The mode decides how much the atom adds to the total, 1, 2 or 3. The level's own count goes up
  // by one in each mode.
  for (const Case& c : {Case{13, 1}, Case{14, 2}, Case{15, 3}}) {
    SCOPED_TRACE(c.mode);
    GameData.GameMode = c.mode;
    // Starting at 10 rather than 0 shows that the worth is added to the total and does not replace
    // it: mode 15 must end at 13.
    GameData.Atoms = 10;
    GameData.LevelAtoms = 0;
    // The log keeps earlier plays, so without clearing it the second mode would count the first
    // one's sound too.
    engine::AudioEngine::shared().clearEffectLog();
    // The player is created in the first round and reused afterwards, which is why he is moved
    // back to the starting place each time.
    if (!player) addPlayer(100, 100);
    movePlayer(100, 100);
    Atom* atom = levelAtom(100, 100);
    frames(3);
    EXPECT_TRUE(atom->collected);
    EXPECT_EQ(GameData.LevelAtoms, 1);
    EXPECT_EQ(GameData.Atoms, 10 + c.worth);
    EXPECT_EQ(plays("Audio/collect_atom3.wav"), 1);
    // Still touching for a second: nothing more is counted or heard.
    frames(60);
    EXPECT_EQ(GameData.LevelAtoms, 1);
    EXPECT_EQ(GameData.Atoms, 10 + c.worth);
    EXPECT_EQ(plays("Audio/collect_atom3.wav"), 1);
    // After the flight the atom has no look left but keeps its body.
    EXPECT_EQ(atom->getChildrenCount(), 0u);
    // The body outlives the look, so whoever removes a collected atom still has to destroy it. The
    // centre pointer is cleared along with the children, so it does not point at a removed node.
    EXPECT_NE(atom->body, nullptr);
    EXPECT_EQ(atom->centre, nullptr);
    // The body goes before the node, so that none is left in the world leading back to a removed
    // atom. The next round puts its atom on the same spot.
    level->destroyBody(atom);
    atom->removeFromParent();
  }
}

TEST_F(AtomCollectTest, ADyingPlayerCollectsNothing) {
  addPlayer(100, 100);
  // Set before the atom is placed, so that the very first contact already finds the player dying.
  player->state = Character::kStateDying;
  Atom* atom = levelAtom(100, 100);
  frames(3);
  EXPECT_FALSE(atom->collected);
  EXPECT_EQ(GameData.LevelAtoms, 0);
}

TEST_F(AtomCollectTest, TheFlightHeadsForThePlayer) {
  addPlayer(100, 100);
  Atom* far = levelAtom(300, 100);
  // SetTransform moved the bodies; this brings the nodes to them, because the flight is worked out
  // from node positions.
  syncNodes();
  far->fadeOut(player->getPosition());
  const engine::Vec2 before = far->centre->getPosition();
  stepActions(25);  // past the 0.35 s move
  const engine::Vec2 after = far->centre->getPosition();
  // The flight covers the distance to the player cut to whole points: from 300 to a player near
  // 100 that is about -200. The atom's scale of 0.4 is not divided out.
  EXPECT_NEAR(after.x - before.x, std::trunc(player->getPosition().x - 300.0f), 0.01f);
  EXPECT_NEAR(after.y - before.y, 0.0f, 0.01f);
}

// ---- patrol -----------------------------------------------------------------------

std::vector<int> patrolOrder(bool circular, int count, int steps) {
  // The order starts with point 0. nextPatrolIndex gets index and step by reference and changes
  // both; step carries the direction from one call to the next, so it must be kept between calls.
  std::vector<int> order{0};
  int index = 0, step = 1;
  for (int i = 0; i < steps; ++i) {
    Atom::nextPatrolIndex(circular, count, index, step);
    order.push_back(index);
  }
  return order;
}

// With three points the circular patrol goes from 2 straight to 0, while back and forth turns
// round at 2 and again at 0 without giving either end twice in a row.
TEST(AtomPatrolOrder, CircularBackAndForthAndOnePoint) {
  EXPECT_EQ(patrolOrder(true, 3, 6), (std::vector<int>{0, 1, 2, 0, 1, 2, 0}));
  EXPECT_EQ(patrolOrder(false, 3, 6), (std::vector<int>{0, 1, 2, 1, 0, 1, 2}));
  EXPECT_EQ(patrolOrder(false, 2, 4), (std::vector<int>{0, 1, 0, 1, 0}));
  // A single point has no neighbour to go to, so the index must stay at 0 in both modes and not
  // run out of range.
  EXPECT_EQ(patrolOrder(false, 1, 4), (std::vector<int>{0, 0, 0, 0, 0}));
  EXPECT_EQ(patrolOrder(true, 1, 3), (std::vector<int>{0, 0, 0, 0}));
}

TEST_F(AtomCollectTest, PatrolRunsAtItsPaceThroughTheWholePath) {
  // The player stands well off the path; touching him would collect the atom and spoil the patrol.
  addPlayer(20, 20);
  Atom* atom = levelAtom(100, 100);
  atom->patrolType = "";
  atom->AddPatrolPathPoint(engine::Vec2(100, 100));
  atom->AddPatrolPathPoint(engine::Vec2(200, 100));
  atom->AddPatrolPathPoint(engine::Vec2(200, 200));
  ASSERT_EQ(atom->patrolPoints.size(), 3u);
  // Each patrol point is a node of its own, placed in the level rather than under the atom, so it
  // does not move along with it. Opacity 0 keeps it out of sight.
  EXPECT_EQ(atom->patrolPoints[0]->getParent(), level);
  EXPECT_EQ(atom->patrolPoints[0]->getOpacity(), 0);
  std::vector<int> visited{atom->patrolIndex};
  for (int i = 0; i < 60 * 12; ++i) {
    frames(1);
    // Only changes are noted, so the list shows the order of the targets however many frames each
    // leg takes.
    if (atom->patrolIndex != visited.back()) visited.push_back(atom->patrolIndex);
    if (i == 30) {
      // Half a second in, the atom is on its way between points, and its speed is that of the
      // body, in metres a second.
      EXPECT_NEAR(atom->body->GetLinearVelocity().Length(), 1.92f, 1e-4f);
    }
  }
  // An ASSERT, because the next line reads five entries from the list.
  ASSERT_GE(visited.size(), 5u);
  // One full trip out and back. Later entries are ignored, since the patrol goes on for as long as
  // the frames run.
  EXPECT_EQ(std::vector<int>(visited.begin(), visited.begin() + 5), (std::vector<int>{0, 1, 2, 1, 0}));
}

TEST_F(AtomCollectTest, APatrolOfOnePointStaysOnItsPoint) {
  addPlayer(20, 20);
  Atom* atom = levelAtom(100, 100);
  // The point lies 50 points from where the atom starts, so it has to travel there and then stop,
  // not merely stay put.
  atom->AddPatrolPathPoint(engine::Vec2(150, 100));
  frames(120);
  const engine::Vec2 at = atom->getPosition();
  EXPECT_LT(std::hypot(at.x - 150.0f, at.y - 100.0f), 10.0f);
  EXPECT_EQ(atom->patrolIndex, 0);
  // A second look two seconds later tells staying from passing by: an atom that flew on would have
  // been near the point once but not now.
  frames(120);
  const engine::Vec2 later = atom->getPosition();
  EXPECT_LT(std::hypot(later.x - 150.0f, later.y - 100.0f), 10.0f);
}

}  // namespace

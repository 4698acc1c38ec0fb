// The orb every character wears: the seven looks, where the orb sits on its
// owner, and the player's shield ring tinted by the game mode.
#include "objects/Orb.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/GameData.h"
#include "objects/Atom.h"
#include "physics/PhysicsTestWorld.h"
#include "physics/SpriteEX.h"
#include "support/GameFixture.h"

namespace {

using engine::Color3B;

// The atom keeps null entries in `rings` for layers it lacks, so the non-null entries are counted
// rather than the size taken.
int ringLayers(const Atom* atom) {
  int count = 0;
  for (engine::Node* ring : atom->rings) count += ring ? 1 : 0;
  return count;
}

// Looks at direct children only and keeps them in the order of `getChildren()`. The streak and
// satellite tests index into the result, so they depend on that order.
std::vector<engine::Node*> childrenAtZ(const engine::Node* node, int z) {
  std::vector<engine::Node*> found;
  for (engine::Node* child : node->getChildren()) {
    if (child->getZOrder() == z) found.push_back(child);
  }
  return found;
}

class OrbTest : public gametest::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    // Mode 14 is the starting mode for each test here; the shield ring test overwrites it before
    // it builds each orb.
    GameData.GameMode = 14;
  }

  // A body-less owner on the running scene, as the title screen uses.
  engine::Sprite* owner() {
    SpriteEX* sprite = SpriteEX::create("purple_planet.png");
    // A gtest ASSERT returns without a value, which a function that returns a sprite cannot do, so
    // this check is an EXPECT.
    EXPECT_NE(sprite, nullptr);
    scene()->addChild(sprite);
    return sprite;
  }
};

TEST_F(OrbTest, EachLookHasItsAtomEyeAndLayers) {
  struct Look {
    int kind;
    int ringLayers;  // tells the atom style apart
    Color3B eye;
    uint8_t eyeOpacity;
    bool halo;       // the orbC layer at z 3
    Color3B shell;   // orbB
    int shellZ;
    size_t innerGlows;  // orbA layers (z 5, or z 1 for D)
  } looks[] = {
      {0, 6, {255, 255, 255}, 255, true, {230, 255, 255}, 4, 1},
      {1, 4, {180, 0, 0}, 255, true, {255, 160, 160}, 5, 0},
      {2, 3, {180, 0, 0}, 255, true, {255, 240, 0}, 5, 1},
      {3, 2, {255, 50, 50}, 255, true, {175, 255, 175}, 5, 1},
      {4, 3, {180, 0, 0}, 0, false, {255, 185, 255}, 5, 1},
      {5, 4, {0, 150, 180}, 255, true, {150, 255, 255}, 5, 0},
      {6, 3, {180, 0, 0}, 255, true, {255, 200, 100}, 5, 0},
  };
  for (const Look& look : looks) {
    SCOPED_TRACE(look.kind);
    // Each look gets a fresh carrier, taken off the scene at the end of the pass, so one look's
    // opacity and children cannot colour the checks of the next.
    engine::Sprite* carrier = owner();
    Orb* orb = Orb::addOrb(carrier, look.kind);
    ASSERT_NE(orb, nullptr);
    EXPECT_EQ(orb->orbKind, look.kind);
    EXPECT_FLOAT_EQ(orb->restScale, 0.6f);
    EXPECT_FLOAT_EQ(orb->getScale(), 0.6f);
    EXPECT_EQ(orb->getFillColor().a, 0);
    // `addOrb` also changes the owner: its own picture goes to opacity 0, so the orb is seen in
    // its place.
    EXPECT_EQ(carrier->getOpacity(), 0);

    ASSERT_NE(orb->coreAtom, nullptr);
    EXPECT_EQ(ringLayers(orb->coreAtom), look.ringLayers);
    EXPECT_EQ(orb->coreAtom->getZOrder(), 11);
    EXPECT_EQ(orb->coreAtom->getPosition(), engine::Vec2(10, 10));

    ASSERT_NE(orb->directionEye, nullptr);
    EXPECT_EQ(orb->directionEye->getColor(), look.eye);
    EXPECT_EQ(orb->directionEye->getOpacity(), look.eyeOpacity);
    EXPECT_EQ(orb->directionEye->getZOrder(), 6);

    // Kind 4 is the one look without this layer, so code that uses `layerC` has to allow for null.
    EXPECT_EQ(orb->layerC != nullptr, look.halo);
    EXPECT_EQ(childrenAtZ(orb, 7).size(), 4u) << "highlights";

    // The shell is the orbB picture at its z, tinted with the look's colour.
    bool shellFound = false;
    // Other layers can share the shell's z, as the inner glow does at z 5, so one child of the
    // right colour is enough and the rest are passed over.
    for (engine::Node* child : childrenAtZ(orb, look.shellZ)) {
      shellFound = shellFound || child->getColor() == look.shell;
    }
    EXPECT_TRUE(shellFound);

    // The hit eye and the shield ring belong to kind 0 alone; for the other six kinds both
    // pointers must stay null.
    const bool isPlayer = look.kind == 0;
    EXPECT_EQ(orb->hitEye != nullptr, isPlayer);
    EXPECT_EQ(orb->shieldRing != nullptr, isPlayer);
    carrier->removeFromParent();
  }
}

TEST_F(OrbTest, HighlightStreaksPairAboveAndBelowTheCentre) {
  Orb* orb = Orb::addOrb(owner(), Orb::kLookA);
  const auto streaks = childrenAtZ(orb, 7);
  ASSERT_EQ(streaks.size(), 4u);
  // All four streaks sit on the same point, so the anchor and the flip set them apart: 0 and 2 are
  // anchored at 0.25 unflipped, 1 and 3 at 0.75 flipped. The wide ones, at 1.5, are the first and
  // the last.
  const float anchorsY[4] = {0.25f, 0.75f, 0.25f, 0.75f};
  const float scalesX[4] = {1.5f, 1.0f, 1.0f, 1.5f};
  for (int i = 0; i < 4; ++i) {
    auto* streak = static_cast<engine::Sprite*>(streaks[i]);
    EXPECT_FLOAT_EQ(streak->getAnchorPoint().y, anchorsY[i]) << i;
    EXPECT_EQ(streak->isFlipY(), i % 2 == 1) << i;
    EXPECT_FLOAT_EQ(streak->getScaleX(), scalesX[i]) << i;
    EXPECT_EQ(streak->getPosition(), engine::Vec2(15, 15)) << i;
    EXPECT_EQ(streak->getColor(), Color3B(255, 180, 180)) << i;
  }
}

TEST_F(OrbTest, ShieldRingIsTintedByModeAndHidden) {
  struct Case {
    int mode;
    Color3B tint;
  } cases[] = {{13, {255, 100, 100}}, {14, {0, 100, 255}}, {15, {255, 255, 255}}};
  for (const Case& c : cases) {
    // The mode is set before `addOrb`, and each case builds a new orb, so the tint checked is the
    // one chosen while building under that mode.
    GameData.GameMode = c.mode;
    Orb* orb = Orb::addOrb(owner(), Orb::kLookPlayer);
    ASSERT_NE(orb->shieldRing, nullptr);
    EXPECT_EQ(orb->shieldRing->getColor(), c.tint) << c.mode;
    EXPECT_FALSE(orb->shieldRing->isVisible());
    EXPECT_FLOAT_EQ(orb->shieldRing->getScale(), 1.2f);
    EXPECT_EQ(orb->shieldRing->getZOrder(), 3);
    EXPECT_EQ(orb->hitEye->getOpacity(), 0);
  }
}

TEST_F(OrbTest, BodylessOwnerGetsItBackUnattachedAtMinusCentre) {
  GameData.Scale = 2.1333f;
  GameData.PtmRatio = 32.0f * 2.1333f;
  GameData.ResourceDir = "IPad/";
  engine::Sprite* carrier = owner();
  Orb* orb = Orb::addOrb(carrier, Orb::kLookD);
  EXPECT_EQ(orb->getParent(), nullptr);
  // 15 x 2.1333 is 31.9995, so cutting off the fraction gives 31 where rounding would give 32. The
  // content size two lines down keeps its fraction.
  EXPECT_EQ(orb->getPosition(), engine::Vec2(-31, -31));  // the whole part of 15 x 2.1333
  EXPECT_EQ(orb->getAnchorPoint(), engine::Vec2(0, 0));
  EXPECT_FLOAT_EQ(orb->getContentSize().width, 30.0f * 2.1333f);
}

TEST_F(OrbTest, OwnerWithABodyCarriesTheOrb) {
  physics_test::TestWorld world;
  SpriteEX* carrier = SpriteEX::create("crystalStar.png");
  scene()->addChild(carrier);
  physics_test::BodyPlan plan;
  plan.position = b2Vec2(3.2f, 6.4f);
  world.add(carrier, plan);
  Orb* orb = Orb::addOrb(carrier, Orb::kLookE);
  EXPECT_EQ(orb->getParent(), carrier);
  EXPECT_EQ(orb->getZOrder(), 99);
  EXPECT_EQ(orb->getAnchorPoint(), engine::Vec2(1, 1));
  // The body position (metres) divided by Scale, then by PtmRatio, less the centre.
  EXPECT_NEAR(orb->getPosition().x, 3.2f / 32.0f - 15.0f, 1e-5);
  // For y that is 6.4 / 32 = 0.2, less 15, so -14.8; for x it is 0.1 less 15, so -14.9.
  EXPECT_NEAR(orb->getPosition().y, 6.4f / 32.0f - 15.0f, 1e-5);
  // The local world destroys its bodies when the test returns, while the carrier lives on in the
  // scene, so its pointer is cleared before it can dangle.
  carrier->body = nullptr;
}

TEST_F(OrbTest, UnknownKindGivesAnEmptyOrbAndAnInvisibleOwner) {
  engine::Sprite* carrier = owner();
  // One value below the known kinds 0 to 6, one just past them and one far off. The result is
  // still an orb, never null, but its part pointers are null and must be checked before use.
  for (int kind : {-1, 7, 99}) {
    Orb* orb = Orb::addOrb(carrier, kind);
    ASSERT_NE(orb, nullptr);
    EXPECT_EQ(orb->getChildrenCount(), 0u) << kind;
    EXPECT_EQ(orb->coreAtom, nullptr);
    EXPECT_EQ(orb->directionEye, nullptr);
    EXPECT_EQ(orb->getFillColor().a, 0);
  }
  EXPECT_EQ(carrier->getOpacity(), 0);
}

TEST_F(OrbTest, SatellitesOfLookCSwingOutAndBack) {
  Orb* orb = Orb::addOrb(owner(), Orb::kLookC);
  // The owner has no body, so `addOrb` left the orb without a parent; it has to be put on the
  // scene for its actions to run.
  scene()->addChild(orb);
  std::vector<engine::Node*> satellites;
  for (engine::Node* child : childrenAtZ(orb, 1)) {
    if (child->getColor() == Color3B(0, 230, 0)) satellites.push_back(child);
  }
  ASSERT_EQ(satellites.size(), 4u);
  stepActions(60);  // one second out
  // Each satellite moves 9 units from the centre (15, 15) along one axis: 15 + 9 = 24 or 15 - 9 =
  // 6.
  const engine::Vec2 out[4] = {{15, 24}, {15, 6}, {6, 15}, {24, 15}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(satellites[i]->getPosition().x, out[i].x, 0.01f) << i;
    EXPECT_NEAR(satellites[i]->getPosition().y, out[i].y, 0.01f) << i;
  }
  stepActions(60);  // and back
  for (engine::Node* satellite : satellites) EXPECT_NEAR(satellite->getPosition().y, 15.0f, 0.01f);
}

TEST_F(OrbTest, LookDHasNoHaloAndAPulsingInnerGlowBehindTheShell) {
  Orb* orb = Orb::addOrb(owner(), Orb::kLookD);
  scene()->addChild(orb);
  const auto behind = childrenAtZ(orb, 1);
  ASSERT_EQ(behind.size(), 1u);
  engine::Node* glow = behind.front();
  EXPECT_EQ(glow->getColor(), Color3B(175, 100, 255));
  // At 60 steps a second this is two seconds of growth to 0.65; the next 120 steps shrink the glow
  // to 0.4 again.
  stepActions(120);
  EXPECT_NEAR(glow->getScale(), 0.65f, 1e-3);
  stepActions(120);
  EXPECT_NEAR(glow->getScale(), 0.4f, 1e-3);
  EXPECT_EQ(orb->layerC, nullptr);
}

}  // namespace

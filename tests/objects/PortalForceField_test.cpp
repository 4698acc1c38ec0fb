// Portals (ring, colours, pairing through the level) and force fields (the
// on/off timeline, out-of-step fields, a fresh contact on switching on, the
// buzz and sight).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app/DesignMetres.h"
#include "app/GameMode.h"
#include "engine/core/Angles.h"
#include "engine/nodes/Sprite.h"
#include "engine/rendering/Texture.h"
#include "objects/ForceField.h"
#include "objects/ObjectsTestLevel.h"
#include "objects/Portal.h"
#include "physics/CollisionCategories.h"
#include "physics/RayCastClosestCallback.h"

namespace {

using engine::Color3B;
using objectstest::ObjectsLevelTest;

bool same(Color3B x, Color3B y) { return x.r == y.r && x.g == y.g && x.b == y.b; }

class PortalFieldTest : public ObjectsLevelTest {
 protected:
  // Places a portal at (x, y) in design points. It joins the level as a node before `add` gives it
  // its body; portals with the same `id` belong together.
  Portal* addPortal(int x, int y, int id) {
    Portal* portal = Portal::create("orbDot.png");
    EXPECT_NE(portal, nullptr);
    level->addChild(portal, 48);
    portal->add(level, static_cast<float>(x), static_cast<float>(y), "orbDot.png", id);
    syncNodes();
    return portal;
  }
  // `angle` is in degrees and `delay` in seconds; a delay of 0 starts the field switched on.
  ForceField* addField(int x, int y, int angle, float delay) {
    ForceField* field = ForceField::create("forcefield.png");
    EXPECT_NE(field, nullptr);
    level->addChild(field, 55);
    field->add(level, static_cast<float>(x), static_cast<float>(y), "forcefield.png", static_cast<float>(angle), delay);
    syncNodes();
    return field;
  }
  // Reads the first fixture only, and needs a sprite that already has its body.
  static uint16_t maskOf(const SpriteEX* sprite) {
    return sprite->body->GetFixtureList()->GetFilterData().maskBits;
  }
};

TEST_F(PortalFieldTest, PortalRingColoursAndBody) {
  struct Case {
    int id;
    Color3B mark;
    int dotOpacity;
    int markOpacity;
  };
  const Case cases[] = {{1, {0, 255, 0}, 140, 70},     {2, {255, 240, 100}, 140, 70},
                        {3, {245, 50, 245}, 140, 70},  {4, {0, 255, 255}, 140, 70},
                        {5, {200, 0, 0}, 220, 100},    {9, {255, 130, 255}, 140, 70}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    Portal* portal = addPortal(100, 100, c.id);
    EXPECT_EQ(portal->getTag(), kTagPortal);
    EXPECT_EQ(portal->getOpacity(), 20);
    EXPECT_EQ(portal->glow, portal);
    // The ring is two sets of 24: child 0 is read as a dot, child 23 as the last dot, turned a
    // full 360 degrees, and child 24 as the first mark. Changing the order in which children are
    // added breaks these indices.
    ASSERT_EQ(portal->getChildrenCount(), 48u);
    const engine::Node* dot = portal->getChildren()[0];
    const engine::Node* mark = portal->getChildren()[24];
    EXPECT_TRUE(same(dot->getColor(), Color3B(200, 200, 200)));
    EXPECT_EQ(dot->getOpacity(), c.dotOpacity);
    EXPECT_TRUE(same(mark->getColor(), c.mark));
    EXPECT_EQ(mark->getOpacity(), c.markOpacity);
    EXPECT_FLOAT_EQ(portal->getChildren()[23]->getRotation(), 360.0f);
    EXPECT_EQ(portal->body->GetType(), b2_dynamicBody);
    EXPECT_EQ(maskOf(portal), 0x0002);
    // The `SpriteEX` default answers true here; a portal refuses.
    EXPECT_FALSE(portal->OnPreContact(portal));
  }
}

TEST_F(PortalFieldTest, RingDotsPulseFromTheirOwnLook) {
  Portal* portal = addPortal(100, 100, 1);
  engine::Node* dot = portal->getChildren()[0];  // starts after 0.08 s
  // Six steps carry the dot past its 0.08 s wait and 0.02 s into the pulse. The next 60 therefore
  // end at 1.02 s, which the tolerances below allow for.
  stepActions(6);                               // 0.1 s
  stepActions(60);                              // one second into its pulse
  EXPECT_NEAR(dot->getOpacity(), 80, 3);
  EXPECT_NEAR(dot->getScale(), 0.30f, 0.01f);
}

TEST_F(PortalFieldTest, ThreePortalsOfOneIdLeadToTheFirstOtherInTheBodyList) {
  Portal* a = addPortal(100, 100, 2);
  Portal* b = addPortal(200, 100, 2);
  Portal* c = addPortal(300, 100, 2);
  Portal* lone = addPortal(400, 100, 3);
  // The expected exits are read from the world's own list because Box2D puts each new body at its
  // head, so the order is the reverse of creation.
  std::vector<Portal*> listed;
  for (b2Body* body = level->world->GetBodyList(); body; body = body->GetNext()) {
    if (auto* portal = dynamic_cast<Portal*>(SpriteEX::fromBody(body)))
      if (portal->portalId == 2) listed.push_back(portal);
  }
  ASSERT_EQ(listed.size(), 3u);
  for (Portal* entry : {a, b, c}) {
    // A portal never leads to itself while another shares its id. With the list c, b, a, both a
    // and b lead to c, and c leads to b, so going back through an exit need not return to the
    // start.
    Portal* expected = listed[0] != entry ? listed[0] : listed[1];
    EXPECT_EQ(level->getExitPortal(entry), expected);
  }
  // A portal without a partner gets itself back, not null.
  EXPECT_EQ(level->getExitPortal(lone), lone);
}

// ---- force fields -----------------------------------------------------------------

TEST_F(PortalFieldTest, FieldLookAndSolidBody) {
  ForceField* field = addField(240, 160, 90, 0);
  EXPECT_EQ(field->getTag(), kTagForceField);
  EXPECT_EQ(field->getOpacity(), 0);
  EXPECT_TRUE(field->active);
  EXPECT_EQ(field->body->GetType(), b2_staticBody);
  const b2Filter filter = field->body->GetFixtureList()->GetFilterData();
  EXPECT_EQ(filter.categoryBits, 0x0020);
  // 0x000B is 0x0008 + 0x0002 + 0x0001, so the field meets three categories. The timeline test
  // below uses this same value as the mask of a field that is on.
  EXPECT_EQ(filter.maskBits, 0x000B);
  EXPECT_NEAR(field->body->GetAngle(), 90 * engine::kRadiansPerDegreeSixFigures, 1e-5f);
  EXPECT_FLOAT_EQ(field->endDot2->getPosition().x, 64.0f);
  EXPECT_FLOAT_EQ(field->endDot1->getScale(), 1.5f);
  EXPECT_EQ(field->getChildrenCount(), 2u + ForceField::kDotCount);
  // The line of the barrier is drawn with the field's own bold dot.
  size_t fieldDots = 0;
  for (engine::Node* child : field->getChildren()) {
    auto* dot = dynamic_cast<engine::Sprite*>(child);
    if (!dot || dot == field->endDot1 || dot == field->endDot2) continue;
    const std::string& key = dot->getTexture()->getKey();
    // The key may carry a directory in front, so only its last 12 characters, the length of
    // "fieldDot.png", are compared. The size check comes first because the unsigned subtraction
    // would wrap on a shorter key.
    if (key.size() >= 12 && key.compare(key.size() - 12, 12, "fieldDot.png") == 0) ++fieldDots;
  }
  EXPECT_EQ(fieldDots, static_cast<size_t>(ForceField::kDotCount));
}

// The times (s) at which a field switched, sampled every frame for `seconds`.
std::vector<double> switchTimes(const ForceField* field, const std::function<void()>& frame, double seconds) {
  std::vector<double> times;
  // The state is read before the first frame, so a switch in that very frame is recorded too. A
  // time is the end of the frame that showed the change: a switch due at 3.025 s appears at frame
  // 182, or 3.033 s.
  bool was = field->active;
  const int count = static_cast<int>(seconds * 60);
  for (int i = 1; i <= count; ++i) {
    frame();
    if (field->active != was) {
      times.push_back(i / 60.0);
      was = field->active;
    }
  }
  return times;
}

TEST_F(PortalFieldTest, AFieldWithoutDelayIsOnThreeSecondsThenOffFourThenOnFive) {
  addPlayer(20, 20);
  ForceField* field = addField(240, 160, 0, 0);
  std::vector<bool> masksFollow;
  const std::vector<double> times = switchTimes(field, [&] {
    frames(1);
    // Sampled after every frame: the full mask must be present exactly while `active` is true, so
    // the flag and the collision filter cannot drift apart.
    masksFollow.push_back((maskOf(field) == 0x000B) == field->active);
  }, 30);
  // Off at 3.025, on at 7.025, off at 12.025, then 4 s off and 5 s on.
  const std::vector<double> expected{3.025, 7.025, 12.025, 16.025, 21.025, 25.025};
  // The sixth switch turns the field on at 25.025 s and it stays on for 5 s, so the seventh falls
  // at 30.025 s, just past the 30 s sampled.
  ASSERT_EQ(times.size(), expected.size());
  for (size_t i = 0; i < times.size(); ++i) EXPECT_NEAR(times[i], expected[i], 1.0 / 60 + 1e-9) << i;
  for (bool follows : masksFollow) EXPECT_TRUE(follows);
}

TEST_F(PortalFieldTest, FieldsWithDelaysZeroAndFourAndAHalfRunOutOfStep) {
  addPlayer(20, 20);
  ForceField* early = addField(100, 160, 0, 0);
  ForceField* late = addField(300, 160, 0, 4.5f);
  double t = 0;
  auto runTo = [&](double when) {
    // `t` only moves forward, so the times passed in must rise.
    while (t < when) {
      frames(1);
      t += 1.0 / 60;
    }
  };
  // After the first cycle the two are on at opposite times.
  for (double when : {9.0, 14.0, 18.0, 23.0, 27.0, 32.0}) {
    runTo(when);
    EXPECT_NE(early->active, late->active) << when;
  }
}

TEST_F(PortalFieldTest, AFieldSwitchingOnUnderThePlayerMeetsItAtOnce) {
  GameData.GameMode = kGameModeEasy;  // a field does not kill
  addPlayer(20, 20);
  ForceField* field = addField(240, 160, 0, 0);
  double t = 0;
  // Four seconds lies inside the first off period, from 3.025 s to 7.025 s.
  while (t < 4.0) {
    frames(1);
    t += 1.0 / 60;
  }
  ASSERT_FALSE(field->active);
  // Held inside the field while it is off.
  for (int i = 0; i < 5; ++i) {
    // The player is put back before every frame, so no movement can carry it out of the field.
    movePlayer(240, 160);
    frames(1);
  }
  EXPECT_FALSE(field->touching);
  const int before = plays(ForceField::kBuzzSound);
  int framesToContact = -1;
  // At most 240 more frames, about 4 s, which from here reaches beyond the switch at 7.025 s.
  for (int i = 0; i < 60 * 4; ++i) {
    const bool wasActive = field->active;
    movePlayer(240, 160);
    frames(1);
    if (!wasActive && field->active) {
      // The switch happened in this frame's actions: the next step meets it.
      movePlayer(240, 160);
      frames(1);
      // The value stays -1 both when the field never switches on and when it does so without
      // touching, so the one check after the loop catches either.
      framesToContact = field->touching ? 1 : -1;
      break;
    }
  }
  EXPECT_EQ(framesToContact, 1);
  EXPECT_EQ(plays(ForceField::kBuzzSound), before + 1);
}

TEST_F(PortalFieldTest, ABodyAsleepInsideTheFieldMeetsItWhenItSwitchesOn) {
  addPlayer(20, 20);
  ForceField* field = addField(240, 160, 0, 0);
  frames(200);  // the field is off from 3.025 s to 7.025 s
  ASSERT_FALSE(field->active);
  // A still body with the player's filter, resting inside the field.
  SpriteEX* resting = SpriteEX::create("orbDot.png");
  level->addChild(resting);
  resting->setTag(kTagPlayer);
  b2BodyDef def;
  def.type = b2_dynamicBody;
  def.position.Set(240 / kDesignPointsPerMetre, 160 / kDesignPointsPerMetre);
  // The user data leads from the body back to its sprite, which is how `SpriteEX::fromBody` finds
  // it.
  def.userData.pointer = resting->bodyUserData();
  resting->body = level->world->CreateBody(&def);
  b2CircleShape circle;
  circle.m_radius = 6 / kDesignPointsPerMetre;
  b2FixtureDef fixture;
  fixture.shape = &circle;
  fixture.filter.categoryBits = kCategoryPlayer;
  fixture.filter.maskBits = kMaskPlayer;
  resting->body->CreateFixture(&fixture);
  frames(60);
  // Box2D does not update a contact between a static body and a sleeping one. A new mask alone
  // would thus leave this body unmet; it must also be awake for the touch to begin.
  ASSERT_FALSE(resting->body->IsAwake());
  ASSERT_FALSE(field->touching);

  while (!field->active) frames(1);
  // Switched on in that frame's actions; the next step meets the body.
  frames(1);
  EXPECT_TRUE(field->touching);
}

TEST_F(PortalFieldTest, TheFieldBuzzRepeatsWhileTouchedAndStopsWithTheTouch) {
  GameData.GameMode = 13;
  addPlayer(20, 20);
  ForceField* field = addField(240, 160, 0, 0);
  for (int i = 0; i < 60; ++i) {
    // Nine points off the field's line, and set again each frame so that being pushed away does
    // not end the touch.
    movePlayer(240, 151);
    frames(1);
  }
  EXPECT_TRUE(field->touching);
  EXPECT_GE(plays(ForceField::kBuzzSound), 3);
  movePlayer(20, 20);
  frames(2);
  EXPECT_FALSE(field->touching);
  const int after = plays(ForceField::kBuzzSound);
  // About two seconds have passed by the end of this wait, less than the 3.025 s of the first on
  // period. The silence therefore comes from the lost touch and not from the field switching off.
  frames(60);
  EXPECT_EQ(plays(ForceField::kBuzzSound), after);
}

TEST_F(PortalFieldTest, EnemiesSeeThroughAFieldThatIsOff) {
  ForceField* field = addField(240, 160, 90, 0);
  auto blocked = [&]() {
    RayCastClosestCallback ray;
    level->world->RayCast(&ray, b2Vec2(100 / kDesignPointsPerMetre, 160 / kDesignPointsPerMetre),
                          b2Vec2(380 / kDesignPointsPerMetre, 160 / kDesignPointsPerMetre));
    // The field is turned 90 degrees and so stands across this level ray at x = 240. Comparing the
    // body makes sure that it, and nothing else, stopped the ray.
    return ray.hit && ray.body == field->body;
  };
  EXPECT_TRUE(blocked());
  // The switch is called directly, so the sight checks need no frames and do not depend on the
  // timeline.
  field->RemoveContacts(field);
  EXPECT_FALSE(field->blocksSight());
  EXPECT_FALSE(blocked());
  field->RestoreContacts(field);
  EXPECT_TRUE(blocked());
}

}  // namespace

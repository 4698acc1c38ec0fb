// Keys and doors in a real world with the real player: kinds and counting,
// key groups opening their doors, switches, the door looks, the buzz, and
// leaving through exit and part doors.
#include <gtest/gtest.h>

#include <string>

#include "app/DesignMetres.h"
#include "engine/nodes/Sprite.h"
#include "objects/Door.h"
#include "objects/Key.h"
#include "objects/ObjectsTestLevel.h"
#include "objects/Orb.h"
#include "physics/CollisionCategories.h"
#include "physics/RayCastClosestCallback.h"

namespace {

using engine::Color3B;
using objectstest::ObjectsLevelTest;

bool same(Color3B x, Color3B y) { return x.r == y.r && x.g == y.g && x.b == y.b; }

// Matching looks at part of the name: crystal13.png gives 16 because it contains crystal1. A
// picture that matches no crystal, the empty name included, gets 1, the same as the star.
TEST(KeyKind, FromThePictureNameFirstMatchWins) {
  struct Case {
    const char* picture;
    int kind;
  };
  for (const Case& c : {Case{"IPhone/crystal1.png", 16}, Case{"IPhone/crystal2.png", 19},
                        Case{"IPhone/crystal3.png", 15}, Case{"IPhone/crystal4.png", 18},
                        Case{"IPhone/crystal13.png", 16}, Case{"IPhone/crystalStar.png", 1}, Case{"", 1}}) {
    EXPECT_EQ(Key::kindForPicture(c.picture), c.kind) << c.picture;
  }
}

// Tests place objects with addKey and addDoor, then drive them by moving the player's body and
// running frames, so counts and door states change through real contacts. A few tests skip the
// keys and open the door by hand.
class KeyDoorTest : public ObjectsLevelTest {
 protected:
  // The kind comes from the same path as the sprite, so picture and kind can't disagree. The null
  // check is EXPECT, since gtest's ASSERT macros can't be used in a function that returns a value.
  Key* addKey(int x, int y, int id, const std::string& image) {
    const std::string picture = GameData.ResourceDir + image;
    Key* key = Key::create(picture);
    EXPECT_NE(key, nullptr);
    level->addChild(key, 50);
    key->add(level, x, y, picture, id, Key::kindForPicture(picture), 0);
    return key;
  }
  Door* addDoor(float x, float y, float angle, int id) {
    Door* door = Door::create();
    EXPECT_NE(door, nullptr);
    level->addChild(door, 55);
    door->add(level, x, y, angle, id);
    syncNodes();
    return door;
  }
  // Touches (x, y) for a few frames, then steps well away for a few.
  void visit(float x, float y) {
    // Moving away ends the contact, so a second visit to the same place is a new touch. Nothing
    // under test may be placed near (40, 40), or parking the player there would touch it.
    movePlayer(x, y);
    frames(4);
    movePlayer(40, 40);
    frames(4);
  }
  // Reads the first fixture only, and needs a sprite that already has its body.
  static uint16_t maskOf(const SpriteEX* sprite) {
    return sprite->body->GetFixtureList()->GetFilterData().maskBits;
  }
  // Holds the player against a horizontal door at design y 160 from below.
  void press(int count) {
    // The player is put back before each frame with its velocity zeroed, so the touch lasts even
    // if the world step pushes the body off the door.
    for (int i = 0; i < count; ++i) {
      movePlayer(240, 151);
      frames(1);
    }
  }
};

TEST_F(KeyDoorTest, KindsGiveTintTagAndEveryKeyIsCounted) {
  struct Case {
    int id;
    const char* image;
    int tag;
    Color3B tint;
  };
  const Case cases[] = {
      {0, "crystalStar.png", 8, {255, 255, 255}}, {0, "crystal1.png", 36, {0, 255, 0}},
      {7, "crystal1.png", 36, {0, 255, 0}},       {2, "crystal2.png", 8, {255, 175, 0}},
      {2, "crystal4.png", 8, {255, 240, 0}},      {3, "crystal3.png", 20, {50, 255, 50}},
  };
  // The level is not renewed between cases, so the totals checked after the loop add up over all
  // six keys: two of id 0, and four of ids 7, 2, 2 and 3.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.image);
    Key* key = addKey(100, 100, c.id, c.image);
    EXPECT_EQ(key->getTag(), c.tag);
    EXPECT_TRUE(same(key->getColor(), c.tint));
    EXPECT_EQ(key->body->GetType(), b2_staticBody);
    EXPECT_EQ(maskOf(key), 0x0002);
    ASSERT_NE(key->keyGlow, nullptr);
    EXPECT_EQ(key->keyGlow->getParent(), level);
    EXPECT_EQ(key->keyGlow->getZOrder(), 49);
  }
  // Id 0 goes to the first group, every other id (the switch too) to the inner one.
  EXPECT_EQ(GameData.KeysTotal, 2);
  EXPECT_EQ(GameData.InnerKeysTotal, 4);
}

TEST_F(KeyDoorTest, KeyGroupsOpenTheDoorsOfTheirId) {
  addPlayer(40, 40);
  Door* exit = addDoor(400, 300, 0, 0);
  Door* inner = addDoor(400, 250, 0, 2);
  Key* plain = addKey(100, 100, 0, "crystalStar.png");
  Key* first = addKey(150, 100, 0, "crystal1.png");
  EXPECT_EQ(first->getTag(), kTagKeyFirstGroup);
  Key* orange = addKey(200, 100, 2, "crystal2.png");
  Key* yellow = addKey(250, 100, 2, "crystal4.png");

  visit(100, 100);
  // The player has already left, yet a collected key stays touched. A switch differs: its flag
  // clears when the touch ends.
  EXPECT_TRUE(plain->touched);
  EXPECT_EQ(GameData.KeysCollected, 1);
  // Two keys of id 0 were placed, so one of two leaves the exit closed; the second visit to the
  // same key must not make up the difference.
  EXPECT_TRUE(exit->closed);
  visit(100, 100);  // a collected key is not counted again
  EXPECT_EQ(GameData.KeysCollected, 1);
  visit(150, 100);
  EXPECT_EQ(GameData.KeysCollected, 2);
  EXPECT_FALSE(exit->closed);
  frames(1);
  EXPECT_EQ(maskOf(exit), 0x0002);
  EXPECT_TRUE(inner->closed);

  // Both keys of id 2 are needed although their pictures differ: one of two keeps the door closed,
  // two of two opens it.
  visit(200, 100);
  EXPECT_EQ(GameData.InnerKeysCollected, 1);
  EXPECT_TRUE(inner->closed);
  visit(250, 100);
  EXPECT_EQ(GameData.InnerKeysCollected, 2);
  EXPECT_FALSE(inner->closed);
  EXPECT_EQ(maskOf(inner), 0x0002);  // a part door: the player's trigger

  // Collected keys fade out and stay as bodies the player passes through.
  frames(40);
  EXPECT_EQ(orange->getOpacity(), 0);
  EXPECT_EQ(orange->keyGlow->getOpacity(), 0);
  EXPECT_NE(yellow->body, nullptr);
}

TEST_F(KeyDoorTest, AFirstGroupCrystalOfAnotherIdCountsInTheFirstGroup) {
  // As level files rely on: the crystal adds to the inner total when placed
  // but to the first group's count when collected.
  addPlayer(40, 40);
  Door* exit = addDoor(400, 300, 0, 0);
  Door* five = addDoor(400, 250, 0, 5);
  addKey(100, 100, 0, "crystalStar.png");
  addKey(150, 100, 5, "crystal1.png");
  EXPECT_EQ(GameData.KeysTotal, 1);
  EXPECT_EQ(GameData.InnerKeysTotal, 1);
  visit(150, 100);
  EXPECT_EQ(GameData.KeysCollected, 1);
  EXPECT_EQ(GameData.InnerKeysCollected, 0);
  // The first group balanced on this key, so its id's doors open.
  EXPECT_FALSE(five->closed);
  // Reaching 1 of 1 in the first group opens the doors of the collected key's id, 5, and not those
  // of id 0, whose star is still untouched.
  EXPECT_TRUE(exit->closed);
}

TEST_F(KeyDoorTest, ASwitchTogglesOncePerTouchAndAllItsSwitchesFlip) {
  addPlayer(40, 40);
  Door* inner = addDoor(400, 250, 0, -1);
  Key* a = addKey(100, 100, -1, "crystal3.png");
  Key* b = addKey(300, 100, -1, "crystal3.png");
  // A switch of a different id, there to show that a flip stays within one id.
  Key* other = addKey(300, 200, -4, "crystal3.png");

  movePlayer(100, 100);
  // Many frames of unbroken contact must count as one touch; toggling on each frame would leave
  // the state to chance.
  frames(30);  // held on it for half a second
  EXPECT_FALSE(inner->closed);
  EXPECT_FALSE(a->enabled);
  EXPECT_FALSE(b->enabled);
  EXPECT_TRUE(other->enabled);
  EXPECT_EQ(maskOf(inner), kMaskNone);  // an open inner door stops nothing
  // The tints change over time, so the actions run on until the colour has settled and can be
  // compared exactly.
  stepActions(70);
  EXPECT_TRUE(same(a->getColor(), Color3B(255, 100, 100)));
  EXPECT_TRUE(same(b->getColor(), Color3B(255, 100, 100)));

  movePlayer(40, 40);
  frames(3);
  EXPECT_FALSE(a->touched);
  visit(300, 100);  // the other switch of the id toggles back
  EXPECT_TRUE(inner->closed);
  EXPECT_TRUE(a->enabled);
  EXPECT_TRUE(b->enabled);
  EXPECT_EQ(maskOf(inner), 0x000B);
  stepActions(70);
  // Switched back on, it shows pure green, not the (50, 255, 50) that a newly placed switch has in
  // the kinds test.
  EXPECT_TRUE(same(a->getColor(), Color3B(0, 255, 0)));
}

TEST_F(KeyDoorTest, DoorColoursByIdAndTheClosedBody) {
  struct Case {
    int id;
    Color3B colour;
    bool dotsTinted;
  };
  const Case cases[] = {{0, {0, 255, 0}, true},
                        {99, {225, 225, 225}, false},
                        {3, {255, 150, 0}, true},
                        {-2, {255, 255, 100}, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    Door* door = addDoor(240, 160, 0, c.id);
    EXPECT_EQ(door->getTag(), kTagDoor);
    // The door's own sprite is invisible; what the player sees is its glow, slider and end dots,
    // which is why their colours are checked separately.
    EXPECT_EQ(door->getOpacity(), 0);
    EXPECT_TRUE(same(door->getColor(), c.colour));
    EXPECT_TRUE(same(door->glow->getColor(), c.colour));
    EXPECT_TRUE(same(door->slider->getColor(), c.colour));
    EXPECT_TRUE(same(door->flashGlow->getColor(), Color3B(255, 255, 255)));
    EXPECT_TRUE(same(door->endDot1->getColor(), c.dotsTinted ? c.colour : Color3B(255, 255, 255)));
    EXPECT_EQ(door->glow->getZOrder(), 53);
    EXPECT_EQ(door->slider->getZOrder(), 54);
    EXPECT_EQ(door->flashGlow->getZOrder(), 56);
    EXPECT_EQ(door->flashGlow->getOpacity(), 0);
    EXPECT_FLOAT_EQ(door->endDot2->getPosition().x, 64.0f);
    EXPECT_FLOAT_EQ(door->endDot2->getPosition().y, 4.0f);
    // Solid against enemies, the player and shots.
    EXPECT_EQ(door->body->GetType(), b2_staticBody);
    EXPECT_EQ(maskOf(door), 0x000B);
    EXPECT_TRUE(door->closed);
    EXPECT_TRUE(door->blocksSight());
  }
}

TEST_F(KeyDoorTest, TheBuzzRepeatsWhilePressedAndStopsWithTheTouch) {
  addPlayer(240, 120);
  Door* door = addDoor(240, 160, 0, 0);
  // Sixty frames are one second, which holds three intervals of 0.333 s; a fourth play is allowed
  // for a buzz at the very start or end.
  press(60);
  EXPECT_TRUE(door->touching);
  EXPECT_TRUE(door->flashing);
  const int pressed = plays(Door::kBuzzSound);
  EXPECT_GE(pressed, 3);  // every 0.333 s for a second
  EXPECT_LE(pressed, 4);

  movePlayer(240, 100);
  frames(2);
  EXPECT_FALSE(door->touching);
  EXPECT_FALSE(door->flashing);
  EXPECT_EQ(door->flashGlow->getOpacity(), 0);
  const int released = plays(Door::kBuzzSound);
  frames(60);
  EXPECT_EQ(plays(Door::kBuzzSound), released);
  // One more buzz may fall in the two frames between the last count and the end of the touch, but
  // none after that.
  EXPECT_LE(released, pressed + 1);
}

TEST_F(KeyDoorTest, ADoorOpenedWhilePressedLeadsOutOnceAndStopsBuzzing) {
  addPlayer(240, 120);
  Door* door = addDoor(240, 160, 0, 0);
  press(30);
  ASSERT_TRUE(door->touching);
  // No frame runs between this call and the checks below, so opening a door that is already
  // pressed must start the leaving at once, without waiting for a new contact.
  level->keyCollected(0);
  EXPECT_FALSE(door->closed);
  EXPECT_TRUE(door->isLeaving());
  EXPECT_TRUE(player->leaving);
  EXPECT_FALSE(level->isTouchEnabled());
  const int buzzes = plays(Door::kBuzzSound);
  EXPECT_EQ(plays("Audio/teleport6.mp3"), 1);

  // Contact ends and begins again while the orb drifts: nothing starts twice.
  movePlayer(240, 100);
  frames(2);
  movePlayer(240, 155);
  frames(2);
  EXPECT_EQ(plays("Audio/teleport6.mp3"), 1);
  EXPECT_EQ(plays(Door::kBuzzSound), buzzes);
  // Fifty frames outlast the 0.75 s pull, after which the level ends.
  frames(50);
  EXPECT_TRUE(level->isEnding());
  EXPECT_EQ(plays(Door::kBuzzSound), buzzes);
}

TEST_F(KeyDoorTest, AnExitDoorAtTheVeryBottomPullsTheOrbOffScreen) {
  struct Case {
    float doorY;
    float targetY;
  };
  for (const Case& c : {Case{5, -30}, Case{100, 100}}) {
    SCOPED_TRACE(c.doorY);
    // Leaving ends the level, so each case needs a fresh one.
    newLevel();
    addPlayer(40, 40);
    Door* door = addDoor(240, c.doorY, 0, 0);
    // No key takes part here: the test sets the flag and then calls openDoor, and the two belong
    // together.
    door->closed = false;
    door->openDoor();
    frames(1);
    movePlayer(240, c.doorY + 8);
    // The orb's position is compared as a shift, not as an absolute place. With the door at y 5
    // the player starts at 13 and the target is -30, so the orb must move by -43; with the door at
    // 100 it moves from 108 by -8.
    const engine::Vec2 from = player->getPosition();
    const engine::Vec2 orbFrom = player->orb->getPosition();
    frames(1);
    ASSERT_TRUE(door->isLeaving());
    stepActions(50);  // past the 0.75 s pull
    const engine::Vec2 orbTo = player->orb->getPosition();
    EXPECT_NEAR(orbTo.x - orbFrom.x, 240.0f - from.x, 0.5f);
    EXPECT_NEAR(orbTo.y - orbFrom.y, c.targetY - from.y, 0.5f);
    EXPECT_NEAR(player->orb->getScale(), 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(door->endDot1->getScale(), 6.0f);
    EXPECT_TRUE(level->isEnding());
  }
}

TEST_F(KeyDoorTest, DoorNinetyNineLeadsToPartNinetyNine) {
  addPlayer(40, 40);
  Door* door = addDoor(240, 160, 0, 99);
  door->closed = false;
  door->openDoor();
  frames(1);
  EXPECT_EQ(maskOf(door), 0x0002);
  movePlayer(240, 155);
  frames(1);
  EXPECT_TRUE(door->isLeaving());
  // The part number changes as soon as the leaving starts, while the level itself ends only after
  // the pull.
  EXPECT_EQ(GameData.CurrentPart, 99);
  EXPECT_FALSE(level->isEnding());
  frames(50);
  EXPECT_TRUE(level->isEnding());
}

TEST_F(KeyDoorTest, EnemiesSeeThroughAnOpenDoorOnly) {
  // At 90 degrees the door stands upright, so the level ray along y 160 from x 100 to 380 crosses
  // it at x 240.
  Door* door = addDoor(240, 160, 90, -1);
  auto blocked = [&]() {
    // A new callback for each cast keeps an earlier hit from being read as this one's.
    RayCastClosestCallback ray;
    level->world->RayCast(&ray, b2Vec2(100 / kDesignPointsPerMetre, 160 / kDesignPointsPerMetre),
                          b2Vec2(380 / kDesignPointsPerMetre, 160 / kDesignPointsPerMetre));
    return ray.hit && ray.body == door->body;
  };
  EXPECT_TRUE(blocked());
  door->closed = false;
  door->openDoor();
  // Checked with no frame in between: opening and closing must change what the ray meets
  // immediately.
  EXPECT_FALSE(blocked());
  door->closed = true;
  door->closeDoor();
  EXPECT_TRUE(blocked());
}

}  // namespace

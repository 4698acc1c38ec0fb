// What the player's orb does on contact: which touches kill by mode and
// shield, freeze discs, force fields it survives, the shield's timing and
// mask, portals, the dying orb and the orb that a door is pulling in.
#include <gtest/gtest.h>

#include <algorithm>

#include "characters/PathEndMarker.h"
#include "characters/Player.h"
#include "characters/PlayerTestLevel.h"
#include "characters/Projectile.h"
#include "objects/Atom.h"
#include "objects/Orb.h"
#include "objects/Portal.h"

namespace {

using engine::Vec2;

class PlayerContactTest : public playertest::PlayerLevelTest {
 protected:
  // A shot of `kind` beside the player, without a body: enough for the hook.
  Projectile* shot(int kind) {
    Projectile* p = Projectile::create("disc.png");
    EXPECT_NE(p, nullptr);
    level->addChild(p);
    p->setTag(kTagProjectile);
    p->discKind = kind;
    return p;
  }
  SpriteEX* sprite(int tag, Vec2 at) {
    SpriteEX* s = SpriteEX::create("orbDot.png");
    level->addChild(s);
    s->setTag(tag);
    s->setPosition(at);
    return s;
  }
  // Portals of id 1 at design (100, 160), in the orb's way, and (300, 100).
  void addPortalPair(Portal*& entry, Portal*& exit) {
    entry = Portal::create("orbDot.png");
    exit = Portal::create("orbDot.png");
    ASSERT_NE(entry, nullptr);
    ASSERT_NE(exit, nullptr);
    level->addChild(entry);
    level->addChild(exit);
    entry->add(level, 100, 160, 1);
    exit->add(level, 300, 100, 1);
    syncNodes();
  }
  // A trail far ahead, so that a tick would move the orb if it walked.
  void drawTrailAhead() {
    player->pathStart = player->lastPathPoint = player->getPosition();
    player->touchTarget = player->getPosition() + Vec2(200, 0);
    player->updatePath(player->touchTarget);
    ASSERT_FALSE(player->pathDots.empty());
  }
};

TEST_F(PlayerContactTest, DeadlyContactsByModeAndShield) {
  enum Kind { kEnemy, kDisc, kShockWave, kField };
  struct Case {
    Kind kind;
    int mode;
    bool shield;
    bool kills;
  } cases[] = {
      // Enemies and shots kill in every mode (with the shield up they never
      // reach the hook: the shield takes their bits out of the mask).
      {kEnemy, 13, false, true},     {kEnemy, 14, false, true},     {kEnemy, 15, false, true},
      {kDisc, 13, false, true},      {kDisc, 14, false, true},      {kDisc, 15, false, true},
      {kShockWave, 14, false, true}, {kShockWave, 15, false, true},
      // A force field kills outside easy mode, unless the shield is up.
      {kField, 13, false, false},    {kField, 13, true, false},     {kField, 14, false, true},
      {kField, 14, true, false},     {kField, 15, false, true},     {kField, 15, true, false},
  };
  for (const Case& c : cases) {
    rebuildAt(1.0f);
    GameData.GameMode = c.mode;
    player->shieldOn = c.shield;
    SCOPED_TRACE(::testing::Message() << "kind " << c.kind << " mode " << c.mode << " shield " << c.shield);
    SpriteEX* other = nullptr;
    const Vec2 right = player->getPosition() + Vec2(30, 0);
    switch (c.kind) {
      case kEnemy: other = sprite(kTagEnemy, right); break;
      case kDisc: other = shot(Projectile::kDisc); break;
      case kShockWave: other = shot(Projectile::kShockParticle); break;
      case kField: other = sprite(kTagForceField, right); break;
    }
    other->setTag(c.kind == kEnemy ? kTagEnemy : c.kind == kField ? kTagForceField : kTagProjectile);
    other->setPosition(right);
    player->SetLinearVelocity(2.0f, 0.0f);

    const bool response = player->OnPreContact(other);
    EXPECT_EQ(response, !c.kills);
    EXPECT_EQ(player->state, c.kills ? Character::kStateDying : Character::kStateAlive);
    if (c.kills) {
      EXPECT_EQ(player->GetLinearVelocity(), b2Vec2(0.0f, 0.0f));
    }
    EXPECT_EQ(player->hitFlashing, !c.kills);
    // The hit eye looks at what touched it, on the orb's rim, doubled.
    engine::Sprite* eye = player->orb->hitEye;
    EXPECT_NEAR(eye->getPosition().x, 15.0f + 25.0f, 1e-3);
    EXPECT_NEAR(eye->getPosition().y, 15.0f, 1e-3);
    EXPECT_NEAR(eye->getRotation(), 90.0f, 1e-3);
    EXPECT_FLOAT_EQ(eye->getScale(), 2.0f);
  }
}

TEST_F(PlayerContactTest, ASecondDeadlyTouchOfADyingPlayerChangesNothing) {
  addPlayer(100, 160);
  SpriteEX* enemy = sprite(kTagEnemy, Vec2(130, 160));
  EXPECT_FALSE(player->OnPreContact(enemy));
  ASSERT_EQ(player->state, Character::kStateDying);
  // Not alive: only the direction eye turns, and the contact is a plain one.
  EXPECT_TRUE(player->OnPreContact(sprite(kTagEnemy, Vec2(100, 100))));
  EXPECT_NEAR(player->orb->directionEye->getRotation(), 180.0f, 1e-3);
  EXPECT_EQ(player->state, Character::kStateDying);
}

TEST_F(PlayerContactTest, DeathFadesTheOrbAndEndsGone) {
  addPlayer(100, 160);
  player->OnPreContact(sprite(kTagEnemy, Vec2(130, 160)));
  ASSERT_EQ(player->state, Character::kStateDying);
  stepActions(25);
  EXPECT_EQ(player->state, Character::kStateDying);
  EXPECT_LT(player->orb->getOpacity(), 255);
  // The core atom bursts: its flash grows toward 8 times.
  EXPECT_GT(player->orb->coreAtom->flashA->getScale(), 2.0f);
  EXPECT_LT(player->orb->hitEye->getOpacity(), 255);
  stepActions(10);
  EXPECT_EQ(player->state, Character::kStateGone);
}

TEST_F(PlayerContactTest, AFreezeDiscSlowsForThreeSecondsAndNeverKills) {
  addPlayer(100, 160);
  Projectile* freeze = shot(Projectile::kFreezeDisc);
  EXPECT_TRUE(player->OnPreContact(freeze));
  EXPECT_TRUE(player->frozen);
  EXPECT_EQ(player->state, Character::kStateAlive);
  EXPECT_EQ(player->orb->coreAtom->frost->getOpacity(), 255);
  stepActions(120);
  // A second disc two seconds in starts the three seconds again.
  player->OnPreContact(freeze);
  stepActions(150);
  EXPECT_TRUE(player->frozen);
  stepActions(40);
  EXPECT_FALSE(player->frozen);
  EXPECT_EQ(player->orb->coreAtom->frost->getOpacity(), 0);
}

TEST_F(PlayerContactTest, ASurvivedFieldFlashesTheHitEyeUntilTheTouchEnds) {
  GameData.GameMode = 13;
  addPlayer(100, 160);
  SpriteEX* field = sprite(kTagForceField, Vec2(100, 190));
  EXPECT_TRUE(player->OnPreContact(field));
  EXPECT_TRUE(player->hitFlashing);
  engine::Sprite* eye = player->orb->hitEye;
  stepActions(3);
  EXPECT_LT(eye->getOpacity(), 255);
  player->OnEndContact(field, 0);
  EXPECT_FALSE(player->hitFlashing);
  EXPECT_EQ(eye->getOpacity(), 0);
  stepActions(3);
  EXPECT_EQ(eye->getOpacity(), 0);
}

TEST_F(PlayerContactTest, InTheWorldAnEnemyKillsAndTheShieldLetsItThrough) {
  for (bool shield : {false, true}) {
    rebuildAt(1.0f);
    GameData.GameMode = 14;
    SpriteEX* enemy = addBox(kTagEnemy, Vec2(130, 160), Vec2(6, 6), kCategoryEnemy, kMaskEnemy, b2_dynamicBody);
    if (shield) player->TurnOnShield();
    player->touchesBegan(Vec2(200, 160));
    frames(30);
    EXPECT_EQ(player->state, shield ? Character::kStateAlive : Character::kStateDying) << "shield " << shield;
    if (shield) {
      EXPECT_GT(player->getPosition().x, 140.0f);
    }
    (void)enemy;
  }
}

TEST_F(PlayerContactTest, ShieldLengthByModeAndGameSpeed) {
  struct Case {
    int mode;
    float gameSpeed;
    double seconds;
  } cases[] = {
      {13, 1.0f, 3.5}, {14, 1.0f, 2.5}, {15, 1.0f, 3.5}, {14, 2.0f, 1.25}, {13, 0.5f, 7.0}, {14, 1.5f, 2.5 / 1.5},
  };
  for (const Case& c : cases) {
    rebuildAt(1.0f);
    GameData.GameMode = c.mode;
    GameData.GameSpeed = c.gameSpeed;
    SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " game speed " << c.gameSpeed);
    player->TurnOnShield();
    EXPECT_TRUE(player->shieldOn);
    EXPECT_TRUE(player->orb->shieldRing->isVisible());
    EXPECT_EQ(fixtureMask(), 57 & ~(1 | 8));
    const int frameCount = static_cast<int>(c.seconds * 60.0 + 0.5);
    stepActions(frameCount - 2);
    EXPECT_TRUE(player->shieldOn);
    stepActions(4);
    EXPECT_FALSE(player->shieldOn);
    EXPECT_FALSE(player->orb->shieldRing->isVisible());
    EXPECT_EQ(fixtureMask(), 57);
    EXPECT_EQ(player->filterMask, 57);
  }
}

TEST_F(PlayerContactTest, ANewAtomRestartsTheShield) {
  addPlayer(100, 160);
  player->TurnOnShield();  // medium: 2.5 s
  stepActions(60);
  player->TurnOnShield();
  stepActions(140);  // 3.33 s after the first
  EXPECT_TRUE(player->shieldOn);
  stepActions(14);
  EXPECT_FALSE(player->shieldOn);
}

TEST_F(PlayerContactTest, SpeedBoostLastsTenSecondsOverGameSpeed) {
  GameData.GameSpeed = 2.0f;
  addPlayer(100, 160);
  player->PowerUpSpeed();
  stepActions(298);
  EXPECT_TRUE(player->speedBoost);
  stepActions(4);
  EXPECT_FALSE(player->speedBoost);
}

TEST_F(PlayerContactTest, TeleportCarriesThePlayerToTheTwinAndNotBack) {
  addPlayer(60, 160);
  Portal* entry = nullptr;
  Portal* exit = nullptr;
  addPortalPair(entry, exit);
  ASSERT_NE(entry, nullptr);

  player->touchesBegan(Vec2(140, 160));
  bool sawMaskZero = false;
  for (int i = 0; i < 60 && !player->teleporting; ++i) frames(1);
  ASSERT_TRUE(player->teleporting);
  EXPECT_FALSE(player->canTeleport);
  EXPECT_EQ(player->teleportEntry, entry->GetPosition());
  EXPECT_EQ(player->teleportExit, exit->GetPosition());

  // A shield raised meanwhile changes the kept mask, not the fixture.
  player->TurnOnShield();
  EXPECT_EQ(player->filterMask, 57 & ~9);
  while (player->teleporting) {
    sawMaskZero = sawMaskZero || fixtureMask() == 0;
    EXPECT_TRUE(player->pathDots.empty());
    frames(1);
  }
  EXPECT_TRUE(sawMaskZero);
  EXPECT_EQ(fixtureMask(), 57 & ~9);
  EXPECT_EQ(player->GetPosition(), exit->GetPosition());
  EXPECT_EQ(player->pathEndMarker->GetPosition(), exit->GetPosition());
  EXPECT_EQ(player->pathStart.x, Player::kNoPath);

  // Sitting on the exit portal sends nothing back.
  frames(30);
  EXPECT_FALSE(player->teleporting);
  EXPECT_FALSE(player->canTeleport);
  EXPECT_NEAR(player->GetPosition().x, exit->GetPosition().x, 1e-3);

  // Leaving it makes portals work again once its glow has run.
  player->touchesBegan(Vec2(300, 200));
  for (int i = 0; i < 120 && !player->canTeleport; ++i) frames(1);
  EXPECT_TRUE(player->canTeleport);
  EXPECT_GT(player->getPosition().y, 110.0f);
}

// The teleport starts inside the world step, where Box2D refuses to move a
// body: without an orb to shrink, the move must still wait for a later frame,
// and the player must not be left with a mask that meets nothing.
TEST_F(PlayerContactTest, APlayerWithoutItsOrbStillTeleportsAndTouchesAgain) {
  addPlayer(60, 160);
  player->orb->removeFromParent();
  player->orb = nullptr;
  Portal* entry = nullptr;
  Portal* exit = nullptr;
  addPortalPair(entry, exit);
  ASSERT_NE(entry, nullptr);

  player->touchesBegan(Vec2(140, 160));
  for (int i = 0; i < 60 && player->canTeleport; ++i) frames(1);
  ASSERT_FALSE(player->canTeleport) << "the orb-less player never reached the portal";
  for (int i = 0; i < 60 && player->teleporting; ++i) frames(1);
  EXPECT_FALSE(player->teleporting);
  EXPECT_NEAR(player->GetPosition().x, exit->GetPosition().x, 1e-3);
  EXPECT_NEAR(player->GetPosition().y, exit->GetPosition().y, 1e-3);
  EXPECT_EQ(fixtureMask(), player->filterMask);
  EXPECT_EQ(fixtureMask(), 57);
}

TEST_F(PlayerContactTest, APortalWithoutTwinIsItsOwnExit) {
  addPlayer(60, 160);
  Portal* lonely = Portal::create("orbDot.png");
  level->addChild(lonely);
  lonely->add(level, 100, 160, 7);
  syncNodes();
  EXPECT_FALSE(player->OnPreContact(lonely));
  EXPECT_TRUE(player->teleporting);
  EXPECT_EQ(player->teleportExit, lonely->GetPosition());
}

TEST_F(PlayerContactTest, ADyingPlayerStaysStillAndPicksNothingUp) {
  addPlayer(100, 160);
  drawTrailAhead();
  player->OnPreContact(sprite(kTagEnemy, Vec2(70, 160)));
  ASSERT_EQ(player->state, Character::kStateDying);

  Portal* portal = Portal::create("orbDot.png");
  level->addChild(portal);
  portal->add(level, 100, 160, 1);
  Atom* atom = Atom::create();
  level->addChild(atom);
  atom->add(level, Atom::kStyleBlue);
  atom->body->SetTransform(player->GetPosition(), 0.0f);
  const int atomsBefore = GameData.LevelAtoms;

  frames(20);  // still short of the fade's end
  EXPECT_EQ(player->GetLinearVelocity(), b2Vec2(0.0f, 0.0f));
  EXPECT_NEAR(player->getPosition().x, 100.0f, 1e-3);
  EXPECT_FALSE(player->teleporting);
  EXPECT_TRUE(player->canTeleport);
  EXPECT_FALSE(atom->collected);
  EXPECT_EQ(GameData.LevelAtoms, atomsBefore);
}

TEST_F(PlayerContactTest, ALeavingPlayerStopsAndTakesNoHarm) {
  GameData.GameMode = 15;
  addPlayer(100, 160);
  drawTrailAhead();
  frames(2);
  ASSERT_GT(speedOf(player->body), 0.0f);
  const size_t dots = player->pathDots.size();

  player->setLeaving(true);
  EXPECT_TRUE(player->ignoresPickUps());
  EXPECT_EQ(player->GetLinearVelocity(), b2Vec2(0.0f, 0.0f));
  frames(10);
  EXPECT_EQ(player->GetLinearVelocity(), b2Vec2(0.0f, 0.0f));
  EXPECT_EQ(player->pathDots.size(), dots);
  EXPECT_TRUE(player->OnPreContact(sprite(kTagEnemy, Vec2(130, 160))));
  EXPECT_TRUE(player->OnPreContact(sprite(kTagForceField, Vec2(130, 160))));
  EXPECT_EQ(player->state, Character::kStateAlive);
}

// Leaving the exit portal makes it glow once (swelling by a quarter); after
// any number of teleports both portals of a pair are still of one size.
TEST_F(PlayerContactTest, LeavingTheExitPortalGlowsAndKeepsThePairOfOneSize) {
  addPlayer(60, 160);
  Portal* entry = nullptr;
  Portal* exit = nullptr;
  addPortalPair(entry, exit);
  ASSERT_NE(entry, nullptr);
  for (int round = 1; round <= 3; ++round) {
    SCOPED_TRACE(round);
    Portal* left = round % 2 ? exit : entry;
    player->canTeleport = false;
    player->OnEndContact(left, 0);
    stepActions(6);  // 0.1 s: the peak
    EXPECT_NEAR(left->getScale(), 1.25f, 1e-3f);
    stepActions(6);
    EXPECT_TRUE(player->canTeleport);
    stepActions(30);
    EXPECT_FLOAT_EQ(left->getScale(), 1.0f);
    EXPECT_FLOAT_EQ(entry->getScale(), exit->getScale());
  }
}

// A teleport in the middle of a drag: the trail is dropped, the marker lands
// on the exit with the orb, and the finger still moving drags neither back.
TEST_F(PlayerContactTest, ATeleportDuringADragLeavesTheMarkerOnTheExit) {
  addPlayer(60, 160);
  Portal* entry = nullptr;
  Portal* exit = nullptr;
  addPortalPair(entry, exit);
  ASSERT_NE(entry, nullptr);
  player->touchesBegan(player->getPosition());  // on the orb: a drawn path
  float fingerX = 60;
  for (int i = 0; i < 120 && !player->teleporting; ++i) {
    fingerX = std::min(fingerX + 4, 220.0f);
    player->touchesMoved(Vec2(fingerX, 160));
    frames(1);
  }
  ASSERT_TRUE(player->teleporting) << "the drawn path never reached the portal";
  for (int i = 0; i < 40; ++i) {
    fingerX = std::min(fingerX + 4, 260.0f);
    player->touchesMoved(Vec2(fingerX, 160));
    frames(1);
  }
  EXPECT_FALSE(player->teleporting);
  EXPECT_TRUE(player->pathDots.empty());
  EXPECT_EQ(player->pathStart.x, Player::kNoPath);
  EXPECT_NEAR(player->pathEndMarker->GetPosition().x, exit->GetPosition().x, 1e-3);
  EXPECT_NEAR(player->pathEndMarker->GetPosition().y, exit->GetPosition().y, 1e-3);
  EXPECT_NEAR(player->GetPosition().x, exit->GetPosition().x, 0.2);
  EXPECT_NEAR(player->GetPosition().y, exit->GetPosition().y, 0.2);
}

}  // namespace

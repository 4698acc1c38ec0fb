// Enemy attacks: when shots come, discs and freeze discs, shock waves, and
// what a shot does when it hits and when it leaves.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "characters/EnemyLevel.h"
#include "engine/core/RefVector.h"

namespace {

using enemytest::EnemyLevel;
using enemytest::StandIn;

// Tests either let enemies act through whole frames or call Shoot and Shockwave directly. A direct
// call skips sighting and timing, so a test that also runs frames must keep the enemy's own shots
// out of its counts.
class EnemyAttacks : public EnemyLevel {
 protected:
  // Shots not seen before; every shot met is held, so no address comes back.
  std::vector<Projectile*> newShots() {
    std::vector<Projectile*> fresh;
    for (Projectile* shot : shots()) {
      if (!met_.contains(shot)) {
        met_.pushBack(shot);
        fresh.push_back(shot);
      }
    }
    return fresh;
  }

  // The frames (1 = the first) in which new shots appeared.
  std::vector<int> shotFrames(int frameCount, const std::function<void(int)>& beforeFrame = nullptr) {
    // The callback runs before the frame, so what it changes at frame n already counts in frame n.
    // Several shots in one frame give one entry, and an unmet shot from before the call would be
    // reported as frame 1.
    std::vector<int> at;
    for (int frame = 1; frame <= frameCount; ++frame) {
      if (beforeFrame) beforeFrame(frame);
      frames(1);
      if (!newShots().empty()) at.push_back(frame);
    }
    return at;
  }

  StandIn* screenAround(const Player* player) {
    // Body positions are in metres, addStandIn takes design points, hence the factor 32. The box
    // is placed once and does not follow the player.
    const b2Vec2 p = player->GetPosition();
    return addStandIn(kTagWall, true, p.x * 32, p.y * 32, 20, 20, kCategoryWall, kMaskNone);
  }
  // Call this between frames, since Box2D cannot destroy a body during its step. The body pointer
  // is cleared because DestroyBody frees the body; the sprite itself survives removal, as the
  // fixture's list still holds it.
  void removeStandIn(StandIn* sprite) {
    level->world->DestroyBody(sprite->body);
    sprite->body = nullptr;
    sprite->removeFromParent(true);
  }

  // Grows through the whole test and also keeps shots readable after they have left the level, so
  // their parent can still be checked.
  engine::RefVector<Projectile> met_;
};

TEST_F(EnemyAttacks, FirstShotHalfASecondAfterSightingThenEveryTwoSeconds) {
  addPlayer(200, 160);
  Enemy* enemy = addEnemy(Enemy::kKindDiscShooter, 100, 160);
  // Headings run clockwise from +y, so 90 faces +x, where the player stands.
  holdHeading(enemy, 90);
  // 300 frames hold shots near frames 31, 151 and 271; a fourth would come near 391.
  const std::vector<int> at = shotFrames(5 * enemytest::kFramesPerSecond);
  ASSERT_EQ(at.size(), 3u);
  EXPECT_NEAR(at[0], 31, 2) << "0.5 s after the first sight (frame 1)";
  EXPECT_NEAR(at[1] - at[0], 120, 1);
  EXPECT_NEAR(at[2] - at[1], 120, 1);
}

TEST_F(EnemyAttacks, AShotHeldWhileThePlayerIsHiddenGoesOffWhenItReappears) {
  Player* player = addPlayer(200, 160);
  Enemy* enemy = addEnemy(Enemy::kKindFreezeShooter, 100, 160);
  holdHeading(enemy, 90);
  StandIn* screen = nullptr;
  const std::vector<int> at = shotFrames(4 * enemytest::kFramesPerSecond, [&](int frame) {
    // Frame 10 lies after the first sight but before the half second is up, so the player is
    // hidden while the shot is still being prepared.
    if (frame == 10) screen = screenAround(player);
    if (frame == 90) removeStandIn(screen);
  });
  ASSERT_GE(at.size(), 2u);
  EXPECT_EQ(at[0], 90) << "armed at 0.5 s, fired at the first frame of sight";
  // The hidden time does not shift the rhythm: the first aim is at frame 1, the next at 121, and
  // 30 frames later comes the shot at 151.
  EXPECT_NEAR(at[1], 151, 2) << "aimed again 2 s after the first aim, then 0.5 s";
}

TEST_F(EnemyAttacks, OnlyDiscThrowersAndNearShockwaveEnemiesAttack) {
  addPlayer(200, 160);
  struct Case {
    int kind;
    float x;
    size_t shots;
    int discKind;
  };
  const Case cases[] = {
      {1, 100, 0, 0}, {2, 100, 0, 0}, {6, 100, 0, 0}, {3, 100, 1, 1}, {5, 100, 1, 2},
      {4, 126, 12, 0},  // 74 points from the player
      {4, 124, 0, 0},   // 76 points: too far for a shock wave
      {4, 150, 12, 0},
  };
  for (const Case& c : cases) {
    Enemy* enemy = addEnemy(c.kind, c.x, 160);
    holdHeading(enemy, 90);
    // 40 frames cover the half second before the first shot but end well before a second one, so
    // each count is a single attack.
    frames(40);
    const std::vector<Projectile*> fired = newShots();
    EXPECT_EQ(fired.size(), c.shots) << "kind " << c.kind << " at " << c.x;
    for (Projectile* shot : fired) {
      EXPECT_EQ(shot->discKind, c.discKind);
      EXPECT_EQ(shot->getTag(), kTagProjectile);
    }
    // Earlier enemies stay in the level; without this one falling idle, its later shots would be
    // counted in the next case.
    enemy->state = 4;
    frames(60);  // the shots fly off or fade
    // Marks leftovers as met, so the next case starts from nothing.
    newShots();
  }
}

TEST_F(EnemyAttacks, DiscSpeedByModeGameSpeedAndSlowTime) {
  struct Case {
    int mode;
    float gameSpeed;
    bool slowed;
    float metresPerSecond;
  };
  // Mode sets the base speed, game speed multiplies it, and slowing multiplies by 0.35: 12 x 0.35
  // = 4.2, and 16 x 0.5 x 0.35 = 2.8.
  const Case cases[] = {
      {13, 1.0f, false, 9.6f}, {14, 1.0f, false, 12.0f}, {15, 1.0f, false, 16.0f},
      {14, 2.0f, false, 24.0f}, {14, 1.0f, true, 4.2f},  {15, 0.5f, true, 2.8f},
  };
  addPlayer(100, 260);  // straight up from the enemy
  Enemy* enemy = addEnemy(Enemy::kKindDiscShooter, 100, 100);
  // No frame runs in this test, so one enemy can serve all cases and the measured speeds are those
  // at launch.
  for (const Case& c : cases) {
    GameData.GameMode = c.mode;
    GameData.GameSpeed = c.gameSpeed;
    enemy->slowed = c.slowed;
    Projectile* disc = enemy->Shoot(Projectile::kDisc);
    ASSERT_NE(disc, nullptr);
    EXPECT_NEAR(speedOf(disc), c.metresPerSecond, 1e-4) << "mode " << c.mode << " speed " << c.gameSpeed;
    EXPECT_NEAR(directionOf(disc), 0.0f, 1e-3) << "at the player";
  }
  // Slowing later leaves the discs in flight as they are.
  enemy->slowed = false;
  GameData.GameMode = 14;
  GameData.GameSpeed = 1.0f;
  Projectile* disc = enemy->Shoot(Projectile::kDisc);
  enemy->SlowMovement();
  EXPECT_NEAR(speedOf(disc), 12.0f, 1e-4);
}

TEST_F(EnemyAttacks, ADiscAndAFreezeDiscAsBuilt) {
  addPlayer(300, 160);
  Enemy* enemy = addEnemy(Enemy::kKindDiscShooter, 100, 160);
  const int before = bodyCount();
  Projectile* disc = enemy->Shoot(Projectile::kDisc);
  Projectile* freeze = enemy->Shoot(Projectile::kFreezeDisc);
  ASSERT_NE(disc, nullptr);
  ASSERT_NE(freeze, nullptr);
  EXPECT_EQ(bodyCount(), before + 2);
  EXPECT_EQ(disc->getColor(), engine::Color3B(255, 150, 150));
  EXPECT_EQ(freeze->getColor(), engine::Color3B(150, 240, 255));
  for (Projectile* shot : {disc, freeze}) {
    EXPECT_EQ(shot->getParent(), level);
    EXPECT_EQ(shot->getZOrder(), 98);
    EXPECT_EQ(shot->getOpacity(), 175);
    EXPECT_EQ(shot->getChildrenCount(), 14u) << "eye, glow and twelve rays";
    ASSERT_NE(shot->eye, nullptr);
    EXPECT_EQ(shot->eye->getOpacity(), 0);
    EXPECT_EQ(shot->glow->getOpacity(), 0);
    const b2Fixture* fixture = shot->GetFixtureList();
    // 14 / 32 x 0.45 is about 0.197 m.
    EXPECT_NEAR(fixture->GetShape()->m_radius, 14.0f / 32.0f * 0.45f, 1e-6);
    EXPECT_EQ(fixture->GetFilterData().categoryBits, 8);
    // 51 is 32 + 16 + 2 + 1. It lacks the shots' own bit, 8, so two discs launched from the same
    // spot do not collide with each other.
    EXPECT_EQ(fixture->GetFilterData().maskBits, 51);
    EXPECT_FLOAT_EQ(fixture->GetRestitution(), 0.1f);
    // At 12 m/s a disc moves 0.2 m in a frame, about its own radius. Box2D sweeps bullets against
    // moving bodies too, so it cannot skip past one between steps.
    EXPECT_TRUE(shot->body->IsBullet());
    EXPECT_NEAR(shot->GetPosition().x, 100.0f / 32, 1e-5);
  }
  EXPECT_EQ(enemy->mayFire, false);
  // No shot while dying.
  enemy->state = 3;
  EXPECT_EQ(enemy->Shoot(Projectile::kDisc), nullptr);
  // A refused shot must not leave a body behind.
  EXPECT_EQ(bodyCount(), before + 2);
}

TEST_F(EnemyAttacks, ADiscStopsOnItsFirstHitOnlyAndThenGoes) {
  addPlayer(300, 160);
  addWall(160, 160, 90);
  Enemy* enemy = addEnemy(Enemy::kKindDiscShooter, 100, 160);
  Projectile* disc = enemy->Shoot(Projectile::kDisc);
  // The level drops its reference when the disc goes, and the disc is still read after that.
  disc->retain();
  const int bodies = bodyCount();
  // The limit turns a missed hit into a failed assertion instead of an endless loop. The flight
  // needs fewer than 10 frames: about 50 points at 6.4 points a frame.
  int frame = 0;
  while (!disc->hasHit && frame++ < 30) frames(1);
  ASSERT_TRUE(disc->hasHit);
  EXPECT_LT(speedOf(disc), 0.5f) << "stopped, at most a small bounce";
  EXPECT_EQ(disc->getColor(), engine::Color3B(255, 255, 255));
  EXPECT_NEAR(disc->eye->getRotation(), 90.0f, 1.0f) << "looks at the wall";
  const engine::Vec2 eyeAt = disc->eye->getPosition();
  // The eye has moved 7 points from 7 toward the wall at +x, while y stays at 7.
  EXPECT_NEAR(eyeAt.x, 7.0f + 7.0f, 1.0f);
  EXPECT_NEAR(eyeAt.y, 7.0f, 1.0f);
  // A second hit that started another fade would show up as a change in this count.
  const size_t running = disc->numberOfRunningActions();

  // A second contact (from below) changes nothing.
  StandIn* other = addStandIn(kTagWall, true, disc->getPosition().x, 100, 4, 4, kCategoryWall, kMaskNone);
  // Called by hand, so the obstacle need not touch the disc.
  disc->OnBeginContact(other, 0);
  EXPECT_NEAR(disc->eye->getRotation(), 90.0f, 1.0f);
  EXPECT_EQ(disc->numberOfRunningActions(), running);

  // The loop ended on the frame of the hit, so these checks fall 58 and 62 frames into a fade of
  // 60.
  frames(enemytest::kFramesPerSecond - 2);
  EXPECT_EQ(disc->getParent(), level) << "still fading";
  frames(4);
  EXPECT_EQ(disc->getParent(), nullptr) << "removed after its 1 s fade";
  EXPECT_EQ(disc->body, nullptr);
  EXPECT_EQ(bodyCount(), bodies - 1 + 1) << "the disc went, the second obstacle stays";
  disc->release();
}

TEST_F(EnemyAttacks, ADiscThatHitsNothingLeavesWithTheField) {
  addPlayer(400, 160);  // shots pass through this player
  Enemy* enemy = addEnemy(Enemy::kKindDiscShooter, 300, 160);
  holdHeading(enemy, -90);  // the player behind it: no shots of its own
  const int bodies = bodyCount();
  // Shoot aims at the player whatever the heading, so the disc flies toward +x although the enemy
  // faces away.
  Projectile* disc = enemy->Shoot(Projectile::kDisc);
  disc->retain();
  frames(30);  // 12 m/s: at 300 + 192 points, still within the field's margin
  EXPECT_EQ(disc->getParent(), level);
  // 50 frames in all carry it 320 points, to x = 620.
  frames(20);
  EXPECT_EQ(disc->getParent(), nullptr);
  EXPECT_EQ(bodyCount(), bodies);
  disc->release();
}

TEST_F(EnemyAttacks, DiscsKillThePlayerAndFreezeDiscsFreezeIt) {
  float band = 0;
  for (int kind : {Projectile::kDisc, Projectile::kFreezeDisc}) {
    // Each kind gets its own row, at y = 100 and then 200, so the second disc does not meet the
    // first pair.
    band += 100;
    // Must be hittable: by default the helper turns off the player's contact with projectiles.
    Player* player = addPlayer(200, band, true);
    Enemy* enemy = addEnemy(Enemy::kKindDiscShooter, 100, band);
    Projectile* disc = enemy->Shoot(kind);
    int frame = 0;
    while (!disc->hasHit && frame++ < 30) frames(1);
    ASSERT_TRUE(disc->hasHit);
    if (kind == Projectile::kDisc) {
      EXPECT_EQ(player->state, 3);
    } else {
      EXPECT_EQ(player->state, 1);
      EXPECT_TRUE(player->frozen);
    }
  }
}

TEST_F(EnemyAttacks, ShockWaveParticlesPassEnemiesAndVanishInTime) {
  struct Case {
    bool slowed;
    float metresPerSecond;
    int lastFrameThere;
    int goneBy;
  };
  // 0.75 s, or 0.75 / 0.35 = 2.14 s slowed; removed in the tick after.
  const Case cases[] = {{false, 3.2f, 44, 48}, {true, 1.12f, 127, 131}};
  // About 273 points from the enemy, far beyond shock wave range, so the only ring is the one
  // called for below.
  addPlayer(440, 290);
  for (const Case& c : cases) {
    const float band = 160;
    Enemy* enemy = addEnemy(Enemy::kKindShockwave, 200, band);
    Enemy* bystander = addEnemy(Enemy::kKindChaser, 200, band + 15);
    bystander->state = 4;  // stands in the way and does nothing else
    enemy->slowed = c.slowed;
    // Taken after both enemies are placed, so the difference is the ring alone.
    const int bodies = bodyCount();
    enemy->Shockwave();
    std::vector<Projectile*> ring = newShots();
    ASSERT_EQ(ring.size(), 12u);
    EXPECT_EQ(bodyCount(), bodies + 12);
    for (Projectile* particle : ring) {
      // Slowing cuts the speed to 3.2 x 0.35 = 1.12 and stretches the lifetime by the same factor,
      // so both rings reach 2.4 m.
      EXPECT_NEAR(speedOf(particle), c.metresPerSecond, 1e-4);
      EXPECT_EQ(particle->discKind, Projectile::kShockParticle);
      EXPECT_EQ(particle->getOpacity(), 0);
    }
    EXPECT_NEAR(directionOf(ring[0]), 30.0f, 1e-3);
    // Particles are 30 degrees apart; the twelfth is at 360, which atan2 reports as 0.
    EXPECT_NEAR(directionOf(ring[11]), 0.0f, 1e-3);

    frames(c.lastFrameThere);
    EXPECT_EQ(shots().size(), 12u) << "slowed " << c.slowed;
    for (Projectile* particle : shots()) EXPECT_FALSE(particle->hasHit) << "nothing in their way but enemies";
    // Exact equality: even a slight push from a particle would fail here.
    EXPECT_EQ(bystander->getPosition(), engine::Vec2(200, band + 15));
    frames(c.goneBy - c.lastFrameThere);
    EXPECT_TRUE(shots().empty()) << "slowed " << c.slowed;
    EXPECT_EQ(bodyCount(), bodies);
    enemy->state = 4;
  }
}

TEST_F(EnemyAttacks, ManyShotsLeaveInOneFrameIncludingTheLastBodyOfTheList) {
  // The world lists bodies newest first, so the first body made is the last
  // one the level's body pass reaches: make it a shot.
  Projectile* first = Projectile::create("disc.png");
  ASSERT_NE(first, nullptr);
  level->addChild(first, 98);
  first->setTag(kTagProjectile);
  first->discKind = Projectile::kDisc;
  b2BodyDef def;
  def.type = b2_dynamicBody;
  def.position.Set(2, 8);
  // The link by which a body leads back to its sprite; SpriteEX::fromBody relies on it below.
  def.userData.pointer = first->bodyUserData();
  first->body = level->world->CreateBody(&def);
  b2CircleShape circle;
  circle.m_radius = 0.2f;
  first->body->CreateFixture(&circle, 2.0f);

  addPlayer(440, 290);
  Enemy* enemy = addEnemy(Enemy::kKindShockwave, 200, 160);
  Projectile* disc = enemy->Shoot(Projectile::kDisc);
  Projectile* freeze = enemy->Shoot(Projectile::kFreezeDisc);
  enemy->Shockwave();
  std::vector<Projectile*> all = newShots();
  // The handmade shot, two discs and twelve particles.
  ASSERT_EQ(all.size(), 15u);
  b2Body* last = level->world->GetBodyList();
  while (last->GetNext()) last = last->GetNext();
  // Guards the setup: a body created earlier than this shot would take the last place and the case
  // would go untested.
  ASSERT_EQ(SpriteEX::fromBody(last), first);

  const int bodies = bodyCount();
  std::vector<Projectile*> leaving{first, disc, freeze};
  for (Projectile* shot : all) {
    // Adds three particles to the three discs, so six leave and nine of the fifteen remain.
    if (shot->discKind == Projectile::kShockParticle && leaving.size() < 6) leaving.push_back(shot);
  }
  // All six are asked to go before the frame runs, so a single body pass has to cope with every
  // removal.
  for (Projectile* shot : leaving) shot->cleanupSprite();
  frames(1);
  EXPECT_EQ(bodyCount(), bodies - 6);
  for (Projectile* shot : leaving) EXPECT_EQ(shot->getParent(), nullptr) << (shot == first ? "the first" : "");
  EXPECT_EQ(shots().size(), 9u);
  // Longer than the 45 frames a particle lives unslowed.
  frames(60);
  EXPECT_TRUE(shots().empty());
  EXPECT_EQ(enemy->state, 1);
}

}  // namespace

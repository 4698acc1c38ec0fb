// The looks of an enemy and its shots over time, a few properties sampled
// at a few moments of each: the alert pulse, the eye of an enemy a field
// kills, a disc's rays, a disc's fade after its hit, and the dots of a shock
// wave.
#include <gtest/gtest.h>

#include <vector>

#include "characters/EnemyLevel.h"
#include "engine/nodes/Sprite.h"
#include "objects/Orb.h"

namespace {

using enemytest::EnemyLevel;
using enemytest::StandIn;

class EnemyLooks : public EnemyLevel {
 protected:
  // Runs frames up to `frame` counted from the last reset of `clock_`.
  void until(int frame) {
    frames(frame - clock_);
    clock_ = frame;
  }
  int clock_ = 0;
};

// Seeing the player, a chaser's orb pulses twice (0.7 and back to its rest
// scale, 0.5 s a beat) and then keeps its size while the chase goes on.
TEST_F(EnemyLooks, TheAlertPulse) {
  addPlayer(440, 160);  // far enough for the chase to last
  Enemy* enemy = addEnemy(Enemy::kKindChaser, 100, 160);
  holdHeading(enemy, 90);
  frames(1);  // sees the player; the pulse takes its first step in this frame
  ASSERT_TRUE(enemy->alerted);
  clock_ = 1;
  const float rest = enemy->orb->restScale;
  const struct {
    int frame;
    float scale;
  } moments[] = {{15, 0.7f}, {30, rest}, {45, 0.7f}, {60, rest}, {75, rest}, {100, rest}};
  for (const auto& m : moments) {
    until(m.frame);
    EXPECT_NEAR(enemy->orb->getScale(), m.scale, 2e-3f) << "frame " << m.frame;
    EXPECT_TRUE(enemy->alerted);
  }
}

// A field kills an enemy: its eye turns to the field at twice its size and
// fades with the orb's parts over a second.
TEST_F(EnemyLooks, TheEyeOfAnEnemyAFieldKills) {
  addPlayer(20, 20);
  Enemy* enemy = addEnemy(Enemy::kKindChaser, 100, 160);
  StandIn* field = addStandIn(kTagForceField, true, 160, 160, 4, 40, kCategoryForceField, kMaskNone);
  EXPECT_FALSE(enemy->OnPreContact(field));
  engine::Sprite* eye = enemy->orb->directionEye;
  ASSERT_NE(eye, nullptr);
  EXPECT_NEAR(eye->getRotation(), 90.0f, 1e-3f) << "looks at the field";
  const struct {
    int frame;
    int opacity;
  } moments[] = {{0, 255}, {30, 128}, {60, 0}};
  for (const auto& m : moments) {
    until(m.frame);
    EXPECT_FLOAT_EQ(eye->getScale(), 2.0f) << "frame " << m.frame;
    EXPECT_NEAR(eye->getOpacity(), m.opacity, 2) << "frame " << m.frame;
  }
}

// A disc's twelve rays start pulsing one after another (0.05 s apart),
// each down to 10 and back up to 150 over two seconds.
TEST_F(EnemyLooks, TheRaysOfADiscPulse) {
  addPlayer(300, 160);
  Enemy* enemy = addEnemy(Enemy::kKindDiscShooter, 100, 160);
  Projectile* disc = enemy->Shoot(Projectile::kDisc);
  ASSERT_NE(disc, nullptr);
  std::vector<engine::Node*> rays;
  for (engine::Node* child : disc->getChildren())
    if (child != disc->eye && child != disc->glow) rays.push_back(child);
  ASSERT_EQ(rays.size(), 12u);
  disc->body->SetLinearVelocity(b2Vec2(0, 0));  // stays in the field for the test
  const struct {
    int frame;
    int first, last;  // the opacity of ray 1 and ray 12
  } moments[] = {{3, 255, 255}, {63, 10, 145}, {123, 150, 73}, {183, 10, 87}};
  for (const auto& m : moments) {
    until(m.frame);
    disc->body->SetLinearVelocity(b2Vec2(0, 0));
    EXPECT_NEAR(rays.front()->getOpacity(), m.first, 3) << "frame " << m.frame;
    EXPECT_NEAR(rays.back()->getOpacity(), m.last, 3) << "frame " << m.frame;
  }
}

// A disc that hits turns white and opaque, then fades out over a second
// while its parts fade over half a second.
TEST_F(EnemyLooks, TheFadeOfADiscAfterItsHit) {
  addPlayer(300, 160);
  addWall(160, 160, 90);
  Enemy* enemy = addEnemy(Enemy::kKindDiscShooter, 100, 160);
  Projectile* disc = enemy->Shoot(Projectile::kDisc);
  ASSERT_NE(disc, nullptr);
  disc->retain();
  for (int frame = 0; !disc->hasHit && frame < 30; ++frame) frames(1);
  ASSERT_TRUE(disc->hasHit);
  // The fades took their first step in the frame of the hit.
  clock_ = 1;
  EXPECT_NEAR(disc->getOpacity(), 251, 1);
  EXPECT_NEAR(disc->eye->getOpacity(), 247, 1);
  const struct {
    int frame;
    int disc, eye;
  } moments[] = {{15, 191, 128}, {30, 128, 0}, {45, 64, 0}};
  for (const auto& m : moments) {
    until(m.frame);
    EXPECT_NEAR(disc->getOpacity(), m.disc, 5) << "frame " << m.frame;
    EXPECT_NEAR(disc->eye->getOpacity(), m.eye, 5) << "frame " << m.frame;
  }
  disc->release();
}

// Each dot of a shock wave grows from 0.5 to 3 over 0.525 s, then turns
// blue over 0.15 s and fades.
TEST_F(EnemyLooks, TheDotsOfAShockWaveGrowToThree) {
  addPlayer(440, 290);
  Enemy* enemy = addEnemy(Enemy::kKindShockwave, 200, 160);
  enemy->Shockwave();
  std::vector<engine::Sprite*> dots;
  for (Projectile* particle : shots()) {
    ASSERT_EQ(particle->getChildrenCount(), 3u) << "eye, glow and its dot";
    dots.push_back(static_cast<engine::Sprite*>(particle->getChildren().back()));
  }
  ASSERT_EQ(dots.size(), 12u);
  EXPECT_FLOAT_EQ(dots[0]->getScale(), 0.5f);
  dots[0]->retain();
  const struct {
    int frame;
    float scale;
    bool blue;
  } moments[] = {{16, 1.76f, false}, {32, 3.0f, false}, {42, 3.0f, true}};
  for (const auto& m : moments) {
    until(m.frame);
    EXPECT_NEAR(dots[0]->getScale(), m.scale, 0.03f) << "frame " << m.frame;
    EXPECT_EQ(dots[0]->getColor() == engine::Color3B(200, 200, 255), m.blue) << "frame " << m.frame;
  }
  dots[0]->release();
}

}  // namespace

// The level's freeze and slow-time power-ups as an enemy takes them.
#include <gtest/gtest.h>

#include <cmath>

#include "characters/EnemyLevel.h"
#include "engine/actions/Speed.h"
#include "objects/Atom.h"
#include "objects/Orb.h"

namespace {

using enemytest::EnemyLevel;
using enemytest::kFramesPerSecond;
using enemytest::StandIn;

using enemytest::kRadiansPerDegree;

// The power-ups are called on the enemies directly, and their course is read from outside: from
// the speed of the body, the rate of the rings and the number of frost particles on the orb.
class EnemyPowerUps : public EnemyLevel {
 protected:
  // Orb children that are frost particles: tinted dots above everything else.
  static size_t frostParticles(const Enemy* enemy) {
    // Height and colour must both match, so another child that shares only one of them is not
    // counted.
    size_t n = 0;
    for (engine::Node* child : enemy->orb->getChildren()) {
      if (child->getZOrder() == 100 && child->getColor() == engine::Color3B(220, 240, 255)) ++n;
    }
    return n;
  }
  static double ringRate(const Enemy* enemy) {
    // Reads the first ring alone, as a sample for the rest; the list must not be empty.
    return enemy->orb->coreAtom->ringSpins.front()->getSpeed();
  }
  // A patrolling chaser walking east, and a player it cannot see.
  Enemy* addWalker(float y) {
    Enemy* enemy = addEnemy(Enemy::kKindChaser, 100, y);
    // The point is 300 points away. Even ten seconds at the slowed 25.6 points a second cover only
    // 256, so a walker is still under way when the slow-time test compares speeds at its end.
    enemy->AddPatrolPathPoint(engine::Vec2(400, y));
    return enemy;
  }
};

// Counted from the first freeze, the checks fall at frame 596, still frozen, and at frame 606,
// free. The second freeze comes at frame 301 and would have held until about 901 had it started
// the time anew.
TEST_F(EnemyPowerUps, AFreezeLastsTenSecondsAndAnotherDoesNotLengthenIt) {
  addPlayer(20, 20);
  Enemy* once = addWalker(100);
  Enemy* twice = addWalker(200);
  frames(10);
  once->Freeze();
  twice->Freeze();
  frames(1);
  // Read one frame after the freeze, when the enemy has stopped, so that the later comparison can
  // be exact.
  const engine::Vec2 stoodAt = once->getPosition();
  EXPECT_TRUE(once->frozen);
  EXPECT_FLOAT_EQ(speedOf(once), 0.0f);

  frames(5 * kFramesPerSecond);
  twice->Freeze();
  frames(5 * kFramesPerSecond - 5);
  EXPECT_TRUE(once->frozen);
  EXPECT_TRUE(twice->frozen);
  EXPECT_EQ(once->getPosition(), stoodAt) << "stood still while frozen";
  frames(10);
  EXPECT_FALSE(once->frozen) << "10 s after the freeze";
  EXPECT_FALSE(twice->frozen) << "10 s after the first freeze, not the second";
  frames(10);
  EXPECT_GT(once->getPosition().x, stoodAt.x) << "walks on";
}

TEST_F(EnemyPowerUps, FrostOverlayParticlesAndThawingRings) {
  addPlayer(20, 20);
  Enemy* enemy = addWalker(100);
  engine::Sprite* frost = enemy->orb->coreAtom->frost;
  ASSERT_NE(frost, nullptr);
  EXPECT_EQ(frost->getOpacity(), 0);
  // Taken before the freeze, so the last check shows that every particle has left the orb again.
  const size_t orbChildren = enemy->orb->getChildrenCount();

  enemy->Freeze();
  EXPECT_EQ(frost->getOpacity(), 255);
  EXPECT_EQ(ringRate(enemy), 0.0) << "the rings stop at once";
  EXPECT_EQ(frostParticles(enemy), 100u) << "five bursts of twenty";
  for (RingSpin* ring : enemy->orb->coreAtom->ringSpins) EXPECT_EQ(ring->getSpeed(), 0.0);

  struct Mark {
    double seconds;
    double rate;
    size_t particles;
  };
  // Each burst starts drifting after its delay (0, 1, 3, 5, 7 s) and lasts 4.8 s.
  const Mark marks[] = {{0.5, 0.0, 100}, {1.5, 0.1, 100}, {3.5, 0.3, 100}, {4.5, 0.5, 100}, {5.5, 0.8, 80},
                        {6.5, 1.0, 60},  {9.0, 1.0, 40},  {11.0, 1.0, 20}, {12.0, 1.0, 0}};
  double now = 0;
  for (const Mark& m : marks) {
    // The marks count from the freeze, but frames() takes a step, so only the difference is run.
    // Rounding keeps a product just below a whole number from losing a frame.
    frames(static_cast<int>(std::lround((m.seconds - now) * kFramesPerSecond)));
    now = m.seconds;
    EXPECT_NEAR(ringRate(enemy), m.rate, 1e-9) << "at " << m.seconds << " s";
    EXPECT_EQ(frostParticles(enemy), m.particles) << "at " << m.seconds << " s";
  }
  EXPECT_EQ(frost->getOpacity(), 0);
  EXPECT_EQ(enemy->orb->getChildrenCount(), orbChildren);
}

// Both halves set up what would normally lead to action: a shooter facing a player in plain view,
// and a chaser far beyond its limit of unseen frames. Freezing has to hold back each of them.
TEST_F(EnemyPowerUps, AFrozenEnemyNeitherReactsNorGivesUpItsChase) {
  addPlayer(300, 160);
  Enemy* enemy = addEnemy(Enemy::kKindDiscShooter, 100, 160);
  enemy->lastPosition = enemy->getPosition();
  enemy->heading = 90 * kRadiansPerDegree;
  enemy->Freeze();
  frames(2 * kFramesPerSecond);
  EXPECT_TRUE(GameData.Unseen);
  EXPECT_TRUE(shots().empty());
  EXPECT_TRUE(enemy->readyToAim);

  Enemy* chaser = addEnemy(Enemy::kKindChaser, 100, 60);
  chaser->alerted = true;
  chaser->lastSeenPlayer = b2Vec2(100.0f / 32, 300.0f / 32);
  // Well over the 125 frames after which an unfrozen chaser gives up.
  chaser->ticksUnseen = 500;
  chaser->Freeze();
  frames(kFramesPerSecond);
  EXPECT_TRUE(chaser->alerted);
  EXPECT_EQ(chaser->getPosition(), engine::Vec2(100, 60));
}

// Full speed is 3.2 m/s: patrol halves it to 1.6, and slow time gives 0.8. Were the quarter taken
// from the patrol speed, it would be 0.4.
TEST_F(EnemyPowerUps, SlowTimeQuartersTheSpeedForTenSecondsAndBeatsTheFreeze) {
  addPlayer(20, 20);
  Enemy* slowed = addWalker(100);
  Enemy* slowedAndFrozen = addWalker(200);
  frames(5);
  const float patrolSpeed = speedOf(slowed);
  EXPECT_NEAR(patrolSpeed, 1.6f, 1e-4) << "half speed on patrol";
  slowed->SlowMovement();
  slowedAndFrozen->SlowMovement();
  slowedAndFrozen->Freeze();
  frames(1);
  // The override replaces the halved patrol speed: a quarter of the full speed.
  EXPECT_NEAR(speedOf(slowed), 0.8f, 1e-4);
  EXPECT_NEAR(speedOf(slowedAndFrozen), 0.8f, 1e-4) << "slowed wins over the freeze";
  frames(10 * kFramesPerSecond - 5);
  EXPECT_TRUE(slowed->slowed);
  frames(10);
  EXPECT_FALSE(slowed->slowed);
  EXPECT_NEAR(speedOf(slowed), patrolSpeed, 1e-4);
}

TEST_F(EnemyPowerUps, ADeadEnemyTakesNeitherPowerUp) {
  addPlayer(20, 20);
  Enemy* enemy = addWalker(100);
  const size_t orbChildren = enemy->orb->getChildrenCount();
  // The second that follows lets the death play out, so the power-ups meet an enemy that is
  // already dead, not one still dying. The orb may lose children meanwhile, hence the check for no
  // more than before.
  enemy->death();
  frames(kFramesPerSecond);
  enemy->Freeze();
  enemy->SlowMovement();
  EXPECT_FALSE(enemy->frozen);
  EXPECT_FALSE(enemy->slowed);
  EXPECT_EQ(frostParticles(enemy), 0u);
  EXPECT_LE(enemy->orb->getChildrenCount(), orbChildren);
  EXPECT_EQ(enemy->orb->coreAtom->frost->getOpacity(), 0);
}

TEST_F(EnemyPowerUps, RingsOfAnEnemyThatDiesWhileThawingAreLeftAlone) {
  addPlayer(20, 20);
  Enemy* enemy = addWalker(100);
  // Its place far from the enemy does not matter, because the contact is reported by hand below.
  StandIn* field = addStandIn(kTagForceField, true, 300, 300, 4, 40, kCategoryForceField, kMaskNone);
  enemy->Freeze();
  frames(90);  // 1.5 s: the rings turn at 0.1
  ASSERT_NEAR(ringRate(enemy), 0.1, 1e-9);
  EXPECT_FALSE(enemy->OnPreContact(field));
  EXPECT_EQ(enemy->state, 3);
  // This ends 7.5 s after the freeze, when the rings of a living enemy would long be back at 1.0.
  frames(6 * kFramesPerSecond);
  EXPECT_NEAR(ringRate(enemy), 0.1, 1e-9) << "the thaw stops with the enemy";
}

}  // namespace

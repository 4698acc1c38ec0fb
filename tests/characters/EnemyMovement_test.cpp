// How an enemy moves: patrol orders, the chase and its end, the walk back
// along its footprints, and the feelers that steer it round walls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "characters/EnemyLevel.h"
#include "engine/actions/Speed.h"
#include "objects/Atom.h"
#include "objects/Orb.h"

namespace {

using enemytest::EnemyLevel;
using enemytest::StandIn;

// Measured in layer points. The limits in the tests below, such as 10, 16 or 27, are in this unit,
// while body positions and targets are in metres, 32 points to one.
float distance(engine::Vec2 a, engine::Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The tests choose the moment of a sighting by putting up or taking away the screen, so the player
// itself never has to move. Only one screen is remembered at a time, so a reveal() belongs between
// two calls of hide(); otherwise the first screen stays in the level with nothing left to remove
// it by.
class EnemyMovement : public EnemyLevel {
 protected:
  // The player stands far off inside a screen that blocks every ray (and
  // touches nothing), until reveal().
  Player* addHiddenPlayer(float x, float y) {
    Player* player = addPlayer(x, y);
    hide();
    return player;
  }
  void hide() {
    const b2Vec2 p = level->player->GetPosition();
    screen_ = addStandIn(kTagWall, true, p.x * 32, p.y * 32, 20, 20, kCategoryWall, kMaskNone);
  }
  // Needs a hide() before it. The body goes first and the pointer is cleared before the sprite
  // leaves the layer, so nothing that runs on removal can reach a destroyed body. Box2D forbids
  // destroying a body during a world step, so call this between frames.
  void reveal() {
    level->world->DestroyBody(screen_->body);
    screen_->body = nullptr;
    screen_->removeFromParent(true);
  }

  // Lays one footprint by hand, invisible like those of a real trail. It joins the end of the
  // list, where the newest belongs, so a test must lay a trail from the oldest to the newest;
  // index 0 is then the place where the chase began.
  engine::Sprite* footprintAt(Enemy* enemy, float x, float y) {
    engine::Sprite* footprint = engine::Sprite::create(GameData.getResourcePath("orbDot.png"));
    footprint->setOpacity(0);
    footprint->setPosition(x, y);
    enemy->footprints.pushBack(footprint);
    level->addChild(footprint, 98);
    return footprint;
  }

  // The patrol indices an enemy heads for, in order, without repeats.
  std::vector<int> patrolOrder(Enemy* enemy, int frameCount) {
    // Starts with the index held at the call, so the list is never empty and back() is valid.
    // Later values are sampled once a frame; an index that changed and changed back within one
    // frame would not show.
    std::vector<int> order{enemy->patrolIndex};
    for (int i = 0; i < frameCount; ++i) {
      frames(1);
      if (enemy->patrolIndex != order.back()) order.push_back(enemy->patrolIndex);
    }
    return order;
  }

 private:
  StandIn* screen_ = nullptr;
};

// "Circular" goes from the last point straight to the first, 2 to 0, while "Back" turns round at
// both ends, 2 to 1 to 0 to 1. An empty type gives the same order as "Back".
TEST_F(EnemyMovement, PatrolOrders) {
  addHiddenPlayer(440, 290);
  struct Case {
    const char* type;
    std::vector<engine::Vec2> points;
    std::vector<int> order;
  };
  // The enemy starts 60 points from the first point, the next two legs are 60 points and the
  // closing leg of the circle is about 85. At the patrol speed of 1.6 m/s, or 51.2 points a
  // second, the six arrivals of the circular case take about 450 frames, so 700 leave room to
  // spare.
  const std::vector<engine::Vec2> three{{100, 160}, {160, 160}, {160, 100}};
  const Case cases[] = {
      {"Circular", three, {0, 1, 2, 0, 1, 2, 0}},
      {"", three, {0, 1, 2, 1, 0, 1, 2}},
      {"Back", three, {0, 1, 2, 1, 0, 1, 2}},
  };
  for (const Case& c : cases) {
    Enemy* enemy = addEnemy(Enemy::kKindChaser, 100, 100, c.type);
    for (engine::Vec2 p : c.points) enemy->AddPatrolPathPoint(p);
    std::vector<int> order = patrolOrder(enemy, 700);
    // A longer run is cut to the expected length. The minimum keeps a shorter one short: padding
    // it with zeros could make a stalled patrol look right.
    order.resize(std::min(order.size(), c.order.size()));
    EXPECT_EQ(order, c.order) << "patrol \"" << c.type << "\"";
    EXPECT_EQ(enemy->patrolPoints.size(), 3u);
    EXPECT_EQ(enemy->patrolPoints[0]->getOpacity(), 60);
    EXPECT_EQ(enemy->patrolPoints[0]->getParent(), level);
    // All cases share one level and one starting place, so each enemy is retired before the next
    // is added.
    enemy->state = 4;
  }
}

// With one point there is no other index to go to, either by wrapping or by turning back. The walk
// to it is 60 points, about 70 frames, so the 120 frames leave time to settle before measuring.
TEST_F(EnemyMovement, APatrolOfOnePointKeepsToIt) {
  addHiddenPlayer(440, 290);
  for (const char* type : {"", "Circular"}) {
    Enemy* enemy = addEnemy(Enemy::kKindChaser, 100, 100, type);
    enemy->AddPatrolPathPoint(engine::Vec2(100, 160));
    frames(120);  // there in about 1.2 s at half speed
    // Keeps the largest distance over the 300 frames, not the last one, so an enemy that wanders
    // off and returns is caught too. One that simply walked on would be about 256 points away by
    // the end.
    float farthest = 0;
    for (int i = 0; i < 300; ++i) {
      frames(1);
      ASSERT_EQ(enemy->patrolIndex, 0) << type;
      farthest = std::max(farthest, distance(enemy->getPosition(), engine::Vec2(100, 160)));
    }
    EXPECT_LT(farthest, 10.0f) << "patrol \"" << type << "\"";
    enemy->state = 4;
  }
}

TEST_F(EnemyMovement, WithoutPatrolPointsItStandsStill) {
  addHiddenPlayer(440, 290);
  Enemy* enemy = addEnemy(Enemy::kKindFastChaser, 100, 100);
  frames(60);
  // Compared exactly, so not even a slight drift passes.
  EXPECT_EQ(enemy->getPosition(), engine::Vec2(100, 100));
}

// Follows one enemy through a full round: patrol, sighting, loss of sight, arrival at the last
// seen place, walk back, patrol again. Each stage starts from the state the previous one left, so
// the order of the steps matters.
TEST_F(EnemyMovement, ChaseThenWalkBackAndResumeThePatrol) {
  addHiddenPlayer(250, 160);
  Enemy* enemy = addEnemy(Enemy::kKindChaser, 100, 160, "Back");
  enemy->AddPatrolPathPoint(engine::Vec2(60, 160));
  enemy->AddPatrolPathPoint(engine::Vec2(140, 160));

  // Patrol until it has turned at the first point and walks east again.
  int frame = 0;
  while (!(enemy->patrolIndex == 1 && enemy->getPosition().x > 95) && frame++ < 600) frames(1);
  // The loop above also ends at its limit of 600 frames, so this tells a real turn from a
  // time-out. Waiting for x above 95 makes sure the enemy is well clear of the first point and
  // walking east, with the player ahead of it; a chaser does not see behind itself.
  ASSERT_EQ(enemy->patrolIndex, 1);
  // Taken before the screen is removed, since the first footprint is measured from here.
  const float chaseStart = enemy->getPosition().x;

  reveal();
  frames(1);
  ASSERT_TRUE(enemy->alerted);
  frames(20);
  // After 20 frames at 3.2 m/s the enemy has come about 34 points nearer and is still far from the
  // player, so the rest of the chase runs on the remembered place alone.
  hide();
  const b2Vec2 lastSeen = enemy->lastSeenPlayer;
  EXPECT_NEAR(lastSeen.x * 32, 250, 0.01);

  // Runs on to the last seen place, then gives up within 25 points of it.
  frame = 0;
  while (enemy->alerted && frame++ < 600) frames(1);
  ASSERT_FALSE(enemy->alerted);
  // The chase covers about 1.7 points a frame, which is why 2 points are allowed beyond the 25.
  EXPECT_LT(distance(enemy->getPosition(), engine::Vec2(250, 160)), 27.0f);
  ASSERT_FALSE(enemy->footprints.empty());
  // A copy of the position, because this footprint leaves the trail during the walk back and the
  // place is compared again after that.
  const engine::Vec2 firstFootprint = enemy->footprints[0]->getPosition();
  // A footprint is laid in the first frame that reaches the spacing, so it can lie up to one step
  // of 1.7 points beyond 16. The same overshoot explains the tolerance between neighbours below.
  EXPECT_NEAR(firstFootprint.x - chaseStart, 17.0f, 2.5f) << "laid 16 points into the chase";
  for (size_t i = 1; i < enemy->footprints.size(); ++i)
    EXPECT_NEAR(distance(enemy->footprints[i]->getPosition(), enemy->footprints[i - 1]->getPosition()), 16.0f,
                2.0f);

  // Walks back (the one visible footprint farthest back is its goal) ...
  frames(1);
  EXPECT_TRUE(enemy->returning);
  EXPECT_EQ(enemy->nextFootprint, enemy->footprints[0]);
  EXPECT_EQ(enemy->footprints.size(), 1u) << "the newer ones were dropped: it sees the first";
  // The same counter limits each wait, so it starts again from zero.
  frame = 0;
  while (enemy->returning && frame++ < 600) frames(1);
  ASSERT_FALSE(enemy->returning);
  EXPECT_TRUE(enemy->footprints.empty());
  EXPECT_LT(distance(enemy->getPosition(), firstFootprint), 10.0f);

  // ... and resumes its patrol toward the point it was heading for.
  EXPECT_EQ(enemy->patrolIndex, 1);
  // The chase and the walk back left the index alone. With two points, reaching the second turns
  // the patrol round, so the index goes from 1 to 0 in the frame of arrival and the position
  // checked afterwards is the place of the turn.
  frame = 0;
  while (enemy->patrolIndex == 1 && frame++ < 600) frames(1);
  EXPECT_EQ(enemy->patrolIndex, 0);
  EXPECT_LT(distance(enemy->getPosition(), engine::Vec2(140, 160)), 10.0f);
}

// The frame counts before it decides: 124 becomes 125 and the chase goes on, 125 becomes 126 and
// it ends. A frozen enemy keeps chasing even at 400.
TEST_F(EnemyMovement, AChaseEndsAfter125FramesUnseenUnlessFrozen) {
  addHiddenPlayer(440, 290);
  struct Case {
    int ticksUnseen;
    bool frozen;
    bool stillAlerted;
  };
  const Case cases[] = {{123, false, true}, {124, false, true}, {125, false, false}, {400, true, true}};
  for (const Case& c : cases) {
    Enemy* enemy = addEnemy(Enemy::kKindChaser, 100, 100);
    enemy->alerted = true;
    // 300 points away, so arriving there cannot end the chase within the single frame; only the
    // counter can.
    enemy->lastSeenPlayer = b2Vec2(400.0f / 32, 100.0f / 32);
    enemy->trailAnchor = enemy->getPosition();
    enemy->ticksUnseen = c.ticksUnseen;
    enemy->frozen = c.frozen;
    enemy->body->SetAngularVelocity(2.0f);  // turned by a wall during the chase
    frames(1);  // counts one more frame, then moves
    EXPECT_EQ(enemy->alerted, c.stillAlerted) << c.ticksUnseen << " frames unseen, frozen " << c.frozen;
    if (!c.stillAlerted) {
      EXPECT_EQ(enemy->body->GetAngularVelocity(), 0.0f) << "a body left spinning keeps spinning";
      for (RingSpin* ring : enemy->orb->coreAtom->ringSpins) EXPECT_EQ(ring->getSpeed(), 1.0);
      EXPECT_EQ(enemy->orb->directionEye->getColor(), engine::Color3B(180, 0, 0));
    }
    enemy->state = 4;
  }
}

// Full speed is 3.2 m/s times the speed of the kind, so kind 2 with 1.3 reaches 4.16. Kind 5 moves
// at half of 3.2 both ways; the others use their full speed for chasing and walking back.
TEST_F(EnemyMovement, ChaseAndWalkBackSpeedsByKind) {
  addHiddenPlayer(440, 290);
  struct Case {
    int kind;
    float chasing, walkingBack;  // metres per second, medium mode
  };
  const Case cases[] = {{1, 3.2f, 3.2f}, {2, 4.16f, 4.16f}, {5, 1.6f, 1.6f}, {6, 3.2f, 3.2f}};
  for (const Case& c : cases) {
    Enemy* enemy = addEnemy(c.kind, 100, 100);
    enemy->alerted = true;
    enemy->lastSeenPlayer = b2Vec2(100.0f / 32, 250.0f / 32);
    enemy->trailAnchor = enemy->getPosition();
    frames(1);
    EXPECT_NEAR(speedOf(enemy), c.chasing, 1e-4) << "kind " << c.kind << " chasing";

    // The chase is ended by hand. Its single frame moved the enemy by little more than 2 points at
    // most, too few to lay a footprint, so the one added next is the whole trail.
    enemy->alerted = false;
    footprintAt(enemy, 100, 20);
    frames(1);
    EXPECT_TRUE(enemy->returning);
    EXPECT_NEAR(speedOf(enemy), c.walkingBack, 1e-4) << "kind " << c.kind << " walking back";
    enemy->state = 4;
  }
}

// The gap between the old trail and the enemy has to be filled, or the next walk back would have
// to cross from 180 to 116 without a footprint. Filling stops at 168 because the next step, 181,
// would lie beyond the enemy.
TEST_F(EnemyMovement, SeenAgainOnTheWayBackTheTrailReachesTheEnemy) {
  addHiddenPlayer(300, 160);
  Enemy* enemy = addEnemy(Enemy::kKindChaser, 180, 160);
  holdHeading(enemy, 90);
  footprintAt(enemy, 100, 160);
  footprintAt(enemy, 116, 160);
  enemy->returning = true;
  reveal();
  frames(1);
  EXPECT_TRUE(enemy->alerted);
  // Every 13 points from the last footprint toward the enemy: 129, 142, 155, 168.
  ASSERT_EQ(enemy->footprints.size(), 6u);
  EXPECT_NEAR(enemy->footprints[2]->getPosition().x, 129.0f, 0.01f);
  EXPECT_NEAR(enemy->footprints[5]->getPosition().x, 168.0f, 0.01f);
  EXPECT_EQ(enemy->footprints[5]->getParent(), level);
  EXPECT_EQ(enemy->footprints[5]->getOpacity(), 0);
}

// The oldest footprint in sight is the goal. With a wall at -85, the one at -100 is hidden and -70
// is taken; with a wall at -25 none is in sight and the newest serves instead. Within a few points
// of the first one there is nothing to walk back to and the trail is cleared. The last two cases
// differ by 4 points: a footprint that close is dropped for the older one behind the wall, while
// one exactly underfoot is chosen itself.
TEST_F(EnemyMovement, ChoosingTheFootprintToWalkBackTo) {
  struct Case {
    const char* name;
    std::vector<engine::Vec2> footprints;  // relative to the enemy
    std::vector<engine::Vec2> walls;       // vertical walls, relative to the enemy
    bool otherEnemyBehind;                 // an enemy overlapping this one, 9 points back
    bool result;
    int chosen;  // index among the original footprints, -1 for none
    // Footprints are dropped from the newest end down to the chosen one, so this is chosen + 1
    // whenever there is a goal, and 0 otherwise.
    size_t left;
  };
  const Case cases[] = {
      {"no footprints", {}, {}, false, false, -1, 0},
      {"back at the first", {{5, 0}, {40, 0}}, {}, false, false, -1, 0},
      {"the oldest in sight", {{-100, 0}, {-70, 0}, {-40, 0}}, {}, false, true, 0, 1},
      {"the oldest behind a wall", {{-100, 0}, {-70, 0}, {-40, 0}, {-20, 0}}, {{-85, 0}}, false, true, 1, 2},
      {"none in sight", {{-100, 0}, {-70, 0}, {-40, 0}}, {{-25, 0}}, false, true, 2, 3},
      {"a near one seen past another enemy", {{-100, 0}, {4, 0}}, {{-85, 0}}, true, true, 0, 1},
      {"standing on the last one", {{-100, 0}, {0, 0}}, {{-85, 0}}, false, true, 1, 2},
  };
  addHiddenPlayer(440, 290);
  float band = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    band += 1000;  // far apart: no case sees another's walls
    const engine::Vec2 at(200, band);
    Enemy* enemy = addEnemy(Enemy::kKindChaser, at.x, at.y);
    if (c.otherEnemyBehind) addEnemy(Enemy::kKindChaser, at.x - 9, at.y);
    for (engine::Vec2 w : c.walls) addWall(at.x + w.x, at.y + w.y, 90);
    // Keeps the original order, since the call below shortens the enemy's own list. Dropped
    // footprints are still read through it, so the checks come before any frame runs.
    std::vector<engine::Sprite*> laid;
    for (engine::Vec2 f : c.footprints) laid.push_back(footprintAt(enemy, at.x + f.x, at.y + f.y));

    EXPECT_EQ(enemy->SetNextFootPrint(), c.result);
    EXPECT_EQ(enemy->nextFootprint, c.chosen < 0 ? nullptr : laid[static_cast<size_t>(c.chosen)]);
    ASSERT_EQ(enemy->footprints.size(), c.left);
    for (size_t i = 0; i < laid.size(); ++i)
      EXPECT_EQ(laid[i]->getParent() == level, i < c.left) << "footprint " << i << " on the layer";
  }
}

// Going east, a wall 15 points above the line is on the left, and the way turns by 45 degrees to
// the right, from 90 to 135. Walls on both sides cancel out. The speed stays at 3.2, so feelers
// change the direction only.
TEST_F(EnemyMovement, FeelersTurnTheEnemyAwayFromTheBlockedSide) {
  struct Case {
    const char* name;
    std::vector<float> wallOffsets;  // horizontal walls beside the way east, y relative to the enemy
    float direction;                 // of travel, degrees clockwise from +y
  };
  const Case cases[] = {
      {"open way", {}, 90},
      {"wall ahead on the left", {15}, 135},
      {"wall ahead on the right", {-15}, 45},
      {"walls on both sides", {15, -15}, 90},
  };
  addHiddenPlayer(440, 290);
  float band = 0;
  for (const Case& c : cases) {
    band += 1000;
    Enemy* enemy = addEnemy(Enemy::kKindChaser, 100, band);
    for (float dy : c.wallOffsets) addWall(142, band + dy);
    // No frame runs between this call and the checks, so the velocity read is the one just set,
    // before any contact could change it.
    enemy->MoveTowardPoint2(b2Vec2(300.0f / 32, band / 32));
    EXPECT_NEAR(directionOf(enemy), c.direction, 0.05) << c.name;
    EXPECT_NEAR(speedOf(enemy), 3.2f, 1e-4) << c.name;
  }
}

TEST_F(EnemyMovement, FeelersTakeTheEnemyRoundAWallCorner) {
  addHiddenPlayer(440, 290);
  // A wall across the way whose lower end is 10 points below the straight line.
  addWall(200, 154, 90, "wall_long.png");
  const b2Vec2 target(300.0f / 32, 100.0f / 32);

  // Two enemies from the same place to the same target, one with feelers and one without, so the
  // difference in the result comes from the steering. Neither has patrol points; the calls in the
  // loop drive them.
  Enemy* steered = addEnemy(Enemy::kKindChaser, 100, 100);
  Enemy* straight = addEnemy(Enemy::kKindChaser, 100, 100);
  bool arrived = false;
  // The straight way of 200 points takes about two seconds at full speed; 300 frames leave time
  // for the detour.
  for (int frame = 0; frame < 300 && !arrived; ++frame) {
    steered->MoveTowardPoint2(target);
    straight->MoveTowardPoint(target);
    frames(1);
    arrived = distance(steered->getPosition(), engine::Vec2(300, 100)) < 10;
  }
  EXPECT_TRUE(arrived) << "steered enemy at " << steered->getPosition().x << ", " << steered->getPosition().y;
  // The wall's centre line is at 200, so an enemy below 196 is still on the near side.
  EXPECT_LT(straight->getPosition().x, 196.0f) << "without feelers it stays against the wall";
}

}  // namespace

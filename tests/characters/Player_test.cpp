// The player's orb: how it is built, how touches set the marker's target, how
// fast the marker flies, how the trail is laid and eaten, and how fast the
// orb follows it (boost, freeze, creeping to the marker).
#include "characters/Player.h"

#include <gtest/gtest.h>

#include <cmath>

#include "app/DesignMetres.h"
#include "characters/PathEndMarker.h"
#include "characters/PlayerTestLevel.h"
#include "characters/TrailParticle.h"
#include "engine/core/Angles.h"
#include "objects/Orb.h"

namespace {

using engine::Vec2;

// An empty fixture that names the suite. Some tests call MoveEndPoint, updatePath or walk directly
// without a world step, so bodies keep their places and only the velocity or the trail changes.
// Others use frames to run the touch, marker, trail and orb together.
class PlayerTest : public playertest::PlayerLevelTest {};

TEST_F(PlayerTest, AddBuildsBodyMarkerAndOrb) {
  addPlayer(100, 160);
  b2Body* body = player->body;
  ASSERT_NE(body, nullptr);
  EXPECT_FLOAT_EQ(body->GetPosition().x, 100.0f / kDesignPointsPerMetre);
  EXPECT_FLOAT_EQ(body->GetPosition().y, 5.0f);
  EXPECT_EQ(body->GetType(), b2_dynamicBody);
  // Bullet turns on continuous collision against other moving bodies too, so a fast orb is not
  // stepped through them. With sleep disallowed, Box2D keeps updating the orb's contacts while it
  // stands still.
  EXPECT_TRUE(body->IsBullet());
  EXPECT_TRUE(body->IsFixedRotation());
  EXPECT_FALSE(body->IsSleepingAllowed());
  const b2Fixture* fixture = body->GetFixtureList();
  // The collision circle is smaller than the drawn orb: 8 / 32 x 1.2 = 0.3 m, or 9.6 points,
  // against the bodyRadius of 15 points checked below.
  EXPECT_FLOAT_EQ(fixture->GetShape()->m_radius, 8.0f / 32.0f * 1.2f);  // crystalStar.png is 8 wide
  EXPECT_EQ(fixture->GetFilterData().categoryBits, 2);
  EXPECT_EQ(fixture->GetFilterData().maskBits, 57);
  EXPECT_EQ(player->filterMask, 57);
  EXPECT_EQ(player->getTag(), 1);
  EXPECT_TRUE(player->isFlipX());
  EXPECT_EQ(player->health, 3);
  EXPECT_FLOAT_EQ(player->speed, 1.2f);
  EXPECT_FLOAT_EQ(player->bodyRadius, 15.0f);  // half of orbB.png
  EXPECT_EQ(player->pathStart.x, Player::kNoPath);

  PathEndMarker* marker = player->pathEndMarker;
  ASSERT_NE(marker, nullptr);
  EXPECT_EQ(marker->getParent(), level);
  EXPECT_EQ(marker->getZOrder(), 98);
  EXPECT_EQ(marker->getOpacity(), 0);
  ASSERT_NE(marker->body, nullptr);
  EXPECT_EQ(marker->body->GetPosition(), body->GetPosition());
  const b2Filter markerFilter = marker->body->GetFixtureList()->GetFilterData();
  // Box2D needs both filters to agree. The player's mask 57 (1 + 8 + 16 + 32) holds the marker's
  // category 8, but the marker's mask 56 (8 + 16 + 32) lacks the player's category 2. By these
  // bits the orb can therefore sit on its marker without being pushed off it.
  EXPECT_EQ(markerFilter.categoryBits, 8);
  EXPECT_EQ(markerFilter.maskBits, 56);
  EXPECT_FLOAT_EQ(marker->body->GetFixtureList()->GetShape()->m_radius, 14.0f * 0.75f / 32.0f);
  EXPECT_EQ(marker->getColor(), engine::Color3B(100, 185, 255));

  ASSERT_NE(player->orb, nullptr);
  EXPECT_EQ(player->orb->getParent(), player);
  EXPECT_EQ(player->orb->orbKind, 0);
  EXPECT_EQ(player->getOpacity(), 0);
}

TEST_F(PlayerTest, TapOnEmptySpaceStartsANewTrailFromThePlayer) {
  addPlayer(100, 160);
  player->touchesBegan(Vec2(200, 160));
  frames(20);
  ASSERT_FALSE(player->pathDots.empty());
  engine::Sprite* oldDot = player->pathDots.front();

  // This tap is far from both the orb and the marker, so the old trail goes and everything
  // restarts at the orb: the path's start, the last laid point and the marker's body. Only
  // touchTarget takes the tapped point.
  player->touchesBegan(Vec2(100, 300));
  EXPECT_TRUE(player->pathDots.empty());
  EXPECT_EQ(oldDot->getParent(), nullptr);
  EXPECT_EQ(player->pathStart, player->getPosition());
  EXPECT_EQ(player->lastPathPoint, player->getPosition());
  EXPECT_EQ(player->touchTarget, Vec2(100, 300));
  EXPECT_EQ(player->pathEndMarker->getOpacity(), 255);
  EXPECT_EQ(player->pathEndMarker->GetPosition(), player->GetPosition());
}

TEST_F(PlayerTest, TapOnTheMarkerWhileDotsRemainExtendsTheTrail) {
  addPlayer(100, 160);
  player->touchesBegan(Vec2(400, 160));
  // Three frames leave some dots uneaten, which this case depends on. The tap then keeps the dots
  // and pathStart and moves only lastPathPoint and touchTarget, so the next dots continue from the
  // marker.
  frames(3);
  ASSERT_FALSE(player->pathDots.empty());
  const size_t dots = player->pathDots.size();
  const Vec2 start = player->pathStart;
  const Vec2 onMarker = player->pathEndMarker->getPosition();

  player->touchesBegan(onMarker);
  EXPECT_EQ(player->pathDots.size(), dots);
  EXPECT_EQ(player->pathStart, start);
  EXPECT_EQ(player->lastPathPoint, onMarker);
  EXPECT_EQ(player->touchTarget, onMarker);
}

TEST_F(PlayerTest, TapOnThePlayerStartsThePathAtTheTap) {
  addPlayer(100, 160);
  // The offset of one point tells the two starts apart: a tap on the orb begins the path at the
  // tap itself, while a tap on empty space begins it at the orb's centre.
  const Vec2 onPlayer = player->getPosition() + Vec2(1, 1);
  player->touchesBegan(onPlayer);
  EXPECT_EQ(player->pathStart, onPlayer);
  EXPECT_EQ(player->touchTarget, onPlayer);
}

TEST_F(PlayerTest, MovesAreIgnoredUnlessAlive) {
  addPlayer(100, 160);
  player->touchesMoved(Vec2(50, 50));
  EXPECT_EQ(player->touchTarget, Vec2(50, 50));
  player->state = Character::kStateDying;
  player->touchesMoved(Vec2(70, 70));
  // The dying player's move to (70, 70) is dropped, so the target of the last accepted move stays.
  EXPECT_EQ(player->touchTarget, Vec2(50, 50));
}

// The marker's speed is k x k x 0.4 / 2 points per second, k from the table.
TEST_F(PlayerTest, MarkerStepFollowsTheDistanceTable) {
  // For example, k = 85 gives 85 x 85 x 0.2 = 1445 points per second, which PtmRatio turns into
  // metres. At the larger scale the upper steps are the same k times the scale, cut to an integer:
  // 85 x 2.1333 = 181.3 gives 181. The distance limits do not scale alike, so 50 design points
  // mean k = 63 there, though 50.5 already mean 85 at scale 1.
  struct Case {
    float scale;
    float designDistance;
    int k;  // 0: the marker stops
  } cases[] = {
      {1.0f, 60, 85},      {1.0f, 50.5f, 85},   {1.0f, 49.5f, 65},      {1.0f, 45, 65},      {1.0f, 35, 50},
      {1.0f, 25, 30},      {1.0f, 15, 25},      {1.0f, 7, 20},       {1.0f, 4, 5},
      {1.0f, 2.5f, 5},     {1.0f, 2, 0},        {1.0f, 0.5f, 0},
      {2.1333f, 120, 181}, {2.1333f, 95, 138},  {2.1333f, 70, 106},  {2.1333f, 50, 63},
      {2.1333f, 30, 53},   {2.1333f, 15, 42},   {2.1333f, 8, 21},    {2.1333f, 5, 21},
      {2.1333f, 4, 0},
  };
  // Zero matches no row, so the first one builds a level. Rows of one scale then share it, and the
  // velocity left by a moving row shows that a following row with k = 0 really stops the marker.
  float lastScale = 0;
  for (const Case& c : cases) {
    if (c.scale != lastScale) {
      rebuildAt(c.scale);
      lastScale = c.scale;
    }
    SCOPED_TRACE(::testing::Message() << "scale " << c.scale << " distance " << c.designDistance);
    PathEndMarker* marker = player->pathEndMarker;
    // Toward the upper left, so both velocity components count.
    const float a = -0.6f;
    player->touchTarget =
        marker->getPosition() + Vec2(std::sin(a), std::cos(a)) * (c.designDistance * c.scale);
    player->MoveEndPoint();
    const b2Vec2 v = marker->body->GetLinearVelocity();
    const float expected = static_cast<float>(c.k * c.k) * 0.4f / 2.0f / GameData.PtmRatio;
    // The fixed part of the tolerance keeps it above zero for the rows where the marker stops.
    EXPECT_NEAR(v.Length(), expected, expected * 1e-4f + 1e-6f);
    if (c.k > 0) {
      EXPECT_NEAR(std::atan2(v.x, v.y), a, 1e-3);
    }
  }
}

// The spacing is 13 x scale cut to a whole number, and only full spacings get a dot. From y 100 to
// 200 that makes 7 dots, the last at y 191. lastPathPoint stays on that dot, so the 9 points left
// over count toward the next update.
TEST_F(PlayerTest, TrailDotsAreLaidEveryWholePartOf13Scale) {
  struct Case {
    float scale;
    Vec2 from, to;
    float spacing;
    int dots;
  } cases[] = {
      {1.0f, {100, 100}, {100, 200}, 13, 7},      // 100 / 13
      {1.0f, {300, 80}, {240, 40}, 13, 5},        // 72.1 / 13
      {2.1333f, {50, 50}, {150, 50}, 27, 3},      // 13 x 2.1333 = 27.7
      {2.1333f, {400, 300}, {400, 100}, 27, 7},
  };
  for (const Case& c : cases) {
    rebuildAt(c.scale);
    SCOPED_TRACE(::testing::Message() << "scale " << c.scale);
    player->lastPathPoint = c.from;
    player->updatePath(c.to);
    ASSERT_EQ(player->pathDots.size(), static_cast<size_t>(c.dots));
    Vec2 previous = c.from;
    // The angle is measured from the +y axis and points from the new end back to the start. The
    // first row, drawn straight up, gives 180 degrees.
    const float toward = std::atan2(c.from.x - c.to.x, c.from.y - c.to.y) * engine::kDegreesPerRadian;
    for (engine::Sprite* dot : player->pathDots) {
      EXPECT_NEAR(dot->getPosition().distance(previous), c.spacing, 1e-3);
      EXPECT_EQ(dot->getParent(), level);
      EXPECT_EQ(dot->getZOrder(), 98);
      EXPECT_EQ(dot->getOpacity(), 150);
      EXPECT_NEAR(dot->getRotation(), toward, 1e-3);
      previous = dot->getPosition();
    }
    EXPECT_EQ(player->lastPathPoint, previous);
    EXPECT_LE(previous.distance(c.to), c.spacing);
  }
}

TEST_F(PlayerTest, SeveralNearDotsAreEatenInOneFrame) {
  GameData.GameSpeed = 2.0f;  // dots nearer than 32 points are reached
  addPlayer(100, 160);         // node (100, 160)
  // Starting 5 points below the orb puts the first three dots 8, 21 and 34 points from it. With a
  // reach of 32 points, exactly two are eaten and the third becomes the heading.
  player->lastPathPoint = Vec2(100, 155);
  player->updatePath(Vec2(100, 260));  // dots at y 168, 181, 194, ...
  ASSERT_GE(player->pathDots.size(), 4u);
  engine::Sprite* first = player->pathDots[0];
  engine::Sprite* second = player->pathDots[1];
  const size_t before = player->pathDots.size();

  player->walk();
  EXPECT_EQ(player->pathDots.size(), before - 2);
  EXPECT_EQ(first->getParent(), nullptr);
  EXPECT_EQ(second->getParent(), nullptr);
  EXPECT_FLOAT_EQ(player->pathDots.front()->getPosition().y, 194.0f);
  // Heading for the first dot left, at full speed.
  EXPECT_NEAR(player->GetLinearVelocity().x, 0.0f, 1e-4);
  EXPECT_NEAR(player->GetLinearVelocity().y, 3.84f * 2.0f, 1e-3);
}

TEST_F(PlayerTest, EatingTheLastDotsKeepsTheVelocity) {
  addPlayer(100, 160);
  player->lastPathPoint = Vec2(100, 150);
  player->updatePath(Vec2(100, 170));  // one dot at y 163, 3 points away
  ASSERT_EQ(player->pathDots.size(), 1u);
  // A velocity set by hand shows that walk neither stops nor re-aims the orb in the call that eats
  // the last dot. The creep toward the marker needs a call that starts without dots.
  player->SetLinearVelocity(1.0f, 2.0f);
  player->walk();
  EXPECT_TRUE(player->pathDots.empty());
  EXPECT_EQ(player->GetLinearVelocity(), b2Vec2(1.0f, 2.0f));
}

// The boost wins over the freeze: both together give the boosted 9.6, not the frozen 1.6. Game
// speed multiplies the result, as in 9.6 x 1.5 = 14.4.
TEST_F(PlayerTest, PathSpeedByBoostAndFreeze) {
  struct Case {
    bool boost, frozen;
    float gameSpeed;
    float metresPerSecond;
  } cases[] = {
      {false, false, 1.0f, 3.84f}, {false, true, 1.0f, 1.6f},  {true, false, 1.0f, 9.6f},
      {true, true, 1.0f, 9.6f},    {true, true, 1.5f, 14.4f}, {false, true, 1.5f, 2.4f},
  };
  addPlayer(100, 160);
  for (const Case& c : cases) {
    GameData.GameSpeed = c.gameSpeed;
    player->speedBoost = c.boost;
    player->frozen = c.frozen;
    // All rows share one level, so the previous row's dots must go and lastPathPoint must return
    // to the orb. The 200 points then yield 15 new dots ahead, enough to leave a heading after
    // near ones are eaten.
    player->clearPathPoints();
    player->lastPathPoint = player->getPosition();
    player->updatePath(player->getPosition() + Vec2(200, 0));
    player->walk();
    EXPECT_NEAR(speedOf(player->body), c.metresPerSecond, 1e-3)
        << "boost " << c.boost << " frozen " << c.frozen << " game speed " << c.gameSpeed;
    // The override is spent by the call.
    EXPECT_EQ(player->speedOverride, Character::kNoSpeedOverride);
  }
}

TEST_F(PlayerTest, WithoutDotsThePlayerCreepsToTheMarkerAtHalfSpeedThenStops) {
  addPlayer(100, 160);
  player->speedBoost = true;  // the creep ignores the boost
  player->pathEndMarker->SetTransform(b2Vec2(200.0f / kDesignPointsPerMetre, 5.0f), 0.0f);
  syncNodes();
  player->walk();
  // Half of the plain 3.84. Had the boost counted, half of 9.6 would give 4.8.
  EXPECT_NEAR(player->GetLinearVelocity().x, 1.92f, 1e-3);
  EXPECT_EQ(player->pathEndMarker->getOpacity(), 0);

  player->pathEndMarker->SetTransform(b2Vec2(104.0f / kDesignPointsPerMetre, 5.0f), 0.0f);  // within 5 points
  syncNodes();
  player->walk();
  EXPECT_EQ(player->GetLinearVelocity(), b2Vec2(0.0f, 0.0f));
}

TEST_F(PlayerTest, WalkingLeavesSparksThatFadeAndGo) {
  addPlayer(100, 160);
  player->lastPathPoint = player->getPosition();
  player->updatePath(player->getPosition() + Vec2(200, 0));
  player->walk();
  TrailParticle* spark = nullptr;
  for (engine::Node* child : level->getChildren()) {
    if (auto* found = dynamic_cast<TrailParticle*>(child)) spark = found;
  }
  ASSERT_NE(spark, nullptr);
  // Holding a reference keeps the spark readable after it has left the level; the release at the
  // end balances it.
  spark->retain();
  EXPECT_EQ(spark->getPosition(), player->getPosition());
  EXPECT_EQ(spark->getColor(), engine::Color3B(0, 240, 255));
  const float startScale = spark->getScale();
  EXPECT_GE(startScale, 0.6f);
  EXPECT_LT(startScale, 1.1f);
  stepActions(30);
  EXPECT_GT(spark->getScale(), startScale);
  EXPECT_NE(spark->getPosition(), player->getPosition());
  // 30 + 62 frames at 60 per second make 1.53 s, just past the longest life of 1.5 s.
  stepActions(62);  // past 1.2 x 1.25 s
  EXPECT_EQ(spark->getParent(), nullptr);
  EXPECT_EQ(spark->getOpacity(), 0);
  spark->release();
}

TEST_F(PlayerTest, TheOrbFollowsADrawnPathToTheTarget) {
  addPlayer(100, 160);
  player->touchesBegan(Vec2(300, 160));
  frames(20);
  player->touchesMoved(Vec2(300, 250));
  frames(20);
  player->touchesEnded(Vec2(300, 250));
  EXPECT_FALSE(player->pathDots.empty());
  frames(300);
  EXPECT_TRUE(player->pathDots.empty());
  // The marker halts once it is 2 points or less from the target, and the orb stops within 5
  // points of the marker, so neither lands exactly on the point.
  EXPECT_LE(player->pathEndMarker->getPosition().distance(Vec2(300, 250)), 2.0f);
  EXPECT_LE(player->getPosition().distance(player->pathEndMarker->getPosition()), 5.0f);
  EXPECT_EQ(player->GetLinearVelocity(), b2Vec2(0.0f, 0.0f));
  EXPECT_EQ(player->pathEndMarker->getOpacity(), 0);
}

TEST_F(PlayerTest, AWallStopsTheMarkerAndThePlayer) {
  addPlayer(100, 160);
  addBox(kTagWall, Vec2(200, 160), Vec2(5, 150), kCategoryWall, kMaskWall);
  player->touchesBegan(Vec2(300, 160));
  frames(300);
  // The wall's near face is at x = 200 - 5 = 195. The target lies behind it, so the marker is held
  // there and the orb with it. The lower limit of 150 proves that the orb did set off.
  EXPECT_LT(player->pathEndMarker->getPosition().x, 195.0f);
  EXPECT_LT(player->getPosition().x, 195.0f);
  EXPECT_GT(player->getPosition().x, 150.0f);
}

TEST_F(PlayerTest, DirectionEyeSitsOnItsCircleTowardTheHeading) {
  addPlayer(100, 160);
  player->touchesBegan(Vec2(300, 160));  // travel along +x: heading 90 degrees
  frames(10);
  engine::Sprite* eye = player->orb->directionEye;
  EXPECT_NEAR(eye->getRotation(), 90.0f, 1e-2);
  // The orb's centre is at (15, 15) in its own coordinates and the eye circles it at 25 points.
  // Heading 0 is up and 90 is right, hence (40, 15).
  EXPECT_NEAR(eye->getPosition().x, 15.0f + 25.0f, 1e-2);
  EXPECT_NEAR(eye->getPosition().y, 15.0f, 1e-2);
}

}  // namespace

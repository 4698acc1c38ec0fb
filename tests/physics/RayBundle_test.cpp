// Rays cast through a bundle end exactly as the world's own ray casts end:
// the same closest blocker, point, normal and nothing-hit, over thousands of
// random rays in a cluttered world of walls at all angles, circles, a chain,
// bodies that block only sometimes and bodies that never do; also when the
// bundle gives up (too many fixtures, a ray outside its box, other rules).
#include "physics/RayBundle.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "physics/CollisionCategories.h"
#include "physics/PhysicsTestWorld.h"
#include "physics/SightStandIns.h"

using physics_test::SpritePtr;
using physics_test::StandInDoor;

namespace {

class RayBundleTest : public ::testing::Test {
 protected:
  RayBundleTest() : world(b2Vec2(0.0f, 0.0f)), random(20261224) {}

  float uniform(float low, float high) { return std::uniform_real_distribution<float>(low, high)(random); }

  b2Body* body(b2BodyType type, b2Vec2 at, float angle, SpriteEX* sprite) {
    b2BodyDef def;
    def.type = type;
    def.position = at;
    def.angle = angle;
    if (sprite) {
      sprites.emplace_back(sprite);
      def.userData.pointer = sprite->bodyUserData();
    }
    return world.CreateBody(&def);
  }

  static SpriteEX* tagged(int tag) {
    auto* sprite = new SpriteEX();
    sprite->setTag(tag);
    return sprite;
  }

  // A level-like clutter over 30 × 20 m: long thin walls framing the room and
  // crossing it at any angle, circles for the player, enemies and atoms,
  // doors open and closed, a body without a sprite and a chain.
  void clutter(int walls) {
    while (b2Body* old = world.GetBodyList()) world.DestroyBody(old);
    sprites.clear();
    b2PolygonShape box;
    for (int i = 0; i < walls; ++i) {
      b2Body* wall = body(b2_staticBody, b2Vec2(uniform(0, 30), uniform(0, 20)), uniform(0, 3.14159f),
                          tagged(kTagWall));
      box.SetAsBox(uniform(0.1f, 5.0f), uniform(0.1f, 0.4f));
      wall->CreateFixture(&box, 0.0f);
    }
    b2CircleShape circle;
    const int circleTags[] = {kTagPlayer, kTagEnemy, kTagEnemy, kTagAtom, kTagAtom, kTagKey, kTagPortal};
    for (int i = 0; i < 28; ++i) {
      circle.m_radius = uniform(0.2f, 0.8f);
      b2Body* round = body(b2_dynamicBody, b2Vec2(uniform(0, 30), uniform(0, 20)), 0,
                           tagged(circleTags[i % 7]));
      round->CreateFixture(&circle, 1.0f);
    }
    for (bool closed : {true, false, true}) {
      b2Body* door = body(b2_staticBody, b2Vec2(uniform(0, 30), uniform(0, 20)), uniform(0, 3.14159f),
                          new StandInDoor(closed));
      box.SetAsBox(1.0f, 0.15f);
      door->CreateFixture(&box, 0.0f);
    }
    b2Body* bare = body(b2_staticBody, b2Vec2(12, 8), 0.3f, nullptr);
    box.SetAsBox(0.6f, 0.6f);
    bare->CreateFixture(&box, 0.0f);
    b2Vec2 zigzag[6] = {{3, 3}, {5, 6}, {7, 3}, {9, 6}, {11, 3}, {13, 6}};
    b2ChainShape chain;
    chain.CreateChain(zigzag, 6, zigzag[0], zigzag[5]);
    body(b2_staticBody, b2Vec2(4, 9), 0, nullptr)->CreateFixture(&chain, 0.0f);
    world.Step(physics_test::kFrame, 8, 1);  // the circles' boxes as after a frame
  }

  static void expectSameEnd(const RayCastClosestCallback& viaWorld, const RayCastClosestCallback& viaBundle) {
    ASSERT_EQ(viaWorld.hit, viaBundle.hit);
    if (!viaWorld.hit) return;
    EXPECT_EQ(viaWorld.body, viaBundle.body);
    EXPECT_EQ(viaWorld.point.x, viaBundle.point.x);
    EXPECT_EQ(viaWorld.point.y, viaBundle.point.y);
    EXPECT_EQ(viaWorld.normal.x, viaBundle.normal.x);
    EXPECT_EQ(viaWorld.normal.y, viaBundle.normal.y);
  }

  // Bundles of `rays` rays of up to `reach` metres from random points.
  void compareBundles(int bundles, int rays, float reach, bool ignoreEnemies, int* hits) {
    for (int b = 0; b < bundles; ++b) {
      const b2Vec2 from(uniform(-1, 31), uniform(-1, 21));
      std::vector<b2Vec2> points = {from};
      for (int r = 0; r < rays; ++r) points.emplace_back(from.x + uniform(-reach, reach), from.y + uniform(-reach, reach));
      RayCastClosestCallback rules;
      rules.ignoreEnemies = ignoreEnemies;
      const RayBundle bundle(world, RayBundle::around(points.data(), static_cast<int>(points.size())), rules);
      for (int r = 1; r <= rays; ++r) {
        RayCastClosestCallback viaWorld, viaBundle;
        viaWorld.ignoreEnemies = viaBundle.ignoreEnemies = ignoreEnemies;
        world.RayCast(&viaWorld, from, points[r]);
        bundle.RayCast(&viaBundle, from, points[r]);
        SCOPED_TRACE(testing::Message() << "bundle " << b << ", ray " << r << " from " << from.x << "," << from.y
                                        << " to " << points[r].x << "," << points[r].y);
        expectSameEnd(viaWorld, viaBundle);
        if (viaWorld.hit) ++*hits;
        if (HasFailure()) return;
      }
    }
  }

  b2World world;
  std::mt19937 random;
  std::vector<SpritePtr<SpriteEX>> sprites;
};

TEST_F(RayBundleTest, EveryRayEndsAsTheWorldsOwnRayCast) {
  struct Case {
    const char* name;
    int walls;
    int rays;
    float reach;
  };
  const Case cases[] = {
      {"feelers among few walls", 12, 4, 1.3f},
      {"feelers in clutter", 40, 4, 1.3f},
      {"looks across the room", 40, 5, 25.0f},
      {"looks across a crowded room", 90, 5, 25.0f},  // many bundles find too much and fall back
      {"middling rays", 25, 6, 6.0f},
  };
  for (const Case& c : cases) {
    for (bool ignoreEnemies : {true, false}) {
      SCOPED_TRACE(testing::Message() << c.name << (ignoreEnemies ? ", enemies ignored" : ", enemies block"));
      clutter(c.walls);
      int hits = 0;
      compareBundles(400, c.rays, c.reach, ignoreEnemies, &hits);
      if (HasFailure()) return;
      // The cases are only worth something if rays do hit things.
      EXPECT_GT(hits, 40);
    }
  }
}

TEST_F(RayBundleTest, RaysOutsideTheBoxOrUnderOtherRulesGoToTheWorld) {
  clutter(30);
  const b2Vec2 from(15, 10);
  const b2Vec2 points[] = {from, b2Vec2(16, 11)};
  RayCastClosestCallback rules;
  const RayBundle bundle(world, RayBundle::around(points, 2), rules);
  for (int i = 0; i < 300; ++i) {
    const b2Vec2 to(uniform(0, 30), uniform(0, 20));  // mostly outside the small box
    for (bool ignoreEnemies : {true, false}) {
      RayCastClosestCallback viaWorld, viaBundle;
      viaWorld.ignoreEnemies = viaBundle.ignoreEnemies = ignoreEnemies;
      world.RayCast(&viaWorld, from, to);
      bundle.RayCast(&viaBundle, from, to);
      expectSameEnd(viaWorld, viaBundle);
      if (HasFailure()) return;
    }
  }
}

}  // namespace

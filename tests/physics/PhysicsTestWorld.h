#pragma once
// A zero-gravity world stepped the way the level steps it, and small bodies
// with the game's filter values, for the physics tests.
#include <box2d/box2d.h>

#include <memory>
#include <string>
#include <vector>

#include "physics/MyContactListener.h"
#include "physics/SpriteEX.h"

namespace physics_test {

constexpr float kFrame = 1.0f / 60.0f;

// Sprites are reference counted; the test holds the creator's reference.
struct ReleaseSprite {
  void operator()(SpriteEX* sprite) const { sprite->release(); }
};
template <typename T>
using SpritePtr = std::unique_ptr<T, ReleaseSprite>;

template <typename T, typename... Args>
SpritePtr<T> makeSprite(Args&&... args) {
  return SpritePtr<T>(new T(std::forward<Args>(args)...));
}

struct BodyPlan {
  b2BodyType type = b2_dynamicBody;
  b2Vec2 position{0.0f, 0.0f};
  uint16_t category = 0x0001;
  uint16_t mask = 0xFFFF;
  // A circle of this radius, or a box of these half extents when boxHalf.x > 0.
  float radius = 0.5f;
  b2Vec2 boxHalf{0.0f, 0.0f};
};

class TestWorld {
 public:
  TestWorld() : world(b2Vec2(0.0f, 0.0f)) { world.SetContactListener(&listener); }
  ~TestWorld() { world.SetContactListener(nullptr); }

  // A body with one fixture; its user data is `sprite` (none when null),
  // and the sprite's `body` is set.
  b2Body* add(SpriteEX* sprite, const BodyPlan& plan) {
    b2BodyDef def;
    def.type = plan.type;
    def.position = plan.position;
    if (sprite) def.userData.pointer = sprite->bodyUserData();
    b2Body* body = world.CreateBody(&def);

    b2CircleShape circle;
    b2PolygonShape box;
    b2FixtureDef fixture;
    if (plan.boxHalf.x > 0.0f) {
      box.SetAsBox(plan.boxHalf.x, plan.boxHalf.y);
      fixture.shape = &box;
    } else {
      circle.m_radius = plan.radius;
      fixture.shape = &circle;
    }
    fixture.density = 1.0f;
    fixture.friction = 0.0f;
    fixture.restitution = 0.0f;
    fixture.filter.categoryBits = plan.category;
    fixture.filter.maskBits = plan.mask;
    body->CreateFixture(&fixture);
    if (sprite) sprite->body = body;
    return body;
  }

  void step() { world.Step(kFrame, 8, 1); }

  MyContactListener listener;
  b2World world;
};

}  // namespace physics_test

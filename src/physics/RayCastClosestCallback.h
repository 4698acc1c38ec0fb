#pragma once
// The ray cast through which enemies look for the player and plan their way:
// it finds the closest fixture that blocks the ray.
//
// What blocks, by the tag of the body's sprite:
//   - a body without a sprite: always;
//   - walls (13) and the player (1): always;
//   - enemies (10): unless ignoreEnemies;
//   - doors (14) and force fields (45): while the object's blocksSight() says
//     so (a door while closed, a field while switched on);
//   - anything else (keys, atoms, portals, discs, shock waves, the path end
//     marker): never.
#include <box2d/box2d.h>

class RayCastClosestCallback : public b2RayCastCallback {
 public:
  RayCastClosestCallback() = default;

  void DontIgnoreEnemy() { ignoreEnemies = false; }

  // Returns -1 for a fixture that does not block (Box2D then ignores it);
  // records a blocking one and returns its fraction, which clips the ray
  // there, so the last fixture recorded is the closest blocking one.
  float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal,
                      float fraction) override;

  // Whether `fixture` stops the ray under the rules above (and this
  // callback's ignoreEnemies); the rest are reported back as ignored.
  bool blocks(b2Fixture* fixture) const;

  bool ignoreEnemies = true;
  bool hit = false;
  b2Vec2 point{0.0f, 0.0f};
  b2Vec2 normal{0.0f, 0.0f};
  // The body of the closest blocking fixture; meaningful once `hit` is set.
  b2Body* body = nullptr;
};

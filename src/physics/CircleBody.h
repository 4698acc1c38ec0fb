#pragma once
// The round bodies of the sprites that move on their own: the player, the
// enemies, their shots and the path marker. Each is a dynamic body with one
// circle fixture at its centre; what differs is named below, and whatever is
// not named keeps Box2D's default.
#include <box2d/box2d.h>

#include <cstdint>

class SpriteEX;

struct CircleBodyDef {
  b2Vec2 position{0.0f, 0.0f};  // metres
  float radius = 0.0f;          // metres
  float density = 0.0f;
  float friction = 0.0f;
  float restitution = 0.0f;
  uint16_t category = 0;
  uint16_t mask = 0;
  bool allowSleep = true;
  bool fixedRotation = false;
  bool bullet = false;
};

// A dynamic body in `world` with `owner` as its user data and the circle
// fixture `def` describes.
b2Body* makeCircleBody(b2World* world, SpriteEX* owner, const CircleBodyDef& def);

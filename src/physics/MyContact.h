#pragma once
// One pair of fixtures that are touching, as Box2D ordered them.
#include <box2d/box2d.h>

struct MyContact {
  b2Fixture* fixtureA = nullptr;
  b2Fixture* fixtureB = nullptr;

  // Order matters: {A, B} is not {B, A}.
  bool operator==(const MyContact& other) const {
    return fixtureA == other.fixtureA && fixtureB == other.fixtureB;
  }
  bool operator!=(const MyContact& other) const { return !(*this == other); }
};

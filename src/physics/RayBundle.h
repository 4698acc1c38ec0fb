#pragma once
// Several rays from about one place, cast against what one broad-phase query
// around them all found.
//
// An enemy casts its four feelers, or its five looks at the player, every
// frame. Each b2World::RayCast walks the broad-phase tree again, and with the
// long thin walls of a level the tree's boxes overlap so much that a short
// feeler visits most of it. One box query for the whole bundle, then a cheap
// box test per found fixture, reports the same hits.
//
// The rays look for the closest blocker, by the rules of a
// RayCastClosestCallback: fixtures those rules ignore are left out at once.
// A ray here ends with the callback holding what b2World::RayCast would have
// left in it: the same closest fixture, point, normal and fraction. Only the
// order of the reports differs, so where two blockers are hit at exactly the
// same fraction the one kept may be the other.
#include <box2d/box2d.h>

#include "physics/RayCastClosestCallback.h"

class RayBundle {
 public:
  // Finds the fixtures that block under `rules` and whose broad-phase boxes
  // meet `box`; every ray cast later must lie inside it, and be cast with
  // the same rules.
  RayBundle(const b2World& world, const b2AABB& box, const RayCastClosestCallback& rules);

  // The box around `count` points: a ray's start and the ends of its rays.
  static b2AABB around(const b2Vec2* points, int count);

  // As world.RayCast(callback, from, to). A ray that leaves the box, one
  // cast with other rules, or a bundle that found more fixtures than it
  // keeps, goes to the world itself.
  void RayCast(RayCastClosestCallback* callback, const b2Vec2& from, const b2Vec2& to) const;

  static constexpr int kMostCandidates = 64;

 private:
  struct Candidate {
    b2Fixture* fixture;
    int child;
    b2AABB box;  // the child's box with a margin: nothing moves while the bundle is used
  };
  class Gatherer;

  const b2World& world_;
  const RayCastClosestCallback rules_;  // only its rules are used
  b2AABB box_;
  Candidate candidates_[kMostCandidates];
  int count_ = 0;
  bool overflowed_ = false;
};

#pragma once
// Stand-ins for the door and the force field in the sight tests: only the
// state a ray asks about.
#include "physics/CollisionCategories.h"
#include "physics/SpriteEX.h"

namespace physics_test {

class StandInDoor : public SpriteEX {
 public:
  explicit StandInDoor(bool isClosed) : closed(isClosed) { setTag(kTagDoor); }
  bool blocksSight() const override { return closed; }
  bool closed;
};

class StandInField : public SpriteEX {
 public:
  explicit StandInField(bool isActive) : active(isActive) { setTag(kTagForceField); }
  bool blocksSight() const override { return active; }
  bool active;
};

}  // namespace physics_test

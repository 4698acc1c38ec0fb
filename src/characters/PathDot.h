#pragma once
// One glowing dot of the player's path. The level's path pulse makes it
// pulse until the orb eats it.
#include "engine/nodes/Factory.h"
#include "engine/nodes/Sprite.h"

class PathDot : public engine::Sprite {
 public:
  // "star.png", half transparent, still; without the picture an undrawn dot
  // (the path is part of the rules, its picture is not).
  static PathDot* create();

 protected:
  friend struct engine::FactoryAccess;
  PathDot() = default;
  bool init();
};

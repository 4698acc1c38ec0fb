#pragma once
// One glowing dot of the player's trail, pulsing until the orb eats it.
#include "engine/Factory.h"
#include "engine/Sprite.h"

class PathDot : public engine::Sprite {
 public:
  // "star.png", half transparent, pulsing for ever; null without the picture.
  static PathDot* create();

 protected:
  friend struct engine::FactoryAccess;
  PathDot() = default;
  bool init();
};

#pragma once
// The small pulsing ball that flies ahead of the player's orb toward the
// touch and lays the trail. It is a physics body so that walls, doors and
// force fields stop it; it touches nothing else.
#include <box2d/box2d.h>

#include "engine/nodes/Factory.h"
#include "physics/SpriteEX.h"

class PathEndMarker : public SpriteEX {
 public:
  // The look: "orbCenter.png", scaled 0.75, light blue, pulsing. Null
  // without the picture.
  static PathEndMarker* create();

  // The body in `world` at `position` (metres), angle 0.
  void add(b2World* world, const b2Vec2& position);

 protected:
  friend struct engine::FactoryAccess;
  PathEndMarker() = default;
  bool init();
};

#pragma once
// A level layer with its real Box2D world and contact listener, the real
// player on it, and frames run the way the level runs them (world step, the
// contact pass, the body pass with every OnTick, then the engine's actions).
// Level objects are placed as the loader places them; sound is on.
#include <box2d/box2d.h>

#include "support/LevelFixture.h"

namespace objectstest {

class ObjectsLevelTest : public leveltest::LevelWithPlayer {
 protected:
  ObjectsLevelTest() { levelOptions.part = 1; }

  // Moves the player's body to design position (x, y), between frames.
  void movePlayer(float x, float y) {
    player->body->SetTransform(b2Vec2(x / 32.0f, y / 32.0f), 0.0f);
    player->body->SetLinearVelocity(b2Vec2(0, 0));
    player->body->SetAwake(true);
    syncNodes();
  }
};

}  // namespace objectstest

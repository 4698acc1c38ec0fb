#pragma once
// A level layer with its real Box2D world and contact listener, the player on
// it (sound off), and frames run the way the level runs them: world step,
// body pass with each sprite's OnTick, then the engine's actions.
#include <box2d/box2d.h>

#include "physics/CollisionCategories.h"
#include "physics/SpriteEX.h"
#include "support/LevelFixture.h"

namespace playertest {

class PlayerLevelTest : public leveltest::LevelWithPlayer {
 protected:
  PlayerLevelTest() {
    levelOptions.soundOn = false;
    levelOptions.playerZ = 1;
  }

  // A fresh level at another Scale with the player at design (100, 160).
  void rebuildAt(float scale) {
    useScale(scale);
    newLevel();
    addPlayer(100, 160);
  }

  // A plain physics sprite with `tag` and a box body (half extents in points).
  SpriteEX* addBox(int tag, engine::Vec2 centre, engine::Vec2 half, uint16_t category, uint16_t mask,
                   b2BodyType type = b2_staticBody) {
    SpriteEX* sprite = SpriteEX::create("orbDot.png");
    level->addChild(sprite);
    sprite->setTag(tag);
    addBoxBody(sprite, centre, half, category, mask, type);
    return sprite;
  }

  uint16_t fixtureMask() const { return player->body->GetFixtureList()->GetFilterData().maskBits; }
  float speedOf(const b2Body* body) const { return body->GetLinearVelocity().Length(); }
};

}  // namespace playertest

#pragma once
// What the player, enemy and object tests stand on: a real level layer with
// its Box2D world and contact listener, the art of a Scale, the real player
// placed as the loader places it, and sprites put on their bodies as the
// level's body pass puts them.
#include <box2d/box2d.h>

#include "app/GameData.h"
#include "characters/Player.h"
#include "engine/Node.h"
#include "level/LevelScene.h"
#include "physics/MyContactListener.h"
#include "physics/SpriteEX.h"

namespace reallevel {

// Scale 1 is the small screen's art, 2.1333 the tablet's.
inline void useScale(float scale) {
  GameData.Scale = scale;
  GameData.PtmRatio = 32.0f * scale;
  GameData.ResourceDir = scale > 2.0f ? "IPad/" : "IPhone/";
}

// A fresh level layer on `scene` (at depth `z`, with `tag`) whose world has
// its contact listener; null when the layer cannot be made.
inline LevelScene* addLevel(engine::Node* scene, int z = 0, int tag = engine::Node::kInvalidTag) {
  LevelScene* level = LevelScene::create();
  if (!level) return nullptr;
  scene->addChild(level, z, tag);
  level->contactListener = new MyContactListener();
  level->world->SetContactListener(level->contactListener);
  return level;
}

// The real player at design position (x, y), a child of `level` at depth `z`,
// as the loader places it; null without its picture.
inline Player* addPlayer(LevelScene* level, float x, float y, int z) {
  Player* player = Player::initPlayer();
  if (!player) return nullptr;
  level->addChild(player, z);
  player->add(level, x, y);
  level->player = player;
  return player;
}

// Puts every sprite on its body without a step, as the body pass does.
inline void syncNodes(LevelScene* level) {
  for (b2Body* body = level->world->GetBodyList(); body; body = body->GetNext()) {
    if (SpriteEX* sprite = SpriteEX::fromBody(body))
      sprite->setPosition(body->GetPosition().x * GameData.PtmRatio, body->GetPosition().y * GameData.PtmRatio);
  }
}

}  // namespace reallevel

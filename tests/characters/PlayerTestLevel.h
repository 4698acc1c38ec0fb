#pragma once
// A level layer with its real Box2D world and contact listener, the player on
// it, and frames run the way the level runs them: world step, body pass with
// each sprite's OnTick, then the engine's actions.
#include <box2d/box2d.h>

#include "app/GameData.h"
#include "characters/Player.h"
#include "level/LevelScene.h"
#include "physics/CollisionCategories.h"
#include "physics/MyContactListener.h"
#include "physics/SpriteEX.h"
#include "objects/RealLevel.h"
#include "support/GameFixture.h"

namespace playertest {

class PlayerLevelTest : public gametest::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    useScale(1.0f);
    GameData.GameSpeed = 1.0f;
    GameData.GameMode = 14;
    GameData.SoundOn = false;
    makeLevel();
  }

  void makeLevel() {
    level = reallevel::addLevel(scene());
    ASSERT_NE(level, nullptr);
  }

  // A fresh level at another Scale with the player at design (100, 160).
  void rebuildAt(float scale) {
    if (level) level->removeFromParent();
    player = nullptr;
    useScale(scale);
    makeLevel();
    addPlayer(100, 160);
  }

  static void useScale(float scale) { reallevel::useScale(scale); }

  // The player at design position (x, y), as the loader places it.
  Player* addPlayer(float x, float y) {
    player = reallevel::addPlayer(level, x, y, 1);
    EXPECT_NE(player, nullptr);
    syncNodes();
    return player;
  }

  // A plain physics sprite with `tag` and a box body (half extents in points).
  SpriteEX* addBox(int tag, engine::Vec2 centre, engine::Vec2 half, uint16_t category, uint16_t mask,
                   b2BodyType type = b2_staticBody) {
    SpriteEX* sprite = SpriteEX::create("orbDot.png");
    level->addChild(sprite);
    sprite->setTag(tag);
    b2BodyDef def;
    def.type = type;
    def.position.Set(centre.x / GameData.PtmRatio, centre.y / GameData.PtmRatio);
    def.userData.pointer = sprite->bodyUserData();
    sprite->body = level->world->CreateBody(&def);
    b2PolygonShape box;
    box.SetAsBox(half.x / GameData.PtmRatio, half.y / GameData.PtmRatio);
    b2FixtureDef fixture;
    fixture.shape = &box;
    fixture.density = 1.0f;
    fixture.filter.categoryBits = category;
    fixture.filter.maskBits = mask;
    sprite->body->CreateFixture(&fixture);
    sprite->setPosition(centre);
    return sprite;
  }

  // Puts every sprite on its body without a step, as the body pass does.
  void syncNodes() { reallevel::syncNodes(level); }

  // Whole level frames of 1/60 s: the level's own update, then the actions.
  void frames(int count = 1) {
    level->paused = false;
    for (int i = 0; i < count; ++i) {
      level->update(static_cast<float>(kFrame));
      stepActions(1);
    }
  }

  uint16_t fixtureMask() const { return player->body->GetFixtureList()->GetFilterData().maskBits; }
  float speedOf(const b2Body* body) const { return body->GetLinearVelocity().Length(); }

  LevelScene* level = nullptr;
  Player* player = nullptr;
};

}  // namespace playertest

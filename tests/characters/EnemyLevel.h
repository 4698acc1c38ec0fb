#pragma once
// A small real level for the enemy tests: a level layer with its Box2D world
// and contact listener, the player, and helpers to place enemies, walls and
// simple stand-ins, then to run whole frames (the level's step, contact pass
// and body pass, with every engine action).
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/GameData.h"
#include "characters/Enemy.h"
#include "characters/Player.h"
#include "characters/Projectile.h"
#include "engine/Node.h"
#include "engine/RefVector.h"
#include "level/LevelScene.h"
#include "physics/CollisionCategories.h"
#include "physics/MyContactListener.h"
#include "objects/RealLevel.h"
#include "support/GameFixture.h"

namespace enemytest {

constexpr float kDegrees = 57.29578f;
constexpr float kRadiansPerDegree = 0.01745329238474369f;
constexpr int kFramesPerSecond = 60;

// A body-carrying stand-in for objects whose only part in these tests is
// their tag, their collision filter and whether they block sight.
class StandIn : public SpriteEX {
 public:
  StandIn(int tag, bool blocking) : blocking_(blocking) { setTag(tag); }
  bool blocksSight() const override { return blocking_; }

 private:
  bool blocking_;
};

class EnemyLevel : public gametest::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    saved_ = Saved{GameData.ResourceDir, GameData.Scale,     GameData.PtmRatio, GameData.GameSpeed,
                   GameData.GameMode,    GameData.SoundOn,   GameData.Atoms,    GameData.EnemyCount,
                   GameData.Unseen};
    GameData.ResourceDir = "IPhone/";
    GameData.Scale = 1.0f;
    GameData.PtmRatio = 32.0f;
    GameData.GameSpeed = 1.0f;
    GameData.GameMode = 14;
    GameData.SoundOn = false;
    GameData.Atoms = 0;
    GameData.Unseen = true;

    level = reallevel::addLevel(scene(), LevelScene::kLevelLayerZ, LevelScene::kLevelLayerTag);
    ASSERT_NE(level, nullptr);
    ASSERT_NE(level->world, nullptr);
    level->paused = false;
  }

  void TearDown() override {
    standIns_.clear();
    GameData.ResourceDir = saved_.resourceDir;
    GameData.Scale = saved_.scale;
    GameData.PtmRatio = saved_.ptm;
    GameData.GameSpeed = saved_.gameSpeed;
    GameData.GameMode = saved_.mode;
    GameData.SoundOn = saved_.soundOn;
    GameData.Atoms = saved_.atoms;
    GameData.EnemyCount = saved_.enemyCount;
    GameData.Unseen = saved_.unseen;
    GameFixture::TearDown();
  }

  // The player at design point (x, y). Shots fly through it unless `hittable`,
  // so a test of the enemy's side does not end in the player's death.
  Player* addPlayer(float x, float y, bool hittable = false) {
    Player* player = reallevel::addPlayer(level, x, y, 99);
    EXPECT_NE(player, nullptr);
    if (!player) return nullptr;
    if (!hittable) player->UpdateFilterState(kCategoryProjectile | kCategoryEnemy, false);
    player->setPosition(x, y);
    return player;
  }

  Enemy* addEnemy(int kind, float x, float y, const std::string& patrol = "") {
    Enemy* enemy = Enemy::create();
    EXPECT_NE(enemy, nullptr);
    level->addChild(enemy, 56);
    enemy->add(level, "crystalStar", 1.0f, false, x, y, true, false, kind);
    enemy->patrolType = patrol;
    return enemy;
  }

  // A horizontal wall (64 x 8 design points) centred on (x, y), turned by `angle` degrees.
  void addWall(float x, float y, float angle = 0.0f, const std::string& image = "wall.png") {
    level->addWall(x, y, image, angle, false);
  }

  // A static box of half size (hw, hh) design points with a stand-in sprite.
  StandIn* addStandIn(int tag, bool blocking, float x, float y, float hw, float hh, uint16_t category,
                      uint16_t mask) {
    auto* sprite = new StandIn(tag, blocking);
    standIns_.pushBack(sprite);
    sprite->release();
    level->addChild(sprite, 50);
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position.Set(x / 32.0f, y / 32.0f);
    def.userData.pointer = sprite->bodyUserData();
    b2Body* body = level->world->CreateBody(&def);
    b2PolygonShape box;
    box.SetAsBox(hw / 32.0f, hh / 32.0f);
    b2FixtureDef fixture;
    fixture.shape = &box;
    fixture.density = 1.0f;
    fixture.filter.categoryBits = category;
    fixture.filter.maskBits = mask;
    body->CreateFixture(&fixture);
    sprite->body = body;
    sprite->setPosition(x, y);
    return sprite;
  }

  // Whole frames: the level's own update (step, contacts, bodies) and every
  // running action, as the director runs them.
  void frames(int count) {
    for (int i = 0; i < count; ++i) {
      level->update(static_cast<float>(kFrame));
      stepActions(1);
    }
  }

  // Keeps the enemy's heading where the test puts it (`degrees` clockwise
  // from +y): it has "moved" to where it stands.
  static void holdHeading(Enemy* enemy, float degrees) {
    enemy->lastPosition = enemy->getPosition();
    enemy->heading = degrees * kRadiansPerDegree;
  }

  // Puts a body (and its sprite) at design point (x, y), as a frame would.
  static void place(SpriteEX* sprite, float x, float y) {
    sprite->SetTransform(x / 32.0f, y / 32.0f, 0.0f);
    sprite->setPosition(x, y);
  }

  std::vector<Projectile*> shots() const {
    std::vector<Projectile*> found;
    for (engine::Node* child : level->getChildren()) {
      if (auto* shot = dynamic_cast<Projectile*>(child)) found.push_back(shot);
    }
    return found;
  }

  int bodyCount() const { return level->world->GetBodyCount(); }

  static float speedOf(const SpriteEX* sprite) { return sprite->GetLinearVelocity().Length(); }
  // Direction of travel, degrees clockwise from +y.
  static float directionOf(const SpriteEX* sprite) {
    const b2Vec2 v = sprite->GetLinearVelocity();
    return std::atan2(v.x, v.y) * kDegrees;
  }

  LevelScene* level = nullptr;

 private:
  struct Saved {
    std::string resourceDir;
    float scale, ptm, gameSpeed;
    int mode;
    bool soundOn;
    int atoms, enemyCount;
    bool unseen;
  };
  Saved saved_;
  engine::RefVector<StandIn> standIns_;
};

}  // namespace enemytest

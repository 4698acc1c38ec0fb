#pragma once
// A small real level for the enemy tests (sound off): a level layer with its
// Box2D world and contact listener, the player, and helpers to place enemies,
// walls and simple stand-ins, then to run whole frames (the level's step,
// contact pass and body pass, with every engine action).
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/DesignMetres.h"
#include "characters/Enemy.h"
#include "characters/Projectile.h"
#include "engine/core/Angles.h"
#include "engine/core/RefVector.h"
#include "physics/CollisionCategories.h"
#include "physics/SpriteEX.h"
#include "support/LevelFixture.h"

namespace enemytest {

using engine::kRadiansPerDegree;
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

class EnemyLevel : public leveltest::HandBuiltLevel {
 protected:
  EnemyLevel() {
    levelOptions.soundOn = false;
    levelOptions.levelZ = LevelScene::kLevelLayerZ;
    levelOptions.levelTag = LevelScene::kLevelLayerTag;
  }

  void SetUp() override {
    HandBuiltLevel::SetUp();
    ASSERT_NE(level, nullptr);
    ASSERT_NE(level->world, nullptr);
    level->paused = false;
  }

  void TearDown() override {
    standIns_.clear();
    HandBuiltLevel::TearDown();
  }

  // The player at design point (x, y). Shots fly through it unless `hittable`,
  // so a test of the enemy's side does not end in the player's death.
  Player* addPlayer(float x, float y, bool hittable = false) {
    Player* player = placePlayer(x, y);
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
    addBoxBody(sprite, engine::Vec2(x, y), engine::Vec2(hw, hh), category, mask);
    return sprite;
  }

  // Keeps the enemy's heading where the test puts it (`degrees` clockwise
  // from +y): it has "moved" to where it stands.
  static void holdHeading(Enemy* enemy, float degrees) {
    enemy->lastPosition = enemy->getPosition();
    enemy->heading = degrees * kRadiansPerDegree;
  }

  // Puts a body (and its sprite) at design point (x, y), as a frame would.
  static void place(SpriteEX* sprite, float x, float y) {
    sprite->SetTransform(x / kDesignPointsPerMetre, y / kDesignPointsPerMetre, 0.0f);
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
    return std::atan2(v.x, v.y) * engine::kDegreesPerRadian;
  }

 private:
  engine::RefVector<StandIn> standIns_;
};

}  // namespace enemytest

#pragma once
// A level layer with its real Box2D world and contact listener, the real
// player on it, and frames run the way the level runs them (world step, the
// contact pass, the body pass with every OnTick, then the engine's actions).
// Level objects are placed as the loader places them.
#include <box2d/box2d.h>

#include <string>

#include "app/GameData.h"
#include "characters/Player.h"
#include "engine/AudioEngine.h"
#include "level/LevelScene.h"
#include "objects/RealLevel.h"
#include "physics/DesignMetres.h"
#include "physics/MyContactListener.h"
#include "physics/SpriteEX.h"
#include "support/GameFixture.h"

namespace objectstest {

class ObjectsLevelTest : public gametest::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    useScale(1.0f);
    GameData.GameSpeed = 1.0f;
    GameData.GameMode = 14;
    GameData.SoundOn = true;
    GameData.SoundFXVolume = 1.0f;
    GameData.KeysTotal = GameData.KeysCollected = 0;
    GameData.InnerKeysTotal = GameData.InnerKeysCollected = 0;
    GameData.LevelAtoms = 0;
    GameData.PreviousAtoms = 0;
    GameData.Atoms = 0;
    GameData.CurrentPart = 1;
    newLevel();
  }

  // A fresh, empty level layer in place of the current one.
  void newLevel() {
    if (level) level->removeFromParent();
    player = nullptr;
    level = reallevel::addLevel(scene());
    ASSERT_NE(level, nullptr);
    engine::AudioEngine::shared().clearEffectLog();
  }

  static void useScale(float scale) { reallevel::useScale(scale); }

  // The player at design position (x, y), as the loader places it.
  Player* addPlayer(float x, float y) {
    player = reallevel::addPlayer(level, x, y, 99);
    EXPECT_NE(player, nullptr);
    syncNodes();
    return player;
  }

  // Moves the player's body to design position (x, y), between frames.
  void movePlayer(float x, float y) {
    player->body->SetTransform(b2Vec2(x / kDesignPointsPerMetre, y / kDesignPointsPerMetre), 0.0f);
    player->body->SetLinearVelocity(b2Vec2(0, 0));
    player->body->SetAwake(true);
    syncNodes();
  }

  void syncNodes() { reallevel::syncNodes(level); }

  // Whole level frames of 1/60 s: the level's own update, then the actions.
  void frames(int count = 1) {
    for (int i = 0; i < count; ++i) {
      if (!level->isEnding()) level->paused = false;
      level->update(static_cast<float>(kFrame));
      stepActions(1);
    }
  }

  // How many times the effect has been started since the log was cleared.
  static int plays(const std::string& sound) {
    int count = 0;
    for (const auto& play : engine::AudioEngine::shared().effectLog())
      if (play.path == sound) ++count;
    return count;
  }

  LevelScene* level = nullptr;
  Player* player = nullptr;
};

}  // namespace objectstest

#pragma once
// The one level fixture of the tests. A LevelFixture is the game brought up
// (GameFixture) with a level being played: level files written into a scratch
// folder searched before the resources, loaded as a bare layer or started as a
// whole scene, and the window drawn and probed. HandBuiltLevel adds an empty
// level layer that a test fills itself, run a frame at a time as the level
// runs it; LevelWithPlayer adds the real player on it. What each test suite
// needs besides is chosen in `levelOptions`, set in its constructor.
#include <box2d/box2d.h>

#include <memory>
#include <string>
#include <vector>

#include "app/GameData.h"
#include "characters/Player.h"
#include "engine/TestFiles.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Scene.h"
#include "engine/rendering/Renderer.h"
#include "level/LevelScene.h"
#include "physics/SpriteEX.h"
#include "support/GameFixture.h"

namespace leveltest {

struct LevelOptions {
  // The window and the store brought up as the host does (setDeviceSize), with
  // a renderer to draw the scene. Without it no store is opened and the
  // pictures load for the plain fixture's target.
  bool window = true;
  // Which part of which level of which zone is being played, and how.
  int zone = 1, level = 1, part = 1;
  int mode = 14;  // medium
  bool soundOn = true;
  // Where a hand-built level layer goes on the scene, and the player on it.
  int levelZ = 0, levelTag = engine::Node::kInvalidTag;
  int playerZ = 99;
};

class LevelFixture : public gametest::GameFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The window and the game's metrics for it, as the host sets them up; the
  // pictures load for an offscreen target of the window's size.
  void useWindow(float width, float height);
  // The art of a Scale without a window: 1 is the small screen's, 2.1333 the tablet's.
  static void useScale(float scale);

  // Writes `elements` inside a root element as "<path>.xml" among the levels.
  void writeLevel(const std::string& path, const std::string& elements);
  void writeRawLevel(const std::string& path, const std::string& bytes);

  // A bare layer with its listener, loaded from `path` (no HUD, no start).
  LevelScene* loadLayer(const std::string& path, bool* loaded = nullptr);
  // The whole level scene for `path`, running.
  LevelScene* startLevel(const std::string& path);

  template <typename T>
  static std::vector<T*> childrenOf(const engine::Node* parent) {
    std::vector<T*> found;
    for (engine::Node* child : parent->getChildren())
      if (auto* typed = dynamic_cast<T*>(child)) found.push_back(typed);
    return found;
  }

  // Draws the running scene over black; then probe it with pixel().
  void drawWindow();
  // A pixel at a point of the window (origin bottom left).
  engine::Color4B pixel(float x, float y);

  // How many times the effect has been started since the log was cleared.
  static int plays(const std::string& sound);

  LevelOptions levelOptions;

 private:
  enginetest::ScratchDirectory levels_;
  std::unique_ptr<engine::OffscreenTarget> target_;
  std::unique_ptr<engine::Renderer> renderer_;
};

class HandBuiltLevel : public LevelFixture {
 protected:
  HandBuiltLevel() {
    levelOptions.window = false;
    levelOptions.zone = levelOptions.level = levelOptions.part = 0;
  }
  void SetUp() override;

  // A fresh, empty level layer with its world's contact listener, in place of the current one.
  void newLevel();
  // The real player at design position (x, y), as the loader places it; null without its picture.
  Player* placePlayer(float x, float y);
  // Gives `sprite` a box body in the level's world, of half extents `half`
  // design points, centred on `centre`, and puts the sprite there.
  void addBoxBody(SpriteEX* sprite, engine::Vec2 centre, engine::Vec2 half, uint16_t category, uint16_t mask,
                  b2BodyType type = b2_staticBody);
  // Puts every sprite on its body without a step, as the body pass does.
  void syncNodes();
  // Whole level frames of 1/60 s: the level's own update (step, contacts,
  // bodies), then the actions. An ending level stays paused, as in the game.
  void frames(int count = 1);

  LevelScene* level = nullptr;
};

class LevelWithPlayer : public HandBuiltLevel {
 protected:
  void newLevel() {
    player = nullptr;
    HandBuiltLevel::newLevel();
  }
  // `player`, at design position (x, y), with the sprites put on their bodies.
  Player* addPlayer(float x, float y);

  Player* player = nullptr;
};

}  // namespace leveltest

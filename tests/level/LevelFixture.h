#pragma once
// A level scene on the generated resources: the game state brought up for a
// window (store in the test's own data folder), level files written into a
// scratch folder searched before the resources, and short-hands to build a
// layer, start a whole scene, and find the objects of a kind on the layer.
#include <string>
#include <vector>

#include "app/GameData.h"
#include "app/SQLiteDatabase.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "engine/TestFiles.h"
#include "level/LevelScene.h"
#include "physics/MyContactListener.h"
#include "support/GameFixture.h"

namespace leveltest {

class LevelFixture : public gametest::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    useWindow(480, 320);
    GameData.CurrentWorld = 1;
    GameData.CurrentLevel = 1;
    GameData.CurrentPart = 1;
    GameData.GameMode = 14;
    GameData.MusicOn = true;
    GameData.SoundOn = true;
  }
  void TearDown() override {
    if (GameData.Database) GameData.Database->WaitForPendingSaves();
    engine::Director::shared().resume();
    GameFixture::TearDown();
    engine::FileUtils::shared().clearSearchPaths();
  }

  // The window and the game's metrics for it, as the host sets them up.
  void useWindow(float width, float height) {
    setWindow(width, height);
    GameData.setDeviceSize(engine::Size(width, height));
    engine::FileUtils::shared().clearSearchPaths();
    engine::FileUtils::shared().addSearchPath(levels_.path());
  }

  // Writes `elements` inside a root element as "<path>.xml" among the levels.
  void writeLevel(const std::string& path, const std::string& elements) {
    levels_.write(path + ".xml", "<?xml version=\"1.0\"?>\n<adventure>\n" + elements + "\n</adventure>\n");
  }
  void writeRawLevel(const std::string& path, const std::string& bytes) { levels_.write(path + ".xml", bytes); }

  // A bare layer with its listener, loaded from `path` (no HUD, no start).
  LevelScene* loadLayer(const std::string& path, bool* loaded = nullptr) {
    LevelScene* layer = LevelScene::create();
    scene()->addChild(layer);
    layer->levelPath = path;
    layer->contactListener = new MyContactListener();
    layer->world->SetContactListener(layer->contactListener);
    const bool ok = layer->loadXML();
    if (loaded) *loaded = ok;
    return layer;
  }

  // The whole level scene for `path`, running.
  LevelScene* startLevel(const std::string& path) {
    engine::Scene* built = LevelScene::scene(path);
    if (!built) return nullptr;
    engine::Director::shared().runWithScene(built);
    return dynamic_cast<LevelScene*>(built->getChildByTag(LevelScene::kLevelLayerTag));
  }

  template <typename T>
  static std::vector<T*> childrenOf(const engine::Node* parent) {
    std::vector<T*> found;
    for (engine::Node* child : parent->getChildren())
      if (auto* typed = dynamic_cast<T*>(child)) found.push_back(typed);
    return found;
  }

  enginetest::ScratchDirectory levels_;
};

}  // namespace leveltest

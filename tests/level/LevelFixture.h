#pragma once
// A level scene on the generated resources: the game state brought up for a
// window (store in the test's own data folder), level files written into a
// scratch folder searched before the resources, and short-hands to build a
// layer, start a whole scene, and find the objects of a kind on the layer.
#include <memory>
#include <string>
#include <vector>

#include "app/GameData.h"
#include "app/SQLiteDatabase.h"
#include "engine/Dialogs.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/TextureCache.h"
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
    engine::setDialogBackend(nullptr);
    GameFixture::TearDown();
    renderer_.reset();
    target_.reset();
    engine::FileUtils::shared().clearSearchPaths();
  }

  // The window and the game's metrics for it, as the host sets them up; the
  // pictures load for an offscreen target of the window's size.
  void useWindow(float width, float height) {
    setWindow(width, height);
    renderer_.reset();
    target_ = std::make_unique<engine::OffscreenTarget>(static_cast<int>(width), static_cast<int>(height));
    engine::TextureCache::shared().removeAll();
    engine::TextureCache::shared().setRenderer(target_->sdlRenderer());
    renderer_ = std::make_unique<engine::Renderer>(target_->sdlRenderer(), engine::Size(width, height), 1.0f);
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

  // Draws the running scene over black; then probe it with pixel().
  void drawWindow() {
    renderer_->beginFrame(engine::Color4B(0, 0, 0, 255));
    if (engine::Scene* running = engine::Director::shared().getRunningScene())
      running->visit(*renderer_, engine::AffineTransform::identity());
    renderer_->endFrame();
  }
  // A pixel at a point of the window (origin bottom left).
  engine::Color4B pixel(float x, float y) {
    const int h = target_->height();
    return renderer_->readPixel(static_cast<int>(x), h - 1 - static_cast<int>(y));
  }

  enginetest::ScratchDirectory levels_;
  std::unique_ptr<engine::OffscreenTarget> target_;
  std::unique_ptr<engine::Renderer> renderer_;
};

}  // namespace leveltest

#pragma once
// The game brought up as the host does (window, store in a scratch data
// folder, generated pictures and fonts), plus a zone table of our own, and
// short-hands to show a screen, tap its buttons, let fades finish and find
// the screen that is on.
#include <gtest/gtest.h>

#include <string>

#include "app/GameData.h"
#include "app/SQLiteDatabase.h"
#include "engine/TestFiles.h"
#include "engine/director/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Scene.h"
#include "support/GameFixture.h"

namespace screentest {

// Zone 1: 3 levels; zone 2: 12; zone 3: 30; zone 4: a name but no level count.
inline const char* const kZoneTable = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
  <key>1</key><dict><key>Name</key><string>First Light</string><key>Levels</key><string>3</string></dict>
  <key>2</key><dict><key>Name</key><string>Twelve</string><key>Levels</key><string>12</string></dict>
  <key>3</key><dict><key>Name</key><string>Long Way</string><key>Levels</key><string>30</string></dict>
  <key>4</key><dict><key>Name</key><string>Unnumbered</string></dict>
</dict>
</plist>
)";

class ScreenFixture : public gametest::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    touches().reset();
    writeZones(kZoneTable);
    engine::FileUtils::shared().addSearchPath(content_.path());
    startGame(480, 320);
  }
  void TearDown() override {
    if (GameData.Database) GameData.Database->WaitForPendingSaves();
    touches().reset();
    GameFixture::TearDown();
  }

  // The launch: a fresh record, window, store, settings, scale; at zone 1 level 1.
  void startGame(float width, float height) {
    gametest::freshGameState().applyTo(GameData);
    setWindow(width, height);
    GameData.setDeviceSize(engine::Size(width, height));
    GameData.CurrentWorld = 1;
    GameData.CurrentLevel = 1;
    GameData.CurrentPart = 1;
  }

  void writeZones(const std::string& plist) { content_.write("Adventures.plist", plist); }

  static engine::TouchDispatcher& touches() { return engine::Director::shared().touchDispatcher(); }

  // Makes `scene` the screen on (at once, without a fade) and gives its layer.
  template <typename Screen>
  Screen* show(engine::Scene* scene) {
    if (!scene) return nullptr;
    engine::Director& director = engine::Director::shared();
    if (director.getRunningScene()) {
      director.replaceScene(scene);
      tickFrames();  // the swap happens at the end of a frame
    } else {
      director.runWithScene(scene);
    }
    return on<Screen>();
  }

  // The screen of type Screen that is on, or null (also during a fade).
  template <typename Screen>
  static Screen* on() {
    engine::Scene* running = engine::Director::shared().getRunningScene();
    if (!running) return nullptr;
    for (engine::Node* child : running->getChildren())
      if (auto* screen = dynamic_cast<Screen*>(child)) return screen;
    return nullptr;
  }

  // Lets a screen change (0.5 s fade) run to its end.
  static void finishFade() { tickFrames(45); }

  static engine::Vec2 toView(engine::Vec2 p) {
    return {p.x, engine::Director::shared().getWinSize().height - p.y};
  }
  static void down(engine::Vec2 p, int id = 0) { touches().touchesBegan({{id, toView(p)}}); }
  static void move(engine::Vec2 p, int id = 0) { touches().touchesMoved({{id, toView(p)}}); }
  static void up(engine::Vec2 p, int id = 0) { touches().touchesEnded({{id, toView(p)}}); }
  // The middle of a node on screen.
  static engine::Vec2 centreOf(const engine::Node* node) {
    const engine::Size size = node->getContentSize();
    return node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
  }
  // A finger down and up on the middle of `node`.
  static void tap(const engine::Node* node) {
    const engine::Vec2 p = centreOf(node);
    down(p);
    up(p);
  }

 private:
  enginetest::ScratchDirectory content_;
};

}  // namespace screentest

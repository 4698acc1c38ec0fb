#pragma once
// The engine fixture (whose reset clears the touch and key pad dispatchers too)
// with a 480 x 320 window, plus short-hands that feed the touch dispatcher in
// engine coordinates.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/core/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/nodes/Scene.h"
#include "support/EngineFixture.h"

namespace inputtest {

class InputFixture : public enginetest::EngineFixture {
 protected:
  static constexpr float kWidth = 480, kHeight = 320;

  void SetUp() override {
    EngineFixture::SetUp();
    director().setWinSize(engine::Size(kWidth, kHeight));
  }

  static engine::Director& director() { return engine::Director::shared(); }
  static engine::TouchDispatcher& touches() { return director().touchDispatcher(); }
  static engine::KeypadDispatcher& keypad() { return director().keypadDispatcher(); }

  // A fresh scene, already running.
  static engine::Scene* runScene() {
    engine::Scene* scene = engine::Scene::create();
    director().runWithScene(scene);
    return scene;
  }

  // Engine point (origin bottom left) to the host's view point (origin top left).
  static engine::Vec2 toView(engine::Vec2 p) { return {p.x, director().getWinSize().height - p.y}; }

  static void down(int id, engine::Vec2 p) { touches().touchesBegan({{id, toView(p)}}); }
  static void move(int id, engine::Vec2 p) { touches().touchesMoved({{id, toView(p)}}); }
  static void up(int id, engine::Vec2 p) { touches().touchesEnded({{id, toView(p)}}); }
  static void tap(engine::Vec2 p, int id = 0) {
    down(id, p);
    up(id, p);
  }
};

}  // namespace inputtest

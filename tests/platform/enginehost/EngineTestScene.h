#pragma once
// A small scene that exercises the engine until the game's own start-up takes
// over the host: colour and gradient layers, a spinning sprite, a label (when
// the resources hold a bitmap font), a button, touch dots and the back key.
// It needs no picture files, so it runs on any resources folder.
//
// What a frame of it guarantees, in view points (origin top left) of a window
// of size W × H, with m = min(W, H):
// - the background colour everywhere nothing else is drawn, e.g. 2 points in
//   from the top left and top right corners;
// - the status patch: a square of side m/4 whose top left corner is (m/16,
//   m/16), red until the button is pressed, green after one press, red after
//   two, and so on;
// - the button: a rounded bar centred at (0.8 W, 0.5 H), yellow, orange while
//   pressed; it fires when a touch that began on it ends on it;
// - a white dot at the window's centre (the core of the spinning sprite);
// - every touch that does not start on the button leaves a cyan dot of 8
//   points where it began and where it moved (the most recent 64);
// - the back key ends the director; going to the background stops the
//   animation and pauses the music, coming back restarts both.
#include "engine/core/Geometry.h"
#include "engine/director/Application.h"
#include "engine/nodes/Factory.h"
#include "engine/nodes/Layer.h"

namespace engine {
class LayerColor;
class Scene;
class MenuItem;
class Sprite;
}  // namespace engine

namespace platform {

struct EngineTestColors {
  static constexpr engine::Color3B kBackground{18, 22, 44};
  static constexpr engine::Color3B kBandTop{90, 40, 140};
  static constexpr engine::Color3B kPatchIdle{200, 50, 50};
  static constexpr engine::Color3B kPatchToggled{50, 200, 60};
  static constexpr engine::Color3B kButton{240, 200, 40};
  static constexpr engine::Color3B kButtonPressed{250, 120, 30};
  static constexpr engine::Color3B kTouchDot{40, 220, 240};
  static constexpr engine::Color3B kOrbCore{255, 255, 255};
};

// Where things are, in view points of a window of `size` points.
struct EngineTestLayout {
  static engine::Vec2 patchCentre(engine::Size size);
  static float patchSide(engine::Size size);
  static engine::Vec2 buttonCentre(engine::Size size);
  static engine::Size buttonSize(engine::Size size);
  static engine::Vec2 orbCentre(engine::Size size);
};

class EngineTestLayer : public engine::Layer {
 public:
  static engine::Scene* scene();
  static EngineTestLayer* create();

  int buttonPresses() const { return presses_; }

  void touchesBegan(const engine::TouchSet& touches) override;
  void touchesMoved(const engine::TouchSet& touches) override;
  void keyBackClicked() override;

 private:
  friend struct engine::FactoryAccess;
  bool init();
  void addTouchDot(engine::Vec2 worldPoint);
  void buttonPressed();

  engine::LayerColor* patch_ = nullptr;
  engine::Node* dots_ = nullptr;
  int presses_ = 0;
};

class EngineTestApplication : public engine::Application {
 public:
  bool applicationDidFinishLaunching() override;
  void applicationDidEnterBackground() override;
  void applicationWillEnterForeground() override;
};

}  // namespace platform

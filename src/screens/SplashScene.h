#pragma once
// The title screen: the logo over growing, fading galaxies and drifting orbs,
// the difficulty choice (easy, medium, hard; stored at once) and the play
// button that leads to the zone menu. Its back key ends the app.
#include "engine/nodes/Factory.h"
#include "engine/nodes/Layer.h"

namespace engine {
class LabelBMFont;
class Menu;
class MenuItem;
class Ref;
class Scene;
}  // namespace engine

class SplashScene : public engine::Layer {
 public:
  static constexpr float kMarkedScale = 1.125f;

  static engine::Scene* scene();
  static SplashScene* create();

  void onEasy(engine::Ref* sender);
  void onNormal(engine::Ref* sender);
  void onHard(engine::Ref* sender);
  void onPlay(engine::Ref* sender);
  void keyBackClicked() override;

  engine::LabelBMFont* easyLabel = nullptr;    // each a child of its mode button
  engine::LabelBMFont* mediumLabel = nullptr;
  engine::LabelBMFont* hardLabel = nullptr;
  engine::Menu* modeMenu = nullptr;            // a child of the layer

 private:
  friend struct engine::FactoryAccess;
  SplashScene() = default;
  bool init();
  void loadRewardSetting();
  void addGalaxies();
  void addOrbs();
  void addModeMenu();
  void addPlayButton();
  engine::MenuItem* modeButton(const char* text, engine::LabelBMFont*& label, void (SplashScene::*handler)(engine::Ref*));
  // Stores `mode` and marks its button.
  void chooseMode(int mode);
  void markMode(int mode);
};

#pragma once
// The zone menu: one swiped page per zone with its number, name and the stars
// earned in the current mode, then a "More Levels" page and a Credits page.
// Page dots under the grid; a bottom row leading to the title, the
// instructions, a feedback mail, the social page and the settings. The page
// shown is remembered in MenuGridStartPage.
#include "engine/files/Plist.h"
#include "engine/nodes/Factory.h"
#include "engine/nodes/Layer.h"

namespace engine {
class Menu;
class MenuItem;
class Ref;
class Scene;
}  // namespace engine

class SlidingMenuGrid;

class WorldMenuScene : public engine::Layer {
 public:
  static constexpr int zoneSlots = 4;
  static constexpr int extraPages = 2;
  // Tags of the two extra pages.
  static constexpr int kMoreLevelsTag = -1;
  static constexpr int kCreditsTag = 999;

  static engine::Scene* scene();
  static WorldMenuScene* create();

  // Keeps the page dots and MenuGridStartPage on the page shown.
  void update(float dt) override;
  void keyBackClicked() override;

  // A page button: a zone's level menu, the credits, or nothing ("More Levels").
  void onPlay(engine::Ref* sender);
  void onBack(engine::Ref* sender);
  void onInstructions(engine::Ref* sender);
  void onFeedback(engine::Ref* sender);
  void onFacebook(engine::Ref* sender);
  void onSettings(engine::Ref* sender);
  void onDoNothing(engine::Ref* sender);

  SlidingMenuGrid* getGrid() const { return grid; }
  engine::Menu* getPageDots() const { return pageDots; }

 private:
  friend struct engine::FactoryAccess;
  WorldMenuScene() = default;
  bool init();
  void addPages();
  void addTitle();
  void addPageDots();
  void addBottomMenu();
  engine::MenuItem* pageButton(int tag, bool tinted);

  engine::PlistValue adventures;
  SlidingMenuGrid* grid = nullptr;      // a child of the layer
  engine::Menu* pageDots = nullptr;     // a child of the layer
};

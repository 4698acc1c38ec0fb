#pragma once
// The level menu of the zone CurrentWorld: up to 30 level buttons on two
// swiped pages of 5 × 3, each open level with its number and its best stars
// in the current mode, locked levels grey with a lock. Page dots under the
// grid and a bottom row leading to the zone menu, the instructions, a
// feedback mail, the social page and the settings. The page each zone's menu
// showed last is remembered (in memory) for the next visit.
#include <string>

#include "app/ZoneLevels.h"
#include "engine/nodes/Factory.h"
#include "engine/nodes/Layer.h"

namespace engine {
class Menu;
class MenuItem;
class Ref;
class Scene;
}  // namespace engine

class SlidingMenuGrid;

class MenuScene : public engine::Layer {
 public:
  static constexpr int kMaxLevels = kMaxLevelsPerZone;
  static constexpr int kPageCount = 2;

  static engine::Scene* scene();
  static MenuScene* create();

  // The title, the level grid and the page dots.
  void loadLevels();
  void addStars();

  // Keeps the page dots and the page memory on the page shown.
  void update(float dt) override;
  void keyBackClicked() override;

  // A level button: starts that level at its first part.
  void onPlay(engine::Ref* sender);
  void onBack(engine::Ref* sender);
  void onInstructions(engine::Ref* sender);
  void onFeedback(engine::Ref* sender);
  // Also the social button of the level-completed screen.
  void onFacebook(engine::Ref* sender);
  void onSettings(engine::Ref* sender);
  void onDoNothing(engine::Ref* sender);

  SlidingMenuGrid* getLevelGrid() const { return levelGrid; }
  engine::Menu* getPageDots() const { return pageDots; }

  // Whether level `level` of zone `zone` is open in `mode`: level 1 always,
  // any other once the level before it has been completed in that mode.
  static bool isLevelOpen(int zone, int level, const std::string& mode);

 private:
  friend struct engine::FactoryAccess;
  MenuScene() = default;
  bool init();
  engine::MenuItem* levelButton(int level);
  void addBottomMenu();

  SlidingMenuGrid* levelGrid = nullptr;  // a child of the layer
  engine::Menu* pageDots = nullptr;      // a child of the layer
};

#pragma once
// How to play, on three pages: the game modes, the enemy orbs with a sample
// of each, and the two ways to steer the orb, shown by demonstrations that
// repeat while the page is up. Three buttons (previous, zone menu, next) and
// the back key, which leads to the zone menu.
#include <cstdint>

#include "engine/core/Geometry.h"
#include "engine/nodes/Factory.h"
#include "engine/nodes/Layer.h"

namespace engine {
class MenuItem;
class Node;
class Ref;
class Scene;
class Sprite;
}  // namespace engine

class Orb;

class InstructionScene : public engine::Layer {
 public:
  static constexpr int kPageLayerTag = 999;
  static constexpr int kPageLayerZ = 999;

  static engine::Scene* scene();
  static InstructionScene* create();

  void loadPage();
  void loadPage1();
  void loadPage2();
  void loadPage3();
  void onBack(engine::Ref* sender);
  void onNext(engine::Ref* sender);
  void onMenu(engine::Ref* sender);
  void keyBackClicked() override;

  // A small-font label on the page layer at design position (x, y).
  void addLabel(const char* text, int x, int y, engine::Vec2 anchor);
  void addStars();
  // Orb samples at a point in points.
  void addOrb(int kind, engine::Vec2 point);
  Orb* addPlayerOrb(int kind, engine::Vec2 point);
  // One cycle of each movement demonstration.
  void addTouchOrb();
  void addTouchDragOrb();
  void restartTouchOrb(engine::Node* node);
  void restartTouchDragOrb(engine::Node* node);

  int getPage() const { return page; }
  int getPageCount() const { return pageCount; }
  engine::MenuItem* getBackItem() const { return backItem; }
  engine::MenuItem* getNextItem() const { return nextItem; }
  engine::MenuItem* getMenuItem() const { return menuItem; }
  // The layer of the page shown (tag 999), or null.
  engine::Node* pageLayer() const;

 private:
  friend struct engine::FactoryAccess;
  InstructionScene() = default;
  bool init();
  Orb* orbSample(int kind, engine::Vec2 point);
  // A picture of a demonstration on the page layer, at a point in points.
  engine::Sprite* demoSprite(const char* picture, float scale, uint8_t opacity, engine::Vec2 at);
  // The dots of the path a demonstration draws along row `rowY` (design units).
  void addPathDots(float rowY, engine::Vec2 orbStart, engine::Vec2 handStart, double dotStep, double pulse);
  // The player orb of a cycle: it travels along its row, and as it goes the
  // next cycle starts.
  void addDemoOrb(float rowY, void (InstructionScene::*restart)(engine::Node*));

  int pageCount = 3;
  int page = 1;
  engine::MenuItem* backItem = nullptr;  // children of the screen's menu
  engine::MenuItem* menuItem = nullptr;
  engine::MenuItem* nextItem = nullptr;
};

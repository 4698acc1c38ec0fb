#pragma once
// The screen after a level's exit door: the level's number, its atoms as
// spinning atoms on the reward sign, and buttons to replay, go to the level
// menu, open the game's social page or go on to the next level. After the
// last level of a zone, "next" leads to the zone menu on the next zone's page.
//
// The level layer shows it with a 0.5 s fade once the result save has started:
//   engine::Director::shared().replaceScene(
//       engine::TransitionFade::create(0.5f, LevelCompletedScene::scene()));
#include "engine/Factory.h"
#include "engine/Layer.h"

namespace engine {
class Ref;
class Scene;
}  // namespace engine

class LevelCompletedScene : public engine::Layer {
 public:
  static engine::Scene* scene();
  static LevelCompletedScene* create();

  void onReplay(engine::Ref* sender);
  // Also the back key.
  void onMenu(engine::Ref* sender);
  void onNext(engine::Ref* sender);

  void keyBackClicked() override;

  // The level number shown for CurrentLevel: levels past 30 count again from 1
  // in blocks of 30 (35 shows 5, 75 shows 15, 200 shows 170).
  static int shownLevelNumber(int level);
  // The level's atoms as shown: PreviousAtoms, at most 3 like the saved stars.
  static int shownAtoms();

 private:
  friend struct engine::FactoryAccess;
  LevelCompletedScene() = default;
  bool init();
  void addAtoms();
  void addTextsAndButtons();
};

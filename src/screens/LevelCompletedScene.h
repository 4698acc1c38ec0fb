#pragma once
// The screen after a level's exit door: the level's number, its atoms as
// spinning atoms on the reward sign, and buttons to replay, go to the level
// menu, open the game's social page or go on to the next level. After the
// last level of a zone, "next" leads to the zone menu on the next zone's page.
//
// The level layer shows it (app/ScreenFlow.h) once the result's save has
// started; the screen shows that result, as saved.
#include "app/LevelResult.h"
#include "engine/nodes/Factory.h"
#include "engine/nodes/Layer.h"

namespace engine {
class Ref;
class Scene;
}  // namespace engine

class LevelCompletedScene : public engine::Layer {
 public:
  static engine::Scene* scene(const LevelResult& result);
  static LevelCompletedScene* create(const LevelResult& result);

  void onReplay(engine::Ref* sender);
  // Also the back key.
  void onMenu(engine::Ref* sender);
  void onNext(engine::Ref* sender);

  void keyBackClicked() override;

  // The level number shown for a level: levels past 30 count again from 1
  // in blocks of 30 (35 shows 5, 75 shows 15, 200 shows 170).
  static int shownLevelNumber(int level);

 private:
  friend struct engine::FactoryAccess;
  explicit LevelCompletedScene(const LevelResult& result) : result_(result) {}
  bool init();
  void addAtoms();
  void addTextsAndButtons();

  const LevelResult result_;
};

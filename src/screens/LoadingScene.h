#pragma once
// The first screen of every launch: stars, a galaxy and the studio's mark
// while the sound effects load.
#include "engine/nodes/Factory.h"
#include "engine/nodes/Layer.h"

namespace engine {
class Scene;
}

class LoadingScene : public engine::Layer {
 public:
  static engine::Scene* scene();
  static LoadingScene* create();

  void update(float dt) override;

  double startTime() const { return startTime_; }
  bool isLeaving() const { return leaving_; }

  // The effects that play during levels, loaded here so the first play is instant.
  static const char* const kPreloadedEffects[6];

 private:
  friend struct engine::FactoryAccess;
  bool init();

  double startTime_ = 0;
  bool leaving_ = false;
};

#pragma once
// Fades the outgoing scene to a colour over the first half of the duration,
// then the incoming scene in from it over the second half. Both scenes keep
// running meanwhile, as on a phone; input is off until the fade ends.
#include "engine/core/Geometry.h"
#include "engine/nodes/Scene.h"

namespace engine {

class TransitionFade : public Scene {
 public:
  static TransitionFade* create(float duration, Scene* incoming, Color3B colour = Color3B::black());
  ~TransitionFade() override;

  Scene* incomingScene() const { return in_; }
  Scene* outgoingScene() const { return out_; }
  float duration() const { return duration_; }
  bool isFinished() const { return finished_; }

  // Set by the director when the transition starts.
  void setOutgoingScene(Scene* out);

  void onEnter() override;
  void onExit() override;
  void update(float dt) override;
  void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;

 private:
  TransitionFade(float duration, Scene* incoming, Color3B colour);
  void finish();

  Scene* in_ = nullptr;
  Scene* out_ = nullptr;
  float duration_;
  double elapsed_ = 0;
  Color3B colour_;
  bool finished_ = false;
};

}  // namespace engine

/*
 * Plays the fade as a scene of its own that holds a reference to both others. onEnter turns
 * touches off and starts the incoming scene, update counts the time, and finish asks the director
 * for the incoming scene. onExit then ends the outgoing scene and turns touches on again. visit
 * draws one of the two scenes under a quad of the colour.
 */
#include "engine/director/TransitionFade.h"

#include <algorithm>

#include "engine/director/Director.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/rendering/Renderer.h"

namespace engine {

TransitionFade* TransitionFade::create(float duration, Scene* incoming, Color3B colour) {
  if (!incoming) return nullptr;
  return autoreleased(new TransitionFade(duration, incoming, colour));
}

TransitionFade::TransitionFade(float duration, Scene* incoming, Color3B colour)
    : duration_(std::max(duration, 0.0f)), colour_(colour) {
  assignRetained(in_, incoming);
}

TransitionFade::~TransitionFade() {
  assignRetained(in_, static_cast<Scene*>(nullptr));
  assignRetained(out_, static_cast<Scene*>(nullptr));
}

void TransitionFade::setOutgoingScene(Scene* out) { assignRetained(out_, out); }

void TransitionFade::onEnter() {
  Scene::onEnter();
  Director::shared().touchDispatcher().setDispatchEvents(false);
  if (out_) out_->onExitTransitionDidStart();
  in_->onEnter();
  scheduleUpdate();
}

void TransitionFade::update(float dt) {
  if (finished_) return;
  elapsed_ += dt;
  if (elapsed_ + 1e-6 >= duration_) finish();
}

// The flag keeps a later update from asking for a second swap.
void TransitionFade::finish() {
  finished_ = true;
  unscheduleUpdate();
  Director::shared().replaceScene(in_);
}

void TransitionFade::onExit() {
  Scene::onExit();
  if (out_) {
    out_->onExit();
    out_->cleanup();
  }
  in_->onEnterTransitionDidFinish();
  Director::shared().touchDispatcher().setDispatchEvents(true);
}

// With a duration of 2, elapsed 0.5 shows the outgoing scene at coverage 0.5, alpha 128; elapsed
// 1.5 shows the incoming one at the same alpha.
void TransitionFade::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
  const double half = duration_ / 2;
  double coverage;  // 0 = scene fully visible, 1 = only the colour
  Scene* shown;
  if (elapsed_ < half) {
    shown = out_;
    coverage = half > 0 ? elapsed_ / half : 1;
  } else {
    shown = in_;
    coverage = half > 0 ? 1 - (elapsed_ - half) / half : 0;
  }
  if (shown) shown->visit(renderer, parentToWorld);
  // The last frame may run past the duration and make coverage negative, which would not fit the
  // alpha byte.
  coverage = std::clamp(coverage, 0.0, 1.0);
  const Size win = Director::shared().getWinSize();
  const Vec2 corners[4] = {{0, 0}, {win.width, 0}, {0, win.height}, {win.width, win.height}};
  const Color4B c(colour_.r, colour_.g, colour_.b, static_cast<uint8_t>(coverage * 255 + 0.5));
  const Color4B colours[4] = {c, c, c, c};
  renderer.drawSolidQuad(corners, colours);
}

}  // namespace engine

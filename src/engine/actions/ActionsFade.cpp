/*
 * Drives the node's opacity from start_ to end_ through one shared update(); the three fades
 * differ only in how onStart() sets start_ and which end they pass in.
 */
#include "engine/actions/ActionsFade.h"

#include "engine/actions/Tween.h"
#include "engine/nodes/Node.h"

namespace engine {

FadeTo* FadeTo::create(double duration, uint8_t opacity) {
  if (!isValidActionDuration("FadeTo", duration)) return nullptr;
  return autoreleased(new FadeTo(duration, opacity));
}

FadeTo* FadeTo::clone() const { return finishClone(new FadeTo(duration_, end_)); }

void FadeTo::onStart() { start_ = target_->getOpacity(); }

void FadeTo::update(double t) { target_->setOpacity(tween::opacity(start_, end_, t)); }

FadeIn* FadeIn::create(double duration) {
  if (!isValidActionDuration("FadeIn", duration)) return nullptr;
  return autoreleased(new FadeIn(duration));
}

// Without this override a clone would be a plain FadeTo and start from the node's current opacity
// instead of 0.
FadeIn* FadeIn::clone() const { return finishClone(new FadeIn(duration_)); }

FadeOut* FadeOut::create(double duration) {
  if (!isValidActionDuration("FadeOut", duration)) return nullptr;
  return autoreleased(new FadeOut(duration));
}

FadeOut* FadeOut::clone() const { return finishClone(new FadeOut(duration_)); }

}  // namespace engine

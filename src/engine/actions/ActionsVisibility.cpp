/*
 * Sets a node's visibility, at once for Show and Hide and in a timed pattern for Blink. Blink
 * saves the visibility in onStart and works out each state from t alone, so skipped frames cannot
 * put the pattern out of step.
 */
#include "engine/actions/ActionsVisibility.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/nodes/Node.h"

namespace engine {

Show* Show::create() { return autoreleased(new Show()); }
Show* Show::clone() const { return finishClone(new Show()); }
void Show::execute() { target_->setVisible(true); }

Hide* Hide::create() { return autoreleased(new Hide()); }
Hide* Hide::clone() const { return finishClone(new Hide()); }
void Hide::execute() { target_->setVisible(false); }

Blink* Blink::create(double duration, unsigned times) {
  if (!isValidActionDuration("Blink", duration)) return nullptr;
  if (times == 0) {
    logAt(LogLevel::Warning, "Blink: zero blinks");
    return nullptr;
  }
  return autoreleased(new Blink(duration, times));
}

Blink* Blink::clone() const { return finishClone(new Blink(duration_, times_)); }

void Blink::onStart() { originalVisible_ = target_->isVisible(); }

void Blink::onStop() { target_->setVisible(originalVisible_); }

void Blink::update(double t) {
  if (t >= 1) {
    target_->setVisible(originalVisible_);
    return;
  }
  // Two blinks give slices of 0.5: hidden below 0.25, shown up to 0.5, then the same again. create
  // turns away zero blinks, which keeps this division sound.
  const double slice = 1.0 / times_;
  target_->setVisible(std::fmod(t, slice) >= slice / 2);
}

}  // namespace engine

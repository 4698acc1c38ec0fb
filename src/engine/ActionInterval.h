#pragma once
// An action that changes its target gradually over a fixed duration.
#include "engine/FiniteTimeAction.h"

namespace engine {

class ActionInterval : public FiniteTimeAction {
 public:
  // Finishes once the clock reaches the duration (within kActionTimeTolerance),
  // sets the end state exactly and returns elapsed − duration. That leftover
  // can be a hair below zero when the end fell inside the tolerance; composites
  // carry it as it is, so long chains keep their phase.
  double step(double dt) override;
  double getElapsed() const { return elapsed_; }

  ActionInterval* clone() const override = 0;

 protected:
  explicit ActionInterval(double duration) : FiniteTimeAction(duration) {}
  // Sets the target to fraction t (0 … 1) of the way. update(1) is the exact end state.
  virtual void update(double t) { (void)t; }
};

}  // namespace engine

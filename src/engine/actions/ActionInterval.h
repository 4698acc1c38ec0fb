#pragma once
// An action that changes its target gradually over a fixed duration.
#include "engine/actions/FiniteTimeAction.h"
#include "engine/actions/PhaseClock.h"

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

  // What a composite calls for a child: the same as child->step(dt), but a
  // child that keeps the clock of this class is stepped here, so the usual
  // leaf (a move, a turn, a fade) costs one virtual call per frame, not two.
  static double stepChild(FiniteTimeAction* child, double dt) {
    if (!child->timedByInterval()) return child->step(dt);
    return static_cast<ActionInterval*>(child)->stepClock(dt);
  }

 protected:
  // For intervals that only implement update(t): the clock is kept here.
  explicit ActionInterval(double duration) : FiniteTimeAction(duration) { setTimedByInterval(true); }
  // For composites and anything else that overrides step(): stepChild()
  // must not bypass their step.
  struct OwnStep {};
  ActionInterval(double duration, OwnStep) : FiniteTimeAction(duration) {}

  // Sets the target to fraction t (0 … 1) of the way. update(1) is the exact end state.
  virtual void update(double t) { (void)t; }

 private:
  double stepClock(double dt) {
    if (done_) return dt;
    elapsed_ += dt;
    const PhaseAt at = phaseAt(elapsed_, duration_);
    if (at.over) {
      done_ = true;
      update(1.0);
      return at.left;
    }
    update(at.t);
    return 0;
  }
};

}  // namespace engine

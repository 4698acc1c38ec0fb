#pragma once
// An action that does its work at once: the first step runs it and hands the
// whole dt back, so in a sequence the next step still gets this frame's time.
#include "engine/actions/FiniteTimeAction.h"

namespace engine {

class ActionInstant : public FiniteTimeAction {
 public:
  double step(double dt) override;

  ActionInstant* clone() const override = 0;

 protected:
  ActionInstant() : FiniteTimeAction(0) {}
  // The work itself. It may stop or restart this action, or remove the target.
  virtual void execute() = 0;
};

}  // namespace engine

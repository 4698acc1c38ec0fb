#pragma once
#include "engine/actions/ActionInterval.h"

namespace engine {

// Does nothing for a while: the pause between the steps of a sequence.
class DelayTime : public ActionInterval {
 public:
  static DelayTime* create(double duration);
  DelayTime* clone() const override;

 private:
  explicit DelayTime(double duration) : ActionInterval(duration) {}
};

}  // namespace engine

#pragma once
#include <cstddef>

#include "engine/actions/Action.h"
#include "engine/actions/ActionMemory.h"

namespace engine {

class ActionInterval;

// Runs an action faster or slower: each frame the inner action advances by
// dt × rate, with the rate of that frame, so the rate may change at any time
// while it runs (0 holds the action where it is). Not a part of sequences: it
// wraps them.
class Speed : public Action {
 public:
  // Null for a null action or a negative rate.
  static Speed* create(ActionInterval* action, double rate);
  ~Speed() override;

  void startWithTarget(Node* target) override;
  void stop() override;
  bool isDone() const override;
  // The leftover is given back in this action's own (unscaled) time.
  double step(double dt) override;

  double getSpeed() const { return rate_; }
  // Negative rates are taken as 0: time does not run backwards.
  void setSpeed(double rate) { rate_ = rate > 0 ? rate : 0; }
  ActionInterval* getInnerAction() const { return inner_; }

  // A new, unstarted, autoreleased copy with the current rate.
  Speed* clone() const;

  static void* operator new(std::size_t size) { return allocateActionMemory(size); }
  static void operator delete(void* memory, std::size_t size) { freeActionMemory(memory, size); }

 private:
  Speed(ActionInterval* action, double rate);  // retains the action

  ActionInterval* inner_;
  double rate_;
  bool running_ = false;
};

}  // namespace engine

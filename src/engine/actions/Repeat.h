#pragma once
#include "engine/actions/ActionInterval.h"

namespace engine {

// Runs an action `times` times in a row, restarting it each time and handing
// it the time left over from the previous round. Zero times is a valid
// no-op that finishes at once (callers compute counts that may be zero).
class Repeat : public ActionInterval {
 public:
  static Repeat* create(FiniteTimeAction* action, unsigned times);
  ~Repeat() override;

  double step(double dt) override;
  Repeat* clone() const override;
  FiniteTimeAction* getInnerAction() const { return inner_; }
  unsigned getTimes() const { return times_; }

 private:
  Repeat(FiniteTimeAction* action, unsigned times);  // retains the action
  void onStart() override;
  void onStop() override;

  FiniteTimeAction* inner_;
  unsigned times_;
  unsigned completed_ = 0;
};

// Runs an action over and over until stopped; its duration is infinite. Each
// round gets the time the previous one left over, so the phase holds for hours.
class RepeatForever : public ActionInterval {
 public:
  // Null for a null action or one that takes no time (it would loop without end).
  static RepeatForever* create(ActionInterval* action);
  ~RepeatForever() override;

  double step(double dt) override;
  RepeatForever* clone() const override;
  ActionInterval* getInnerAction() const { return inner_; }

 private:
  explicit RepeatForever(ActionInterval* action);  // retains the action
  void onStart() override;
  void onStop() override;

  ActionInterval* inner_;
};

}  // namespace engine

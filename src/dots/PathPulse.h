#pragma once
// The pulse of every path dot the orb has still to eat, stepped by one
// action: each dot shrinks to 0.6 and swells back to 1.1, a quarter second
// each way, for ever, from its scale when it was laid.
//
// A drawn path is a dot every 13 points, and a pulse of its own (a repeat of
// two scales) for each was most of the action manager's walk on a level
// without portals. The values are the ones those scales would set, frame for
// frame.
#include <cstddef>

#include "engine/actions/ActionInterval.h"
#include "engine/actions/HeldNodes.h"
#include "engine/actions/PhaseClock.h"
#include "engine/nodes/Node.h"

class PathPulse : public engine::ActionInterval {
 public:
  static constexpr double kHalfPeriod = 0.25;
  static constexpr float kSmallest = 0.6f;
  static constexpr float kLargest = 1.1f;

  // Autoreleased and empty.
  static PathPulse* create();
  ~PathPulse() override;

  // `dot` pulses from its scale of this moment, from the next step on; one
  // added during a step, from the step after. The pulse holds the dot until
  // it has left its parent (eaten, or the path cleared).
  void add(engine::Node* dot);
  size_t size() const { return dots_.size(); }

  // Never finishes. Stopped, it leaves the dots as they are.
  double step(double dt) override;
  // A new, empty pulse.
  PathPulse* clone() const override;

 private:
  PathPulse();

  struct Dot {
    engine::Node* node;      // held
    engine::PhaseWalk walk;  // through the two halves
    float fromX, fromY;      // the scale this half started from
  };
  class Halves;

  engine::HeldNodes<Dot, &Dot::node> dots_;
};

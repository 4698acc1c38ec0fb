#pragma once
// The soft pulse of a portal's ring: each dot or mark, once its turn has come,
// fades by 60 and shrinks by 0.15 over a second and comes back over the next,
// for ever, each from its own look at the moment it started.
//
// One action drives the whole ring. The same look built from a repeat-forever
// of fades and scales per dot is 48 little action trees per portal, and on a
// level with ten portals stepping them cost several times the physics step.
// The values are the ones those fades and scales would set, frame for frame.
#include <cstdint>

#include "dots/StaggeredDots.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/PhaseClock.h"

class RingPulse : public engine::ActionInterval {
 public:
  static constexpr double kHalfPeriod = 1.0;  // seconds down, then the same back up
  static constexpr int kOpacityDip = 60;
  static constexpr float kScaleDip = 0.15f;

  // Autoreleased, with no dots yet.
  static RingPulse* create();

  // `dot` starts its pulse `delay` seconds from now (at the next step for 0),
  // from its opacity and scale at that moment. The pulse holds the dot.
  void addDot(engine::Sprite* dot, double delay);
  size_t dotCount() const { return dots_.size(); }

  // Never finishes.
  double step(double dt) override;
  RingPulse* clone() const override;

 private:
  RingPulse();

  struct Pulse {
    engine::PhaseWalk walk;  // down, then back up
    uint8_t opacity = 0;     // the top of the pulse
    uint8_t dim = 0;         // its low point
    float scale = 0;
    bool plainSprite = false;  // an engine::Sprite and nothing more derived
  };
  using Dot = StaggeredDots<Pulse>::Dot;
  class Halves;
  // Takes the dot's look of this moment as the top of its pulse.
  static void start(Dot& dot);

  StaggeredDots<Pulse> dots_;
};

#pragma once
// The motion of one of an atom's electron rings: the ring layer turns
// steadily, and its dots swing across the ring and back while each spins on
// itself. The layer starts after one delay and the dots after another, each
// from its look at that moment, and everything but the delays runs at a rate
// an enemy changes while it chases or freezes.
//
// One action on the layer drives all of it. The same motion built from a
// speed-wrapped repeat-forever per part is three little action trees a ring,
// and the atoms and orbs of a level stepped dozens of them every frame. The
// values are the ones those moves and turns would set, frame for frame.
#include "engine/actions/ActionInterval.h"
#include "engine/actions/PhaseClock.h"
#include "engine/core/Geometry.h"
#include "engine/nodes/Node.h"

class RingSpin : public engine::ActionInterval {
 public:
  struct Plan {
    double period = 1;      // seconds for a dot's swing there and back, and for its own whole turn
    float swing = 0;        // how far the first dot swings (points, up); the second swings down
    float dotTurn = 0;      // degrees the first dot turns a period; the second turns the other way
    float layerTurn = 0;    // degrees the layer turns a second
    double layerDelay = 0;  // seconds before the layer starts turning
    double dotDelay = 0;    // seconds before the dots start
  };

  // Run it on the ring layer. `second` may be null for a ring whose second
  // dot stays where it is. Holds the dots. Autoreleased.
  static RingSpin* create(engine::Node* first, engine::Node* second, const Plan& plan);

  // The rate of everything after the delays: 1 as planned, 0 holds the ring
  // still. Negative rates are taken as 0.
  void setSpeed(double rate) { rate_ = rate > 0 ? rate : 0; }
  double getSpeed() const { return rate_; }

  // Never finishes.
  double step(double dt) override;
  // A new copy of the plan with the current rate; it waits its delays anew.
  RingSpin* clone() const override;

 protected:
  void onStart() override;

 private:
  RingSpin(engine::Node* first, engine::Node* second, const Plan& plan);
  ~RingSpin() override;

  // The layer's repeating turn by layerTurn a second.
  struct LayerTurn {
    bool joined = false;
    engine::PhaseWalk walk;
    float from = 0;
  };
  // A dot's repeating swing (two moves one after the other) beside its turn.
  struct DotMotion {
    engine::Node* node = nullptr;  // held
    engine::Vec2 moves[2];         // there, then back
    float turn = 0;                // degrees a period
    bool joined = false;
    engine::PhaseWalk swing;
    engine::Vec2 swingFrom;
    engine::PhaseWalk spin;
    float spinFrom = 0;
  };
  class Turning;
  class Swinging;
  class Spinning;

  void stepDot(DotMotion& dot, double dt) const;
  void restart(DotMotion& dot) const;

  Plan plan_;
  double rate_ = 1;
  double clock_ = 0;  // since the start, unscaled: the delays do not follow the rate
  LayerTurn layer_;
  DotMotion dots_[2];
};

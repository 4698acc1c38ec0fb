#pragma once
// The clock of timed phases as the engine's interval actions keep it, for
// code that animates many nodes by hand, one phase after another (a ring's
// pulse down and back up, a field's on/off rhythm) or side by side. A phase
// is over once its clock is within kActionTimeTolerance of its length; it
// then shows its end exactly, and the next one starts at once with what was
// left over, a hair below zero if the end fell inside the tolerance. Carried
// on like that a chain keeps its phase for as long as it runs, frame for
// frame as a sequence, spawn or repeat of actions would.
#include <cstddef>
#include <cstdint>

#include "engine/actions/FiniteTimeAction.h"

namespace engine {

// True once `elapsed` seconds have run of a phase `seconds` long.
constexpr bool phaseOver(double elapsed, double seconds) { return elapsed >= seconds - kActionTimeTolerance; }

// How far a phase is, `elapsed` seconds into it.
struct PhaseAt {
  bool over;
  double t;     // the fraction done, 0 … 1; exactly 1 once over
  double left;  // once over, the time past its end, for the next phase
};

constexpr PhaseAt phaseAt(double elapsed, double seconds) {
  if (phaseOver(elapsed, seconds)) return {true, 1.0, elapsed - seconds};
  // What a finished phase left over may be a hair below zero.
  const double t = elapsed / seconds;
  return {false, t > 0 ? t : 0.0, 0};
}

// What a walk through phases asks of the driver's table. A driver derives
// from it and hides what its phases need:
//   size_t count() const;                how many phases the table holds
//   double seconds(size_t phase) const;  one phase's length
//   void enter(size_t phase);            a timed phase starts: take the look it starts from
//   void show(size_t phase, double t);   part way, 0 <= t < 1
//   void finish(size_t phase);           over: its end look (none when the next phase sets it anyway)
//   bool instant(size_t phase);          with kInstants, a phase of 0 seconds happens
//                                        (a call); false ends the step there (the driver was stopped)
struct PhaseHooks {
  static constexpr bool kInstants = false;
  void enter(size_t) {}
  void finish(size_t) {}
  bool instant(size_t) { return true; }
};

// Where a walk through a table of phases stands: which phase, and how long
// it has run.
class PhaseWalk {
 public:
  // At the first phase with nothing run, entering it if it takes time.
  template <typename Phases>
  void start(Phases& phases) {
    phase_ = 0;
    elapsed_ = 0;
    enter(phases);
  }

  size_t phase() const { return phase_; }
  // For a table walked once: its last phase is over.
  template <typename Phases>
  bool ended(const Phases& phases) const {
    return phase_ == phases.count();
  }

  // Moves on by dt round the table for ever, through as many phases as dt
  // covers, and shows where it is. False when an instant phase stopped it;
  // the walk then stays on that phase.
  template <typename Phases>
  bool repeat(Phases& phases, double dt) {
    double left = 0;
    return walk<true>(phases, dt, left) != Outcome::Stopped;
  }

  // Moves on by dt through the table once. True in the step in which the
  // last phase is over, with the time past its end in `left`; an ended walk
  // is not stepped again.
  template <typename Phases>
  bool once(Phases& phases, double dt, double& left) {
    return walk<false>(phases, dt, left) == Outcome::Ended;
  }

 private:
  enum class Outcome { Going, Ended, Stopped };

  template <bool kRepeat, typename Phases>
  Outcome walk(Phases& phases, double dt, double& left) {
    left = dt;
    for (;;) {
      const double seconds = phases.seconds(phase_);
      if constexpr (Phases::kInstants) {
        if (seconds == 0) {
          // It takes no time: the whole of what is left goes to what follows.
          if (!phases.instant(phase_)) return Outcome::Stopped;
          if (!next<kRepeat>(phases)) return Outcome::Ended;
          continue;
        }
      }
      elapsed_ += left;
      const PhaseAt at = phaseAt(elapsed_, seconds);
      if (!at.over) {
        phases.show(phase_, at.t);
        return Outcome::Going;
      }
      phases.finish(phase_);
      left = at.left;
      if (!next<kRepeat>(phases)) return Outcome::Ended;
    }
  }

  template <bool kRepeat, typename Phases>
  bool next(Phases& phases) {
    if (++phase_ == phases.count()) {
      if (!kRepeat) return false;
      phase_ = 0;
    }
    elapsed_ = 0;
    enter(phases);
    return true;
  }

  template <typename Phases>
  void enter(Phases& phases) {
    if constexpr (Phases::kInstants) {
      if (phases.seconds(phase_) == 0) return;
    }
    phases.enter(phase_);
  }

  double elapsed_ = 0;  // in the current phase
  uint32_t phase_ = 0;
};

// Walks run side by side on the same time, as a spawn runs its actions: the
// whole is over once every walk is, and goes on with the least that a walk
// ending in this step left over (the whole step if none ended in it).
class SideBySide {
 public:
  explicit SideBySide(double dt) : dt_(dt), left_(dt) {}

  // Steps one walk through its table once, unless it ended before.
  template <typename Phases>
  void once(PhaseWalk& walk, Phases& phases) {
    if (walk.ended(phases)) return;
    double left = 0;
    if (!walk.once(phases, dt_, left)) {
      over_ = false;
      return;
    }
    if (left < left_) left_ = left;
  }

  bool over() const { return over_; }
  // Once over, the time the next round goes on with.
  double left() const { return left_; }

 private:
  double dt_;
  double left_;
  bool over_ = true;
};

}  // namespace engine

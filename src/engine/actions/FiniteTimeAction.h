#pragma once
// An action with a known length: what sequences, spawns and repeats are made of.
//
// One instance runs on one target at a time. To run the same description on
// several nodes, give each its own clone().
#include <cstddef>

#include "engine/actions/Action.h"
#include "engine/actions/ActionMemory.h"

namespace engine {

// An interval counts as finished once its clock is this close to its duration:
// sums of 1/60 s drift by a few ulps, durations given as float (0.1f) sit up to
// a few nanoseconds above the round number, and neither may cost a whole frame.
// A microsecond is far below any frame.
constexpr double kActionTimeTolerance = 1e-6;

class FiniteTimeAction : public Action {
 public:
  double getDuration() const { return duration_; }
  bool isDone() const final { return done_; }
  // isDone() without the virtual call, for composites stepping their children.
  bool finished() const { return done_; }
  // True between startWithTarget and stop.
  bool isRunning() const { return running_; }
  // True when step() is ActionInterval's own clock around update(t), so a
  // composite may run that clock without the virtual step() call.
  bool timedByInterval() const { return timedByInterval_; }

  // Starting a running action stops it first, so its stop-time clean-up runs.
  void startWithTarget(Node* target) final;
  // Runs the stop-time clean-up once, however often it is called.
  void stop() final;

  // A new, unstarted, autoreleased copy of this description, tag included.
  virtual FiniteTimeAction* clone() const = 0;

  static void* operator new(std::size_t size) { return allocateActionMemory(size); }
  static void operator delete(void* memory, std::size_t size) { freeActionMemory(memory, size); }

 protected:
  explicit FiniteTimeAction(double duration) : duration_(duration) { finiteTime_ = true; }

  // Hooks for subclasses; target_ is set during both.
  virtual void onStart() {}
  virtual void onStop() {}

  // Changes at every start and stop. A composite compares it around a child's
  // step: when a call-back inside stopped or restarted the composite, the
  // composite must not touch its (now reset) state any further.
  unsigned runSerial() const { return runSerial_; }
  void setTimedByInterval(bool timed) { timedByInterval_ = timed; }

  // Copies what a clone shares with its original besides the parameters.
  template <typename T>
  T* finishClone(T* copy) const {
    copy->setTag(getTag());
    return autoreleased(copy);
  }

  double duration_;
  double elapsed_ = 0;
  bool done_ = false;

 private:
  unsigned runSerial_ = 0;
  bool running_ = false;
  bool timedByInterval_ = false;
};

// Shared argument check of the factories: a duration must be finite and not
// negative. Logs the offender and returns false otherwise.
bool isValidActionDuration(const char* action, double duration);

}  // namespace engine

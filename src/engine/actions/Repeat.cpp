/*
 * Runs one child action again and again, a set number of times or without end. Each step hands its
 * time to the child; a finished child is stopped and started anew within the same step, with the
 * time it left over. The run serial taken at the start of a step shows whether a call-back has
 * stopped or restarted the repeat since.
 */
#include "engine/actions/Repeat.h"

#include <limits>

#include "engine/core/Log.h"

namespace engine {

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
  if (!action) {
    logAt(LogLevel::Warning, "Repeat: no action");
    return nullptr;
  }
  return autoreleased(new Repeat(action, times));
}

Repeat::Repeat(FiniteTimeAction* action, unsigned times)
    : ActionInterval(times == 0 ? 0 : action->getDuration() * times, OwnStep{}), inner_(action), times_(times) {
  inner_->retain();
  leadChild_ = inner_;
}

Repeat::~Repeat() { inner_->release(); }

Repeat* Repeat::clone() const { return finishClone(new Repeat(inner_->clone(), times_)); }

void Repeat::onStart() {
  completed_ = 0;
  if (times_ > 0) inner_->startWithTarget(target_);
}

void Repeat::onStop() { inner_->stop(); }

double Repeat::step(double dt) {
  if (done_) return dt;
  elapsed_ += dt;
  // The child was never started in this case, so the step must not reach the loop, and the whole
  // of dt is handed back unused.
  if (times_ == 0) {
    done_ = true;
    return dt;
  }
  const unsigned run = runSerial();
  double left = dt;
  for (;;) {
    left = stepChild(inner_, left);
    if (runSerial() != run) return 0;  // a call-back stopped or restarted this repeat
    if (!inner_->finished()) return 0;
    inner_->stop();
    if (runSerial() != run) return 0;
    // With a child of 0.5 s and three rounds, one step of 1.2 s completes two rounds and carries
    // about 0.2 s into the third.
    if (++completed_ == times_) {
      done_ = true;
      return left;
    }
    inner_->startWithTarget(target_);
  }
}

RepeatForever* RepeatForever::create(ActionInterval* action) {
  if (!action) {
    logAt(LogLevel::Warning, "RepeatForever: no action");
    return nullptr;
  }
  // A child this short would finish again at once each time, and the loop in step would not
  // return. The negated comparison also turns away NaN.
  if (!(action->getDuration() > kActionTimeTolerance)) {
    logAt(LogLevel::Warning, "RepeatForever: the action takes no time");
    return nullptr;
  }
  return autoreleased(new RepeatForever(action));
}

RepeatForever::RepeatForever(ActionInterval* action)
    : ActionInterval(std::numeric_limits<double>::infinity(), OwnStep{}), inner_(action) {
  inner_->retain();
  leadChild_ = inner_;
}

RepeatForever::~RepeatForever() { inner_->release(); }

RepeatForever* RepeatForever::clone() const { return finishClone(new RepeatForever(inner_->clone())); }

void RepeatForever::onStart() { inner_->startWithTarget(target_); }

void RepeatForever::onStop() { inner_->stop(); }

double RepeatForever::step(double dt) {
  elapsed_ += dt;
  const unsigned run = runSerial();
  double left = dt;
  for (;;) {
    left = stepChild(inner_, left);
    if (runSerial() != run) return 0;
    if (!inner_->finished()) return 0;
    inner_->stop();
    if (runSerial() != run) return 0;
    inner_->startWithTarget(target_);
  }
}

}  // namespace engine

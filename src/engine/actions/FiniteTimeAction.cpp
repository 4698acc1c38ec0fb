/*
 * Keeps the start and stop bookkeeping that timed actions share, and checks their durations.
 */
#include "engine/actions/FiniteTimeAction.h"

#include <cmath>

#include "engine/core/Log.h"

namespace engine {

void FiniteTimeAction::startWithTarget(Node* target) {
  if (running_) stop();
  Action::startWithTarget(target);
  running_ = true;
  ++runSerial_;
  elapsed_ = 0;
  done_ = false;
  onStart();
}

void FiniteTimeAction::stop() {
  if (!running_) return;
  // Cleared before the hook, so a stop() called from within onStop returns at once instead of
  // running the clean-up twice.
  running_ = false;
  ++runSerial_;
  onStop();
  Action::stop();
}

bool isValidActionDuration(const char* action, double duration) {
  if (std::isfinite(duration) && duration >= 0) return true;
  logAt(LogLevel::Warning, "%s: invalid duration %g", action, duration);
  return false;
}

}  // namespace engine

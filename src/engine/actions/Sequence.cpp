/*
 * Runs child actions one after another on the same target, with only the current one started. Each
 * step feeds its time to that child, and when the child finishes, what is left goes to the next
 * within the same step. The list is checked for being empty or holding nulls before construction,
 * since the constructor reads every entry and takes the first as lead child.
 */
#include "engine/actions/Sequence.h"

#include "engine/core/Log.h"

namespace engine {

bool isValidActionList(const char* action, const std::vector<FiniteTimeAction*>& actions) {
  if (actions.empty()) {
    logAt(LogLevel::Warning, "%s: no actions", action);
    return false;
  }
  for (size_t i = 0; i < actions.size(); ++i) {
    if (!actions[i]) {
      logAt(LogLevel::Warning, "%s: action %zu is missing", action, i + 1);
      return false;
    }
  }
  return true;
}

namespace {
double totalDuration(const std::vector<FiniteTimeAction*>& actions) {
  double total = 0;
  for (const FiniteTimeAction* action : actions) total += action->getDuration();
  return total;
}
}  // namespace

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
  return create(std::vector<FiniteTimeAction*>(actions));
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
  if (!isValidActionList("Sequence", actions)) return nullptr;
  return autoreleased(new Sequence(actions));
}

Sequence::Sequence(const std::vector<FiniteTimeAction*>& actions)
    : ActionInterval(totalDuration(actions), OwnStep{}), actions_(actions) {
  for (FiniteTimeAction* action : actions_) action->retain();
  leadChild_ = actions_[0];
}

Sequence::~Sequence() {
  for (FiniteTimeAction* action : actions_) action->release();
}

Sequence* Sequence::clone() const {
  std::vector<FiniteTimeAction*> copies;
  copies.reserve(actions_.size());
  for (const FiniteTimeAction* action : actions_) copies.push_back(action->clone());
  return finishClone(new Sequence(copies));
}

void Sequence::onStart() {
  current_ = 0;
  leadChild_ = actions_[0];
  actions_[0]->startWithTarget(target_);
}

void Sequence::onStop() {
  // After the last child current_ equals the list size, and step has already stopped that child,
  // so nothing is left to stop.
  if (current_ < actions_.size()) actions_[current_]->stop();
}

double Sequence::step(double dt) {
  if (done_) return dt;
  elapsed_ += dt;
  const unsigned run = runSerial();
  double left = dt;
  for (;;) {
    FiniteTimeAction* action = actions_[current_];
    left = stepChild(action, left);
    if (runSerial() != run) return 0;  // a call-back stopped or restarted this sequence
    if (!action->finished()) return 0;
    // Stopped while current_ still points at it, so its clean-up is done before the next child
    // starts on the same node. That clean-up may itself stop or restart the sequence, hence the
    // second serial check.
    action->stop();
    if (runSerial() != run) return 0;
    // With children of 0.3 s and 0.5 s, a step of 0.4 s ends the first and gives about 0.1 s to
    // the second.
    if (++current_ == actions_.size()) {
      done_ = true;
      return left;
    }
    // Has to move along with current_, or the lead child would remain one that has already been
    // stopped.
    leadChild_ = actions_[current_];
    actions_[current_]->startWithTarget(target_);
  }
}

}  // namespace engine

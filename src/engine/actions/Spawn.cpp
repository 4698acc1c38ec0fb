/*
 * Advances several actions side by side, giving each the same dt, and ends once the last of them
 * has ended. Both create() overloads go through one null and empty check. The action keeps a
 * reference to each child from construction to destruction, so clone() copies the children instead
 * of sharing them.
 */
#include "engine/actions/Spawn.h"

#include <algorithm>

#include "engine/actions/Sequence.h"

namespace engine {

namespace {
double longestDuration(const std::vector<FiniteTimeAction*>& actions) {
  double longest = 0;
  for (const FiniteTimeAction* action : actions) longest = std::max(longest, action->getDuration());
  return longest;
}
}  // namespace

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
  return create(std::vector<FiniteTimeAction*>(actions));
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
  if (!isValidActionList("Spawn", actions)) return nullptr;
  return autoreleased(new Spawn(actions));
}

Spawn::Spawn(const std::vector<FiniteTimeAction*>& actions)
    : ActionInterval(longestDuration(actions), OwnStep{}), actions_(actions) {
  for (FiniteTimeAction* action : actions_) action->retain();
  // create() has refused an empty list and clone() copies one that passed, so there is a first
  // child.
  leadChild_ = actions_[0];
}

Spawn::~Spawn() {
  for (FiniteTimeAction* action : actions_) action->release();
}

Spawn* Spawn::clone() const {
  std::vector<FiniteTimeAction*> copies;
  copies.reserve(actions_.size());
  for (const FiniteTimeAction* action : actions_) copies.push_back(action->clone());
  return finishClone(new Spawn(copies));
}

void Spawn::onStart() {
  for (FiniteTimeAction* action : actions_) action->startWithTarget(target_);
}

void Spawn::onStop() {
  for (FiniteTimeAction* action : actions_) action->stop();
}

double Spawn::step(double dt) {
  if (done_) return dt;
  elapsed_ += dt;
  // A child's step or stop may end or restart this action. A changed serial shows that, and the
  // loop then gives up without touching the newer state.
  const unsigned run = runSerial();
  bool allDone = true;
  // With dt 0.5, children needing 0.1 and 0.3 leave 0.4 and 0.2, so 0.2 is passed on.
  double left = dt;  // what the one that finished last left over
  // The children are independent reads: ask for all of them before the first.
  for (FiniteTimeAction* action : actions_) prefetchAction(action);
  for (FiniteTimeAction* action : actions_) {
    if (action->finished()) continue;
    const double actionLeft = stepChild(action, dt);
    if (runSerial() != run) return 0;
    if (!action->finished()) {
      allDone = false;
      continue;
    }
    action->stop();
    if (runSerial() != run) return 0;
    left = std::min(left, actionLeft);
  }
  if (!allDone) return 0;
  done_ = true;
  return left;
}

}  // namespace engine

#include "engine/actions/Action.h"

namespace engine {

void Action::startWithTarget(Node* target) {
  target_ = target;
  originalTarget_ = target;
}

// The original target is kept so that the manager can still find where a
// stopped action was running.
void Action::stop() { target_ = nullptr; }

}  // namespace engine

#include "engine/actions/ActionInstant.h"

namespace engine {

double ActionInstant::step(double dt) {
  if (!done_) {
    // Done before the work runs: the work may stop or restart this very action.
    done_ = true;
    execute();
  }
  return dt;
}

}  // namespace engine

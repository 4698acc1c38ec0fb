/*
 * Builds a pause with a checked duration and no start, stop or update work of its own.
 */
#include "engine/actions/DelayTime.h"

namespace engine {

DelayTime* DelayTime::create(double duration) {
  if (!isValidActionDuration("DelayTime", duration)) return nullptr;
  return autoreleased(new DelayTime(duration));
}

DelayTime* DelayTime::clone() const { return finishClone(new DelayTime(duration_)); }

}  // namespace engine

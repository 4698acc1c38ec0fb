/*
 * Sends the virtual step() to the private clock that stepChild() also uses.
 */
#include "engine/actions/ActionInterval.h"

namespace engine {

double ActionInterval::step(double dt) { return stepClock(dt); }

}  // namespace engine

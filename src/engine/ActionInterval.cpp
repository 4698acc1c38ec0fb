#include "engine/ActionInterval.h"

namespace engine {

double ActionInterval::step(double dt) {
  if (done_) return dt;
  elapsed_ += dt;
  if (elapsed_ >= duration_ - kActionTimeTolerance) {
    done_ = true;
    update(1.0);
    return elapsed_ - duration_;
  }
  // A leftover carried in from the previous step may be slightly negative.
  const double t = elapsed_ / duration_;
  update(t > 0 ? t : 0.0);
  return 0;
}

}  // namespace engine

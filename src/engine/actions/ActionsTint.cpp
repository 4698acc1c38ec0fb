/*
 * Changes a node's colour over time, towards a given colour or by signed amounts. onStart captures
 * the colour, and update computes each channel from it as a double, leaving channel() to bring the
 * result back to a byte.
 */
#include "engine/actions/ActionsTint.h"

#include "engine/nodes/Node.h"

namespace engine {

namespace {
uint8_t channel(double value) {
  if (value <= 0) return 0;
  if (value >= 255) return 255;
  return static_cast<uint8_t>(value + 0.5);
}
}  // namespace

TintTo* TintTo::create(double duration, Color3B color) {
  if (!isValidActionDuration("TintTo", duration)) return nullptr;
  return autoreleased(new TintTo(duration, color));
}

TintTo* TintTo::clone() const { return finishClone(new TintTo(duration_, end_)); }

void TintTo::onStart() { start_ = target_->getColor(); }

void TintTo::update(double t) {
  if (t >= 1) {
    target_->setColor(end_);
    return;
  }
  target_->setColor({channel(start_.r + (end_.r - start_.r) * t),
                     channel(start_.g + (end_.g - start_.g) * t),
                     channel(start_.b + (end_.b - start_.b) * t)});
}

TintBy* TintBy::create(double duration, int16_t dr, int16_t dg, int16_t db) {
  if (!isValidActionDuration("TintBy", duration)) return nullptr;
  return autoreleased(new TintBy(duration, dr, dg, db));
}

TintBy* TintBy::clone() const { return finishClone(new TintBy(duration_, dr_, dg_, db_)); }

void TintBy::onStart() { start_ = target_->getColor(); }

void TintBy::update(double t) {
  // A red of 200 with dr_ 100 reaches 250 halfway, then stays at 255 although the sum runs on to
  // 300.
  target_->setColor({channel(start_.r + dr_ * t), channel(start_.g + dg_ * t),
                     channel(start_.b + db_ * t)});
}

}  // namespace engine

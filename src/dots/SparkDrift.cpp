#include "dots/SparkDrift.h"

#include <cmath>
#include <iterator>

#include "engine/actions/Tween.h"
#include "engine/core/Log.h"

bool SparkDrift::Motion::valid(double lifetime, double brighten) {
  return lifetime > 0 && std::isfinite(lifetime) && brighten > 0 && brighten < 1;
}

SparkDrift::Motion::Motion(double lifetime, engine::Vec2 offset, float endScale, double brighten)
    : lifetime_(lifetime),
      offset_(offset),
      endScale_(endScale),
      brightenSeconds_(lifetime * brighten),
      fadeSeconds_(lifetime * (1.0 - brighten)) {}

namespace {

constexpr uint8_t kFadeEnds[] = {SparkDrift::kBrightest, 0};

}  // namespace

// The fade: up to the brightest for the brightening share of the lifetime,
// then out over the rest.
class SparkDrift::Motion::Fade : public engine::PhaseHooks {
 public:
  Fade(Motion& motion, engine::Node* target) : motion_(motion), target_(target) {}
  static constexpr size_t count() { return std::size(kFadeEnds); }
  double seconds(size_t part) const { return part == 0 ? motion_.brightenSeconds_ : motion_.fadeSeconds_; }
  void enter(size_t part) { motion_.fromOpacity_ = part == 0 ? target_->getOpacity() : kBrightest; }
  void show(size_t part, double t) {
    target_->setOpacity(engine::tween::opacity(motion_.fromOpacity_, kFadeEnds[part], t));
  }
  // The brightest need not be shown: the fade out starts from it at once.
  void finish(size_t part) {
    if (part + 1 == count()) show(part, 1.0);
  }

 private:
  Motion& motion_;
  engine::Node* target_;
};

void SparkDrift::Motion::start(engine::Node* target) {
  elapsed_ = 0;
  fromPosition_ = target->getPosition();
  fromScale_ = target->getScaleX();
  Fade fade(*this, target);
  fade_.start(fade);
}

bool SparkDrift::Motion::step(engine::Node* target, double dt) {
  elapsed_ += dt;
  // The three parts run side by side on one clock; each ends exactly on its
  // end value, as a finished action does.
  const engine::PhaseAt drift = engine::phaseAt(elapsed_, lifetime_ * kDriftShare);
  target->setPosition(engine::tween::point(fromPosition_, fromPosition_ + offset_, drift.t));
  if (!engine::phaseOver(elapsed_ - dt, lifetime_)) {  // still swelling and fading
    target->setScale(engine::tween::value(fromScale_, endScale_, engine::phaseAt(elapsed_, lifetime_).t));
    Fade fade(*this, target);
    double left = 0;
    if (!fade_.ended(fade)) fade_.once(fade, dt, left);
  }
  return drift.over;
}

SparkDrift* SparkDrift::create(double lifetime, engine::Vec2 offset, float endScale, double brighten) {
  if (!Motion::valid(lifetime, brighten)) {
    engine::logAt(engine::LogLevel::Warning, "SparkDrift: lifetime %g or share %g out of range", lifetime,
                  brighten);
    return nullptr;
  }
  return engine::autoreleased(new SparkDrift(Motion(lifetime, offset, endScale, brighten)));
}

SparkDrift::SparkDrift(const Motion& motion)
    : ActionInterval(motion.lifetime() * kDriftShare, OwnStep{}), motion_(motion) {}

// The copy's start takes its own look and sets its clock to zero.
SparkDrift* SparkDrift::clone() const { return finishClone(new SparkDrift(motion_)); }

void SparkDrift::onStart() { motion_.start(target_); }

double SparkDrift::step(double dt) {
  if (done_) return dt;
  elapsed_ += dt;
  if (!motion_.step(target_, dt)) return 0;
  done_ = true;
  // Last thing: leaving the parent stops this action too.
  target_->removeFromParent(true);
  return motion_.leftover();
}

#include "characters/SparkDrift.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/Tween.h"

bool SparkDrift::Motion::valid(double lifetime, double brighten) {
  return lifetime > 0 && std::isfinite(lifetime) && brighten > 0 && brighten < 1;
}

SparkDrift::Motion::Motion(double lifetime, engine::Vec2 offset, float endScale, double brighten)
    : lifetime_(lifetime),
      offset_(offset),
      endScale_(endScale),
      brightenSeconds_(lifetime * brighten),
      fadeSeconds_(lifetime * (1.0 - brighten)) {}

void SparkDrift::Motion::start(const engine::Node* target) {
  elapsed_ = 0;
  fromPosition_ = target->getPosition();
  fromScale_ = target->getScaleX();
  fromOpacity_ = target->getOpacity();
  fadingOut_ = false;
  fadeElapsed_ = 0;
}

bool SparkDrift::Motion::step(engine::Node* target, double dt) {
  elapsed_ += dt;
  constexpr double tolerance = engine::kActionTimeTolerance;
  const double drift = lifetime_ * kDriftShare;
  // The three parts run side by side on one clock; each ends exactly on its
  // end value, as a finished action does.
  const bool drifted = elapsed_ >= drift - tolerance;
  target->setPosition(engine::tween::point(fromPosition_, fromPosition_ + offset_, drifted ? 1.0 : elapsed_ / drift));
  if (elapsed_ - dt < lifetime_ - tolerance) {  // still swelling and fading
    const bool swollen = elapsed_ >= lifetime_ - tolerance;
    target->setScale(engine::tween::value(fromScale_, endScale_, swollen ? 1.0 : elapsed_ / lifetime_));
    if (!fadingOut_) {
      if (elapsed_ >= brightenSeconds_ - tolerance) {
        // Brightest, then the fade out goes on with what was left over.
        fadingOut_ = true;
        fadeElapsed_ = elapsed_ - brightenSeconds_;
        fromOpacity_ = kBrightest;
      } else {
        target->setOpacity(engine::tween::opacity(fromOpacity_, kBrightest, std::max(0.0, elapsed_ / brightenSeconds_)));
      }
    } else {
      fadeElapsed_ += dt;
    }
    if (fadingOut_) {
      const bool out = fadeElapsed_ >= fadeSeconds_ - tolerance;
      target->setOpacity(engine::tween::opacity(fromOpacity_, 0, out ? 1.0 : std::max(0.0, fadeElapsed_ / fadeSeconds_)));
    }
  }
  return drifted;
}

SparkDrift* SparkDrift::create(double lifetime, engine::Vec2 offset, float endScale, double brighten) {
  if (!Motion::valid(lifetime, brighten)) {
    engine::logAt(engine::LogLevel::Warning, "SparkDrift: lifetime %g or share %g out of range", lifetime, brighten);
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

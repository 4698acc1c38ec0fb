#include "characters/SparkDrift.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Tween.h"

SparkDrift* SparkDrift::create(double lifetime, engine::Vec2 offset, float endScale, double brighten) {
  if (!(lifetime > 0) || !std::isfinite(lifetime) || !(brighten > 0) || !(brighten < 1)) {
    engine::logAt(engine::LogLevel::Warning, "SparkDrift: lifetime %g or share %g out of range", lifetime, brighten);
    return nullptr;
  }
  return engine::autoreleased(new SparkDrift(lifetime, offset, endScale, brighten));
}

SparkDrift::SparkDrift(double lifetime, engine::Vec2 offset, float endScale, double brighten)
    : ActionInterval(lifetime * kDriftShare, OwnStep{}),
      lifetime_(lifetime),
      offset_(offset),
      endScale_(endScale),
      brightenSeconds_(lifetime * brighten),
      fadeSeconds_(lifetime * (1.0 - brighten)) {}

SparkDrift* SparkDrift::clone() const {
  return finishClone(new SparkDrift(lifetime_, offset_, endScale_, brightenSeconds_ / lifetime_));
}

void SparkDrift::onStart() {
  fromPosition_ = target_->getPosition();
  fromScale_ = target_->getScaleX();
  fromOpacity_ = target_->getOpacity();
  fadingOut_ = false;
  fadeElapsed_ = 0;
}

double SparkDrift::step(double dt) {
  if (done_) return dt;
  elapsed_ += dt;
  constexpr double tolerance = engine::kActionTimeTolerance;
  // The three parts run side by side on one clock; each ends exactly on its
  // end value, as a finished action does.
  const bool drifted = elapsed_ >= duration_ - tolerance;
  target_->setPosition(engine::tween::point(fromPosition_, fromPosition_ + offset_, drifted ? 1.0 : elapsed_ / duration_));
  if (elapsed_ - dt < lifetime_ - tolerance) {  // still swelling and fading
    const bool swollen = elapsed_ >= lifetime_ - tolerance;
    target_->setScale(engine::tween::value(fromScale_, endScale_, swollen ? 1.0 : elapsed_ / lifetime_));
    if (!fadingOut_) {
      if (elapsed_ >= brightenSeconds_ - tolerance) {
        // Brightest, then the fade out goes on with what was left over.
        fadingOut_ = true;
        fadeElapsed_ = elapsed_ - brightenSeconds_;
        fromOpacity_ = kBrightest;
      } else {
        target_->setOpacity(engine::tween::opacity(fromOpacity_, kBrightest, std::max(0.0, elapsed_ / brightenSeconds_)));
      }
    } else {
      fadeElapsed_ += dt;
    }
    if (fadingOut_) {
      const bool out = fadeElapsed_ >= fadeSeconds_ - tolerance;
      target_->setOpacity(engine::tween::opacity(fromOpacity_, 0, out ? 1.0 : std::max(0.0, fadeElapsed_ / fadeSeconds_)));
    }
  }
  if (!drifted) return 0;
  done_ = true;
  // Last thing: leaving the parent stops this action too.
  target_->removeFromParent(true);
  return elapsed_ - duration_;
}

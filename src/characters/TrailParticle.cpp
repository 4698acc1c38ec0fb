/*
 * Builds a tinted sprite and turns its rotation and two random draws into one motion, which the
 * level's shared trail or the sprite's own action then plays.
 */
#include "characters/TrailParticle.h"

#include <cmath>

#include "app/GameData.h"
#include "dots/SparkDrift.h"
#include "dots/SparkTrail.h"
#include "engine/core/Angles.h"
#include "engine/core/Random.h"
#include "levelapi/LevelContext.h"

const char* const TrailParticle::kPicture = "orbDot.png";

TrailParticle* TrailParticle::create(engine::Texture* picture) {
  return engine::createInitialised<TrailParticle>(picture);
}

bool TrailParticle::init() {
  if (!(picture_ ? initWithTexture(picture_) : initWithFile(GameData.getResourcePath(kPicture)))) return false;
  setColor(engine::Color3B(0, 240, 255));
  setOpacity(255);
  return true;
}

void TrailParticle::drift(LevelContext* level) {
  engine::Random& random = engine::Random::shared();
  // From 0.60 to 1.09. It multiplies the scale already set, and the end scale below is 1.5 times
  // the result.
  const float size = static_cast<float>(random.next() % 50 + 60) / 100.0f;
  setScale(getScale() * size);

  // Bigger sparks drift farther, away along their own (random) rotation.
  const int distance = static_cast<int>((size * 10.0f + 25.0f) * GameData.Scale);
  const float b = getRotation() * engine::kRadiansPerDegreeSixFigures;
  // Rotation 0 gives (0, -distance), rotation 90 gives (distance, 0); size 1 at Scale 1 makes the
  // distance 35.
  const engine::Vec2 offset(static_cast<float>(distance) * std::sin(b),
                            -static_cast<float>(distance) * std::cos(b));
  // The share of the lifetime spent brightening before the fade.
  const double brighten = static_cast<double>(random.next() % 6 + 4) / 10.0;

  if (level) {
    level->sparkTrail()->add(this, SparkDrift::Motion(kLifetime, offset, 1.5f * getScale(), brighten));
  } else {
    // The share lies between 0.4 and 0.9, inside the range create accepts, so no null reaches
    // runAction.
    runAction(SparkDrift::create(kLifetime, offset, 1.5f * getScale(), brighten));
  }
}

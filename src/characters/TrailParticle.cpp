#include "characters/TrailParticle.h"

#include <cmath>

#include "app/GameData.h"
#include "engine/Actions.h"
#include "engine/Random.h"
#include "engine/Sequence.h"
#include "engine/Spawn.h"

namespace {
constexpr float kRadiansPerDegree = 0.0174533f;
}

TrailParticle* TrailParticle::create() { return engine::createInitialised<TrailParticle>(); }

bool TrailParticle::init() {
  if (!initWithFile(GameData.getResourcePath("orbDot.png"))) return false;
  setColor(engine::Color3B(0, 240, 255));
  setOpacity(255);
  return true;
}

void TrailParticle::drift() {
  engine::Random& random = engine::Random::shared();
  const float size = static_cast<float>(random.next() % 50 + 60) / 100.0f;
  setScale(getScale() * size);

  // Bigger sparks drift farther, away along their own (random) rotation.
  const int distance = static_cast<int>((size * 10.0f + 25.0f) * GameData.Scale);
  const float b = getRotation() * kRadiansPerDegree;
  const engine::Vec2 offset(static_cast<float>(distance) * std::sin(b),
                            -static_cast<float>(distance) * std::cos(b));
  // The share of the lifetime spent brightening before the fade.
  const double brighten = static_cast<double>(random.next() % 6 + 4) / 10.0;

  const double t = kLifetime;
  auto* fade = engine::Sequence::create(
      {engine::FadeTo::create(t * brighten, 200), engine::FadeTo::create(t * (1.0 - brighten), 0)});
  auto* together = engine::Spawn::create(
      {engine::MoveBy::create(t * 1.2, offset), engine::ScaleTo::create(t, 1.5f * getScale()), fade});
  runAction(engine::Sequence::create({together, engine::RemoveSelf::create()}));
}

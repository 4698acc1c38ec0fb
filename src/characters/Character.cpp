#include "characters/Character.h"

#include <cmath>

#include "app/GameData.h"
#include "engine/actions/Actions.h"
#include "engine/core/Angles.h"
#include "objects/Atom.h"
#include "objects/Orb.h"

namespace {
// The heading turns by at most this much a frame, and snaps when this close.
constexpr float kTurnStep = 10.0f;
// The length of the steering offset, and the factor that makes it a speed.
constexpr float kSteerLength = 16.0f;
constexpr float kSteerFactor = 16.0f * 0.4f;
constexpr float kDeathFade = 0.5f;
}  // namespace

void Character::MoveTowardPoint(const b2Vec2& target) {
  const b2Vec2 p = GetPosition();
  const float a = std::atan2(target.x - p.x, target.y - p.y);
  float s = speed;
  if (speedOverride != kNoSpeedOverride) {
    s = speedOverride;
    speedOverride = kNoSpeedOverride;
  }
  const float factor = kSteerLength * kSteerFactor * s * GameData.GameSpeed * GameData.Scale;
  const b2Vec2 pointsPerSecond(std::sin(a) * factor, std::cos(a) * factor);
  SetLinearVelocity(b2Vec2(pointsPerSecond.x / GameData.PtmRatio,
                           pointsPerSecond.y / GameData.PtmRatio));
}

void Character::fadeOut() {
  // Without an orb there is nothing to fade; the character is gone at once,
  // so the level still notices the death.
  if (!orb) {
    doneFading(this);
    return;
  }
  Orb* visual = orb;
  auto* burst = engine::CallFunc::create([visual] {
    if (visual->coreAtom) visual->coreAtom->startAtomDeathExplosion(visual);
  });
  auto* done = engine::CallFuncN::create([this](engine::Node* node) { doneFading(node); });
  orb->runAction(engine::Sequence::create({burst, engine::FadeTo::create(kDeathFade, 0), done}));
}

void Character::doneFading(engine::Node*) { state = kStateGone; }

void Character::OnTick() {
  if (state == kStateDying || state == kStateGone || health == 0) return;
  const engine::Vec2 c = getPosition();
  if (c == lastPosition) return;

  const float cur = heading * engine::kDegreesPerRadian;
  const engine::Vec2 d = c - lastPosition;
  const float travel = std::atan2(d.x, d.y);
  const float target = travel * engine::kDegreesPerRadian;
  const float diff = target - cur;

  if (std::fabs(diff) < kTurnStep || std::fabs(diff) > 360.0f - kTurnStep) {
    heading = travel;
  } else {
    float next;
    if ((target >= 0.0f) == (cur >= 0.0f)) {
      next = target < cur ? cur - kTurnStep : cur + kTurnStep;
    } else {
      // How far apart the two are through 180 degrees: the shorter way round
      // crosses 180 when this is below 180, and crosses 0 otherwise. A heading
      // of exactly 0 (straight along +y) counts as positive here as it does
      // in the sign test above; otherwise it flips between 0 and 10 for ever.
      const bool curPositive = cur >= 0.0f;
      const float viaBack = (180.0f - std::fabs(target)) + (180.0f - std::fabs(cur));
      if (viaBack < 180.0f) {
        next = curPositive ? cur + kTurnStep : cur - kTurnStep;
      } else {
        next = curPositive ? cur - kTurnStep : cur + kTurnStep;
      }
    }
    heading = next * engine::kRadiansPerDegree;
  }
  lastPosition = c;
}

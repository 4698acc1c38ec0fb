#include "characters/Projectile.h"

#include <cmath>
#include <vector>

#include "app/DesignMetres.h"
#include "app/GameData.h"
#include "engine/actions/Actions.h"
#include "engine/core/Angles.h"
#include "objects/ObjectBody.h"

namespace {
// The 480 x 320 design field every level is laid out on.
constexpr float kFieldWidth = 480.0f;
constexpr float kFieldHeight = 320.0f;
// How far from the shot's centre its eye sits after a hit, design points.
constexpr float kEyeOffset = 7.0f;
constexpr double kPartsFadeSeconds = 0.5;
constexpr double kShotFadeSeconds = 1.0;
}  // namespace

Projectile* Projectile::create(const std::string& imageFileName) {
  return engine::createInitialised<Projectile>(imageFileName);
}

bool Projectile::init() { return initWithFile(GameData.getResourcePath(imageFileName_)); }

bool Projectile::OnPreContact(SpriteEX*) { return true; }

void Projectile::OnBeginContact(SpriteEX* other, int) {
  if (hasHit) return;
  hasHit = 1;

  setColor(engine::Color3B(255, 255, 255));
  setOpacity(255);
  if (body) SetLinearVelocity(0.0f, 0.0f);

  // The eye turns to look at what was struck.
  const int r = static_cast<int>(getContentSize().width / 2.0f);
  float a = 0.0f;
  if (other) {
    const engine::Vec2 self = getPosition(), them = other->getPosition();
    a = std::atan2(them.x - self.x, them.y - self.y);
  }
  if (eye) {
    const float reach = kEyeOffset * GameData.Scale;
    eye->setPosition(static_cast<float>(r) + reach * std::sin(a), static_cast<float>(r) + reach * std::cos(a));
    eye->setRotation(a * engine::kDegreesPerRadian);
    eye->setOpacity(255);
    eye->setScale(1.0f);
  }

  // A copy: a child's action may not change the list, but stay safe if it does.
  const std::vector<engine::Node*> parts = getChildren();
  for (engine::Node* part : parts) {
    part->stopAllActions();
    part->runAction(engine::FadeOut::create(kPartsFadeSeconds));
  }
  runAction(engine::Sequence::create({engine::FadeOut::create(kShotFadeSeconds),
                                      engine::CallFunc::create([this] { cleanupSprite(); })}));
}

void Projectile::OnTick() {
  if (pendingTickAction) {
    removeFromLevel();
    return;
  }
  // A shot that never hit anything would otherwise fly on for ever.
  if (!hasHit && body && isOutsideField()) removeFromLevel();
}

void Projectile::removeContacts() { setBodyMask(body, 0); }

void Projectile::cleanupSprite() { pendingTickAction = 1; }

bool Projectile::isOutsideField() const {
  if (!body) return false;
  const b2Vec2 p = GetPosition();
  const float x = p.x * kDesignPointsPerMetre, y = p.y * kDesignPointsPerMetre;
  return x < -kFieldMargin || x > kFieldWidth + kFieldMargin || y < -kFieldMargin ||
         y > kFieldHeight + kFieldMargin;
}

void Projectile::removeFromLevel() {
  if (body) {
    b2World* world = body->GetWorld();
    // Bodies may not go while the world steps; the next tick comes after it.
    if (world->IsLocked()) return;
    world->DestroyBody(body);
    body = nullptr;
  }
  pendingTickAction = 0;
  // Whoever called this tick may hold the last reference only through the
  // layer; keep this object alive until the frame is over.
  retain();
  stopAllActions();
  for (engine::Node* part : getChildren()) part->stopAllActions();
  removeFromParent(true);
  autorelease();
}

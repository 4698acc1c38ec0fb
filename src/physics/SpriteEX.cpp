/*
 * Gives a sprite its link to a Box2D body. Movement calls go straight to that body, which must be
 * set first, and the user data pointer leads back from body to sprite. By default the contact
 * hooks let a collision go ahead and do nothing more, except that ground contact sets a flag.
 */
#include "physics/SpriteEX.h"

#include <cassert>

#include "app/GameData.h"
#include "engine/core/Angles.h"

SpriteEX* SpriteEX::create(const std::string& imageFileName) {
  auto* sprite = new SpriteEX();
  if (!sprite->initWithFile(GameData.getResourcePath(imageFileName))) {
    // The sprite has not been autoreleased yet, so its first reference is dropped here.
    sprite->release();
    return nullptr;
  }
  return engine::autoreleased(sprite);
}

std::string SpriteEX::GetName(const std::string& fileName) {
  // Without a dot, find gives npos and substr keeps the whole name; "a.b.png" gives "a".
  return fileName.substr(0, fileName.find('.'));
}

SpriteEX* SpriteEX::fromBody(b2Body* body) {
  if (!body) return nullptr;
  // The cast holds only for a pointer stored through bodyUserData; a zero value comes out as null.
  return reinterpret_cast<SpriteEX*>(body->GetUserData().pointer);
}

bool SpriteEX::OnPreContact(SpriteEX*) { return true; }
void SpriteEX::OnBeginContact(SpriteEX*, int) {}
void SpriteEX::OnEndContact(SpriteEX*, int) {}
void SpriteEX::OnTick() {}
void SpriteEX::OnContact(SpriteEX*) {}
void SpriteEX::OnBeginContactGround() { onGround = 1; }

void SpriteEX::SetLinearVelocity(float vx, float vy) { body->SetLinearVelocity(b2Vec2(vx, vy)); }
void SpriteEX::SetLinearVelocity(const b2Vec2& velocity) { body->SetLinearVelocity(velocity); }
void SpriteEX::SetAngularVelocity(float radiansPerSecond) {
  body->SetAngularVelocity(radiansPerSecond);
}
void SpriteEX::SetTransform(float x, float y, float angleDegrees) {
  SetTransform(b2Vec2(x, y), angleDegrees);
}
void SpriteEX::SetTransform(const b2Vec2& position, float angleDegrees) {
  // Box2D drops a move made while the world steps (inside a contact hook):
  // such a move belongs in the object's next OnTick (pendingTickAction).
  assert(!body->GetWorld()->IsLocked() && "SetTransform inside the world step is ignored by Box2D");
  // Box2D takes radians, so 180 degrees goes in as about 3.14.
  body->SetTransform(position, angleDegrees * engine::kRadiansPerDegree);
}
void SpriteEX::SetFixedRotation(bool fixed) { body->SetFixedRotation(fixed); }
b2Vec2 SpriteEX::GetLinearVelocity() const { return body->GetLinearVelocity(); }
float SpriteEX::GetAngularVelocity() const { return body->GetAngularVelocity(); }
b2Vec2 SpriteEX::GetPosition() const { return body->GetPosition(); }
float SpriteEX::GetAngle() const { return body->GetAngle(); }
b2Fixture* SpriteEX::GetFixtureList() const { return body->GetFixtureList(); }

/*
 * Creates the one-fixture boxes of level objects and changes what they collide with, holding a
 * mask change back while the Box2D world is locked.
 */
#include "objects/ObjectBody.h"

#include "physics/SpriteEX.h"

b2Body* makeBoxBody(b2World* world, SpriteEX* owner, b2BodyType type, const b2Vec2& position, float angle,
                    float halfWidth, float halfHeight, uint16_t category, uint16_t mask) {
  b2BodyDef def;
  def.type = type;
  def.position = position;
  def.angle = angle;
  def.userData.pointer = owner->bodyUserData();
  // The world owns the body and must not be locked here.
  b2Body* body = world->CreateBody(&def);

  b2PolygonShape shape;
  shape.SetAsBox(halfWidth, halfHeight);
  b2FixtureDef fixture;
  // CreateFixture copies the shape, so a local one will do.
  fixture.shape = &shape;
  fixture.density = 1.0f;
  fixture.friction = 0.0f;
  fixture.restitution = 0.0f;
  fixture.filter.categoryBits = category;
  fixture.filter.maskBits = mask;
  body->CreateFixture(&fixture);
  return body;
}

void setBodyMask(b2Body* body, uint16_t mask) {
  b2Fixture* fixture = body ? body->GetFixtureList() : nullptr;
  if (!fixture) return;
  b2Filter filter = fixture->GetFilterData();
  filter.maskBits = mask;
  fixture->SetFilterData(filter);
}

bool DeferredMask::set(b2Body* body, uint16_t mask) {
  if (!body) return false;
  if (body->GetWorld()->IsLocked()) {
    mask_ = mask;
    pending_ = true;
    return true;
  }
  // Drops any older kept mask, which a later flush would otherwise put back.
  pending_ = false;
  setBodyMask(body, mask);
  return false;
}

void DeferredMask::flush(b2Body* body) {
  if (!pending_) return;
  // Lowered first, so that set can raise it again if the world is still locked.
  pending_ = false;
  set(body, mask_);
}

uint16_t DeferredMask::effective(const b2Body* body) const {
  if (pending_) return mask_;
  const b2Fixture* fixture = body ? body->GetFixtureList() : nullptr;
  return fixture ? fixture->GetFilterData().maskBits : 0;
}

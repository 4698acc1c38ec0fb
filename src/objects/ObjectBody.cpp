#include "objects/ObjectBody.h"

#include "physics/SpriteEX.h"

b2Body* makeBoxBody(b2World* world, SpriteEX* owner, b2BodyType type, const b2Vec2& position, float angle,
                    float halfWidth, float halfHeight, uint16_t category, uint16_t mask) {
  b2BodyDef def;
  def.type = type;
  def.position = position;
  def.angle = angle;
  def.userData.pointer = owner->bodyUserData();
  b2Body* body = world->CreateBody(&def);

  b2PolygonShape shape;
  shape.SetAsBox(halfWidth, halfHeight);
  b2FixtureDef fixture;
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

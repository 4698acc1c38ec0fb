/*
 * Builds a body first and then its one circle fixture, because Box2D makes fixtures only on an
 * existing body.
 */
#include "physics/CircleBody.h"

#include "physics/SpriteEX.h"

b2Body* makeCircleBody(b2World* world, SpriteEX* owner, const CircleBodyDef& def) {
  b2BodyDef body;
  body.type = b2_dynamicBody;
  body.position = def.position;
  body.angle = 0.0f;
  body.allowSleep = def.allowSleep;
  body.fixedRotation = def.fixedRotation;
  body.bullet = def.bullet;
  body.userData.pointer = owner->bodyUserData();
  // Call this outside the world step: a locked world makes no body, and the fixture below needs
  // one.
  b2Body* made = world->CreateBody(&body);

  b2CircleShape circle;
  circle.m_radius = def.radius;
  b2FixtureDef fixture;
  fixture.shape = &circle;
  fixture.density = def.density;
  fixture.friction = def.friction;
  fixture.restitution = def.restitution;
  fixture.filter.categoryBits = def.category;
  fixture.filter.maskBits = def.mask;
  // Box2D clones the shape, so the local circle may go away.
  made->CreateFixture(&fixture);
  return made;
}

#include "characters/PathEndMarker.h"

#include "app/GameData.h"
#include "engine/Actions.h"
#include "engine/Repeat.h"
#include "engine/Sequence.h"
#include "physics/CollisionCategories.h"

PathEndMarker* PathEndMarker::create() { return engine::createInitialised<PathEndMarker>(); }

bool PathEndMarker::init() {
  if (!initWithFile(GameData.getResourcePath("orbCenter.png"))) return false;
  setScale(0.75f);
  setColor(engine::Color3B(100, 185, 255));
  runAction(engine::RepeatForever::create(
      engine::Sequence::create({engine::ScaleTo::create(0.25, 0.7f), engine::ScaleTo::create(0.25, 0.65f)})));
  return true;
}

void PathEndMarker::add(b2World* world, const b2Vec2& position) {
  b2BodyDef def;
  def.type = b2_dynamicBody;
  def.position = position;
  def.angle = 0.0f;
  def.userData.pointer = bodyUserData();
  body = world->CreateBody(&def);

  b2CircleShape circle;
  // The whole width, as the marker has always been sized: it keeps the
  // marker from squeezing through gaps the orb could not follow through.
  circle.m_radius = boundingBox().size.width / GameData.PtmRatio;
  b2FixtureDef fixture;
  fixture.shape = &circle;
  fixture.density = 10.0f;
  fixture.friction = 0.0f;
  fixture.restitution = 0.0f;
  fixture.filter.categoryBits = kCategoryPathMarker;
  fixture.filter.maskBits = kMaskPathMarker;
  body->CreateFixture(&fixture);
}

#include "characters/PathEndMarker.h"

#include "app/GameData.h"
#include "engine/actions/Actions.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/Sequence.h"
#include "physics/CircleBody.h"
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
  CircleBodyDef circle;
  circle.position = position;
  // The whole width, as the marker has always been sized: it keeps the
  // marker from squeezing through gaps the orb could not follow through.
  circle.radius = boundingBox().size.width / GameData.PtmRatio;
  circle.density = 10.0f;
  circle.category = kCategoryPathMarker;
  circle.mask = kMaskPathMarker;
  body = makeCircleBody(world, this, circle);
}

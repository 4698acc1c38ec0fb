/*
 * Decides which fixtures stop an enemy's ray and keeps the latest blocking hit; RayBundle filters
 * by the same `blocks` test before it casts.
 */
#include "physics/RayCastClosestCallback.h"

#include "physics/CollisionCategories.h"
#include "physics/SpriteEX.h"

bool RayCastClosestCallback::blocks(b2Fixture* fixture) const {
  const SpriteEX* sprite = SpriteEX::fromBody(fixture->GetBody());
  if (!sprite) return true;
  switch (sprite->getTag()) {
    case kTagWall:
    case kTagPlayer:
      return true;
    case kTagEnemy:
      return !ignoreEnemies;
    case kTagDoor:
    case kTagForceField:
      return sprite->blocksSight();
    default:
      return false;
  }
}

float RayCastClosestCallback::ReportFixture(b2Fixture* fixture, const b2Vec2& hitPoint,
                                            const b2Vec2& hitNormal, float fraction) {
  // Returning before any field is written keeps an earlier hit intact when an ignored fixture is
  // reported after it.
  if (!blocks(fixture)) return -1.0f;
  body = fixture->GetBody();
  hit = true;
  point = hitPoint;
  normal = hitNormal;
  return fraction;
}

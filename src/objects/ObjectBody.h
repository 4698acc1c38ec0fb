#pragma once
// The bodies of level objects. Every key, door, portal, force field and
// collectible atom stands on one solid box fixture with the same material
// (density 1, no friction, no bounce); only where it stands, whether it may
// move and what it meets differ. Every object has exactly one fixture, so
// "what it meets" is that fixture's mask.
#include <box2d/box2d.h>

#include <cstdint>

class SpriteEX;

// A body of `type` in `world` at `position` (metres) turned by `angle`
// (radians), with `owner` as its user data and one box fixture of these half
// extents (metres), collision category and mask. Box2D's defaults otherwise.
b2Body* makeBoxBody(b2World* world, SpriteEX* owner, b2BodyType type, const b2Vec2& position, float angle,
                    float halfWidth, float halfHeight, uint16_t category, uint16_t mask);

// Sets the mask bits of the body's fixture (category and group stay). Does
// nothing for a null body or one without a fixture.
void setBodyMask(b2Body* body, uint16_t mask);

// A mask change asked for while the world steps (from a contact hook) waits
// for the owner's next tick, like every body change made there.
class DeferredMask {
 public:
  // Sets the mask of `body` now, or keeps it while the world is locked.
  // True when it was kept: the owner then asks for its next tick.
  bool set(b2Body* body, uint16_t mask);
  // Sets a kept mask; the owner calls this in its tick.
  void flush(b2Body* body);
  // The mask `body` has, or will have once a kept one is set.
  uint16_t effective(const b2Body* body) const;

 private:
  bool pending_ = false;
  uint16_t mask_ = 0;
};

#pragma once
// The base of every level object that has a physics body. The sprite and its
// body are two views of one object: the level copies the body's position and
// angle onto the sprite each frame, so game logic moves the body, never the
// node.
//
// The body's user data (b2BodyUserData::pointer) holds the SpriteEX*; the
// body belongs to the world, the sprite to the engine's node tree.
#include <box2d/box2d.h>

#include <cstdint>
#include <string>

#include "engine/nodes/Sprite.h"

class SpriteEX : public engine::Sprite {
 public:
  // A sprite showing the picture of this name from the device resource
  // directory, autoreleased; null when the picture cannot be loaded. The body
  // is made later by the object's add.
  static SpriteEX* create(const std::string& imageFileName);

  // A sprite without a picture; subclasses and body-less helpers start here.
  SpriteEX() = default;
  ~SpriteEX() override = default;

  // The text before the first "." of a file name, or all of it without one.
  static std::string GetName(const std::string& fileName);

  // The sprite a body belongs to, or null for a body without user data.
  static SpriteEX* fromBody(b2Body* body);
  // The value to store in b2BodyDef::userData.pointer for this sprite's body.
  uintptr_t bodyUserData() { return reinterpret_cast<uintptr_t>(this); }

  // ---- hooks, in this order; see MyContactListener for when each is called ----
  // Before each solver step while touching, when both bodies have sprites.
  // Returning false switches the physical response off for this step only.
  virtual bool OnPreContact(SpriteEX* other);
  // When two fixtures start / stop touching. `other` is null when the other
  // body has no sprite; `otherFixtureData` is the other fixture's user data
  // (0: no fixture of the game carries any).
  virtual void OnBeginContact(SpriteEX* other, int otherFixtureData);
  virtual void OnEndContact(SpriteEX* other, int otherFixtureData);
  // Once per frame, after the step and after the sprite was moved onto its
  // body. Deferred physics work (pendingTickAction) is done here.
  virtual void OnTick();
  // Once per frame for both sides of every touching pair.
  virtual void OnContact(SpriteEX* other);
  // Once per frame while touching the level's ground fixture; sets onGround.
  virtual void OnBeginContactGround();

  // Asked by enemies' line-of-sight ray casts, and only for the kinds whose
  // state decides it: doors (tag 14) block while closed, force fields
  // (tag 45) while switched on. Door and ForceField override it with their
  // `closed` and `active` flags; a plain sprite with one of those tags counts
  // as a barrier that is up. Other kinds are decided by their tag alone (see
  // RayCastClosestCallback) and are never asked.
  virtual bool blocksSight() const { return true; }

  // ---- the body, in metres, metres per second and radians ----
  // `body` must be set for all of these.
  void SetLinearVelocity(float vx, float vy);
  void SetLinearVelocity(const b2Vec2& velocity);
  void SetAngularVelocity(float radiansPerSecond);
  // Position in metres, angle in degrees (GetAngle answers in radians).
  void SetTransform(float x, float y, float angleDegrees);
  void SetTransform(const b2Vec2& position, float angleDegrees);
  void SetFixedRotation(bool fixed);
  b2Vec2 GetLinearVelocity() const;
  float GetAngularVelocity() const;
  b2Vec2 GetPosition() const;
  float GetAngle() const;
  // Every object has exactly one fixture; its filter data is changed here.
  b2Fixture* GetFixtureList() const;

  // ---- fields ----
  b2Body* body = nullptr;
  // Set once a disc has struck something.
  uint8_t hasHit = 0;
  // Asks the next OnTick to do physics work a locked world forbade.
  uint8_t pendingTickAction = 0;
  uint8_t onGround = 0;
};

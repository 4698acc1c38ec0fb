#pragma once
// Turns the world's contact reports into calls of the SpriteEX hooks on both
// objects of each pair, keeps the pairs that are touching for the level's
// per-frame pass, and lets either object veto a contact's physical response.
//
// Everything here runs inside b2World::Step, with the world locked: hooks
// must not create or destroy bodies or fixtures (they defer that to OnTick);
// changing filter data, velocities and transforms is fine.
#include <box2d/box2d.h>

#include <vector>

#include "physics/MyContact.h"

class MyContactListener : public b2ContactListener {
 public:
  // Records the pair, then A's OnBeginContact(B), then B's OnBeginContact(A),
  // each for a side whose body has a sprite.
  void BeginContact(b2Contact* contact) override;
  // Forgets the first recorded entry equal to the pair (if any), then calls
  // OnEndContact as BeginContact calls OnBeginContact. Box2D also reports
  // the end of every touching contact of a body being destroyed.
  void EndContact(b2Contact* contact) override;
  // When both bodies have sprites: A's OnPreContact(B), then B's
  // OnPreContact(A), both always; unless both said true the contact is
  // disabled. Box2D re-enables it on its next update, so a veto lasts one
  // step and a side that keeps vetoing is asked again every step.
  void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;
  void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override;

  // The touching pairs, in the order they began.
  const std::vector<MyContact>& contacts() const { return contacts_; }

 private:
  std::vector<MyContact> contacts_;
};

// The level's per-frame pass over the touching pairs, run after each
// b2World::Step, in list order: when a pair involves `groundFixture`, each
// side that has a sprite gets OnBeginContactGround; then, when both sides
// have sprites, A's OnContact(B) and B's OnContact(A). The level has no
// ground fixture and passes null.
//
// The world is not locked here, so a hook may destroy a body; its pairs then
// leave `contacts` at once (through EndContact) and the pass carries on with
// the entries still listed.
void dispatchTouchingContacts(const std::vector<MyContact>& contacts,
                              const b2Fixture* groundFixture);

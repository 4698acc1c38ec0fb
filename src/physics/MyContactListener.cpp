/*
 * Passes Box2D contact events to the sprites behind the bodies and keeps a list of the pairs now
 * touching. BeginContact adds a pair and EndContact removes it, while PreSolve lets either sprite
 * refuse the collision. dispatchTouchingContacts walks such a list and calls the hooks that repeat
 * for as long as a touch lasts.
 */
#include "physics/MyContactListener.h"

#include <algorithm>

#include "physics/SpriteEX.h"

namespace {

int fixtureData(b2Fixture* fixture) {
  return static_cast<int>(fixture->GetUserData().pointer);
}

SpriteEX* spriteOf(b2Fixture* fixture) { return SpriteEX::fromBody(fixture->GetBody()); }

}  // namespace

void MyContactListener::BeginContact(b2Contact* contact) {
  b2Fixture* fixtureA = contact->GetFixtureA();
  b2Fixture* fixtureB = contact->GetFixtureB();
  contacts_.push_back({fixtureA, fixtureB});

  SpriteEX* spriteA = spriteOf(fixtureA);
  SpriteEX* spriteB = spriteOf(fixtureB);
  // Each sprite gets the other side's fixture data, and the other sprite may be null when its body
  // has none.
  if (spriteA) spriteA->OnBeginContact(spriteB, fixtureData(fixtureB));
  if (spriteB) spriteB->OnBeginContact(spriteA, fixtureData(fixtureA));
}

void MyContactListener::EndContact(b2Contact* contact) {
  b2Fixture* fixtureA = contact->GetFixtureA();
  b2Fixture* fixtureB = contact->GetFixtureB();
  const MyContact pair{fixtureA, fixtureB};
  auto found = std::find(contacts_.begin(), contacts_.end(), pair);
  // Box2D keeps a contact's fixture order for its lifetime, so the ordered comparison finds the
  // pair that BeginContact stored.
  if (found != contacts_.end()) contacts_.erase(found);

  SpriteEX* spriteA = spriteOf(fixtureA);
  SpriteEX* spriteB = spriteOf(fixtureB);
  if (spriteA) spriteA->OnEndContact(spriteB, fixtureData(fixtureB));
  if (spriteB) spriteB->OnEndContact(spriteA, fixtureData(fixtureA));
}

void MyContactListener::PreSolve(b2Contact* contact, const b2Manifold*) {
  SpriteEX* spriteA = spriteOf(contact->GetFixtureA());
  SpriteEX* spriteB = spriteOf(contact->GetFixtureB());
  if (!spriteA || !spriteB) return;
  // Both sides are always asked: a veto is also the moment an object reacts.
  const bool aAccepts = spriteA->OnPreContact(spriteB);
  const bool bAccepts = spriteB->OnPreContact(spriteA);
  // Box2D enables the contact again at its next update, so a refusal has to be repeated each step.
  // The pair stays listed meanwhile.
  if (!(aAccepts && bAccepts)) contact->SetEnabled(false);
}

void MyContactListener::PostSolve(b2Contact*, const b2ContactImpulse*) {}

void dispatchTouchingContacts(const std::vector<MyContact>& contacts,
                              const b2Fixture* groundFixture) {
  // By index: a hook may shorten the list under us.
  for (size_t i = 0; i < contacts.size(); ++i) {
    // Copied, since a hook that changes the list could move or remove the entry while it is in
    // use.
    const MyContact pair = contacts[i];
    SpriteEX* spriteA = spriteOf(pair.fixtureA);
    SpriteEX* spriteB = spriteOf(pair.fixtureB);
    if (groundFixture && (pair.fixtureA == groundFixture || pair.fixtureB == groundFixture)) {
      if (spriteA) spriteA->OnBeginContactGround();
      if (spriteB) spriteB->OnBeginContactGround();
    }
    if (spriteA && spriteB) {
      spriteA->OnContact(spriteB);
      spriteB->OnContact(spriteA);
    }
  }
}

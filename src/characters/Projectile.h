#pragma once
// An enemy's shot: a disc, a freeze disc or one particle of a shock wave. It
// flies at the velocity its enemy gave it, stops and bursts on its first
// contact (the disc turns white and its eye looks at what it hit), fades out
// and removes itself. The player dies on a disc or a shock-wave particle and
// is frozen by a freeze disc; enemies never meet shots (their masks keep them
// apart).
#include <string>
#include <utility>

#include "engine/nodes/Factory.h"
#include "physics/SpriteEX.h"

class Projectile : public SpriteEX {
 public:
  // What the shot is; the player reads it to tell a freeze disc from a deadly one.
  static constexpr int kShockParticle = 0;
  static constexpr int kDisc = 1;
  static constexpr int kFreezeDisc = 2;
  // Beyond this margin (design points) outside the 480 x 320 level field a
  // shot that never hit anything is taken out of the world.
  static constexpr float kFieldMargin = 64.0f;

  // A shot showing the picture of this name from the resource directory,
  // autoreleased; null when the picture cannot be loaded. Its body is made by
  // the enemy that fires it.
  static Projectile* create(const std::string& imageFileName);

  // Contacts are real collisions: a disc bounces before it stops.
  bool OnPreContact(SpriteEX* other) override;
  // The first contact stops the shot and starts its burst; later ones do nothing.
  void OnBeginContact(SpriteEX* other, int otherFixtureData) override;
  // Leaves the world once cleanupSprite has asked for it, or once a shot
  // that never hit has flown out of the level's field.
  void OnTick() override;

  // Nothing touches the shot any more (its fixture's mask becomes 0).
  void removeContacts();
  // Asks the next OnTick to take the shot out of the world.
  void cleanupSprite();

  // True when the body is outside the level's field and its margin.
  bool isOutsideField() const;

  // ---- fields ----
  // An "orbC.png" child, shown only by the burst.
  engine::Sprite* glow = nullptr;
  // An "eye.png" child (z 6), shown by the burst looking at what was hit.
  engine::Sprite* eye = nullptr;
  int discKind = kShockParticle;

 protected:
  friend struct engine::FactoryAccess;
  explicit Projectile(std::string imageFileName) : imageFileName_(std::move(imageFileName)) {}
  bool init();

 private:
  std::string imageFileName_;
  // Destroys the body, stops every action and leaves the level layer.
  void removeFromLevel();
};

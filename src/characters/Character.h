#pragma once
// What the player's orb and the enemy orbs share: hit points, a life state, a
// speed with a one-shot override, the orb they wear, a heading that follows
// the direction of travel, and a frozen flag. The character's own sprite is
// invisible; its Orb child is what shows.
#include <box2d/box2d.h>

#include "engine/core/Geometry.h"
#include "physics/SpriteEX.h"

class Orb;

class Character : public SpriteEX {
 public:
  // Life states.
  static constexpr int kStateAlive = 1;
  static constexpr int kStateDying = 3;
  static constexpr int kStateGone = 4;
  // -999 degrees in radians: no heading yet, so the first movement snaps.
  static constexpr float kNoHeading = -17.435839f;
  // A speedOverride of this value means "use speed".
  static constexpr float kNoSpeedOverride = -1.0f;

  Character() = default;
  ~Character() override = default;

  // Sets (not adds) the body's velocity toward `target` (metres) at a speed
  // that depends on `speed` (or a pending speedOverride, used once), the game
  // speed and Scale, not on the distance: the body keeps going past the
  // target unless called again.
  void MoveTowardPoint(const b2Vec2& target);
  bool isDead() const { return health <= 0; }
  // The visible death: the orb's atom bursts, the orb fades out over 0.5 s,
  // then doneFading. The caller has set state 3 and stopped the body.
  void fadeOut();
  void doneFading(engine::Node* node);

  // Turns the heading toward the direction moved since the last frame that
  // moved, by at most 10 degrees a frame. Subclasses call this first.
  void OnTick() override;

  // ---- fields ----
  int health = 0;
  int state = kStateAlive;
  float speed = 0.0f;
  float speedOverride = kNoSpeedOverride;
  // A child of this sprite, made by Orb::addOrb in the subclass's add.
  Orb* orb = nullptr;
  // Radians, clockwise from +y.
  float heading = kNoHeading;
  // Node position (points) at the last tick in which the character had moved.
  engine::Vec2 lastPosition{-1.0f, -1.0f};
  bool frozen = false;
};

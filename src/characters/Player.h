#pragma once
// The player's orb. A touch sets a target; the path end marker flies from the
// orb toward it (fast when far, slowing near it, stopped by walls, doors and
// force fields) and lays a trail of dots behind it; the orb walks from dot to
// dot and eats them. Enemies and discs kill it, force fields too outside easy
// mode unless the shield is up; freeze discs slow it; portals teleport it.
#include <box2d/box2d.h>

#include <cstdint>

#include "characters/Character.h"
#include "engine/core/Geometry.h"
#include "engine/core/RefVector.h"
#include "engine/nodes/Factory.h"
#include "engine/nodes/Sprite.h"
#include "levelapi/LevelPlayer.h"

class LevelContext;
class PathEndMarker;

class Player : public Character, public LevelPlayer {
 public:
  // x of pathStart while there is no path (no touch since the part started or
  // since a teleport).
  static constexpr float kNoPath = -999.0f;
  static constexpr float kPlayerSpeed = 1.2f;
  static constexpr float kBoostSpeed = 3.0f;
  static constexpr float kFrozenSpeed = 0.5f;
  // How long a freeze disc slows the player, and a speed boost lasts at game
  // speed 1, in seconds.
  static constexpr float kFreezeSeconds = 3.0f;
  static constexpr float kSpeedBoostSeconds = 10.0f;

  // A player made from "crystalStar.png", autoreleased; null without the picture.
  static Player* initPlayer();

  // Builds the body (at design coordinates x, y) in `level`'s world, the path
  // end marker and the orb, and keeps `level` for the path dots, the sparks
  // and the portals. The player must already be a child of the level layer.
  void add(LevelContext* level, float x, float y);

  // ---- input, in the level layer's coordinates ----
  void touchesBegan(engine::Vec2 p);
  void touchesMoved(engine::Vec2 p);
  void touchesEnded(engine::Vec2 p);

  // ---- per frame and contacts ----
  void OnTick() override;
  bool OnPreContact(SpriteEX* other) override;
  void OnEndContact(SpriteEX* other, int otherFixtureData) override;

  // ---- called by the level ----
  // On each collected atom outside hard mode; restarts a running shield.
  void TurnOnShield();
  void OnLoseShield();
  // Triples the path speed for 10 s (divided by the game speed).
  void PowerUpSpeed();
  // Sets (on) or clears the bits in filterMask; the fixture follows unless a
  // teleport is running (it gets filterMask when the teleport ends).
  void UpdateFilterState(uint16_t bits, bool on);
  // Set by an exit door pulling the player in: the body stops, and the orb
  // no longer walks its dots and takes no deadly contact and no pick-up.
  void setLeaving(bool on) final;
  // True while the player takes no pick-up (atom, key, portal): dying,
  // gone or leaving through a door.
  bool ignoresPickUps() const final { return state != kStateAlive || leaving; }
  engine::Node* asNode() final { return this; }
  engine::Node* wornOrb() final;

  // ---- steps and action callbacks ----
  void teleport(const b2Vec2& exit);
  void doneTeleporting();
  void resetTeleporting();
  void resetFrozen();
  void resetSpeedBoost();
  void FadeParticles(engine::Node* node, engine::Sprite* dot);
  void cleanupDot(engine::Node* dot);
  void walk();
  void MoveEndPoint();
  void updatePath(engine::Vec2 q);
  void addPathEndPoint();
  void clearPathPoints();

  // ---- fields ----
  bool shieldOn = false;
  // Half the width of "orbB.png", points; enemies measure touching with it.
  float bodyRadius = 0.0f;
  engine::Vec2 pathStart{kNoPath, kNoPath};
  engine::Vec2 lastPathPoint{0.0f, 0.0f};
  engine::Vec2 touchTarget{0.0f, 0.0f};
  // Dots not reached yet, oldest first. Held here: they outlive the frame.
  engine::RefVector<engine::Sprite> pathDots;
  PathEndMarker* pathEndMarker = nullptr;
  bool teleporting = false;
  b2Vec2 teleportExit{0.0f, 0.0f};
  b2Vec2 teleportEntry{0.0f, 0.0f};
  bool canTeleport = true;
  uint16_t filterMask = 57;
  bool hitFlashing = false;
  bool speedBoost = false;
  bool leaving = false;

 protected:
  friend struct engine::FactoryAccess;
  Player() = default;
  bool init();

 private:
  // The hit eye (or, for a harmless touch, the direction eye) placed on the
  // orb's rim toward `other`.
  void placeEyeToward(engine::Sprite* eye, const SpriteEX* other) const;
  void die();

  LevelContext* level_ = nullptr;  // the level it was added to
};

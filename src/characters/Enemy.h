#pragma once
// An enemy orb. It patrols its path markers, looks for the player along five
// rays, chases the place it last saw the player (laying invisible footprints
// as it goes), and afterwards walks back along its footprints, cutting the
// corners it can see across, to resume its patrol. Kinds 3, 4 and 5 attack:
// discs, shock waves and freeze discs. The level's freeze and slow-time
// power-ups act on it through Freeze and SlowMovement.
//
// The kind (the enemy's id in the level file) decides everything:
//   kind  sees            chases           attack
//   1     within 75 deg   yes              contact
//   2     within 75 deg   yes, 1.3x speed  contact
//   3     within 90 deg   no               disc
//   4     all around      no               shock wave when near
//   5     within 90 deg   yes, half speed  freeze disc
//   6     within 75 deg   yes              contact
#include <box2d/box2d.h>

#include <string>

#include "characters/Character.h"
#include "engine/core/Geometry.h"
#include "engine/core/RefVector.h"
#include "engine/nodes/Factory.h"
#include "engine/nodes/Sprite.h"
#include "physics/RayBundle.h"

class LevelContext;
class Player;
class Projectile;

class Enemy : public Character {
 public:
  static constexpr int kKindChaser = 1;
  static constexpr int kKindFastChaser = 2;
  static constexpr int kKindDiscShooter = 3;
  static constexpr int kKindShockwave = 4;
  static constexpr int kKindFreezeShooter = 5;
  static constexpr int kKindChaserF = 6;
  static constexpr int kEnemyHealth = 2;
  // Frames without a sighting after which a chase is given up.
  static constexpr int kChaseGiveUpTicks = 125;
  // A kind 4 enemy fires its shock wave at a player nearer than this (design points).
  static constexpr float kShockwaveRange = 75.0f;
  // How long the freeze and the slow-time power-ups act, in seconds.
  static constexpr float kFreezeSeconds = 10.0f;
  static constexpr float kSlowSeconds = 10.0f;

  // An enemy made from "crystalStar.png", autoreleased; null without the picture.
  static Enemy* create();

  // Builds the enemy of kind `enemyKind` at design coordinates (x, y): its
  // body in `level`'s world, speed and orb; it keeps `level` for the player it
  // chases. The image name, the speed value and `unused` have no effect;
  // `countIt` adds it to EnemyCount. The enemy must already be a child of the
  // level layer.
  void add(LevelContext* level, const std::string& imageName, float speedValue, bool flipX, float x, float y,
           bool countIt, bool unused, int enemyKind);
  // Appends a patrol marker at design point p (drawn faintly on the level layer).
  void AddPatrolPathPoint(engine::Vec2 p);

  // ---- per frame and contacts ----
  void OnTick() override;
  // A live enemy dies on an active force field; every other contact is physical.
  bool OnPreContact(SpriteEX* other) override;
  void OnBeginContact(SpriteEX* other, int otherFixtureData) override;
  void OnEndContact(SpriteEX* other, int otherFixtureData) override;

  // Dies where it is (a shielded player touched it in easy mode).
  void death();
  void resetSpeed(engine::Node* node);

  // ---- senses and movement ----
  // The tag of the closest body blocking the ray from `from` to `to`
  // (metres; enemies do not block), or 0 when nothing blocks or the body has
  // no sprite. A ray of length 0 meets nothing. With `bundle`, the ray is
  // cast through it (it must hold the ray); otherwise through the world.
  int GetClosestObjectTag(const b2Vec2& from, const b2Vec2& to, const RayBundle* bundle = nullptr) const;
  // The closest blocking point on that ray, or `to` when nothing blocks.
  b2Vec2 GetClosestObjectPoint(const b2Vec2& from, const b2Vec2& to, const RayBundle* bundle = nullptr) const;
  // Picks the footprint to walk back to (nextFootprint) and drops the newer
  // ones; false when the enemy is back where its chase began, or has none.
  bool SetNextFootPrint();
  void moveEnemy();
  // MoveTowardPoint, but turned aside when feelers on one side meet a wall.
  void MoveTowardPoint2(const b2Vec2& target);
  // True when the player, seen from here, lies inside this kind's field of view.
  bool facesPlayer(const b2Vec2& playerPosition) const;
  // True when one of the five rays to the player reaches it first.
  bool seesPlayer() const;

  // ---- attacks ----
  void AimForShot();
  void AimingDone(engine::Node* node);
  void ReadyToAimAgain(engine::Node* node);
  // Fires a disc (Projectile::kDisc) or a freeze disc (Projectile::kFreezeDisc)
  // at the player's current position. Returns the shot, or null.
  Projectile* Shoot(int discKind);
  void ShootingDone(engine::Node* node);
  // Sends a ring of twelve shock-wave particles outward.
  void Shockwave();
  void FadeShockWave(engine::Node* node, engine::Sprite* particleDot);
  void removeContacts(engine::Node* node, engine::Sprite* particleDot);
  void cleanupShockDot(engine::Node* node, engine::Sprite* particleDot);
  void FadeDot(engine::Node* node, engine::Sprite* dot);

  // ---- power-ups (the level calls these for every enemy) ----
  // Stands the enemy still for 10 s under frost; a running freeze is not
  // lengthened. Only a living enemy is frozen.
  void Freeze();
  void FrostEffect(float delay);
  void FadeFrostParticles(engine::Node* node, engine::Sprite* particle);
  void cleanupFrostDot(engine::Node* node, engine::Sprite* particle);
  void Unfreeze(engine::Node* node);
  // Sets every ring animation of the core atom to n x 0.1 of its speed.
  void UpdateAtomSpeed(engine::Node* node, int n);
  // Quarter speed, slower shots and shock waves for 10 s. Only a living enemy.
  void SlowMovement();
  void SlowDone(engine::Node* node);

  // The speed of this kind before the mode factor.
  static float kindSpeed(int kind);

  // ---- fields ----
  bool returning = false;
  // The chase path, oldest first: invisible markers on the level layer.
  engine::RefVector<engine::Sprite> footprints;
  engine::RefVector<engine::Sprite> patrolPoints;
  // One of `footprints`, or null.
  engine::Sprite* nextFootprint = nullptr;
  b2Vec2 lastSeenPlayer{0.0f, 0.0f};
  bool alerted = false;
  // "Circular" loops; anything else goes back and forth.
  std::string patrolType;
  int patrolIndex = 0;
  int patrolStep = 1;
  int ticksUnseen = 0;
  engine::Vec2 trailAnchor{0.0f, 0.0f};
  bool readyToAim = true;
  bool aiming = false;
  bool mayFire = false;
  // Half the width of "crystalStar.png", points.
  float bodyRadius = 0.0f;
  float savedSpeed = 0.0f;
  bool slowed = false;
  int enemyKind = 0;

 protected:
  friend struct engine::FactoryAccess;
  Enemy() = default;
  bool init();

 private:
  void castRay(RayCastClosestCallback* callback, const b2Vec2& from, const b2Vec2& to, const RayBundle* bundle) const;
  Player* levelPlayer() const;
  engine::Node* levelLayer() const;
  LevelContext* level_ = nullptr;  // the level it was added to
  // An invisible footprint at `position` (points) on the level layer.
  void layFootprint(engine::Vec2 position);
  // Drops the footprints after index `keep` (all of them for keep < 0).
  void dropFootprintsAfter(int keep);
  // A shielded player touching the enemy: true when the enemy died of it.
  bool meetShield(const Player* player);
  // The direction eye on its circle, turned to the heading.
  void placeEye();
  // Attack, chase and trail bookkeeping of a frame in which the player is seen.
  void reactToSighting(const Player* player);
  void attack(float playerDistance);
  void becomeAlerted();
  void endChase();
  void patrol();
  void walkBack();
  void chase();
  // MoveTowardPoint2 at half speed (the speed is restored afterwards).
  void moveAtHalfSpeed(const b2Vec2& target);
  void setCoreAtomSpeed(double rate);
  // The fade-out of a dying enemy's eye, orb parts and frost.
  void fadeOrbParts();
  // Fades every node below `node` (but `except` and what it holds) to nothing over 1 s.
  static void fadeDescendants(engine::Node* node, const engine::Node* except);
  void playDeathSound() const;
  void stopBody();
  // A disc or a shock-wave particle with its eye and glow, on the level layer.
  Projectile* makeShot(const std::string& imageFileName, int discKind);

  // The first sighting in a level part is written to the log.
  bool reportedSighting_ = false;
};

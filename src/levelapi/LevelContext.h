#pragma once
// What a level object may use of the level it was added to: the part's
// world, the player, the calls that report what happened (the level decides
// what follows), and the drivers all sparks and path dots of a part share.
//
// The level hands every object it builds this when it adds it (the loader
// passes itself to each `add`), and an object that makes another at run time
// passes its own on. An object keeps the pointer while it lives on the level;
// the level outlives its children. An object that was never handed one (a
// look on a menu screen) is not on a level and acts alone.
//
// Nothing else of the level layer is reachable from objects and characters:
// they cannot include level/, so how the level is built and shown can change
// without them. Called from the objects' ticks and contact hooks every frame:
// each call is one virtual call, never a search.
class b2World;
class LevelPlayer;
class PathPulse;
class Player;
class Portal;
class SparkTrail;
class SpriteEX;

namespace engine {
class Node;
class Texture;
}  // namespace engine

class LevelContext {
 public:
  // The part's Box2D world, where objects make their bodies. Never null.
  virtual b2World* physicsWorld() = 0;
  // The player as objects meet it (pick-ups, doors); null until the loader
  // has made it.
  virtual LevelPlayer* playerOrb() = 0;
  // The same player with everything enemies chase and measure.
  virtual Player* chasedPlayer() = 0;
  // Puts a piece that is drawn beside its object (a path dot, a spark, the
  // path end marker) on the level at z `z`.
  virtual void addToLayer(engine::Node* piece, int z) = 0;

  // ---- what happened ----
  // An atom was picked up; LevelAtoms already counts it.
  virtual void onAtomCollected() = 0;
  // Every key of group `id` is collected: the doors of that id open.
  virtual void keyCollected(int id) = 0;
  // A switch of `id` was touched: the doors and switches of that id toggle.
  virtual void innerKeyTouched(int id) = 0;
  // The partner of `entry` (same id, another position), or `entry` itself.
  virtual Portal* getExitPortal(Portal* entry) = 0;
  // The player is being pulled out through a door: touches no longer steer.
  virtual void disableTouches() = 0;
  // The player left through the exit door.
  virtual void OnLevelComplete() = 0;
  // The player left through an inner door; CurrentPart is already the next part.
  virtual void OnLevelChange() = 0;
  // Takes `sprite`'s body out of the world (`body` becomes null). Not while
  // the world steps: a contact hook defers it to its OnTick.
  virtual void destroyBody(SpriteEX* sprite) = 0;

  // ---- drivers shared by a part's sparks and path dots ----
  // The trail every spark drifts on and the pulse of the path dots; never null.
  virtual SparkTrail* sparkTrail() = 0;
  virtual PathPulse* pathPulse() = 0;
  // The sparks' picture, looked up once a part; null when it cannot be loaded.
  virtual engine::Texture* sparkPicture() = 0;

 protected:
  ~LevelContext() = default;
};

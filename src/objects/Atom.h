#pragma once
// A small animated atom: a glowing core with up to six orbiting electron
// rings. With a body it is a level's collectible atom (a star and currency);
// without one it is the heart of every orb and a decoration on screens. The
// atom's own sprite is transparent: everything that shows is a child.
#include <box2d/box2d.h>

#include <string>

#include "dots/RingSpin.h"
#include "engine/core/Geometry.h"
#include "engine/core/RefVector.h"
#include "engine/nodes/Factory.h"
#include "engine/nodes/Sprite.h"
#include "physics/SpriteEX.h"

class LevelContext;

class Atom : public SpriteEX {
 public:
  // Style codes of add().
  static constexpr int kStyleBlue = 37;
  static constexpr int kStyleGoldBlue = 38;
  static constexpr int kStylePurple = 39;
  static constexpr int kStyleBlueSimple = 40;
  static constexpr int kStyleRed = 41;
  static constexpr int kStylePurple2 = 42;
  static constexpr int kStyleWhite = 43;
  static constexpr int kStyleOrange = 44;
  static constexpr int kRingCount = 6;
  // Tag of the ring picture inside a ring layer.
  static constexpr int kRingPictureTag = 1;

  // An atom made from "atom_center.png", autoreleased; null when the picture
  // cannot be loaded. Add it to its parent before calling add.
  static Atom* create();

  // Builds the look of `style` (codes above; any other code builds only the
  // frost overlay). On a level (`level` not null) the atom is a collectible:
  // a dynamic body in the level's world that meets the player only, and it
  // keeps `level` to report its collection; the parent must then be the
  // level layer. Without one it is a look only (menus, an orb's core).
  void add(LevelContext* level, int style);

  // Appends a patrol point in design (level-file) units: an invisible marker
  // on the atom's parent. Call after the atom has its parent.
  void AddPatrolPathPoint(engine::Vec2 point);
  // Sets the body's velocity toward `target` (metres), 1.92 m/s whatever the
  // distance.
  void MoveTowardPoint(const b2Vec2& target);

  // Collection: counts the atom once, tells the level, flies to the player.
  // Always false: the player passes through.
  bool OnPreContact(SpriteEX* other) override;
  // Clears the children after collection, and walks the patrol path.
  void OnTick() override;

  // The collection animation toward `target` (points) and its end.
  void fadeOut(engine::Vec2 target);
  void doneFading(engine::Node* node);

  // The short bright burst shown on the player's atom per collected atom.
  void startAtomExplosion();
  // The big burst and break-up of a dying character's atom.
  void startAtomDeathExplosion(engine::Node* node);
  // Scatters one ring layer (part of the death burst).
  void ringDeathActions(engine::Node* layer);

  // Building blocks of the styles.
  engine::Node* addRingLayerActions(engine::Color3B colourA, engine::Color3B colourB, float duration,
                                    int direction, int spin, bool secondDot);
  void addCenter(engine::Color3B colour);

  // The styles.
  void startBlueActions();
  void startGoldBlueActions();
  void startPurpleActions();
  void startBlueSimpleActions();
  void startRedActions();
  void startPurpleActions2();
  void startWhiteActions();
  void startOrangeActions();

  // The index a patrol heads for after arriving at `index`, and the step
  // after it; a pure rule, shared by OnTick and its tests.
  static void nextPatrolIndex(bool circular, int count, int& index, int& step);

  // ---- fields (children are owned by the node tree; these are plain references) ----
  engine::Sprite* centre = nullptr;
  engine::Sprite* centreOverlay = nullptr;
  // Ring layers 1..6 in rings[0..5]; a style leaves the rest null.
  engine::Node* rings[kRingCount] = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
  engine::Sprite* flashC = nullptr;
  engine::Sprite* flashA = nullptr;
  engine::Sprite* frost = nullptr;
  bool collected = false;
  // The motion of each ring layer; an enemy sets their rates while it
  // chases or thaws.
  engine::RefVector<RingSpin> ringSpins;
  // "Circular" loops; anything else (also empty) goes back and forth.
  std::string patrolType;
  engine::RefVector<engine::Sprite> patrolPoints;
  int patrolIndex = 0;
  int patrolStep = 1;

 protected:
  friend struct engine::FactoryAccess;
  Atom() = default;
  ~Atom() override = default;
  bool init();

 private:
  void runStyle(int style);
  void scaleCentre(float scale);
  void createBody();

  LevelContext* level_ = nullptr;  // the level it was added to, if any
};

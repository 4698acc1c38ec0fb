#pragma once
// The glowing ball every character wears: soft circular layers, highlight
// streaks, a direction eye and an Atom at its heart. It has no logic; the
// owner moves, scales, tints and fades its parts.
#include "engine/nodes/Factory.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Sprite.h"

class Atom;

class Orb : public engine::LayerColor {
 public:
  // Look codes: 0 the player's orb, 1..6 the enemy looks A..F.
  static constexpr int kLookPlayer = 0;
  static constexpr int kLookA = 1;
  static constexpr int kLookB = 2;
  static constexpr int kLookC = 3;
  static constexpr int kLookD = 4;
  static constexpr int kLookE = 5;
  static constexpr int kLookF = 6;

  // A colour layer of this colour and size; null when it cannot be made.
  static Orb* create(engine::Color4B color, float width, float height);
  // The orb of look `kind` built for `owner`. An owner with a body gets the
  // orb as its child (z 99); a body-less owner gets it back unattached and
  // the caller places it. The owner's own picture is made transparent. A kind
  // outside 0..6 gives an empty, transparent orb.
  static Orb* addOrb(engine::Sprite* owner, int kind);

  // Where the eyes sit, in the orb's own coordinates: the point toward
  // `angle` (radians, clockwise from +y) on the circle of radius 25 x Scale
  // round the orb's centre.
  static engine::Vec2 eyeCirclePoint(float angle);
  // Turns the direction eye to `heading` (radians) and puts it on the eye
  // circle that way, as the characters do every frame.
  void pointDirectionEye(float heading);

  // The seven looks, each built around `p` (see addOrb).
  void addOrbPlayer(engine::Vec2 p);
  void addOrbA(engine::Vec2 p);
  void addOrbB(engine::Vec2 p);
  void addOrbC(engine::Vec2 p);
  void addOrbD(engine::Vec2 p);
  void addOrbE(engine::Vec2 p);
  void addOrbF(engine::Vec2 p);

  // ---- fields (parts are children of the orb; these are plain references) ----
  // The normal scale, returned to after a pulse.
  float restScale = 0.6f;
  int orbKind = -1;
  engine::Sprite* layerC = nullptr;
  // Placed and turned by the character on a circle around the centre.
  engine::Sprite* directionEye = nullptr;
  // Player only: shown where the player was hit.
  engine::Sprite* hitEye = nullptr;
  Atom* coreAtom = nullptr;
  // Player only: invisible until the shield is on; tinted by the game mode.
  engine::Sprite* shieldRing = nullptr;

 protected:
  friend struct engine::FactoryAccess;
  Orb(engine::Color4B color, float width, float height) : color_(color), width_(width), height_(height) {}
  bool init();

 private:
  // What every look shares: position, core atom, direction eye, highlights,
  // the look's glow layers, and the rest scale.
  void buildLook(int kind, engine::Vec2 p);

  // What create was asked for, until init.
  engine::Color4B color_;
  float width_, height_;
};

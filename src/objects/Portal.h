#pragma once
// A teleporter: a ring of softly pulsing dots. Portals pair up by id; the
// player, touching one, is moved to its partner (the player does the move).
// Nothing ever collides with a portal.
#include <string>
#include <utility>

#include "engine/core/Geometry.h"
#include "engine/nodes/Factory.h"
#include "physics/SpriteEX.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

class LevelContext;
class RingPulse;

class Portal : public SpriteEX {
 public:
  static constexpr int kRingCount = 24;

  // The ring-mark colour of an id.
  static engine::Color3B markColour(int id);

  // A portal made from the resource picture of this name ("orbDot.png"),
  // autoreleased; null without the picture.
  static Portal* create(const std::string& pictureName);

  // Builds the ring and the body at (x, y) level-file units in `level`'s
  // world. The portal must already be a child of the level layer.
  void add(LevelContext* level, float x, float y, int id);
  // The level file names a picture too; it plays no part in the look.
  void add(LevelContext* level, float x, float y, const std::string& image, int id);

  // Always false: the player passes through (its teleport is its own).
  bool OnPreContact(SpriteEX* other) override;

  // The pulse of one ring dot or mark, from its look at this moment. The
  // ring's own dots start theirs one after another from add().
  void FadeDot(engine::Node* node, engine::Sprite* dot);

  // ---- fields ----
  int portalId = 0;
  // What glows when the player leaves the exit portal: the portal sprite
  // itself (its ring is its children).
  engine::Sprite* glow = nullptr;
  // The glow's own scale, which every pulse returns to: the two portals of a
  // pair keep one size however often the player goes through.
  float glowRestScale = 1.0f;

 protected:
  friend struct engine::FactoryAccess;
  explicit Portal(std::string pictureName) : pictureName_(std::move(pictureName)) {}
  ~Portal() override;
  bool init();

 private:
  std::string pictureName_;
  // Runs on the portal and drives every dot of its ring.
  RingPulse* ringPulse_ = nullptr;
};

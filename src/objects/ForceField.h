#pragma once
// A bar-shaped barrier that switches itself on and off: on 3 s from its
// start, then off 4 s and on 5 s for ever. While on it blocks the player,
// enemies and shots, glows pink and buzzes when touched; while off
// everything passes. A start delay sets neighbouring fields out of step.
#include <cstdint>
#include <string>
#include <utility>

#include "engine/nodes/Factory.h"
#include "objects/ObjectBody.h"
#include "physics/SpriteEX.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

class FieldRhythm;
class LevelContext;

class ForceField : public SpriteEX {
 public:
  static constexpr int kDotCount = 31;
  static constexpr const char* kBuzzSound = "Audio/forcefield.wav";
  static constexpr float kBuzzRepeatSeconds = 0.333f;

  // A field showing the resource picture of this name (transparent: it
  // gives the size), autoreleased; null without the picture.
  static ForceField* create(const std::string& pictureName);

  // Builds the field at (x, y) level-file units, turned by `angle` degrees,
  // starting its rhythm after `startDelay` seconds. The field must already be
  // a child of the level layer; its body goes into `level`'s world.
  void add(LevelContext* level, float x, float y, float angle, float startDelay);
  // The level file names the picture again; create already used it.
  void add(LevelContext* level, float x, float y, const std::string& image, float angle, float startDelay);

  void OnBeginContact(SpriteEX* other, int otherFixtureData) override;
  void OnEndContact(SpriteEX* other, int otherFixtureData) override;
  // Does the body work a locked world refused.
  void OnTick() override;
  // Enemies see through a field that is off.
  bool blocksSight() const override { return active; }

  // The dots, each joining the rhythm a little after the one before.
  void startActions(float startDelay);
  // Starts the rhythm of one dot now.
  void FadeDot(engine::Node* node, engine::Sprite* dot);
  void RemoveContacts(engine::Node* node);
  void RestoreContacts(engine::Node* node);
  void playSound(const std::string& soundName, float pitch, float repeatDelay);
  void replaySound(engine::Node* node);

  // ---- fields ----
  bool active = true;
  bool touching = false;
  engine::Sprite* endDot1 = nullptr;
  engine::Sprite* endDot2 = nullptr;

 protected:
  friend struct engine::FactoryAccess;
  explicit ForceField(std::string pictureName) : pictureName_(std::move(pictureName)) {}
  ~ForceField() override;
  bool init();

 private:
  std::string pictureName_;
  void setMask(uint16_t mask);
  // Moves the body away and back, so whatever overlaps it meets it anew.
  void nudgeBody();
  bool nudgePending_ = false;
  DeferredMask mask_;
  // Runs on the field and steps every dot through the rhythm.
  FieldRhythm* rhythm_ = nullptr;
};

#pragma once
// A glowing bar that blocks the way until the level opens it. Id 0 is the
// exit (touching it open ends the level), a positive id leads to that part of
// the level, a negative id is an inner door that switches only open and
// close. Pressing a closed door makes it flash and buzz.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/nodes/Factory.h"
#include "objects/ObjectBody.h"
#include "physics/SpriteEX.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

class LevelContext;
class LevelPlayer;

class Door : public SpriteEX {
 public:
  static constexpr const char* kBuzzSound = "Audio/forcefield.wav";
  static constexpr float kBuzzRepeatSeconds = 0.333f;
  static constexpr float kExitSeconds = 0.75f;

  // A door made from "wall.png", autoreleased; null without the picture.
  static Door* create();

  // Builds the door at (x, y) level-file units, turned by `angle` degrees:
  // glow, flash and slider on the level (z 53, 56, 54), the end dots, the
  // colours of `id` and a static solid body in `level`'s world; it keeps
  // `level` to open, leave and end the part through. The door must already
  // be a child of the level layer.
  void add(LevelContext* level, float x, float y, float angle, int id);

  void OnBeginContact(SpriteEX* other, int otherFixtureData) override;
  void OnEndContact(SpriteEX* other, int otherFixtureData) override;
  // Flashing while closed, and mask changes asked for inside the world step.
  void OnTick() override;
  // Enemies cannot see through a closed door.
  bool blocksSight() const override { return closed; }

  // The level clears / sets `closed` first.
  void openDoor();
  void closeDoor();

  void FlashDoor();
  void playSound(const std::string& soundName, float pitch, float repeatDelay);
  void replaySound(engine::Node* node);
  void startActions();
  // Pulls the player's orb into the door, then calls `endCallback` (with
  // the door) after 0.75 s. Runs once per door.
  void exitLevelActions(std::function<void(engine::Node*)> endCallback, LevelPlayer* player);
  void completeLevel(engine::Node* node);
  void changeLevel(engine::Node* node);

  // True once the exit sequence has started.
  bool isLeaving() const { return exitStarted_; }

  // ---- fields (the glow, flash and slider live on the level layer; retained) ----
  engine::Sprite* glow = nullptr;
  engine::Sprite* flashGlow = nullptr;
  engine::Sprite* slider = nullptr;
  engine::Sprite* endDot1 = nullptr;
  engine::Sprite* endDot2 = nullptr;
  bool closed = true;
  bool touching = false;
  bool flashing = false;
  int doorId = 0;

 protected:
  friend struct engine::FactoryAccess;
  Door() = default;
  ~Door() override;
  bool init();

 private:
  // Sets the fixture's mask now, or on the next tick while the world steps.
  void setMask(uint16_t mask);
  // An open exit or part door the player is already pressing.
  void leaveIfTouched(LevelPlayer* player);
  void leave(LevelPlayer* player);

  bool exitStarted_ = false;
  // The level file's angle (degrees, counter-clockwise like the body).
  float levelAngle_ = 0;
  DeferredMask mask_;
  LevelContext* level_ = nullptr;  // the level it was added to
};

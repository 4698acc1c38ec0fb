#pragma once
// The player as level objects meet it: an atom flies to it, a key or portal
// asks whether it takes pick-ups, a door pulls its orb in. Objects get it from
// their LevelContext, or recognise it in a contact by casting the other
// sprite; they never see the rest of the player.
namespace engine {
class Node;
}  // namespace engine

class LevelPlayer {
 public:
  // The player's sprite: where it is, where a collected atom flies.
  virtual engine::Node* asNode() = 0;
  // The orb it wears (a child of its sprite), or null.
  virtual engine::Node* wornOrb() = 0;
  // True while the player takes no pick-up: dying, gone or leaving through a door.
  virtual bool ignoresPickUps() const = 0;
  // Set by a door pulling the player out: the body stops, the orb no longer
  // walks its dots and takes no deadly contact and no pick-up.
  virtual void setLeaving(bool on) = 0;

 protected:
  ~LevelPlayer() = default;
};

#pragma once
// A glowing crystal placed by the level file. Collectable keys vanish when
// the player touches them and count toward their group; when a group is
// complete the level opens the doors of its id. A switch (kind 15) is never
// collected: each touch toggles the doors and switches of its id, once per
// touch, and it re-arms when the player leaves it.
#include <string>
#include <utility>

#include "engine/nodes/Factory.h"
#include "physics/SpriteEX.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

class LevelContext;

class Key : public SpriteEX {
 public:
  // Kind codes, chosen from the picture name.
  static constexpr int kKindPlain = 1;
  static constexpr int kKindSwitch = 15;       // "crystal3"
  static constexpr int kKindFirstGroup = 16;   // "crystal1"
  static constexpr int kKindCyan = 17;         // understood, never in level files
  static constexpr int kKindYellow = 18;       // "crystal4"
  static constexpr int kKindOrange = 19;       // "crystal2"

  // The kind for a picture name: the first of "crystal1", "crystal2",
  // "crystal3", "crystal4" it contains, else plain (so "crystal13" is kind 16).
  static int kindForPicture(const std::string& pictureName);

  // A key showing the picture at this full path, autoreleased; null when it
  // cannot be loaded.
  static Key* create(const std::string& picturePath);

  // Builds the key at (x, y) in level-file units, turned by `angle` degrees:
  // the tint and tag of `kind`, the pulsing glow on the level at z 49, a
  // static body in `level`'s world that meets the player only, and the group
  // counters; it keeps `level` to report its group and its switch. The key
  // must already be a child of the level layer.
  void add(LevelContext* level, int x, int y, const std::string& picturePath, int id, int kind, int angle);

  // Collects or toggles; always false, the player passes through.
  bool OnPreContact(SpriteEX* other) override;
  // Re-arms a switch when the player leaves it.
  void OnEndContact(SpriteEX* other, int otherFixtureData) override;
  void OnTick() override;

  void fadeOut();
  void doneFading(engine::Node* node);
  // Switch looks: red while its doors are toggled away from the start, green
  // (with the pulse) otherwise.
  void disableKey();
  void enableKey();
  void startKeyActions();

  bool isSwitch() const { return getTag() == 20; }

  // ---- fields ----
  engine::Sprite* keyGlow = nullptr;  // on the level layer; retained
  bool touched = false;
  bool enabled = true;
  int keyId = 0;
  int keyKind = kKindPlain;

 protected:
  friend struct engine::FactoryAccess;
  explicit Key(std::string picturePath) : picturePath_(std::move(picturePath)) {}
  ~Key() override;
  bool init();

 private:
  std::string picturePath_;
  LevelContext* level_ = nullptr;  // the level it was added to
};

#pragma once
// One of the three settings sliders (game speed, music volume, sound volume)
// of the pause menu and the settings screen: a name label, a value label, a
// glow and a rail for the track, and a thumb. The five nodes are children of
// the parent given to create, each with its own tag, so the owner can show
// and hide them by tag; the slider object keeps them and knows the mapping
// from the thumb's place to the value in the game state.
//
// The slider is an autoreleased engine object: whoever keeps it retains it.
#include <functional>
#include <string>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/nodes/Factory.h"

namespace engine {
class LabelBMFont;
class Node;
class Sprite;
}  // namespace engine

class ValueSlider : public engine::Ref {
 public:
  enum class Kind { GameSpeed, MusicVolume, SoundVolume };

  // Where the nodes go and what they are called.
  struct Layout {
    Kind kind = Kind::GameSpeed;
    std::string name;      // "Game Speed", "Music Vol", "Sound Vol"
    std::string fontPath;  // both labels
    int z = 61;
    engine::Vec2 namePosition;
    engine::Vec2 valuePosition;
    engine::Vec2 trackPosition;  // the glow and the rail
    int nameTag = 0, valueTag = 0, glowTag = 0, railTag = 0, thumbTag = 0;
    // The track area's height in glow-image heights.
    float trackHeightFactor = 8.0f;
  };

  // Value range of a kind: the lowest value, the span above it, and the
  // margin below the top that snaps to the top.
  struct Range {
    float min;
    float span;
    float snapMargin;
  };
  static Range rangeOf(Kind kind);

  // The pause menu's sliders in a window of `window` points at `scale`.
  static Layout levelLayout(Kind kind, engine::Size window, float scale);
  // The settings screen's sliders (small font, flatter volume tracks).
  static Layout settingsLayout(Kind kind, engine::Size window, float scale);

  // Builds the five nodes on `parent` with the values now in the game state.
  // Null when a picture or the font cannot be loaded (nothing is left on the
  // parent then).
  static ValueSlider* create(engine::Node* parent, const Layout& layout);
  ~ValueSlider() override;

  // Offers a point in the parent's coordinates. Inside the track area (edges
  // included) the thumb moves there and the value goes into the game state;
  // returns whether the point was taken.
  bool offer(engine::Vec2 point);

  // The value for a thumb at `fraction` (0 left edge .. 1 right edge) of the
  // track, with the snap at the top.
  static float valueAt(Kind kind, float fraction);
  // The game speed as the game state keeps it: the value rounded to one
  // decimal through its "%.1f" text.
  static float storedGameSpeed(float value);
  // A volume slider's value (0..10) as the game state keeps the volume
  // (0..1): what the store's "%f" text reads back as.
  static float storedVolume(float value);
  // The label of a volume (0..1): its whole steps of the 0..10 scale.
  static std::string volumeText(float volume);

  // Writes all three settings to the store ("game_speed" as "%.1f" text, the
  // volumes as numbers).
  static void saveSettings();

  // The track area in the parent's coordinates, worked out from the glow.
  engine::Rect trackArea() const;
  // The value the thumb now shows.
  float value() const { return value_; }
  Kind kind() const { return layout_.kind; }

  engine::LabelBMFont* nameLabel() const { return nameLabel_; }
  engine::LabelBMFont* valueLabel() const { return valueLabel_; }
  engine::Sprite* glow() const { return glow_; }
  engine::Sprite* rail() const { return rail_; }
  engine::Sprite* thumb() const { return thumb_; }

  // Called when moving a volume slider switched music or sound on (the
  // settings screen shows it on its switch).
  std::function<void(Kind)> onSwitchedOn;

 private:
  friend struct engine::FactoryAccess;
  ValueSlider(engine::Node* parent, const Layout& layout) : parent_(parent), layout_(layout) {}
  bool init();
  float currentValue() const;
  void apply(float value);

  // Where create puts the nodes; only until init has built them.
  engine::Node* parent_ = nullptr;
  Layout layout_;
  float value_ = 0.0f;
  // Retained: the slider may outlive its parent's hold on them.
  engine::LabelBMFont* nameLabel_ = nullptr;
  engine::LabelBMFont* valueLabel_ = nullptr;
  engine::Sprite* glow_ = nullptr;
  engine::Sprite* rail_ = nullptr;
  engine::Sprite* thumb_ = nullptr;
};

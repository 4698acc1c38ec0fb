/*
 * Places a settings slider and turns touches on its track into a game speed or a volume. A layout
 * function picks a table row and makes window positions from it; create hands the layout to init,
 * which builds the nodes and sets the thumb from the game state. After that a point offered inside
 * the track runs through valueAt and apply, which updates the label, the game state and, for
 * music, the audio engine. Volumes are handled on a scale ten times that of the game state. The
 * store is written only by saveSettings.
 */
#include "level/ValueSlider.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/GameData.h"
#include "app/SQLiteDatabase.h"
#include "app/SettingRanges.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Sprite.h"
#include "engine/text/Label.h"

namespace {

constexpr const char* kGlowPicture = "door_glow.png";
constexpr const char* kRailPicture = "door_slider.png";
constexpr const char* kThumbPicture = "eOrbCenter.png";
const engine::Color3B kSliderTint(0, 240, 255);
constexpr float kTrackWidthFactor = 2.2f;
constexpr float kTrackScaleX = 2.5f;

template <typename T>
void releaseNode(T*& node) {
  if (node) node->release();
  node = nullptr;
}

}  // namespace

ValueSlider::Range ValueSlider::rangeOf(Kind kind) {
  if (kind == Kind::GameSpeed) return {kGameSpeedLowest, kGameSpeedHighest - kGameSpeedLowest, 0.05f};
  return {kVolumeLowest * 10, (kVolumeHighest - kVolumeLowest) * 10, 0.5f};
}

namespace {

// Where one slider's nodes go, as offsets from the window's centre in design
// points (times Scale), and their tags: name, value, glow, rail, thumb.
struct LayoutRow {
  const char* name;
  int z;
  engine::Vec2 nameAt, valueAt, trackAt;
  int tags[5];
  float trackHeightFactor;
};

// Indexed by Kind: game speed, music volume, sound volume.
const LayoutRow kLevelRows[] = {
    {"Game Speed", 61, {-20, -30}, {100, -30}, {0, -60}, {702, 701, 703, 704, 705}, 8.0f},
    {"Music Vol", 1001, {-16, 110}, {80, 110}, {0, 80}, {712, 714, 706, 707, 708}, 8.0f},
    {"Sound Vol", 1001, {-17, 50}, {82, 50}, {0, 20}, {713, 715, 709, 710, 711}, 8.0f},
};
// The settings screen's volume tracks are flatter.
const LayoutRow kSettingsRows[] = {
    {"Game Speed", 61, {70, -30}, {150, -30}, {-80, -30}, {2, 1, 3, 4, 5}, 8.0f},
    {"Music Vol", 61, {105, 70}, {165, 70}, {-40, 70}, {12, 14, 6, 7, 8}, 4.0f},
    {"Sound Vol", 61, {105, 20}, {165, 20}, {-40, 20}, {13, 16, 9, 10, 11}, 4.0f},
};

// Offsets are scaled but the window's centre is not: at 1136 x 640 and scale 2 the level's music
// name goes to (568 - 32, 320 + 220) = (536, 540).
ValueSlider::Layout layoutFrom(const LayoutRow& row, ValueSlider::Kind kind, const std::string& fontPath,
                               engine::Size window, float s) {
  const engine::Vec2 centre(window.width / 2, window.height / 2);
  ValueSlider::Layout layout;
  layout.kind = kind;
  layout.name = row.name;
  layout.fontPath = fontPath;
  layout.z = row.z;
  layout.namePosition = centre + row.nameAt * s;
  layout.valuePosition = centre + row.valueAt * s;
  layout.trackPosition = centre + row.trackAt * s;
  layout.nameTag = row.tags[0], layout.valueTag = row.tags[1], layout.glowTag = row.tags[2];
  layout.railTag = row.tags[3], layout.thumbTag = row.tags[4];
  layout.trackHeightFactor = row.trackHeightFactor;
  return layout;
}

}  // namespace

// The kind's number is the row index, here and in settingsLayout, so the order of Kind and of both
// tables must change together.
ValueSlider::Layout ValueSlider::levelLayout(Kind kind, engine::Size window, float s) {
  return layoutFrom(kLevelRows[static_cast<int>(kind)], kind, GameData.GetFontPath(eFontMedium), window, s);
}

ValueSlider::Layout ValueSlider::settingsLayout(Kind kind, engine::Size window, float s) {
  return layoutFrom(kSettingsRows[static_cast<int>(kind)], kind, GameData.GetFontPath(eFontSmall), window, s);
}

ValueSlider* ValueSlider::create(engine::Node* parent, const Layout& layout) {
  if (!parent) return nullptr;
  return engine::createInitialised<ValueSlider>(parent, layout);
}

// Gives back the holds taken in init; after a failed build the fields are null and are skipped.
// The nodes are not taken off the parent.
ValueSlider::~ValueSlider() {
  releaseNode(nameLabel_);
  releaseNode(valueLabel_);
  releaseNode(glow_);
  releaseNode(rail_);
  releaseNode(thumb_);
}

float ValueSlider::currentValue() const {
  switch (layout_.kind) {
    case Kind::GameSpeed: return GameData.GameSpeed;
    case Kind::MusicVolume: return GameData.MusicVolume * 10;
    case Kind::SoundVolume: return GameData.SoundFXVolume * 10;
  }
  return 0.0f;
}

bool ValueSlider::init() {
  engine::Node* parent = parent_;
  // Cleared at once, because the slider does not retain its parent.
  parent_ = nullptr;
  const Layout& layout = layout_;
  value_ = currentValue();

  // From the value the thumb shows: after a reset the store's text is gone
  // while the game state keeps its speed.
  const std::string startText =
      layout.kind == Kind::GameSpeed ? CGameData::string_format("%.1f", value_) : volumeText(value_ / 10);

  engine::LabelBMFont* name = engine::LabelBMFont::create(layout.name, layout.fontPath);
  engine::LabelBMFont* valueText = engine::LabelBMFont::create(startText, layout.fontPath);
  engine::Sprite* glow = engine::Sprite::create(GameData.getResourcePath(kGlowPicture));
  engine::Sprite* rail = engine::Sprite::create(GameData.getResourcePath(kRailPicture));
  engine::Sprite* thumb = engine::Sprite::create(GameData.getResourcePath(kThumbPicture));
  if (!name || !valueText || !glow || !rail || !thumb) {
    engine::logAt(engine::LogLevel::Error, "ValueSlider: cannot build the %s slider", layout.name.c_str());
    return false;
  }
  // Filled only when all five exist and are about to be retained, so the destructor releases
  // exactly what was retained, also after a failed build.
  nameLabel_ = name, valueLabel_ = valueText, glow_ = glow, rail_ = rail, thumb_ = thumb;
  for (engine::Node* node : {static_cast<engine::Node*>(name), static_cast<engine::Node*>(valueText),
                             static_cast<engine::Node*>(glow), static_cast<engine::Node*>(rail),
                             static_cast<engine::Node*>(thumb)})
    node->retain();

  name->setPosition(layout.namePosition);
  parent->addChild(name, layout.z, layout.nameTag);
  valueText->setPosition(layout.valuePosition);
  parent->addChild(valueText, layout.z, layout.valueTag);

  glow->setPosition(layout.trackPosition);
  glow->setScaleX(kTrackScaleX);
  glow->setColor(kSliderTint);
  parent->addChild(glow, layout.z, layout.glowTag);
  rail->setPosition(layout.trackPosition);
  rail->setScaleX(kTrackScaleX);
  parent->addChild(rail, layout.z, layout.railTag);

  // trackArea reads the glow's position, so the glow must be placed first.
  const engine::Rect track = trackArea();
  const Range range = rangeOf(layout.kind);
  thumb->setColor(kSliderTint);
  // The reverse of valueAt without the snap: on a 0..10 scale a value of 7 puts the thumb at 70
  // percent of the width.
  thumb->setPosition(track.minX() + (value_ - range.min) / range.span * track.size.width, layout.trackPosition.y);
  parent->addChild(thumb, layout.z, layout.thumbTag);
  return true;
}

// A glow picture of 100 x 20 with a height factor of 8 gives an area of 220 x 160 centred on the
// glow. That is narrower than the drawn glow, which is 250 wide, and much taller, so a finger need
// not hit the rail itself.
engine::Rect ValueSlider::trackArea() const {
  // The picture's own size, whatever scale the glow is drawn at.
  const engine::Size own = glow_->getContentSize();
  const float width = own.width * kTrackWidthFactor;
  const float height = own.height * layout_.trackHeightFactor;
  const engine::Vec2 at = glow_->getPosition();
  return engine::Rect(at.x - width / 2, at.y - height / 2, width, height);
}

// The fraction is not clamped here; offer passes only points inside the track. On the 0..10 scale
// the margin is 0.5, so a fraction of 0.94 gives 9.4 but 0.96 gives 10.
float ValueSlider::valueAt(Kind kind, float fraction) {
  const Range range = rangeOf(kind);
  float value = fraction * range.span + range.min;
  // The top end is hard to hit exactly with a finger.
  if (value >= (range.min + range.span) - range.snapMargin) value = range.min + range.span;
  return value;
}

float ValueSlider::storedGameSpeed(float value) {
  return std::strtof(CGameData::string_format("%.1f", value).c_str(), nullptr);
}

// A slider value of 7.3 is written as "0.730000" and read back as 0.73.
float ValueSlider::storedVolume(float value) {
  // The store keeps a volume as "%f" text; the game state keeps what the next
  // launch reads back, so the label cannot change across a restart.
  return std::strtof(CGameData::string_format("%f", value / 10).c_str(), nullptr);
}

std::string ValueSlider::volumeText(float volume) {
  // Whole steps of the 0..10 scale, counted in the store's millionths so a
  // volume of 0.7 (a float a hair below it) still shows 7.
  const long millionths = std::lround(static_cast<double>(volume) * 1e6);
  // The whole-number division drops the rest: 0.7 counts as 700000 and shows 7, 0.69 counts as
  // 690000 and shows 6. Negative volumes show 0.
  return CGameData::string_format("%ld", std::max(0L, millionths) / 100000);
}

bool ValueSlider::offer(engine::Vec2 point) {
  const engine::Rect track = trackArea();
  if (!track.containsPoint(point)) return false;
  // The thumb follows the finger sideways only. A value snapped to the top does not move it, so it
  // may stand slightly short of the track's end at the full value.
  thumb_->setPosition(point.x, thumb_->getPosition().y);
  apply(valueAt(layout_.kind, (thumb_->getPosition().x - track.minX()) / track.size.width));
  return true;
}

void ValueSlider::apply(float value) {
  // Keeps the value before rounding: at a speed of 1.26 this holds 1.26 while the game state gets
  // 1.3.
  value_ = value;
  switch (layout_.kind) {
    case Kind::GameSpeed:
      GameData.GameSpeed = storedGameSpeed(value);
      valueLabel_->setString(CGameData::string_format("%.1f", value));
      break;
    case Kind::MusicVolume:
      GameData.MusicVolume = storedVolume(value);
      valueLabel_->setString(volumeText(GameData.MusicVolume));
      // Moving the slider switches muted music on. The volume is already in the game state at this
      // point, so the callback can read it; the callback runs only when the music was off, not on
      // each further move.
      if (!GameData.get_MusicOn()) {
        GameData.put_MusicOn(true);
        if (onSwitchedOn) onSwitchedOn(layout_.kind);
      }
      engine::AudioEngine::shared().setBackgroundMusicVolume(GameData.MusicVolume);
      break;
    case Kind::SoundVolume:
      GameData.SoundFXVolume = storedVolume(value);
      valueLabel_->setString(volumeText(GameData.SoundFXVolume));
      if (!GameData.get_SoundOn()) {
        GameData.put_SoundOn(true);
        if (onSwitchedOn) onSwitchedOn(layout_.kind);
      }
      break;
  }
}

void ValueSlider::saveSettings() {
  if (!GameData.Database) return;
  // The same "%.1f" form as storedGameSpeed, so the text loses nothing of a speed set by the
  // slider.
  GameData.Database->SetVar("game_speed", CGameData::string_format("%.1f", GameData.GameSpeed));
  GameData.Database->SetVarAsFloat("music_volume", GameData.MusicVolume);
  GameData.Database->SetVarAsFloat("soundfx_volume", GameData.SoundFXVolume);
}

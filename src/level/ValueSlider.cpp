#include "level/ValueSlider.h"

#include <cstdlib>

#include "app/GameData.h"
#include "app/SQLiteDatabase.h"
#include "engine/AudioEngine.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Sprite.h"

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
  if (kind == Kind::GameSpeed) return {0.5f, 1.5f, 0.05f};
  return {0.0f, 10.0f, 0.5f};
}

ValueSlider::Layout ValueSlider::levelLayout(Kind kind, engine::Size window, float s) {
  const float cx = window.width / 2, cy = window.height / 2;
  Layout layout;
  layout.kind = kind;
  layout.fontPath = GameData.GetFontPath(eFontMedium);
  layout.trackHeightFactor = 8.0f;
  switch (kind) {
    case Kind::GameSpeed:
      layout.name = "Game Speed";
      layout.z = 61;
      layout.namePosition = engine::Vec2(cx - 20 * s, cy - 30 * s);
      layout.valuePosition = engine::Vec2(cx + 100 * s, cy - 30 * s);
      layout.trackPosition = engine::Vec2(cx, cy - 60 * s);
      layout.nameTag = 702, layout.valueTag = 701, layout.glowTag = 703, layout.railTag = 704;
      layout.thumbTag = 705;
      break;
    case Kind::MusicVolume:
      layout.name = "Music Vol";
      layout.z = 1001;
      layout.namePosition = engine::Vec2(cx - 16 * s, cy + 110 * s);
      layout.valuePosition = engine::Vec2(cx + 80 * s, cy + 110 * s);
      layout.trackPosition = engine::Vec2(cx, cy + 80 * s);
      layout.nameTag = 712, layout.valueTag = 714, layout.glowTag = 706, layout.railTag = 707;
      layout.thumbTag = 708;
      break;
    case Kind::SoundVolume:
      layout.name = "Sound Vol";
      layout.z = 1001;
      layout.namePosition = engine::Vec2(cx - 17 * s, cy + 50 * s);
      layout.valuePosition = engine::Vec2(cx + 82 * s, cy + 50 * s);
      layout.trackPosition = engine::Vec2(cx, cy + 20 * s);
      layout.nameTag = 713, layout.valueTag = 715, layout.glowTag = 709, layout.railTag = 710;
      layout.thumbTag = 711;
      break;
  }
  return layout;
}

ValueSlider::Layout ValueSlider::settingsLayout(Kind kind, engine::Size window, float s) {
  const float cx = window.width / 2, cy = window.height / 2;
  Layout layout;
  layout.kind = kind;
  layout.fontPath = GameData.GetFontPath(eFontSmall);
  layout.z = 61;
  switch (kind) {
    case Kind::GameSpeed:
      layout.name = "Game Speed";
      layout.trackHeightFactor = 8.0f;
      layout.namePosition = engine::Vec2(cx + 70 * s, cy - 30 * s);
      layout.valuePosition = engine::Vec2(cx + 150 * s, cy - 30 * s);
      layout.trackPosition = engine::Vec2(cx - 80 * s, cy - 30 * s);
      layout.nameTag = 2, layout.valueTag = 1, layout.glowTag = 3, layout.railTag = 4, layout.thumbTag = 5;
      break;
    case Kind::MusicVolume:
      layout.name = "Music Vol";
      layout.trackHeightFactor = 4.0f;
      layout.namePosition = engine::Vec2(cx + 105 * s, cy + 70 * s);
      layout.valuePosition = engine::Vec2(cx + 165 * s, cy + 70 * s);
      layout.trackPosition = engine::Vec2(cx - 40 * s, cy + 70 * s);
      layout.nameTag = 12, layout.valueTag = 14, layout.glowTag = 6, layout.railTag = 7, layout.thumbTag = 8;
      break;
    case Kind::SoundVolume:
      layout.name = "Sound Vol";
      layout.trackHeightFactor = 4.0f;
      layout.namePosition = engine::Vec2(cx + 105 * s, cy + 20 * s);
      layout.valuePosition = engine::Vec2(cx + 165 * s, cy + 20 * s);
      layout.trackPosition = engine::Vec2(cx - 40 * s, cy + 20 * s);
      layout.nameTag = 13, layout.valueTag = 16, layout.glowTag = 9, layout.railTag = 10,
      layout.thumbTag = 11;
      break;
  }
  return layout;
}

ValueSlider* ValueSlider::create(engine::Node* parent, const Layout& layout) {
  auto* slider = new ValueSlider();
  if (!parent || !slider->build(parent, layout)) {
    slider->release();
    return nullptr;
  }
  return engine::autoreleased(slider);
}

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

bool ValueSlider::build(engine::Node* parent, const Layout& layout) {
  layout_ = layout;
  value_ = currentValue();

  std::string startText;
  if (layout.kind == Kind::GameSpeed) {
    startText = GameData.Database ? GameData.Database->GetVar("game_speed", "1.0") : std::string("1.0");
  } else {
    startText = CGameData::string_format("%d", static_cast<int>(value_));
  }

  engine::LabelBMFont* name = engine::LabelBMFont::create(layout.name, layout.fontPath);
  engine::LabelBMFont* valueText = engine::LabelBMFont::create(startText, layout.fontPath);
  engine::Sprite* glow = engine::Sprite::create(GameData.getResourcePath(kGlowPicture));
  engine::Sprite* rail = engine::Sprite::create(GameData.getResourcePath(kRailPicture));
  engine::Sprite* thumb = engine::Sprite::create(GameData.getResourcePath(kThumbPicture));
  if (!name || !valueText || !glow || !rail || !thumb) {
    engine::logAt(engine::LogLevel::Error, "ValueSlider: cannot build the %s slider", layout.name.c_str());
    return false;
  }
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

  const engine::Rect track = trackArea();
  const Range range = rangeOf(layout.kind);
  thumb->setColor(kSliderTint);
  thumb->setPosition(track.minX() + (value_ - range.min) / range.span * track.size.width, layout.trackPosition.y);
  parent->addChild(thumb, layout.z, layout.thumbTag);
  return true;
}

engine::Rect ValueSlider::trackArea() const {
  // The picture's own size, whatever scale the glow is drawn at.
  const engine::Size own = glow_->getContentSize();
  const float width = own.width * kTrackWidthFactor;
  const float height = own.height * layout_.trackHeightFactor;
  const engine::Vec2 at = glow_->getPosition();
  return engine::Rect(at.x - width / 2, at.y - height / 2, width, height);
}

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

bool ValueSlider::offer(engine::Vec2 point) {
  const engine::Rect track = trackArea();
  if (!track.containsPoint(point)) return false;
  thumb_->setPosition(point.x, thumb_->getPosition().y);
  apply(valueAt(layout_.kind, (thumb_->getPosition().x - track.minX()) / track.size.width));
  return true;
}

void ValueSlider::apply(float value) {
  value_ = value;
  switch (layout_.kind) {
    case Kind::GameSpeed:
      GameData.GameSpeed = storedGameSpeed(value);
      valueLabel_->setString(CGameData::string_format("%.1f", value));
      break;
    case Kind::MusicVolume:
      valueLabel_->setString(CGameData::string_format("%d", static_cast<int>(value)));
      GameData.MusicVolume = value / 10;
      if (!GameData.get_MusicOn()) {
        GameData.put_MusicOn(true);
        if (onSwitchedOn) onSwitchedOn(layout_.kind);
      }
      engine::AudioEngine::shared().setBackgroundMusicVolume(GameData.MusicVolume);
      break;
    case Kind::SoundVolume:
      valueLabel_->setString(CGameData::string_format("%d", static_cast<int>(value)));
      GameData.SoundFXVolume = value / 10;
      if (!GameData.get_SoundOn()) {
        GameData.put_SoundOn(true);
        if (onSwitchedOn) onSwitchedOn(layout_.kind);
      }
      break;
  }
}

void ValueSlider::saveSettings() {
  if (!GameData.Database) return;
  GameData.Database->SetVar("game_speed", CGameData::string_format("%.1f", GameData.GameSpeed));
  GameData.Database->SetVarAsFloat("music_volume", GameData.MusicVolume);
  GameData.Database->SetVarAsFloat("soundfx_volume", GameData.SoundFXVolume);
}

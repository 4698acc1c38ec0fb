// The settings sliders: the value mapping with its snap at the top, what a
// touch on the track changes, and what saving writes.
#include "level/ValueSlider.h"

#include <gtest/gtest.h>

#include "app/GameData.h"
#include "app/SQLiteDatabase.h"
#include "engine/nodes/Sprite.h"
#include "engine/text/Label.h"
#include "support/LevelFixture.h"

namespace {

using Kind = ValueSlider::Kind;

// The value runs in a straight line over the track: speed is 0.5 + 1.5 * fraction, volume is 10 *
// fraction. So 0.96 gives 0.5 + 1.44 = 1.94 and stays, while 0.9667 gives just over 1.95 and
// becomes 2.0. On the volume side 9.4 stays and 9.5 already becomes 10.
TEST(ValueSliderMapping, RangesAndTheSnapAtTheTop) {
  struct Case {
    Kind kind;
    float fraction;
    float value;
  };
  const Case cases[] = {
      {Kind::GameSpeed, 0.0f, 0.5f},      {Kind::GameSpeed, 0.5f, 1.25f},
      {Kind::GameSpeed, 0.96f, 1.94f},    {Kind::GameSpeed, 0.9667f, 2.0f},  // 1.95 and up snap
      {Kind::GameSpeed, 1.0f, 2.0f},      {Kind::MusicVolume, 0.0f, 0.0f},
      {Kind::MusicVolume, 0.734f, 7.34f}, {Kind::MusicVolume, 0.94f, 9.4f},
      {Kind::MusicVolume, 0.95f, 10.0f},  {Kind::SoundVolume, 0.97f, 10.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fraction);
    EXPECT_NEAR(ValueSlider::valueAt(c.kind, c.fraction), c.value, 1e-4f);
  }
}

// Rounds to the nearest tenth rather than cutting: 1.26 goes up to 1.3, 1.94 down to 1.9. Both
// ends of the range must come through unchanged.
TEST(ValueSliderMapping, GameSpeedIsKeptToOneDecimal) {
  EXPECT_FLOAT_EQ(ValueSlider::storedGameSpeed(1.26f), 1.3f);
  EXPECT_FLOAT_EQ(ValueSlider::storedGameSpeed(1.94f), 1.9f);
  EXPECT_FLOAT_EQ(ValueSlider::storedGameSpeed(2.0f), 2.0f);
  EXPECT_FLOAT_EQ(ValueSlider::storedGameSpeed(0.5f), 0.5f);
}

class ValueSliderTest : public leveltest::LevelFixture {
 protected:
  // The slider takes its first value from GameData, so tests set that before calling this. EXPECT
  // is used because gtest's ASSERT macros return without a value and cannot stand in a function
  // that returns a pointer.
  ValueSlider* make(Kind kind) {
    ValueSlider* slider = ValueSlider::create(scene(), ValueSlider::levelLayout(kind, engine::Size(480, 320), 1.0f));
    EXPECT_NE(slider, nullptr);
    return slider;
  }
  // The inverse of the mapping under test: turns a fraction into a scene point, halfway up the
  // track so that only x decides the value. Fraction 0 is the left edge, 1 the right edge.
  static engine::Vec2 at(const ValueSlider* slider, float fraction) {
    const engine::Rect track = slider->trackArea();
    return engine::Vec2(track.minX() + fraction * track.size.width, track.midY());
  }
};

TEST_F(ValueSliderTest, NodesCarryTheirTagsAndTheThumbShowsTheCurrentValue) {
  // Halfway through the range, (1.25 - 0.5) / 1.5 = 0.5, so the thumb is expected at the track's
  // middle.
  GameData.GameSpeed = 1.25f;
  ValueSlider* slider = make(Kind::GameSpeed);
  for (int tag : {701, 702, 703, 704, 705}) EXPECT_NE(scene()->getChildByTag(tag), nullptr) << tag;
  EXPECT_EQ(scene()->getChildByTag(705), slider->thumb());
  EXPECT_EQ(slider->nameLabel()->getString(), "Game Speed");
  const engine::Rect track = slider->trackArea();
  // The track is sized from the glow's content size with factors of its own. The glow's horizontal
  // scale of 2.5 does not enter into it.
  EXPECT_FLOAT_EQ(track.size.width, slider->glow()->getContentSize().width * 2.2f);
  EXPECT_FLOAT_EQ(track.size.height, slider->glow()->getContentSize().height * 8.0f);
  EXPECT_FLOAT_EQ(slider->glow()->getScaleX(), 2.5f);
  EXPECT_NEAR(slider->thumb()->getPosition().x, track.midX(), 1e-3f);
  EXPECT_EQ(slider->thumb()->getPosition().y, slider->glow()->getPosition().y);
}

// After a reset the store is empty while the game state keeps its values: the
// labels follow the values the thumbs show. A volume's label must also read
// the same after a restart, when the volume comes back from the store's text.
TEST_F(ValueSliderTest, LabelsAgreeWithTheThumbAndWithTheStoreAfterARestart) {
  // State and store disagree on purpose: a label taken from the store would read 1.0.
  GameData.GameSpeed = 1.9f;
  GameData.Database->SetVar("game_speed", "1.0");
  EXPECT_EQ(make(Kind::GameSpeed)->valueLabel()->getString(), "1.9");

  // Labels count whole steps and cut the rest: 0.734 shows 7, and 0.49999, written as 0.499990,
  // shows 4. The cut comes after rounding to the store's six decimals, so 0.0999999 becomes
  // 0.100000 and shows 1 instead of 0.
  struct Case {
    float fraction;  // of the track
    const char* label;
  };
  // 0.49999985: a thumb a hair left of 5, which the store's "%f" writes as 0.500000.
  const Case cases[] = {{0.49999985f, "5"}, {0.49999f, "4"}, {0.734f, "7"}, {0.7f, "7"},
                        {0.0999999f, "1"},  {0.0f, "0"},     {0.96f, "10"}};
  for (Kind kind : {Kind::MusicVolume, Kind::SoundVolume}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.fraction);
      ValueSlider* slider = make(kind);
      slider->offer(at(slider, c.fraction));
      EXPECT_EQ(slider->valueLabel()->getString(), c.label);
      // Saving takes no slider: it writes what offer left in GameData.
      ValueSlider::saveSettings();
      // The next launch reads the volumes back from the store.
      GameData.MusicVolume = GameData.Database->GetVarAsFloat("music_volume", -1);
      // The fallback of -1 lies outside the volume range, so a key that was never written cannot
      // pass for a saved volume.
      GameData.SoundFXVolume = GameData.Database->GetVarAsFloat("soundfx_volume", -1);
      // A second slider is built because the label has to be derived afresh from the volume just
      // read back.
      EXPECT_EQ(make(kind)->valueLabel()->getString(), c.label);
    }
  }

  // As played: the settings screen's sound slider dragged to x = 400 in a 960 x 640 window.
  ValueSlider* sound = ValueSlider::create(
      scene(), ValueSlider::settingsLayout(Kind::SoundVolume, engine::Size(960, 640), 2.0f));
  ASSERT_NE(sound, nullptr);
  // Only x is given by the case; y is taken from the track so that the point is sure to lie on it.
  ASSERT_TRUE(sound->offer(engine::Vec2(400, sound->trackArea().midY())));
  const std::string shown = sound->valueLabel()->getString();
  EXPECT_EQ(shown, "5");  // a hair under 5 on the track, which the store keeps as 0.500000
  ValueSlider::saveSettings();
  GameData.SoundFXVolume = GameData.Database->GetVarAsFloat("soundfx_volume", -1);
  EXPECT_EQ(ValueSlider::create(scene(),
                                ValueSlider::settingsLayout(Kind::SoundVolume, engine::Size(960, 640), 2.0f))
                ->valueLabel()
                ->getString(),
            shown);
}

// Both ends of the track belong to it, and a point one unit beyond is refused. A refused touch
// must leave the value and the thumb as they were.
TEST_F(ValueSliderTest, SpeedTrackEndsAndOutsidePoints) {
  ValueSlider* slider = make(Kind::GameSpeed);
  EXPECT_TRUE(slider->offer(at(slider, 1.0f)));
  EXPECT_FLOAT_EQ(GameData.GameSpeed, 2.0f);
  EXPECT_EQ(slider->valueLabel()->getString(), "2.0");
  EXPECT_TRUE(slider->offer(at(slider, 0.0f)));
  EXPECT_FLOAT_EQ(GameData.GameSpeed, 0.5f);
  EXPECT_EQ(slider->valueLabel()->getString(), "0.5");
  // 0.5 + 1.5 * 0.97 = 1.955, which snaps. It also moves the speed away from 0.5, giving the
  // refused touches below a known value to leave alone.
  EXPECT_TRUE(slider->offer(at(slider, 0.97f)));
  EXPECT_FLOAT_EQ(GameData.GameSpeed, 2.0f);

  const engine::Rect track = slider->trackArea();
  const engine::Vec2 thumbAt = slider->thumb()->getPosition();
  // Each of the two points is outside in one direction only, so the horizontal and the vertical
  // limit are checked separately.
  EXPECT_FALSE(slider->offer(engine::Vec2(track.maxX() + 1, track.midY())));
  EXPECT_FALSE(slider->offer(engine::Vec2(track.midX(), track.maxY() + 1)));
  EXPECT_FLOAT_EQ(GameData.GameSpeed, 2.0f);
  EXPECT_EQ(slider->thumb()->getPosition().x, thumbAt.x);
}

TEST_F(ValueSliderTest, VolumeShowsWholeStepsAndSwitchesMusicOn) {
  // Music starts switched off, so that finding it on afterwards can be put down to the touch.
  GameData.put_MusicOn(false);
  GameData.MusicVolume = 0.5f;
  ValueSlider* music = make(Kind::MusicVolume);
  EXPECT_EQ(music->valueLabel()->getString(), "5");
  bool told = false;
  music->onSwitchedOn = [&](Kind kind) { told = kind == Kind::MusicVolume; };
  music->offer(at(music, 0.734f));
  EXPECT_EQ(music->valueLabel()->getString(), "7");
  // GameData holds volumes from 0 to 1, a tenth of the slider's value: 7.34 on the track is 0.734
  // here, though the label shows 7.
  EXPECT_NEAR(GameData.MusicVolume, 0.734f, 1e-4f);
  EXPECT_TRUE(GameData.MusicOn);
  // No saveSettings has run in this test: the switch reaches the store during offer itself, unlike
  // the values, which are saved separately.
  EXPECT_TRUE(GameData.Database->GetVarAsBool("music_on", false));
  EXPECT_TRUE(told);

  ValueSlider* sound = make(Kind::SoundVolume);
  // Switched off after the slider is made, so it is offer and not create that has to switch the
  // sound on.
  GameData.put_SoundOn(false);
  sound->offer(at(sound, 0.96f));  // 9.6 snaps to the top
  EXPECT_EQ(sound->valueLabel()->getString(), "10");
  EXPECT_FLOAT_EQ(GameData.SoundFXVolume, 1.0f);
  EXPECT_TRUE(GameData.SoundOn);
}

TEST_F(ValueSliderTest, SavingWritesAllThreeKeys) {
  GameData.GameSpeed = 1.7f;
  GameData.MusicVolume = 0.3f;
  GameData.SoundFXVolume = 0.8f;
  // The values are set directly, with no slider in the scene, and all three keys are written by
  // one call.
  ValueSlider::saveSettings();
  // Compared as text, because the speed is stored with one decimal. The volumes are stored with
  // more digits and are compared as numbers within a tolerance.
  EXPECT_EQ(GameData.Database->GetVar("game_speed", ""), "1.7");
  EXPECT_NEAR(GameData.Database->GetVarAsFloat("music_volume", -1), 0.3f, 1e-5f);
  EXPECT_NEAR(GameData.Database->GetVarAsFloat("soundfx_volume", -1), 0.8f, 1e-5f);
}

// The volume track is 4 glow heights tall here, against 8 for the level layout's speed track. The
// tags differ too, with the thumb at 8 instead of 705, so code that looks nodes up by tag must
// know which layout built them.
TEST_F(ValueSliderTest, SettingsLayoutUsesItsOwnTagsAndFlatterVolumeTracks) {
  const auto layout = ValueSlider::settingsLayout(Kind::MusicVolume, engine::Size(480, 320), 1.0f);
  EXPECT_EQ(layout.trackHeightFactor, 4.0f);
  EXPECT_EQ(layout.glowTag, 6);
  ValueSlider* slider = ValueSlider::create(scene(), layout);
  ASSERT_NE(slider, nullptr);
  EXPECT_FLOAT_EQ(slider->trackArea().size.height, slider->glow()->getContentSize().height * 4.0f);
  EXPECT_EQ(scene()->getChildByTag(8), slider->thumb());
}

}  // namespace

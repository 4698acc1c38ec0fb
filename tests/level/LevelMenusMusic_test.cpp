// What the menus of a running level leave alone and what they start: touches
// reach the hidden sliders only through the pause menu, nothing of the level
// is drawn over a menu's dimming, the music a level starts with (and after
// its Menu button), and the atom counter's flash.
#include <gtest/gtest.h>

#include <string>

#include "app/GameData.h"
#include "app/SQLiteDatabase.h"
#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "engine/input/Touch.h"
#include "engine/nodes/Sprite.h"
#include "level/LevelHud.h"
#include "level/LevelScene.h"
#include "screens/MenuMusic.h"
#include "support/LevelFixture.h"

namespace {

constexpr const char* kLevel = "<level width=\"480\" height=\"320\"/><player x=\"60\" y=\"160\"/>";

class LevelMenusTest : public leveltest::LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    writeLevel("Adventures/1/1.1", kLevel);
    writeLevel("Adventures/1/1.4", kLevel);
  }
  void TearDown() override {
    engine::AudioEngine::shared().stopBackgroundMusic();
    LevelFixture::TearDown();
  }
  LevelScene* start(const std::string& path) {
    engine::Director::shared().resume();
    resetEngine();
    layer_ = startLevel(path);
    return layer_;
  }
  engine::Node* hud(int tag) const { return layer_->getParent()->getChildByTag(tag); }
  // A touch at a point of the scene (origin bottom left), begun and ended.
  void tap(engine::Vec2 at) {
    const float height = engine::Director::shared().getWinSize().height;
    engine::Touch touch(7, engine::Vec2(at.x, height - at.y));
    layer_->touchesBegan({&touch});
    layer_->touchesEnded({&touch});
  }
  // A point on a slider's track, `fraction` of the way from its left end.
  engine::Vec2 onTrack(int glowTag, float fraction) const {
    engine::Node* glow = hud(glowTag);
    const float width = glow->getContentSize().width * 2.2f;
    return engine::Vec2(glow->getPosition().x - width / 2 + fraction * width, glow->getPosition().y);
  }

  LevelScene* layer_ = nullptr;
};

// The power-up menu hides the sliders: a tap between its buttons (over the
// hidden speed track) must change and store nothing.
TEST_F(LevelMenusTest, SlidersTakeTouchesOnlyWhileThePauseMenuShowsThem) {
  struct Case {
    const char* menu;
    bool pauseMenu;
    float speed;
    const char* stored;
  } cases[] = {{"pause menu", true, 0.8f, "0.8"}, {"power-up menu", false, 1.0f, "1.0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.menu);
    GameData.GameSpeed = 1.0f;
    ASSERT_NE(start("Adventures/1/1.4"), nullptr);
    tickFrames(2);
    if (c.pauseMenu)
      layer_->onPause(nullptr);
    else
      layer_->onPowerUp(nullptr);
    ASSERT_TRUE(layer_->paused);
    const float musicBefore = GameData.MusicVolume;
    tap(onTrack(703, 0.2f));  // the speed slider's glow
    EXPECT_FLOAT_EQ(GameData.GameSpeed, c.speed);
    // Every touch end with a menu open saves the settings, changed or not.
    EXPECT_EQ(GameData.Database->GetVar("game_speed", ""), c.stored);
    tap(onTrack(706, 0.3f));  // the music track
    if (!c.pauseMenu) {
      EXPECT_FLOAT_EQ(GameData.MusicVolume, musicBefore);
    }
  }
}

// The dimming overlay of either menu covers the whole level, the tutorial
// hand of level 1.1 included.
TEST_F(LevelMenusTest, NothingOfTheLevelIsDrawnOverAMenusDimming) {
  for (bool pauseMenu : {true, false}) {
    SCOPED_TRACE(pauseMenu ? "pause menu" : "power-up menu");
    ASSERT_NE(start("Adventures/1/1.1"), nullptr);
    tickFrames(2);
    if (pauseMenu)
      layer_->onPause(nullptr);
    else
      layer_->onPowerUp(nullptr);
    engine::Node* overlay = layer_->getChildByTag(LevelScene::kOverlayTag);
    ASSERT_NE(overlay, nullptr);
    const std::vector<engine::Node*>& children = layer_->getChildren();
    size_t overlayIndex = 0;
    for (size_t i = 0; i < children.size(); ++i)
      if (children[i] == overlay) overlayIndex = i;
    int sprites = 0;
    for (size_t i = 0; i < children.size(); ++i) {
      engine::Node* child = children[i];
      if (child == overlay || !child->isVisible()) continue;
      if (dynamic_cast<engine::Sprite*>(child)) ++sprites;
      const bool below = child->getZOrder() < overlay->getZOrder() ||
                         (child->getZOrder() == overlay->getZOrder() && i < overlayIndex);
      EXPECT_TRUE(below) << "a child at z " << child->getZOrder() << " is drawn over the dimming";
    }
    EXPECT_GT(sprites, 0);
  }
}

// The music a level starts with, for every switch and volume, coming from a
// menu whose track plays (muted when music is off); turning music on inside
// the level plays the level's own track.
TEST_F(LevelMenusTest, MusicAtLevelStartAndWhenItComesOnInTheLevel) {
  struct Case {
    bool musicOn;
    float volume;
    bool soundOn;
    bool levelTrack;  // else nothing plays
    float startVolume;
  } cases[] = {
      {true, 0.7f, true, true, 0.7f},   {true, 0.7f, false, true, 0.7f},   {true, 0.0f, true, true, 0.0f},
      {false, 0.7f, true, false, 0.0f}, {false, 0.7f, false, false, 0.0f},
  };
  engine::AudioEngine& audio = engine::AudioEngine::shared();
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "music " << c.musicOn << " volume " << c.volume << " sound " << c.soundOn);
    GameData.MusicOn = c.musicOn;
    GameData.SoundOn = c.soundOn;
    GameData.MusicVolume = c.volume;
    audio.stopBackgroundMusic();
    playMenuMusic(kMenuTrack);
    ASSERT_EQ(audio.currentMusicPath(), kMenuTrack);
    ASSERT_NE(start("Adventures/1/1.4"), nullptr);
    EXPECT_FALSE(GameData.LevelMusic.empty());
    EXPECT_EQ(audio.isBackgroundMusicPlaying(), c.levelTrack);
    if (c.levelTrack) {
      EXPECT_EQ(audio.currentMusicPath(), GameData.LevelMusic);
    }
    EXPECT_FLOAT_EQ(audio.backgroundMusicVolume(), c.startVolume);
    if (c.musicOn) continue;

    layer_->onPause(nullptr);
    tap(onTrack(706, 0.5f));  // the music slider's glow
    EXPECT_TRUE(GameData.MusicOn);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(audio.currentMusicPath(), GameData.LevelMusic);
    EXPECT_NEAR(audio.backgroundMusicVolume(), 0.5f, 1e-4f);
  }
}

// The pause menu's Menu button stops the level's track when sound is on;
// the level menu then plays its own. With sound off the level's track goes on.
TEST_F(LevelMenusTest, MusicAfterThePauseMenusMenuButton) {
  engine::AudioEngine& audio = engine::AudioEngine::shared();
  for (bool soundOn : {true, false}) {
    SCOPED_TRACE(soundOn);
    GameData.MusicOn = true;
    GameData.SoundOn = soundOn;
    ASSERT_NE(start("Adventures/1/1.4"), nullptr);
    tickFrames(2);
    const std::string levelTrack = GameData.LevelMusic;
    ASSERT_EQ(audio.currentMusicPath(), levelTrack);
    layer_->onPause(nullptr);
    layer_->onMenu(nullptr);
    tickFrames(40);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(audio.currentMusicPath(), soundOn ? std::string(kMenuTrack) : levelTrack);
  }
}

// A collected atom lights the counter and its icon at once, holds, and dims
// back to 75.
TEST_F(LevelMenusTest, TheAtomCounterFlashes) {
  ASSERT_NE(start("Adventures/1/1.4"), nullptr);
  tickFrames(6 * 60);  // the start's fade to 75 is over
  for (int tag : {LevelHud::kAtomCounterTag, LevelHud::kAtomIconTag}) EXPECT_EQ(hud(tag)->getOpacity(), 75);
  layer_->onAtomCollected();
  struct Moment {
    int frame;  // since the flash
    int opacity;
  } moments[] = {{15, 165}, {30, 255}, {200, 255}, {270, 165}, {330, 75}, {400, 75}};
  int now = 0;
  for (const Moment& m : moments) {
    tickFrames(m.frame - now);
    now = m.frame;
    for (int tag : {LevelHud::kAtomCounterTag, LevelHud::kAtomIconTag}) {
      SCOPED_TRACE(::testing::Message() << "frame " << m.frame << " tag " << tag);
      EXPECT_NEAR(hud(tag)->getOpacity(), m.opacity, 3);
    }
  }
}

}  // namespace

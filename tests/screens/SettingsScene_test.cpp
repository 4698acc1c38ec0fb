// The settings screen: switches, sliders, the reward switch and the reset
// behind its confirmation.
#include "screens/SettingsScene.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "app/SQLiteDatabase.h"
#include "engine/audio/AudioEngine.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/Sprite.h"
#include "engine/system/Dialogs.h"
#include "engine/system/HeadlessDialogBackend.h"
#include "engine/text/Label.h"
#include "level/ValueSlider.h"
#include "screens/ScreenFixture.h"
#include "screens/WorldMenuScene.h"

namespace {

// Checks that the settings screen's controls keep GameData in memory, the variables stored in its
// Database and the picture or label on screen in step. A test opens the screen with showSettings,
// taps a control, then compares those places. A headless dialog backend stands in for the
// platform's dialog, so a test can read the pending confirmation and answer it. Where a press
// changes the screen, finishFade must run before on<> can find the new one.
class SettingsSceneTest : public screentest::ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    dialogs_ = std::make_shared<engine::HeadlessDialogBackend>();
    engine::setDialogBackend(dialogs_);
  }
  void TearDown() override {
    // Taken out before the base fixture closes down, the reverse of SetUp. dialogs_ shares
    // ownership, so the backend object itself lives until the fixture is destroyed.
    engine::setDialogBackend(nullptr);
    ScreenFixture::TearDown();
  }
  SettingsScene* showSettings() { return show<SettingsScene>(SettingsScene::scene()); }

  // The picture a switch shows, by its texture's file name.
  static bool shows(engine::MenuItemSprite* button, const std::string& picture) {
    auto* normal = dynamic_cast<engine::Sprite*>(button->getNormalImage());
    auto* pressed = dynamic_cast<engine::Sprite*>(button->getSelectedImage());
    // The expected picture is loaded only for its texture. The match relies on one path giving one
    // shared texture, and both the normal and the pressed image must have it; an image that is
    // null or not a sprite counts as no match.
    engine::Sprite* expected = engine::Sprite::create(GameData.getResourcePath(picture));
    return normal && pressed && expected && normal->getTexture() == expected->getTexture() &&
           pressed->getTexture() == expected->getTexture();
  }
  // Found by shape: the first child menu with exactly two items, of which item 1 is the reset and
  // item 0 leads to the zone menu. A change in the number or order of those items breaks this
  // lookup. Callers pass the result straight to tap, which needs a node.
  static engine::MenuItem* resetButton(SettingsScene* settings) {
    for (engine::Node* child : settings->getChildren())
      if (auto* menu = dynamic_cast<engine::Menu*>(child); menu && menu->items().size() == 2) return menu->items()[1];
    return nullptr;
  }

  std::shared_ptr<engine::HeadlessDialogBackend> dialogs_;
};

TEST_F(SettingsSceneTest, SwitchesStoreAndShowTheirState) {
  GameData.put_MusicOn(true);
  GameData.put_SoundOn(false);
  // An uncommon volume, so that switching the music back on has to bring back this value.
  GameData.MusicVolume = 0.7f;
  SettingsScene* settings = showSettings();
  EXPECT_TRUE(shows(settings->getMusicButton(), "music_on.png"));
  EXPECT_TRUE(shows(settings->getSoundButton(), "sound_off.png"));

  tap(settings->getMusicButton());
  EXPECT_FALSE(GameData.MusicOn);
  // The fallback is the opposite of the expected value, so a variable that was never stored fails
  // the check too.
  EXPECT_FALSE(GameData.Database->GetVarAsBool("music_on", true));
  // Switching off silences the engine but leaves GameData.MusicVolume alone, which is how the next
  // tap can return to 0.7.
  EXPECT_FLOAT_EQ(engine::AudioEngine::shared().backgroundMusicVolume(), 0);
  EXPECT_TRUE(shows(settings->getMusicButton(), "music_off.png"));
  tap(settings->getMusicButton());
  EXPECT_FLOAT_EQ(engine::AudioEngine::shared().backgroundMusicVolume(), 0.7f);
  EXPECT_TRUE(shows(settings->getMusicButton(), "music_on.png"));

  tap(settings->getSoundButton());
  EXPECT_TRUE(GameData.SoundOn);
  EXPECT_TRUE(GameData.Database->GetVarAsBool("sound_on", false));
  EXPECT_TRUE(shows(settings->getSoundButton(), "sound_on.png"));
}

TEST_F(SettingsSceneTest, MovingAVolumeSliderWithItsSwitchOffSwitchesItOn) {
  GameData.put_MusicOn(false);
  SettingsScene* settings = showSettings();
  ValueSlider* music = settings->getSlider(1);
  ASSERT_NE(music, nullptr);
  const engine::Rect track = music->trackArea();
  // A point 73.4 % along the track and halfway up it, so the slider should read about 0.734.
  const engine::Vec2 p(track.origin.x + track.size.width * 0.734f, track.origin.y + track.size.height / 2);
  // A press and release without a move is enough to set the value.
  down(p);
  up(p);
  EXPECT_TRUE(GameData.MusicOn);
  EXPECT_TRUE(shows(settings->getMusicButton(), "music_on.png"));
  EXPECT_NEAR(GameData.MusicVolume, 0.734f, 0.01f);
  // Stored on the touch's end.
  EXPECT_NEAR(GameData.Database->GetVarAsFloat("music_volume", 0), GameData.MusicVolume, 1e-4);
}

TEST_F(SettingsSceneTest, RewardLabelShowsTheNewStateAfterEachPress) {
  SettingsScene* settings = showSettings();
  EXPECT_EQ(settings->getRewardLabel()->getString(), "Kiip Off");
  // Three presses from the off state: on, off, and on again, so both directions are covered and
  // the first one twice.
  for (bool on : {true, false, true}) {
    tap(settings->getRewardButton());
    EXPECT_EQ(settings->getRewardLabel()->getString(), on ? "Kiip On" : "Kiip Off");
    EXPECT_EQ(GameData.RewardsEnabled, on);
    EXPECT_EQ(GameData.Database->GetVarAsBool("kiip_enabled", !on), on);
  }
}

TEST_F(SettingsSceneTest, ResetAnsweredNoKeepsEverything) {
  GameData.Database->SetLevelData("1.1", "easy", 30, 2, 10);
  SettingsScene* settings = showSettings();
  tap(resetButton(settings));
  ASSERT_TRUE(dialogs_->pendingConfirmation());
  EXPECT_EQ(dialogs_->pendingConfirmation()->message, SettingsScene::kResetMessage);
  EXPECT_EQ(dialogs_->pendingConfirmation()->title, "Reset Game Data?");
  EXPECT_TRUE(dialogs_->answerPendingConfirmation("event_message_reset_no"));
  finishFade();
  // The same pointer as before, so the screen was not replaced, not even by a new settings screen.
  EXPECT_EQ(on<SettingsScene>(), settings);
  EXPECT_TRUE(GameData.Database->IsLevelCompleted("1.1", "easy"));
}

TEST_F(SettingsSceneTest, ResetAnsweredYesEmptiesTheStoreButNotTheGameState) {
  GameData.Database->SetLevelData("1.1", "easy", 30, 2, 10);
  // These values differ from what a fresh game has, so a reset that also touched the game state
  // would show below.
  GameData.Atoms = 1234;
  GameData.put_MusicOn(false);
  GameData.MusicVolume = 0.3f;
  GameData.CurrentWorld = 3;
  SettingsScene* settings = showSettings();
  tap(resetButton(settings));
  // The answer comes from another thread, as the platform's dialog gives it.
  std::thread([this] { dialogs_->answerPendingConfirmation("event_message_reset_yes"); }).join();
  EXPECT_TRUE(GameData.Database->IsLevelCompleted("1.1", "easy"));  // not before the engine's next frames
  finishFade();
  EXPECT_NE(on<WorldMenuScene>(), nullptr);
  EXPECT_FALSE(GameData.Database->IsLevelCompleted("1.1", "easy"));
  EXPECT_FALSE(GameData.Database->VarExist("music_on"));
  // The fallback is 0, so the 300 comes from the store: the reset writes a starting amount there
  // while GameData.Atoms keeps 1234.
  EXPECT_EQ(GameData.Database->GetVarAsInt("atoms", 0), 300);
  EXPECT_EQ(GameData.Atoms, 1234);
  EXPECT_FALSE(GameData.MusicOn);
  EXPECT_FLOAT_EQ(GameData.MusicVolume, 0.3f);
  EXPECT_EQ(GameData.CurrentWorld, 3);
}

TEST_F(SettingsSceneTest, BackKeyAndButtonLeadToTheZoneMenu) {
  // The second pass starts from the zone menu that the first one reached; showSettings replaces it
  // with a new settings screen.
  for (bool useKey : {false, true}) {
    SettingsScene* settings = showSettings();
    if (useKey) {
      engine::Director::shared().keypadDispatcher().dispatchBack();
    } else {
      for (engine::Node* child : settings->getChildren())
        if (auto* menu = dynamic_cast<engine::Menu*>(child); menu && menu->items().size() == 2) tap(menu->items()[0]);
    }
    finishFade();
    EXPECT_NE(on<WorldMenuScene>(), nullptr) << useKey;
  }
}

}  // namespace

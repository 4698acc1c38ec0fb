// The title screen: the mode buttons, the reward setting, its music and
// where play and the back key lead.
#include "screens/SplashScene.h"

#include <gtest/gtest.h>

#include "app/GameMode.h"
#include "app/SQLiteDatabase.h"
#include "engine/audio/AudioEngine.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/nodes/Menu.h"
#include "engine/text/Label.h"
#include "screens/ScreenFixture.h"
#include "screens/WorldMenuScene.h"

namespace {

// Each test sets the GameData fields it depends on before showing the title, because the screen
// reads them while it is being built.
class SplashSceneTest : public screentest::ScreenFixture {
 protected:
  SplashScene* showTitle() { return show<SplashScene>(SplashScene::scene()); }

  // Which buttons are marked: scale 1.125 and a cyan label.
  static void expectMarked(SplashScene* title, int mode) {
    // Held in mode order, so index i stands for mode kGameModeEasy + i and at most one button can
    // match. With easy at 13, mode 14 expects the mark at i = 1, the medium button.
    engine::LabelBMFont* labels[] = {title->easyLabel, title->mediumLabel, title->hardLabel};
    for (int i = 0; i < 3; ++i) {
      const bool marked = mode == kGameModeEasy + i;
      SCOPED_TRACE(labels[i]->getString());
      EXPECT_EQ(labels[i]->getColor(), marked ? engine::Color3B(0, 255, 255) : engine::Color3B::white());
      // The colour sits on the label, the scale on its parent, which is also what the tests tap.
      EXPECT_FLOAT_EQ(labels[i]->getParent()->getScale(), marked ? 1.125f : 1.0f);
    }
  }
};

TEST_F(SplashSceneTest, ModeButtonsStoreTheModeAndMoveTheMark) {
  GameData.GameMode = 14;
  SplashScene* title = showTitle();
  ASSERT_NE(title, nullptr);
  expectMarked(title, 14);
  const engine::LabelBMFont* labels[] = {title->easyLabel, title->mediumLabel, title->hardLabel};
  // From 14 on, each tap picks a mode other than the current one, so a tap without effect would
  // show.
  for (int mode : {15, 13, 14}) {
    tap(labels[mode - kGameModeEasy]->getParent());
    EXPECT_EQ(GameData.GameMode, mode);
    EXPECT_EQ(GameData.Database->GetVarAsInt("game_mode", 0), mode);
    expectMarked(title, mode);
  }
}

TEST_F(SplashSceneTest, RewardSettingIsCreatedOffThenReadBack) {
  ASSERT_FALSE(GameData.Database->VarExist("kiip_enabled"));
  // Set to true first, so the false below has to come from the title screen and not from the fresh
  // record, which starts out false.
  GameData.RewardsEnabled = true;
  showTitle();
  EXPECT_FALSE(GameData.RewardsEnabled);
  EXPECT_TRUE(GameData.Database->VarExist("kiip_enabled"));
  // The default is the opposite of the expected value, so only a stored false can pass.
  EXPECT_FALSE(GameData.Database->GetVarAsBool("kiip_enabled", true));

  GameData.Database->SetVarAsBool("kiip_enabled", true);
  showTitle();
  EXPECT_TRUE(GameData.RewardsEnabled);
}

TEST_F(SplashSceneTest, MenuMusicStartsOnceAndFollowsTheMusicSwitch) {
  engine::AudioEngine& audio = engine::AudioEngine::shared();
  // With the switch off the track still starts, but at volume 0 whatever MusicVolume says.
  GameData.MusicOn = false;
  GameData.MusicVolume = 0.8f;
  showTitle();
  EXPECT_TRUE(audio.isBackgroundMusicPlaying());
  EXPECT_EQ(audio.currentMusicPath(), "Audio/Ominous Intro.mp3");
  EXPECT_FLOAT_EQ(audio.backgroundMusicVolume(), 0);

  // Back from the zone menu with music on: the track goes on, now audible.
  audio.playBackgroundMusic("Audio/Rising.mp3");
  GameData.MusicOn = true;
  showTitle();
  EXPECT_EQ(audio.currentMusicPath(), "Audio/Rising.mp3");
  EXPECT_FLOAT_EQ(audio.backgroundMusicVolume(), 0.8f);
}

TEST_F(SplashSceneTest, PlayLeadsToTheZoneMenuAndTheBackKeyEndsTheApp) {
  SplashScene* title = showTitle();
  engine::Menu* play = nullptr;
  // The play button has no accessor here, so its menu is found as the title's child menu that is
  // not modeMenu.
  for (engine::Node* child : title->getChildren())
    if (auto* menu = dynamic_cast<engine::Menu*>(child); menu && menu != title->modeMenu) play = menu;
  ASSERT_NE(play, nullptr);
  tap(play->items()[0]);
  finishFade();
  EXPECT_NE(on<WorldMenuScene>(), nullptr);

  showTitle();
  engine::Director::shared().keypadDispatcher().dispatchBack();
  EXPECT_TRUE(engine::Director::shared().hasEnded());
}

}  // namespace

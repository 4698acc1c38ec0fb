// The level-completed screen: its atoms and title, and where each button leads.
#include "screens/LevelCompletedScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/LevelResult.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/nodes/Menu.h"
#include "engine/system/Urls.h"
#include "engine/text/Label.h"
#include "level/LevelScene.h"
#include "objects/Atom.h"
#include "screens/ExternalLinks.h"
#include "screens/MenuScene.h"
#include "screens/ScreenFixture.h"
#include "screens/SlidingMenuGrid.h"
#include "screens/WorldMenuScene.h"

namespace {

using engine::Vec2;

// A finished level is staged through GameData: showResult() sets zone, level and atoms, takes the
// level result from them and shows the screen built from it. The tests then read the atoms and
// texts among the screen's direct children, or tap a button and look at the scene, the music and
// the GameData fields that follow. button() finds the row by its four items, so the tests address
// its buttons by position.
class LevelCompletedSceneTest : public screentest::ScreenFixture {
 protected:
  LevelCompletedScene* showResult(int world, int level, int atoms) {
    // The fields must be set before takeLevelResult() is called, as the scene gets its result from
    // that call.
    GameData.CurrentWorld = world;
    GameData.CurrentLevel = level;
    GameData.PreviousAtoms = atoms;
    return show<LevelCompletedScene>(LevelCompletedScene::scene(GameData.takeLevelResult()));
  }
  static std::vector<Atom*> atomsOf(engine::Node* screen) {
    std::vector<Atom*> atoms;
    for (engine::Node* child : screen->getChildren())
      if (auto* atom = dynamic_cast<Atom*>(child)) atoms.push_back(atom);
    return atoms;
  }
  static std::vector<std::string> textsOf(engine::Node* screen) {
    std::vector<std::string> texts;
    for (engine::Node* child : screen->getChildren())
      if (auto* label = dynamic_cast<engine::LabelBMFont*>(child)) texts.push_back(label->getString());
    return texts;
  }
  // replay, menu, social page, next.
  static engine::MenuItem* button(engine::Node* screen, int index) {
    // The index is not checked and has to be 0 to 3. Without a menu of exactly four items the
    // result is null.
    for (engine::Node* child : screen->getChildren())
      if (auto* menu = dynamic_cast<engine::Menu*>(child); menu && menu->items().size() == 4)
        return menu->items()[index];
    return nullptr;
  }
};

TEST_F(LevelCompletedSceneTest, ShowsOneAtomPerCollectedAtomOnTheSign) {
  // The x positions are spread around the middle at 240: one atom stands there, two leave it free,
  // three fill both sides and the middle.
  struct Case {
    int atoms;
    std::vector<float> xs;  // from the left
    int shown;
  } cases[] = {{0, {}, 0}, {1, {240}, 1}, {2, {120, 360}, 2}, {3, {120, 240, 360}, 3},
               // Counted twice through a door back into a part: shown as saved, at most 3.
               {4, {120, 240, 360}, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.atoms);
    LevelCompletedScene* screen = showResult(1, 2, c.atoms);
    ASSERT_NE(screen, nullptr);
    std::vector<float> xs;
    for (Atom* atom : atomsOf(screen)) {
      xs.push_back(atom->getPosition().x);
      EXPECT_FLOAT_EQ(atom->getPosition().y, 162);
      EXPECT_FLOAT_EQ(atom->getScale(), 1.5f);
      EXPECT_EQ(atom->getZOrder(), 1);
    }
    // The atoms may come in any child order, so their positions are sorted to match the lists
    // above.
    std::sort(xs.begin(), xs.end());
    EXPECT_EQ(xs, c.xs);
    const std::vector<std::string> texts = textsOf(screen);
    // The whole sentence must match: 2 atoms give "2 of 3 atoms collected.", and 4 give the same
    // "3 of 3" as 3 do.
    EXPECT_NE(std::find(texts.begin(), texts.end(), std::to_string(c.shown) + " of 3 atoms collected."), texts.end());
  }
}

TEST_F(LevelCompletedSceneTest, TitleCountsLevelsPastThirtyInBlocks) {
  // Up to 180 the number runs from 1 to 30 in each block: 35 - 30 = 5, 75 - 60 = 15, while 60 and
  // 180 stay 30 rather than becoming 0. For 200 only one block is taken off, which leaves 170.
  const std::pair<int, int> cases[] = {{1, 1}, {30, 30}, {35, 5}, {60, 30}, {75, 15}, {100, 10}, {180, 30}, {200, 170}};
  for (const auto& [level, shown] : cases) EXPECT_EQ(LevelCompletedScene::shownLevelNumber(level), shown) << level;

  // Level 35 of zone 2 carries the rule into the title, which reads 2.5.
  LevelCompletedScene* screen = showResult(2, 35, 1);
  const std::vector<std::string> texts = textsOf(screen);
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "Level 2.5 Completed"), 2);  // the title and its shadow
}

TEST_F(LevelCompletedSceneTest, NextAfterAZonesLastLevelOpensTheZoneMenuOnTheNextZone) {
  // Zone 2 has 12 levels, so level 12 is its last and Next has to leave the zone.
  LevelCompletedScene* screen = showResult(2, 12, 3);
  // A level track is set playing first; the check at the end can then tell the zone menu's own
  // track from one that merely carried on.
  engine::AudioEngine::shared().playBackgroundMusic("Audio/Zizazid.mp3");
  tap(button(screen, 3));
  finishFade();
  WorldMenuScene* zones = on<WorldMenuScene>();
  ASSERT_NE(zones, nullptr);
  EXPECT_EQ(GameData.CurrentWorld, 3);
  // Pages count from 0, so zone 3 is on page 2.
  EXPECT_EQ(GameData.MenuGridStartPage, 2);
  EXPECT_EQ(zones->getGrid()->getCurrentPage(), 2);
  // The zone menu starts its own track after the level's was stopped.
  EXPECT_EQ(engine::AudioEngine::shared().currentMusicPath(), "Audio/Ominous Intro.mp3");
}

TEST_F(LevelCompletedSceneTest, NextInsideAZoneAndReplayStartTheirLevelAtPartOne) {
  struct Case {
    const char* name;
    int button;
    int level, part;
    std::string path;
    int levelAfter;
  } cases[] = {
      {"next", 3, 2, 2, "Adventures/1/3.1", 3},
      {"replay", 0, 2, 2, "Adventures/1/2.1", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LevelCompletedScene* screen = showResult(1, c.level, 2);
    // The part is set to 2 after the result is taken, so that the 1 expected below can only come
    // from a reset by the button.
    GameData.CurrentPart = c.part;
    tap(button(screen, c.button));
    finishFade();
    LevelScene* level = on<LevelScene>();
    ASSERT_NE(level, nullptr);
    // The path holds the zone, then level and part: from level 2, Next gives 1/3.1 and replay
    // gives 1/2.1.
    EXPECT_EQ(level->levelPath, c.path);
    EXPECT_EQ(GameData.CurrentLevel, c.levelAfter);
    EXPECT_EQ(GameData.CurrentPart, 1);
  }
}

TEST_F(LevelCompletedSceneTest, MenuButtonAndBackKeyLeadToTheLevelMenu) {
  for (bool useKey : {false, true}) {
    SCOPED_TRACE(useKey ? "back key" : "menu button");
    LevelCompletedScene* screen = showResult(1, 2, 2);
    // Music must be playing before the button is used, or the last check could not show that it
    // was stopped.
    ASSERT_TRUE(engine::AudioEngine::shared().isBackgroundMusicPlaying());
    if (useKey)
      engine::Director::shared().keypadDispatcher().dispatchBack();
    else
      tap(button(screen, 1));
    finishFade();
    // The menu plays its own track only when nothing plays: the level's track was stopped.
    ASSERT_NE(on<MenuScene>(), nullptr);
    EXPECT_EQ(engine::AudioEngine::shared().currentMusicPath(), "Audio/Ominous Intro.mp3");
  }
}

TEST_F(LevelCompletedSceneTest, RatingEventEveryTimeRewardMomentOnlyWhenEnabled) {
  // Debug messages have to reach the log while the captures count them; the level goes back to
  // Info at the end for later tests.
  engine::setLogLevel(engine::LogLevel::Debug);
  for (bool rewards : {false, true}) {
    // A new capture for each pass keeps the messages of the first out of the counts of the second.
    enginetest::LogCapture log;
    // The switch must be set before the screen is shown, because the messages are counted straight
    // after that.
    GameData.RewardsEnabled = rewards;
    showResult(1, 1, 1);
    EXPECT_EQ(log.countContaining("Reward moment: Playing Halcyra"), rewards ? 1u : 0u);
    EXPECT_EQ(log.countContaining("Rating prompt: significant event (true)"), 1u);
  }
  engine::setLogLevel(engine::LogLevel::Info);
}

TEST_F(LevelCompletedSceneTest, SocialButtonOpensTheGamesPage) {
  LevelCompletedScene* screen = showResult(1, 1, 1);
  tap(button(screen, 2));
  EXPECT_EQ(engine::lastOpenedURL(), ExternalLinks::shared().socialPage);
  // The link opens without a scene change, so the player still has this screen.
  EXPECT_NE(on<LevelCompletedScene>(), nullptr);
}

}  // namespace

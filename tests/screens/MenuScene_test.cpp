// The level menu: locks and stars per mode, the grid and its page memory,
// and where its buttons lead.
#include "screens/MenuScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/LevelResultSupport.h"
#include "app/SQLiteDatabase.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/Sprite.h"
#include "engine/system/Urls.h"
#include "engine/text/Label.h"
#include "level/LevelScene.h"
#include "screens/ExternalLinks.h"
#include "screens/InstructionScene.h"
#include "screens/ScreenFixture.h"
#include "screens/SettingsScene.h"
#include "screens/SlidingMenuGrid.h"
#include "screens/WorldMenuScene.h"

namespace {

// Each test puts its progress and mode into GameData, shows a zone with showZone() and reads the
// result off the buttons. The menu reflects the state at the time it is built, so a test that
// changes the mode shows the zone again and fetches the buttons anew. The helpers recognise a
// button's parts by type and colour: stars by their tint, the number by its label, the bottom row
// by its five items. Taps and the back key then lead to other scenes or to the last opened URL.
class MenuSceneTest : public screentest::ScreenFixture {
 protected:
  MenuScene* showZone(int zone) {
    // The zone must be chosen before the scene is created, since scene() takes no argument.
    GameData.CurrentWorld = zone;
    return show<MenuScene>(MenuScene::scene());
  }
  static std::vector<engine::MenuItem*> levelButtons(MenuScene* menu) {
    return menu->getLevelGrid()->getMenu()->items();
  }
  // The opacities of a level button's three stars; empty for a locked level.
  static std::vector<int> starOpacities(engine::MenuItem* button) {
    auto* icon = static_cast<engine::MenuItemSprite*>(button);
    std::vector<int> opacities;
    // The button's own icons are children as well and are skipped by pointer, so that an icon is
    // never counted as a star. Of the remaining sprites the star tint picks the three wanted.
    for (engine::Node* child : button->getChildren()) {
      if (child == icon->getNormalImage() || child == icon->getSelectedImage() || child == icon->getDisabledImage())
        continue;
      if (dynamic_cast<engine::Sprite*>(child) && child->getColor() == engine::Color3B(0, 240, 255))
        opacities.push_back(child->getOpacity());
    }
    return opacities;
  }
  static std::string numberOf(engine::MenuItem* button) {
    // The first bitmap label is the number; a button without one, as a locked level is, gives an
    // empty string.
    for (engine::Node* child : button->getChildren())
      if (auto* label = dynamic_cast<engine::LabelBMFont*>(child)) return label->getString();
    return "";
  }
  static engine::MenuItem* bottomButton(MenuScene* menu, int index) {
    // The page dots form a menu too, so they are excluded by pointer before the row is recognised
    // by its five items. The index has to be 0 to 4.
    for (engine::Node* child : menu->getChildren())
      if (auto* row = dynamic_cast<engine::Menu*>(child); row && row != menu->getPageDots() && row->items().size() == 5)
        return row->items()[index];
    return nullptr;
  }
};

TEST_F(MenuSceneTest, LevelsOpenOnceTheirPredecessorIsCompletedInTheSameMode) {
  // Only level 3 is completed, and only in easy. In mode 13 that opens level 4, while level 3
  // itself stays locked because level 2 has no result; level 1 is open in each mode.
  GameData.Database->SetLevelData("2.3", "easy", 40, 2, 100);
  struct Case {
    int mode;
    std::vector<bool> open;  // levels 1 to 5
  } cases[] = {
      {13, {true, false, false, true, false}},
      {14, {true, false, false, false, false}},
      {15, {true, false, false, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    GameData.GameMode = c.mode;
    MenuScene* menu = showZone(2);
    const std::vector<engine::MenuItem*> buttons = levelButtons(menu);
    ASSERT_EQ(buttons.size(), 12u);
    for (size_t i = 0; i < c.open.size(); ++i) {
      EXPECT_EQ(buttons[i]->isEnabled(), c.open[i]) << "level " << i + 1;
      // Tags count from 1 while the list counts from 0, so buttons[0] carries tag 1.
      EXPECT_EQ(buttons[i]->getTag(), static_cast<int>(i) + 1);
      if (c.open[i]) {
        EXPECT_EQ(numberOf(buttons[i]), std::to_string(i + 1));
        EXPECT_EQ(starOpacities(buttons[i]).size(), 3u);
      } else {
        EXPECT_EQ(numberOf(buttons[i]), "");
        EXPECT_TRUE(starOpacities(buttons[i]).empty());
        EXPECT_EQ(buttons[i]->getChildrenCount(), 4u);  // three icons and the lock
      }
    }
  }
}

TEST_F(MenuSceneTest, StarsShowTheBestCountOfTheMode) {
  GameData.Database->SetLevelData("1.1", "easy", 40, 2, 100);
  GameData.Database->SetLevelData("1.2", "easy", 40, 3, 100);
  GameData.Database->SetLevelData("1.1", "hard", 40, 1, 100);
  GameData.GameMode = 13;
  std::vector<engine::MenuItem*> buttons = levelButtons(showZone(1));
  // Two stars give two opaque sprites and one at opacity 50; a bare count of sprites would not
  // tell them apart, as an open level has three in any case.
  EXPECT_EQ(starOpacities(buttons[0]), (std::vector<int>{255, 255, 50}));
  EXPECT_EQ(starOpacities(buttons[1]), (std::vector<int>{255, 255, 255}));
  // Open, not completed: three dim stars.
  EXPECT_EQ(starOpacities(buttons[2]), (std::vector<int>{50, 50, 50}));

  GameData.GameMode = 15;
  // The buttons are fetched again because the first menu was built for the other mode.
  buttons = levelButtons(showZone(1));
  EXPECT_EQ(starOpacities(buttons[0]), (std::vector<int>{255, 50, 50}));
  // Level 2 has a result in easy only, so in mode 15 level 3 is locked although it was open in
  // mode 13.
  EXPECT_FALSE(buttons[2]->isEnabled());
}

TEST_F(MenuSceneTest, ReadsProgressOnlyAfterTheBackgroundSavesAreIn) {
  GameData.GameMode = 13;
  // The zone's results are still being written, with more saves queued
  // behind them, as the menu is built.
  struct Zone {
    // Zone 3 is the one shown; the 60 results for zone 9 follow it in the queue, making 90 saves
    // in all.
    int zone, levels;
    const char* mode;
    int stars;
  } zones[] = {{3, 30, "easy", 3}, {9, 60, "hard", 1}};
  for (const Zone& z : zones) {
    for (int level = 1; level <= z.levels; ++level) {
      LevelResult result = levelResult(z.zone, level, z.mode);
      result.seconds = 30;
      result.stars = z.stars;
      result.score = 10;
      result.atoms = 5;
      // The call only hands the result over for writing, so the menu below is built while saves
      // may still be waiting.
      GameData.Database->SaveLevelResultAsync(result);
    }
  }
  const std::vector<engine::MenuItem*> buttons = levelButtons(showZone(3));
  ASSERT_EQ(buttons.size(), 30u);
  for (engine::MenuItem* button : buttons) {
    // Level n is open only if the result of level n - 1 was read, so one missing save shows up as
    // a locked button or as dim stars.
    EXPECT_TRUE(button->isEnabled()) << button->getTag();
    EXPECT_EQ(starOpacities(button), (std::vector<int>{255, 255, 255})) << button->getTag();
  }
}

TEST_F(MenuSceneTest, GridHoldsAtMostThirtyLevelsOnTwoPages) {
  struct Case {
    int zone;
    // Zones 4 and 7 have no buttons at all, yet still two pages and two dots.
    size_t buttons;
  } cases[] = {{1, 3}, {2, 12}, {3, 30}, {4, 0}, {7, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zone);
    MenuScene* menu = showZone(c.zone);
    EXPECT_EQ(levelButtons(menu).size(), c.buttons);
    EXPECT_EQ(menu->getLevelGrid()->getPageCount(), 2);
    EXPECT_EQ(menu->getPageDots()->items().size(), 2u);
  }
  // 12 levels: rows of 5, 5 and 2 on the first page.
  const std::vector<engine::MenuItem*> buttons = levelButtons(showZone(2));
  // Columns are 70 apart and rows 60, five to a row. Index 9 is row 1, column 4, so (280, -60);
  // index 11 is row 2, column 1, so (70, -120).
  EXPECT_EQ(buttons[0]->getPosition(), engine::Vec2(0, 0));
  EXPECT_EQ(buttons[9]->getPosition(), engine::Vec2(280, -60));
  EXPECT_EQ(buttons[11]->getPosition(), engine::Vec2(70, -120));
  // Button positions are relative to the grid; on the screen the first one lies 140 left of the
  // middle, at 240 - 140 = 100.
  EXPECT_EQ(centreOf(buttons[0]), engine::Vec2(100, 240));
}

TEST_F(MenuSceneTest, OnATabletTheGridKeepsTheDesignLayoutAtItsScale) {
  // The game is started again at the tablet's size before anything is shown, so that the scale is
  // already the new one when the menu is built.
  startGame(1024, 768);
  const float s = GameData.Scale;
  // The scale comes from the width: 1024 / 480 = 2.1333. The height alone would give 768 / 320 =
  // 2.4.
  ASSERT_NEAR(s, 2.1333f, 1e-3);
  const std::vector<engine::MenuItem*> buttons = levelButtons(showZone(2));
  const engine::Vec2 first = centreOf(buttons[0]), last = centreOf(buttons[11]);
  // On the phone layout the first button is 140 left of the middle and the last one 70 left of it,
  // so both are measured here from the middle at 512: 512 - 140 * 2.1333 is about 213.3.
  EXPECT_NEAR(first.x, 512 - 140 * s, 0.01);
  EXPECT_NEAR(first.y, 240 * s, 0.01);
  EXPECT_NEAR(last.x, 512 - 70 * s, 0.01);
  EXPECT_NEAR(last.y, 120 * s, 0.01);
}

TEST_F(MenuSceneTest, EachZoneRemembersItsPage) {
  MenuScene* menu = showZone(3);
  engine::MenuItem* firstDot = menu->getPageDots()->items()[0];
  engine::MenuItem* secondDot = menu->getPageDots()->items()[1];
  // The dot of the current page is the disabled one.
  EXPECT_FALSE(firstDot->isEnabled());
  EXPECT_TRUE(secondDot->isEnabled());

  // A swipe to the left from between two buttons.
  down({135, 210});
  move({100, 210});
  move({40, 210});
  up({40, 210});
  EXPECT_EQ(menu->getLevelGrid()->getCurrentPage(), 1);
  // The page has already changed at this point; the dots and the stored page are checked after one
  // more frame.
  tickFrames();
  EXPECT_TRUE(firstDot->isEnabled());
  EXPECT_FALSE(secondDot->isEnabled());
  EXPECT_EQ(GameData.getLevelMenuPage(3), 1);

  // Zone 2 is shown in between to prove that the page is kept for each zone and not as one common
  // value.
  menu = showZone(2);
  EXPECT_EQ(menu->getLevelGrid()->getCurrentPage(), 0);
  menu = showZone(3);
  EXPECT_EQ(menu->getLevelGrid()->getCurrentPage(), 1);
  EXPECT_FALSE(menu->getPageDots()->items()[1]->isEnabled());
  // Tapping a dot does nothing.
  tap(menu->getPageDots()->items()[0]);
  tickFrames();
  EXPECT_EQ(menu->getLevelGrid()->getCurrentPage(), 1);
}

TEST_F(MenuSceneTest, AnOpenLevelStartsAtItsFirstPartALockedOneNever) {
  // A part other than 1 is left behind so that the last check can see it being reset.
  GameData.CurrentPart = 3;
  MenuScene* menu = showZone(2);
  tap(levelButtons(menu)[1]);  // locked
  finishFade();
  EXPECT_EQ(on<LevelScene>(), nullptr);

  // The menu is shown afresh so that the second tap does not depend on what the first one did.
  menu = showZone(2);
  tap(levelButtons(menu)[0]);
  finishFade();
  LevelScene* level = on<LevelScene>();
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->levelPath, "Adventures/2/1.1");
  EXPECT_EQ(GameData.CurrentLevel, 1);
  EXPECT_EQ(GameData.CurrentPart, 1);
}

TEST_F(MenuSceneTest, BottomRowLeadsToItsScreensAndAddresses) {
  struct Case {
    const char* name;
    int button;
    // A plain function pointer is enough here because the lambdas below capture nothing.
    bool (*isOn)();
  } screens[] = {
      {"back", 0, [] { return on<WorldMenuScene>() != nullptr; }},
      {"instructions", 1, [] { return on<InstructionScene>() != nullptr; }},
      {"settings", 4, [] { return on<SettingsScene>() != nullptr; }},
  };
  for (const Case& c : screens) {
    SCOPED_TRACE(c.name);
    // Every row starts from a new menu, as the tap before it has led to another screen.
    tap(bottomButton(showZone(1), c.button));
    finishFade();
    EXPECT_TRUE(c.isOn());
  }
  showZone(1);
  engine::Director::shared().keypadDispatcher().dispatchBack();
  finishFade();
  EXPECT_NE(on<WorldMenuScene>(), nullptr);

  MenuScene* menu = showZone(1);
  tap(bottomButton(menu, 2));
  // The space in the subject is written as %20, as a URL cannot hold it directly.
  EXPECT_EQ(engine::lastOpenedURL(), "mailto:" + ExternalLinks::shared().supportMail + "?subject=Halcyra%20Feedback");
  tap(bottomButton(menu, 3));
  EXPECT_EQ(engine::lastOpenedURL(), ExternalLinks::shared().socialPage);
  finishFade();
  // Comparing with the very same menu shows that neither button replaced the scene, not even by
  // another level menu.
  EXPECT_EQ(on<MenuScene>(), menu);
}

TEST_F(MenuSceneTest, AnEmptyAddressMakesItsButtonLogAndDoNothing) {
  // The copy is taken before the addresses are cleared and is written back at the end, since the
  // links are shared with the other tests.
  const ExternalLinks saved = ExternalLinks::shared();
  ExternalLinks::shared().supportMail.clear();
  ExternalLinks::shared().socialPage.clear();
  MenuScene* menu = showZone(1);
  // The marker address is opened after the menu is up, so that only the two taps could replace it.
  engine::openURL("https://example.com/before");
  enginetest::LogCapture log;
  tap(bottomButton(menu, 2));
  tap(bottomButton(menu, 3));
  EXPECT_EQ(engine::lastOpenedURL(), "https://example.com/before");
  // One message for each button, so neither of them failed silently.
  EXPECT_EQ(log.countContaining("No address is set"), 2u);
  ExternalLinks::shared() = saved;
}

}  // namespace

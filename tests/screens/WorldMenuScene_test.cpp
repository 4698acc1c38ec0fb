// The zone menu: one page per zone with its star sum in the current mode,
// the extra pages, the page memory and where its buttons lead.
#include "screens/WorldMenuScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/SQLiteDatabase.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/nodes/Menu.h"
#include "engine/system/Urls.h"
#include "engine/text/Label.h"
#include "screens/CreditsScene.h"
#include "screens/ExternalLinks.h"
#include "screens/InstructionScene.h"
#include "screens/MenuScene.h"
#include "screens/ScreenFixture.h"
#include "screens/SettingsScene.h"
#include "screens/SlidingMenuGrid.h"
#include "screens/SplashScene.h"

namespace {

class WorldMenuSceneTest : public screentest::ScreenFixture {
 protected:
  WorldMenuScene* showZones() { return show<WorldMenuScene>(WorldMenuScene::scene()); }
  // The items in page order. An index equals the page number only while no zone is missing,
  // because a missing zone leaves no item behind; the tag still tells which zone an item is.
  static std::vector<engine::MenuItem*> pages(WorldMenuScene* menu) { return menu->getGrid()->getMenu()->items(); }
  // Collects only labels that are direct children, in child order, so the expected lists also fix
  // the order in which a page adds its texts.
  static std::vector<std::string> textsOf(engine::Node* page) {
    std::vector<std::string> texts;
    for (engine::Node* child : page->getChildren())
      if (auto* label = dynamic_cast<engine::LabelBMFont*>(child)) texts.push_back(label->getString());
    return texts;
  }
  // The row is recognised by its five items. The page dots are a menu too and are ruled out by
  // pointer, so their number cannot confuse the search. Returns null if no such row exists.
  static engine::MenuItem* bottomButton(WorldMenuScene* menu, int index) {
    for (engine::Node* child : menu->getChildren())
      if (auto* row = dynamic_cast<engine::Menu*>(child); row && row != menu->getPageDots() && row->items().size() == 5)
        return row->items()[index];
    return nullptr;
  }
  // A swipe to the left across the middle of the screen: the next page.
  static void swipeLeft() {
    // The finger travels 100 points in two moves, 30 and then 70, before it lifts.
    down({300, 250});
    move({270, 250});
    move({200, 250});
    up({200, 250});
  }
};

TEST_F(WorldMenuSceneTest, EachZonePageShowsItsNumberNameAndStarsInTheMode) {
  // Zone 3 gets 2 stars per level in easy and 1 in hard, so its 30 levels add up to 60 and 30.
  // Nothing is stored for medium, which must then read 0.
  for (int level = 1; level <= 30; ++level) {
    GameData.Database->SetLevelData(CGameData::string_format("3.%d", level), "easy", 20, 2, 10);
    GameData.Database->SetLevelData(CGameData::string_format("3.%d", level), "hard", 20, 1, 10);
  }
  GameData.Database->SetLevelData("1.2", "easy", 20, 3, 10);
  struct Case {
    int mode;
    // The total is three stars per level: 9 for the three levels of zone 1 and 90 for the thirty
    // of zone 3. The 3 in easy comes from level 1.2 alone.
    std::string zone1, zone3;
  } cases[] = {{13, "3/9 Stars", "60/90 Stars"}, {14, "0/9 Stars", "0/90 Stars"}, {15, "0/9 Stars", "30/90 Stars"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    GameData.GameMode = c.mode;
    const std::vector<engine::MenuItem*> all = pages(showZones());
    ASSERT_EQ(all.size(), 6u);
    EXPECT_EQ(textsOf(all[0]), (std::vector<std::string>{"Zone 1", "First Light", c.zone1}));
    EXPECT_EQ(textsOf(all[2]), (std::vector<std::string>{"Zone 3", "Long Way", c.zone3}));
    // A zone without a level count shows no star text.
    EXPECT_EQ(textsOf(all[3]), (std::vector<std::string>{"Zone 4", "Unnumbered", ""}));
    EXPECT_EQ(textsOf(all[4]), (std::vector<std::string>{"More Levels", "Coming Soon..."}));
    EXPECT_EQ(textsOf(all[5]), (std::vector<std::string>{"Credits"}));
    // Zone pages carry their zone number as tag, while the two extra pages carry -1 and 999.
    const int tags[] = {1, 2, 3, 4, -1, 999};
    for (size_t i = 0; i < all.size(); ++i) EXPECT_EQ(all[i]->getTag(), tags[i]);
    EXPECT_EQ(all[4]->getOpacity(), 150);
  }
}

TEST_F(WorldMenuSceneTest, AMissingZoneGetsNoPageButThePageCountStaysSix) {
  writeZones(R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>1</key><dict><key>Name</key><string>One</string><key>Levels</key><string>2</string></dict>
  <key>3</key><dict><key>Name</key><string>Three</string><key>Levels</key><string>2</string></dict>
</dict></plist>)");
  WorldMenuScene* menu = showZones();
  const std::vector<engine::MenuItem*> all = pages(menu);
  // Two zones plus the two extra pages. The grid and the dots below still count six, as zone 2 and
  // zone 4 keep their places.
  ASSERT_EQ(all.size(), 4u);
  EXPECT_EQ(all[1]->getTag(), 3);
  EXPECT_EQ(menu->getGrid()->getPageCount(), 6);
  EXPECT_EQ(menu->getPageDots()->items().size(), 6u);
}

// A zone table on a player's search path may claim any count; the menus read
// at most the level menu's 30 (a count of 2147483647 once meant a query for
// every level, and the loop's counter overflowed), and a stored star count
// beyond 3 counts as 3.
TEST_F(WorldMenuSceneTest, AZoneCountsAtMostThirtyLevelsAndThreeStarsEach) {
  GameData.GameMode = 13;
  // Level 1.1 is the only one with a record, so every sum below is either its capped 3 or, with no
  // levels to read, 0.
  GameData.Database->SetLevelData("1.1", "easy", 20, 2147483647, 10);
  struct Case {
    const char* levels;
    // The text 1e300 is read as a whole number up to the first other character, giving 1 level and
    // 3 stars in total. The same figure as a real is cut to 30 levels, giving 90, as is 31. A
    // negative count gives no levels, so even the stored stars of 1.1 stay out.
    const char* stars;
  } cases[] = {{"<string>2147483647</string>", "3/90 Stars"},
               {"<string>1e300</string>", "3/3 Stars"},
               {"<real>1e300</real>", "3/90 Stars"},
               {"<integer>-5</integer>", "0/0 Stars"},
               {"<string>31</string>", "3/90 Stars"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.levels);
    // The count is spliced in together with its element, so that each case also chooses the plist
    // type the menu has to read.
    writeZones(std::string(R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>1</key><dict><key>Name</key><string>One</string><key>Levels</key>)") +
               c.levels + "</dict></dict></plist>");
    const std::vector<engine::MenuItem*> all = pages(showZones());
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(textsOf(all[0]), (std::vector<std::string>{"Zone 1", "One", c.stars}));
  }
}

TEST_F(WorldMenuSceneTest, PageShownFollowsTheSwipeAndIsRemembered) {
  WorldMenuScene* menu = showZones();
  // 240 is the middle of the 480-point window.
  EXPECT_EQ(centreOf(pages(menu)[0]).x, 240);
  swipeLeft();
  // One frame after the swipe the page number, the stored start page and the dots have changed
  // already; the position is checked only once the slide has run out.
  tickFrames();
  EXPECT_EQ(menu->getGrid()->getCurrentPage(), 1);
  EXPECT_EQ(GameData.MenuGridStartPage, 1);
  // The dot of the current page is the disabled one.
  EXPECT_FALSE(menu->getPageDots()->items()[1]->isEnabled());
  EXPECT_TRUE(menu->getPageDots()->items()[0]->isEnabled());
  finishFade();
  // Pages are 300 points apart: zone 2 now stands in the middle.
  EXPECT_EQ(centreOf(pages(menu)[1]).x, 240);

  // A new scene is built here, so page 1 can only come from the remembered MenuGridStartPage.
  menu = showZones();
  EXPECT_EQ(menu->getGrid()->getCurrentPage(), 1);
  EXPECT_FALSE(menu->getPageDots()->items()[1]->isEnabled());
}

TEST_F(WorldMenuSceneTest, PagesLeadToTheirZoneTheCreditsOrNowhere) {
  struct Case {
    int page;
    bool (*isOn)();
    int world;
  } cases[] = {
      {2, [] { return on<MenuScene>() != nullptr; }, 3},
      {4, [] { return on<WorldMenuScene>() != nullptr; }, 1},  // "More Levels": nothing
      {5, [] { return on<CreditsScene>() != nullptr; }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    // Reset for each case, so a 3 afterwards proves that the tap chose the zone, and a 1 that the
    // page left it alone.
    GameData.CurrentWorld = 1;
    // Opens the menu on the page under test, so that the item to tap stands in the middle of the
    // screen.
    GameData.MenuGridStartPage = c.page;
    WorldMenuScene* menu = showZones();
    tap(pages(menu)[static_cast<size_t>(c.page)]);
    finishFade();
    EXPECT_TRUE(c.isOn());
    EXPECT_EQ(GameData.CurrentWorld, c.world);
  }
}

TEST_F(WorldMenuSceneTest, BottomRowLeadsToItsScreensAndAddresses) {
  struct Case {
    const char* name;
    int button;
    bool (*isOn)();
  } screens[] = {
      {"back", 0, [] { return on<SplashScene>() != nullptr; }},
      {"instructions", 1, [] { return on<InstructionScene>() != nullptr; }},
      {"settings", 4, [] { return on<SettingsScene>() != nullptr; }},
  };
  for (const Case& c : screens) {
    SCOPED_TRACE(c.name);
    tap(bottomButton(showZones(), c.button));
    finishFade();
    EXPECT_TRUE(c.isOn());
  }
  // The back key has to lead to the same screen as the back button.
  showZones();
  engine::Director::shared().keypadDispatcher().dispatchBack();
  finishFade();
  EXPECT_NE(on<SplashScene>(), nullptr);

  WorldMenuScene* menu = showZones();
  // Opening an address does not change the screen, so the same menu serves for both taps.
  tap(bottomButton(menu, 2));
  EXPECT_EQ(engine::lastOpenedURL(), "mailto:" + ExternalLinks::shared().supportMail + "?subject=Halcyra%20Feedback");
  tap(bottomButton(menu, 3));
  EXPECT_EQ(engine::lastOpenedURL(), ExternalLinks::shared().socialPage);
}

TEST_F(WorldMenuSceneTest, SetsUpTheLevelMenusPageMemoryOnce) {
  // The first showing must wipe this 5. Entry 0 then reads 1, though a fresh record holds 0 there,
  // and the second showing leaves the page set in between as it is.
  GameData.setLevelMenuPage(2, 5);
  showZones();
  EXPECT_EQ(GameData.getLevelMenuPage(0), 1);
  EXPECT_EQ(GameData.getLevelMenuPage(2), 0);
  GameData.setLevelMenuPage(2, 1);
  showZones();
  EXPECT_EQ(GameData.getLevelMenuPage(2), 1);
}

}  // namespace

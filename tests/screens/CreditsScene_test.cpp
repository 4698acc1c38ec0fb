// The credits: each entry opens its own page, a tag out of range is refused,
// the list scrolls, and the way back.
#include "screens/CreditsScene.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/nodes/Menu.h"
#include "engine/system/Urls.h"
#include "engine/text/Label.h"
#include "screens/ExternalLinks.h"
#include "screens/ScreenFixture.h"
#include "screens/SlidingMenuGrid.h"
#include "screens/WorldMenuScene.h"

namespace {

// Each test shows a real credits screen and judges it from outside: by the last opened URL, the
// captured log, the grid's position or the scene that follows. entries() reads the menu items out
// of the sliding grid, and onText() turns one of them into a world point that down() and up() can
// touch. The links, the audio engine and the music setting are shared state, so the test that
// empties an address puts the links back, and the music test stops what plays before it shows the
// screen again.
class CreditsSceneTest : public screentest::ScreenFixture {
 protected:
  CreditsScene* showCredits() { return show<CreditsScene>(CreditsScene::scene()); }
  static std::vector<engine::MenuItem*> entries(CreditsScene* credits) { return credits->getGrid()->getMenu()->items(); }
  // A point on an entry's text, where a player would tap it.
  static engine::Vec2 onText(engine::MenuItem* entry) {
    // Touches are given in world coordinates, so the point is first set in the entry's own space,
    // 40 right of half its width and 30 above its origin, and then converted. An entry 100 wide
    // would be touched at x = 90 of its own space.
    return entry->convertToWorldSpace(engine::Vec2(entry->getContentSize().width / 2 + 40, 30));
  }
};

TEST_F(CreditsSceneTest, EachEntryOpensItsOwnAddress) {
  CreditsScene* credits = showCredits();
  const std::vector<engine::MenuItem*> list = entries(credits);
  // This has to stop the test on failure, because the loop below indexes entries 0 to 3.
  ASSERT_EQ(list.size(), 4u);
  // A set drops duplicates, so a final size of 4 proves that no two entries share an address.
  std::set<std::string> opened;
  for (int index = 0; index < 4; ++index) {
    SCOPED_TRACE(index);
    engine::MenuItem* entry = list[static_cast<size_t>(index)];
    EXPECT_EQ(entry->getTag(), index);
    const engine::Vec2 p = onText(entry);
    down(p);
    up(p);
    EXPECT_EQ(engine::lastOpenedURL(), ExternalLinks::shared().credits[index]);
    opened.insert(engine::lastOpenedURL());
    // The entry shows its name and its address.
    std::vector<std::string> lines;
    // The item's own label is left out by comparing pointers; the other labels are collected in
    // child order, which the expected list relies on. The static_cast is unchecked and needs each
    // entry to be a MenuItemLabel.
    for (engine::Node* child : entry->getChildren())
      if (auto* label = dynamic_cast<engine::LabelBMFont*>(child); label && label != static_cast<engine::MenuItemLabel*>(entry)->getLabel())
        lines.push_back(label->getString());
    // The third, empty string stands for the blank line, so an entry without it fails too.
    EXPECT_EQ(lines, (std::vector<std::string>{CreditsScene::entryName(index), ExternalLinks::shared().credits[index], ""}));
  }
  EXPECT_EQ(opened.size(), 4u);
  EXPECT_EQ(std::string(CreditsScene::entryName(3)), "Open Clip Art Library");
}

TEST_F(CreditsSceneTest, AnOutOfRangeTagOrAnEmptyAddressOpensNothing) {
  CreditsScene* credits = showCredits();
  // This address is a marker: if it is still the last one opened at the end, none of the calls
  // below opened anything.
  engine::openURL("https://example.com/before");
  enginetest::LogCapture log;
  // Valid indexes are 0 to 3, so 4 and -1 are the nearest values outside either end.
  credits->openCredit(4);
  credits->openCredit(-1);
  EXPECT_EQ(log.countContaining("Error: onCredits ID: 4 is out of range."), 1u);
  EXPECT_EQ(log.countContaining("Error: onCredits ID: -1 is out of range."), 1u);

  // A copy, not a reference, because the shared object is changed on the next line and must be
  // restored whole for the tests that follow.
  const ExternalLinks saved = ExternalLinks::shared();
  ExternalLinks::shared().credits[2].clear();
  credits->openCredit(2);
  EXPECT_EQ(log.countContaining("No address is set"), 1u);
  EXPECT_EQ(engine::lastOpenedURL(), "https://example.com/before");
  ExternalLinks::shared() = saved;
}

TEST_F(CreditsSceneTest, ListScrollsAndSettlesWithinItsLimits) {
  CreditsScene* credits = showCredits();
  SlidingMenuGrid* grid = credits->getGrid();
  EXPECT_TRUE(grid->IsVerticallyPaged());
  EXPECT_EQ(grid->getPageCount(), 1);
  EXPECT_EQ(grid->getPosition(), engine::Vec2(60, 212));
  // Dragged down past the top, it comes back to the top.
  down({300, 150});
  // World y grows upwards, so going from 150 to 100 is a downward drag of 50.
  move({300, 140});
  move({300, 100});
  up({300, 100});
  finishFade();
  EXPECT_EQ(grid->getPosition(), engine::Vec2(60, 212));

  // Pulled up past its end, it settles with the last entry's lines whole on
  // screen and the first entry's still below the title's band.
  down({300, 40});
  // Thirteen moves carry the finger from y = 60 to y = 300, 260 above where it went down. Steps of
  // 20 are exact in a float, so the last move does reach 300.
  for (float y = 60; y <= 300; y += 20) move({300, y});
  up({300, 300});
  finishFade();
  // The title's band takes the top 15 percent of a 320 high screen, so its lower edge is at 272.
  const float bandBottom = 0.85f * 320;
  const std::vector<engine::MenuItem*> list = entries(credits);
  // An entry's lines are its last three children (name, address, blank line).
  auto lineBox = [](engine::MenuItem* entry, size_t line) {
    const std::vector<engine::Node*>& children = entry->getChildren();
    const engine::Node* label = children[children.size() - 3 + line];
    // The label's position is relative to its entry and needs converting before it can be compared
    // with the screen. Half the height on both sides gives bottom and top: a centre at 100 with
    // height 20 yields 90 and 110.
    const engine::Vec2 centre = entry->convertToWorldSpace(label->getPosition());
    const float half = label->getContentSize().height / 2;
    return std::pair<float, float>(centre.y - half, centre.y + half);
  };
  EXPECT_GT(grid->getPosition().y, 212.0f) << "the list did scroll";
  EXPECT_LE(lineBox(list.front(), 0).second, bandBottom) << "the first entry's name under the title";
  EXPECT_GE(lineBox(list.back(), 1).first, 0.0f) << "the last entry's address cut at the bottom";
}

TEST_F(CreditsSceneTest, MusicIsKeptAndBackLeadsToTheZoneMenu) {
  engine::AudioEngine& audio = engine::AudioEngine::shared();
  // With a track already playing, the screen has to leave it alone; the loop below covers the
  // silent case.
  audio.playBackgroundMusic("Audio/Ominous Intro.mp3");
  showCredits();
  EXPECT_EQ(audio.currentMusicPath(), "Audio/Ominous Intro.mp3");
  // The screen starts its own track only if nothing plays, so the music has to be stopped before
  // each further showing.
  audio.stopBackgroundMusic();
  // With music switched off the track is still started, but at volume 0, which is why both path
  // and volume are checked.
  GameData.MusicOn = false;
  for (bool useKey : {false, true}) {
    CreditsScene* credits = showCredits();
    EXPECT_EQ(audio.currentMusicPath(), CreditsScene::kTrack);
    EXPECT_FLOAT_EQ(audio.backgroundMusicVolume(), 0);
    if (useKey) {
      engine::Director::shared().keypadDispatcher().dispatchBack();
    } else {
      // The z-order of 1 tells the menu with the back button from other menus among the children.
      for (engine::Node* child : credits->getChildren())
        if (auto* menu = dynamic_cast<engine::Menu*>(child); menu && menu->getZOrder() == 1) tap(menu->items()[0]);
    }
    finishFade();
    EXPECT_NE(on<WorldMenuScene>(), nullptr) << useKey;
    audio.stopBackgroundMusic();
  }
}

}  // namespace

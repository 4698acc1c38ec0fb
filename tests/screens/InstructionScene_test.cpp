// The instructions: paging with its buttons, the enemy samples and the
// movement demonstrations that repeat while their page is shown.
#include "screens/InstructionScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/input/KeypadDispatcher.h"
#include "engine/nodes/Menu.h"
#include "engine/text/Label.h"
#include "objects/Orb.h"
#include "screens/ScreenFixture.h"
#include "screens/WorldMenuScene.h"

namespace {

using engine::Vec2;

// The tests page through a live instruction screen with its own buttons and inspect the node
// returned by pageLayer(). That layer belongs to the current page, so the helpers ask for it anew
// on each call instead of keeping a pointer across a page change. orbsOn(), orbPlaces() and
// labelsOn() pick nodes by type from its direct children. The demonstrations depend on time, so
// their test advances a fixed number of frames and then compares places and counts.
class InstructionSceneTest : public screentest::ScreenFixture {
 protected:
  InstructionScene* showInstructions() { return show<InstructionScene>(InstructionScene::scene()); }
  static std::vector<Orb*> orbsOn(InstructionScene* screen) {
    std::vector<Orb*> orbs;
    for (engine::Node* child : screen->pageLayer()->getChildren())
      if (auto* orb = dynamic_cast<Orb*>(child)) orbs.push_back(orb);
    return orbs;
  }
  static std::vector<Vec2> orbPlaces(InstructionScene* screen) {
    std::vector<Vec2> places;
    for (Orb* orb : orbsOn(screen)) places.push_back(orb->getPosition());
    // Sorting from top to bottom frees the comparisons from the order in which the orbs were
    // added. Orbs at the same height would have no fixed order, but the expected places all differ
    // in y.
    std::sort(places.begin(), places.end(), [](Vec2 a, Vec2 b) { return a.y > b.y; });
    return places;
  }
  static size_t labelsOn(InstructionScene* screen) {
    size_t n = 0;
    for (engine::Node* child : screen->pageLayer()->getChildren())
      if (dynamic_cast<engine::LabelBMFont*>(child)) ++n;
    return n;
  }
};

TEST_F(InstructionSceneTest, ButtonsPageThroughThreePagesAndStopAtTheEnds) {
  InstructionScene* screen = showInstructions();
  ASSERT_NE(screen, nullptr);
  // The first child is remembered so that each step can prove a page change has not rebuilt the
  // background.
  engine::Node* background = screen->getChildren().front();
  // Each row names the button to tap and the page and label count expected after it. The rows
  // build on one another from page 1, so their order matters.
  struct Step {
    // A pointer to the getter rather than to an item, so the button is fetched from the screen at
    // the moment of each tap.
    engine::MenuItem* (InstructionScene::*button)() const;
    int page;
    size_t labels;
  } const steps[] = {
      {&InstructionScene::getBackItem, 1, 4},  // disabled on page 1
      {&InstructionScene::getNextItem, 2, 6},
      {&InstructionScene::getNextItem, 3, 4},
      {&InstructionScene::getNextItem, 3, 4},  // disabled on page 3
      {&InstructionScene::getBackItem, 2, 6},
  };
  EXPECT_EQ(screen->getPage(), 1);
  for (const Step& step : steps) {
    tap((screen->*step.button)());
    EXPECT_EQ(screen->getPage(), step.page);
    // Back works on pages 2 and 3, Next on pages 1 and 2; at the ends the tap must leave the page
    // number as it was.
    EXPECT_EQ(screen->getBackItem()->isEnabled(), step.page > 1);
    EXPECT_EQ(screen->getNextItem()->isEnabled(), step.page < 3);
    engine::Node* layer = screen->pageLayer();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getZOrder(), 999);
    EXPECT_EQ(labelsOn(screen), step.labels);
    // The stars and the galaxy stay; only the page layer changes.
    EXPECT_EQ(screen->getChildren().front(), background);
  }
}

TEST_F(InstructionSceneTest, EnemyPageShowsFiveSamplesWithoutEyes) {
  InstructionScene* screen = showInstructions();
  tap(screen->getNextItem());
  const std::vector<Orb*> orbs = orbsOn(screen);
  ASSERT_EQ(orbs.size(), 5u);
  // The samples stand in one column, 40 apart, from 252 down to 92.
  EXPECT_EQ(orbPlaces(screen), (std::vector<Vec2>{{60, 252}, {60, 212}, {60, 172}, {60, 132}, {60, 92}}));
  for (Orb* orb : orbs) {
    EXPECT_FLOAT_EQ(orb->getScale(), 0.5f);
    EXPECT_EQ(orb->getZOrder(), 1);
    // The eye must exist but be fully transparent; the assert keeps the next line from going
    // through a null pointer.
    ASSERT_NE(orb->directionEye, nullptr);
    EXPECT_EQ(orb->directionEye->getOpacity(), 0);
  }
}

// Every page's texts, where they begin and the line they are centred on.
TEST_F(InstructionSceneTest, EachPageShowsItsTextsInPlace) {
  struct Line {
    const char* text;
    Vec2 at;
  };
  // The outer index is the page number less one, and the inner order is the order of the labels
  // among the layer's children, so a label added in another place fails as well.
  const std::vector<std::vector<Line>> pages = {
      {{"Game Modes:", {50, 300}},
       {"Easy - Enemies move slower\nCollecting atoms gives a temporary\nshield which can destroy enemies",
        {50, 260}},
       {"Normal - Enemies move a little faster\nCollecting atoms gives a temporary\nshield that slows "
        "enemies",
        {50, 180}},
       {"Hard - Enemies move even faster\nCollecting atoms gives no shield!", {50, 110}}},
      {{"Enemy Orb Types:", {50, 300}},
       {"- Chases", {90, 260}},
       {"- Chases faster", {90, 220}},
       {"- Shoots disc", {90, 180}},
       {"- Fires shockwave when near", {90, 140}},
       {"- Chases slower/freeze disc", {90, 100}}},
      {{"Movement:", {50, 300}},
       {"Touch away from orb to go\nthat direction", {50, 260}},
       {"Touch orb and drag path", {50, 170}},
       {"Extend path by dragging endpoint", {50, 150}}},
  };
  InstructionScene* screen = showInstructions();
  for (size_t page = 0; page < pages.size(); ++page) {
    SCOPED_TRACE(page + 1);
    // The first page is already showing, so a tap is needed only from the second round on.
    if (page > 0) tap(screen->getNextItem());
    std::vector<const engine::LabelBMFont*> labels;
    for (engine::Node* child : screen->pageLayer()->getChildren())
      if (auto* label = dynamic_cast<engine::LabelBMFont*>(child)) labels.push_back(label);
    // Equal sizes are required before the loop uses one index for both lists.
    ASSERT_EQ(labels.size(), pages[page].size());
    for (size_t i = 0; i < labels.size(); ++i) {
      EXPECT_EQ(labels[i]->getString(), pages[page][i].text);
      EXPECT_EQ(labels[i]->getPosition(), pages[page][i].at) << labels[i]->getString();
      // An anchor of (0, 0.5) makes the position the middle of the text's left edge, so texts of
      // different lengths begin at the same x.
      EXPECT_EQ(labels[i]->getAnchorPoint(), Vec2(0, 0.5f)) << labels[i]->getString();
    }
  }
}

TEST_F(InstructionSceneTest, DemonstrationsRepeatAndStartAfreshOnReturn) {
  InstructionScene* screen = showInstructions();
  tap(screen->getNextItem());
  tap(screen->getNextItem());
  const std::vector<Vec2> starts{{60, 212}, {60, 112}};
  EXPECT_EQ(orbPlaces(screen), starts);
  // The count is taken before any frame has run and serves again at the end, where a returned page
  // must hold exactly as many nodes.
  const size_t nodesAtStart = screen->pageLayer()->getChildrenCount();
  // 17 dots, a marker and a hand per demonstration, beside the labels and orbs.
  EXPECT_EQ(nodesAtStart, 4u + 2 * (17 + 2 + 1));

  // Two full cycles of 5 s: each ends as the next begins, so the orbs are
  // always two, and each new cycle starts from the beginning.
  for (int cycle = 0; cycle < 2; ++cycle) {
    // 302 frames are just over one cycle of 300. After the second round 604 frames have run, four
    // into the third cycle, and the orbs must still be at their starting x of 60.
    tickFrames(5 * 60 + 2);
    EXPECT_EQ(orbsOn(screen).size(), 2u) << cycle;
    for (Vec2 place : orbPlaces(screen)) EXPECT_FLOAT_EQ(place.x, 60) << cycle;
  }
  tickFrames(150);  // mid-cycle: the orbs are on their way
  for (Vec2 place : orbPlaces(screen)) EXPECT_GT(place.x, 60);

  tap(screen->getBackItem());
  EXPECT_TRUE(orbsOn(screen).size() == 5u);  // the enemy samples
  // 360 frames outlast a full cycle of 300, so a repeat left over from page 3 would have had time
  // to add its orbs here.
  tickFrames(60 * 6);
  EXPECT_EQ(orbsOn(screen).size(), 5u);  // no cycle of page 3 came back
  tap(screen->getNextItem());
  // The page was left in mid-cycle, with its orbs past x = 60, so finding them at the start shows
  // that the cycle began anew.
  EXPECT_EQ(orbPlaces(screen), starts);
  EXPECT_EQ(screen->pageLayer()->getChildrenCount(), nodesAtStart);
}

TEST_F(InstructionSceneTest, MenuButtonAndBackKeyLeadToTheZoneMenu) {
  // The screen is shown afresh for each way out, since the first pass ends on the zone menu.
  for (bool useKey : {false, true}) {
    InstructionScene* screen = showInstructions();
    if (useKey)
      engine::Director::shared().keypadDispatcher().dispatchBack();
    else
      tap(screen->getMenuItem());
    finishFade();
    EXPECT_NE(on<WorldMenuScene>(), nullptr) << useKey;
  }
}

}  // namespace

// The paged grid: its layout, how taps, drags and swipes turn into presses
// and page changes, a second finger, a cancelled touch, and the free scroll
// of a single-page vertical grid.
#include "screens/SlidingMenuGrid.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameData.h"
#include "engine/director/Clock.h"
#include "engine/director/Director.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "support/GameFixture.h"

namespace {

using engine::Vec2;

// Drives the grid with touches sent through the Director's dispatcher, as a player's fingers
// would, and watches three results: the tags collected in fired_, the current page and the grid's
// position. Tests give points in engine coordinates and toView turns them into window points. The
// engine's clock is replaced by clock_, which stands still unless a test moves it, so the length
// of a touch is exact. A page change or snap back is an animation, so settle must run before a
// resting position is compared.
class SlidingMenuGridTest : public gametest::GameFixture {
 protected:
  static constexpr float kButton = 40;
  const Vec2 kOrigin{100, 240};
  const Vec2 kSpacing{70, 60};

  void SetUp() override {
    GameFixture::SetUp();
    touches().reset();
    engine::setProcessorClockSource([this] { return clock_; });
  }
  void TearDown() override {
    // The clock source captures this fixture, so it must be gone before the fixture is.
    engine::setProcessorClockSource(nullptr);
    touches().reset();
    GameFixture::TearDown();
  }

  static engine::TouchDispatcher& touches() { return engine::Director::shared().touchDispatcher(); }
  // Window points count y from the top, engine points from the bottom: in a window 320 high, y 240
  // becomes 80.
  static Vec2 toView(Vec2 p) { return {p.x, engine::Director::shared().getWinSize().height - p.y}; }
  static void down(int id, Vec2 p) { touches().touchesBegan({{id, toView(p)}}); }
  static void move(int id, Vec2 p) { touches().touchesMoved({{id, toView(p)}}); }
  static void up(int id, Vec2 p) { touches().touchesEnded({{id, toView(p)}}); }

  // `count` buttons tagged 1.. in a 5 × 3 horizontal grid; a press records its tag.
  SlidingMenuGrid* makeGrid(int count, int startPage = 0, std::vector<int> disabled = {}) {
    std::vector<engine::MenuItem*> items;
    for (int tag = 1; tag <= count; ++tag) {
      engine::MenuItem* item = engine::MenuItem::create([this](engine::MenuItem* b) { fired_.push_back(b->getTag()); });
      item->setContentSize(engine::Size(kButton, kButton));
      item->setTag(tag);
      // The disabled list holds tags, which start at 1, not positions on the page.
      for (int off : disabled)
        if (off == tag) item->setEnabled(false);
      items.push_back(item);
    }
    SlidingMenuGrid* grid = SlidingMenuGrid::menuWithArray(startPage, items, 5, 3, kOrigin, kSpacing, 1);
    scene()->addChild(grid);
    tickFrames();
    return grid;
  }

  // Where button `index` (0-based) of the page shown stands on screen.
  Vec2 buttonOnScreen(int indexOnPage) const {
    // Rows run downwards, so y falls as the index grows. Index 6 is column 1, row 1: (100 + 70,
    // 240 - 60) = (170, 180).
    return {kOrigin.x + (indexOnPage % 5) * kSpacing.x, kOrigin.y - (indexOnPage / 5) * kSpacing.y};
  }

  // Enough frames for a snap or page change to come to rest.
  void settle() { tickFrames(40); }

  std::vector<int> fired_;
  // In seconds; drag adds its milliseconds divided by 1000.
  double clock_ = 10;
};

TEST_F(SlidingMenuGridTest, ElevenButtonsMakeOnePageAndSixteenMakeTwo) {
  SlidingMenuGrid* eleven = makeGrid(11);
  // A page holds 5 × 3 = 15 buttons, so 11 fit on one and the sixteenth opens a second.
  EXPECT_EQ(eleven->getPageCount(), 1);
  EXPECT_EQ(eleven->getPosition(), kOrigin);

  SlidingMenuGrid* sixteen = makeGrid(16, 1);
  EXPECT_EQ(sixteen->getPageCount(), 2);
  // The grid shows page 1: its only button sits where the first one of a page does.
  EXPECT_EQ(sixteen->getPosition(), Vec2(kOrigin.x - 480, kOrigin.y));
  const std::vector<engine::Node*>& buttons = sixteen->getMenu()->getChildren();
  ASSERT_EQ(buttons.size(), 16u);
  EXPECT_EQ(buttons[6]->getPosition(), Vec2(70, -60));  // column 1, row 1
  // Index 14 is the last on the first page: column 4, row 2, so 4 × 70 across and 2 × 60 down.
  EXPECT_EQ(buttons[14]->getPosition(), Vec2(280, -120));
  // The next button starts the second page, a window's width of 480 to the right and back in the
  // top row.
  EXPECT_EQ(buttons[15]->getPosition(), Vec2(480, 0));
  for (engine::Node* button : buttons) EXPECT_EQ(button->getZOrder(), 1);

  sixteen->gotoPage(0, false);
  EXPECT_EQ(sixteen->getCurrentPage(), 0);
  // A page past the end is held at the last one, here 1.
  sixteen->gotoPage(7, false);
  EXPECT_EQ(sixteen->getCurrentPage(), 1);
}

TEST_F(SlidingMenuGridTest, TouchesTurnIntoPressesAndPageChanges) {
  // One row is one touch on a fresh grid of 16 buttons. The tag under the finger is startPage × 15
  // + buttonOnPage + 1, so page 1, button 0 is tag 16. The same 15-point drag at scale 2 ends
  // differently by button: enabled, 16 fires and the page stays; disabled, nothing can fire, so
  // the drag counts as a swipe and goes to page 0.
  struct Case {
    const char* name;
    float scale;
    int startPage;
    int buttonOnPage;  // where the touch starts; -1: between buttons
    float dragX;       // two moves, then the release there
    std::vector<int> disabled;
    std::vector<int> fired;
    int page;
    bool gridStaysOffPage;  // left where the finger put it (a button fired)
  } cases[] = {
      {"tap", 1, 0, 2, 0, {}, {3}, 0, false},
      {"tap with a small drag", 1, 0, 2, 6, {}, {3}, 0, true},
      // A wobbly tap on a tablet: the press fires and the page stays.
      {"drag past the dead zone, under the drag distance", 2, 1, 0, 15, {}, {16}, 1, true},
      {"wobble to the left under the drag distance", 2, 0, 0, -15, {}, {1}, 0, true},
      {"drag left from the first page", 1, 0, -1, -60, {}, {}, 1, false},
      {"drag right from the second page", 1, 1, -1, 60, {}, {}, 0, false},
      {"drag left on the last page snaps back", 1, 1, -1, -60, {}, {}, 1, false},
      {"drag right on the first page snaps back", 1, 0, -1, 60, {}, {}, 0, false},
      {"drag from a button turns the page, no press", 1, 0, 2, -60, {}, {}, 1, false},
      {"short drag under the dead zone snaps back", 1, 0, -1, -8, {}, {}, 0, false},
      {"disabled button tapped", 1, 0, 2, 0, {3}, {}, 0, false},
      {"disabled button, small drag", 1, 0, 2, 6, {3}, {}, 0, false},
      {"disabled button, drag past the dead zone", 2, 1, 0, 15, {16}, {}, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameData.Scale = c.scale;
    fired_.clear();
    SlidingMenuGrid* grid = makeGrid(16, c.startPage, c.disabled);
    // Half the spacing of 70 by 60 from the first button, which is the middle of the gap between
    // four 40-point buttons.
    const Vec2 start = c.buttonOnPage >= 0 ? buttonOnScreen(c.buttonOnPage) : Vec2(kOrigin.x + 35, kOrigin.y - 30);

    down(0, start);
    // The grid may remember a disabled button as the selected item, but only an enabled one is
    // shown pressed.
    if (engine::MenuItem* pressed = grid->getSelectedItem()) {
      EXPECT_EQ(pressed->isSelected(), pressed->isEnabled());
    }
    const Vec2 end(start.x + c.dragX, start.y);
    if (c.dragX != 0) {
      // The drag arrives in two steps, and the release comes at the point of the last one, so it
      // adds no movement of its own.
      move(0, Vec2(start.x + c.dragX / 2, start.y));
      move(0, end);
    }
    // Read before the release, because letting go may start the animation back to a page.
    const Vec2 released = grid->getPosition();
    up(0, end);
    EXPECT_EQ(fired_, c.fired);
    EXPECT_EQ(grid->getCurrentPage(), c.page);
    // Both flags must clear with the release itself, before settle has run any frames.
    EXPECT_FALSE(grid->isTrackingTouch());
    EXPECT_FALSE(grid->isMoving());
    settle();
    // A press that fired after a small drag starts no snap: the grid rests where the finger left
    // it, off its page position.
    if (c.gridStaysOffPage) {
      EXPECT_EQ(grid->getPosition(), released);
      EXPECT_NE(grid->getPosition(), grid->GetPositionOfCurrentPage());
    } else {
      EXPECT_EQ(grid->getPosition(), grid->GetPositionOfCurrentPage());
    }
    for (engine::MenuItem* item : grid->getMenu()->items()) EXPECT_FALSE(item->isSelected()) << item->getTag();
    // Without this the grids of earlier cases would stay in the scene and could take the next
    // case's touches.
    grid->removeFromParent();
  }
}

TEST_F(SlidingMenuGridTest, DisabledButtonIsNeverShownPressed) {
  SlidingMenuGrid* grid = makeGrid(5, 0, {1});
  down(0, buttonOnScreen(0));
  auto* first = static_cast<engine::MenuItem*>(grid->getMenu()->getChildren()[0]);
  EXPECT_FALSE(first->isSelected());
  // Three points keep the finger well inside the 40-point button, so this checks the highlight on
  // a move as well as on the press.
  move(0, buttonOnScreen(0) + Vec2(3, 0));
  EXPECT_FALSE(first->isSelected());
  up(0, buttonOnScreen(0) + Vec2(3, 0));
  EXPECT_TRUE(fired_.empty());
}

TEST_F(SlidingMenuGridTest, SecondFingerIsIgnoredWhileTheFirstIsTracked) {
  SlidingMenuGrid* grid = makeGrid(16);
  down(0, buttonOnScreen(0));
  down(1, buttonOnScreen(4));
  // Had the grid followed this finger, 100 points to the left would have shifted it and could have
  // turned the page.
  move(1, buttonOnScreen(4) + Vec2(-100, 0));
  EXPECT_EQ(grid->getPosition(), kOrigin);
  // The second finger's end does not end the first finger's touch.
  up(1, buttonOnScreen(4) + Vec2(-100, 0));
  EXPECT_TRUE(grid->isTrackingTouch());
  EXPECT_TRUE(fired_.empty());
  // The first finger never moved, so its release is still a plain tap on button 1.
  up(0, buttonOnScreen(0));
  EXPECT_EQ(fired_, std::vector<int>{1});
  EXPECT_EQ(grid->getCurrentPage(), 0);
}

TEST_F(SlidingMenuGridTest, CancelledTouchDuringAFadeLeavesTheGridUsable) {
  SlidingMenuGrid* grid = makeGrid(16);
  down(0, buttonOnScreen(1));
  move(0, buttonOnScreen(1) + Vec2(-5, 0));
  // The 5-point move must have begun a drag, or the cancel below would have nothing to undo.
  ASSERT_TRUE(grid->isMoving());
  // A fade switches dispatching off, which cancels the touches that are down.
  touches().setDispatchEvents(false);
  // Checked before any frame runs: the cancel itself has to drop the touch, the drag and the
  // selected item.
  EXPECT_FALSE(grid->isTrackingTouch());
  EXPECT_FALSE(grid->isMoving());
  EXPECT_EQ(grid->getSelectedItem(), nullptr);
  touches().setDispatchEvents(true);
  settle();
  // The cancelled drag is taken back: the grid returns to its page rather than staying 5 points
  // off.
  EXPECT_EQ(grid->getPosition(), kOrigin);
  for (engine::MenuItem* item : grid->getMenu()->items()) EXPECT_FALSE(item->isSelected());
  EXPECT_TRUE(fired_.empty());

  // The finger lifts (the touch stays down until it does), then taps again.
  up(0, buttonOnScreen(1) + Vec2(-5, 0));
  // The late lift belongs to a touch already cancelled, so it must not count as a press.
  EXPECT_TRUE(fired_.empty());
  down(0, buttonOnScreen(3));
  up(0, buttonOnScreen(3));
  EXPECT_EQ(fired_, std::vector<int>{4});
}

// A single vertical page scrolls freely instead of turning pages. The release compares the
// distance dragged with the time that passed on clock_, so drag sets the speed by moving the clock
// between finger down and finger up.
class FreeScrollTest : public SlidingMenuGridTest {
 protected:
  // Like the credits: one column of four entries, each row its own, one page.
  SlidingMenuGrid* makeList() {
    std::vector<engine::MenuItem*> items;
    for (int tag = 0; tag < 4; ++tag) {
      engine::MenuItem* item = engine::MenuItem::create([this](engine::MenuItem* b) { fired_.push_back(b->getTag()); });
      item->setContentSize(engine::Size(300, 60));
      item->setTag(tag);
      items.push_back(item);
    }
    // Four rows 70 apart span three gaps, which gives the 210-point extent checked below.
    SlidingMenuGrid* grid = SlidingMenuGrid::menuWithArray(0, items, 1, 4, kTop, Vec2(220, 70), true, 1.0f);
    scene()->addChild(grid);
    tickFrames();
    return grid;
  }
  // A drag that starts between two entries, lasting `ms` milliseconds.
  void drag(float dy, double ms) {
    const Vec2 start(300, 150);
    down(0, start);
    move(0, start + Vec2(0, dy / 2));
    move(0, start + Vec2(0, dy));
    // The time passes after the last move and before the release, so ms is the length of the whole
    // touch; 0 gives a touch that took no time.
    clock_ += ms / 1000;
    up(0, start + Vec2(0, dy));
  }
  const Vec2 kTop{60, 212};
};

TEST_F(FreeScrollTest, SettlesAndFlingsByTheSpeedOfTheDrag) {
  // Bottom limit: (320 − 212) / 2 + the 210-point extent of the page.
  const float bottom = 54 + 210;
  // The list may rest between 212 (top) and 264 (bottom). A slow drag of 30 points in a second
  // ends at 242, inside the limits, and stays. The same 30 points in 20 ms is 1500 points a
  // second: going 400 further up overshoots 264 and is held there, while from 260 downwards it
  // overshoots the other way and is held at 212.
  struct Case {
    const char* name;
    float startY;  // the list's position before the drag
    float dy;
    double ms;
    float settlesAt;
  } cases[] = {
      {"pulled below the top goes back to it", 212, -30, 100, 212},
      {"pushed past the bottom comes back to it", 250, 40, 1000, bottom},
      {"fast flick up goes to the bottom", 212, 30, 5, bottom},
      {"instant flick up (no time passed) goes to the bottom", 212, 30, 0, bottom},
      {"medium flick up goes 400 on, held at the bottom", 212, 30, 20, bottom},
      {"medium flick down goes 400 back, held at the top", 260, -30, 20, 212},
      {"slow drag stays where it is", 212, 30, 1000, 242},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fired_.clear();
    SlidingMenuGrid* grid = makeList();
    EXPECT_EQ(grid->getPageCount(), 1);
    EXPECT_FLOAT_EQ(grid->getPageExtent(), 210);
    // Placed by hand, so a case can begin away from the top without an earlier drag.
    grid->setPosition(kTop.x, c.startY);
    drag(c.dy, c.ms);
    settle();
    EXPECT_FLOAT_EQ(grid->getPosition().y, c.settlesAt);
    EXPECT_FLOAT_EQ(grid->getPosition().x, kTop.x);
    EXPECT_TRUE(fired_.empty());
    grid->removeFromParent();
  }
}

TEST_F(FreeScrollTest, FollowsTheFingerAndStillTakesTaps) {
  SlidingMenuGrid* grid = makeList();
  down(0, {200, 110});
  move(0, {200, 100});
  move(0, {200, 160});
  // The list follows the finger's net travel, 160 - 110 = 50, even though it first went 10 down.
  EXPECT_FLOAT_EQ(grid->getPosition().y, kTop.y + 50);
  up(0, {200, 160});
  settle();

  grid->setPosition(kTop);
  // One row below the top is the second entry, whose tag is 1 because tags start at 0 here.
  down(0, {100, kTop.y - 70});
  up(0, {100, kTop.y - 70});
  EXPECT_EQ(fired_, std::vector<int>{1});
}

}  // namespace

#include "screens/SlidingMenuGrid.h"

#include <algorithm>
#include <cmath>

#include "app/GameData.h"
#include "engine/actions/Actions.h"
#include "engine/director/Clock.h"
#include "engine/director/Director.h"
#include "engine/input/Touch.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"

namespace {

// The window, as the grid lays out its pages.
engine::Size windowSize() { return engine::Director::shared().getWinSize(); }

}  // namespace

SlidingMenuGrid* SlidingMenuGrid::menuWithArray(int startPage, const std::vector<engine::MenuItem*>& items,
                                                int columns, int rows, engine::Vec2 menuOrigin,
                                                engine::Vec2 spacing, bool vertical, float pageWidthMode) {
  return engine::createInitialised<SlidingMenuGrid>(
      Layout{startPage, items, columns, rows, menuOrigin, spacing, vertical, pageWidthMode});
}

SlidingMenuGrid* SlidingMenuGrid::menuWithArray(int startPage, const std::vector<engine::MenuItem*>& items,
                                                int columns, int rows, engine::Vec2 menuOrigin,
                                                engine::Vec2 spacing, float pageWidthMode) {
  return menuWithArray(startPage, items, columns, rows, menuOrigin, spacing, false, pageWidthMode);
}

SlidingMenuGrid::~SlidingMenuGrid() = default;

bool SlidingMenuGrid::init() {
  const Layout layout = std::move(layout_);
  layout_ = Layout{};
  return initWithArray(layout.startPage, layout.items, layout.columns, layout.rows, layout.origin,
                       layout.spacing, layout.vertical, layout.pageWidthMode);
}

bool SlidingMenuGrid::initWithArray(int startPage, const std::vector<engine::MenuItem*>& items,
                                    int columns, int rows_, engine::Vec2 origin,
                                    engine::Vec2 gridSpacing, bool vertical, float widthMode) {
  selectedItem = nullptr;
  pageWidthMode = widthMode;
  setTouchMode(TouchMode::AllAtOnce);
  setTouchEnabled(true);

  menu = engine::Menu::createBare();
  if (!menu) return false;
  addChild(menu);
  for (engine::MenuItem* item : items) {
    if (item) menu->addChild(item, 1, item->getTag());
  }

  spacing = gridSpacing;
  currentPage = startPage;
  moving = false;
  rows = rows_;
  menuOrigin = origin;
  swipeDeadZone = kDefaultSwipeDeadZone;
  verticalPaging = vertical;
  trackingTouch = false;

  if (columns > 0 && rows > 0) {
    if (verticalPaging)
      buildGridVertical(columns, rows);
    else
      buildGrid(columns, rows);
  }
  setPosition(GetPositionOfCurrentPage());
  return true;
}

void SlidingMenuGrid::buildGrid(int columns, int rows_) {
  const engine::Vec2 base = getPosition();
  const float W = windowSize().width;
  int c = 0, r = 0, p = 0;
  for (engine::Node* item : menu->getChildren()) {
    item->setPosition(base.x + c * spacing.x + p * W, base.y - r * spacing.y);
    if (++c == columns) {
      c = 0;
      if (++r == rows_) {
        r = 0;
        ++p;
      }
    }
  }
  countPages(columns, rows_, p);
}

void SlidingMenuGrid::buildGridVertical(int columns, int rows_) {
  const engine::Vec2 base = getPosition();
  const float H = windowSize().height;
  int c = 0, r = 0, p = 0;
  for (engine::Node* item : menu->getChildren()) {
    const float y = base.y - r * spacing.y + p * H;
    item->setPosition(base.x + c * spacing.x, y);
    if (++c == columns) {
      c = 0;
      if (++r == rows_) {
        r = 0;
        ++p;
        pageExtent = std::fabs(std::trunc(y));
      }
    }
  }
  countPages(columns, rows_, p);
}

void SlidingMenuGrid::countPages(int columns, int rows_, int fullPages) {
  pageCount = fullPages;
  if (static_cast<size_t>(columns * rows_ * pageCount) < menu->getChildrenCount()) ++pageCount;
}

float SlidingMenuGrid::pageWidth() const {
  return pageWidthMode == 1 ? windowSize().width : 300 * GameData.Scale;
}

void SlidingMenuGrid::gotoPage(int page, bool animated) {
  if (page <= 0) page = 1;
  if (page > pageCount) page = pageCount;
  currentPage = page - 1;
  moveToCurrentPage(animated);
}

void SlidingMenuGrid::moveToCurrentPage(bool animated) {
  if (animated)
    moveTo(GetPositionOfCurrentPage());
  else
    setPosition(GetPositionOfCurrentPage());
}

engine::Vec2 SlidingMenuGrid::GetPositionOfCurrentPage() const {
  if (verticalPaging) return {menuOrigin.x, menuOrigin.y - currentPage * windowSize().height};
  return {menuOrigin.x - currentPage * pageWidth(), menuOrigin.y};
}

engine::Vec2 SlidingMenuGrid::GetPositionOfCurrentPageWithOffset(float offset) const {
  engine::Vec2 position = GetPositionOfCurrentPage();
  if (verticalPaging)
    position.y += offset;
  else
    position.x += offset;
  return position;
}

engine::MenuItem* SlidingMenuGrid::GetItemWithinTouch(engine::Touch* touch) const {
  if (!touch || !menu) return nullptr;
  const engine::Vec2 point = touch->getLocation();
  for (engine::Node* child : menu->getChildren()) {
    auto* item = dynamic_cast<engine::MenuItem*>(child);
    if (!item) continue;
    const engine::Vec2 local = item->convertToNodeSpace(point);
    const engine::Size size = item->getContentSize();
    if (local.x >= 0 && local.y >= 0 && local.x <= size.width && local.y <= size.height) return item;
  }
  return nullptr;
}

engine::Touch* SlidingMenuGrid::trackedTouchIn(const engine::TouchSet& touches) const {
  for (engine::Touch* touch : touches)
    if (touch->getID() == trackedTouchId) return touch;
  return nullptr;
}

void SlidingMenuGrid::touchesBegan(const engine::TouchSet& touches) {
  if (trackingTouch || touches.empty()) return;
  engine::Touch* touch = touches.front();
  trackedTouchId = touch->getID();
  touchOrigin = touch->getLocation();
  touchStop = touchOrigin;
  moveDelta = 0;
  touchStartClock = clockMilliseconds();
  positionAtTouch = getPosition();
  if (!moving) {
    selectedItem = GetItemWithinTouch(touch);
    if (selectedItem && selectedItem->isEnabled()) selectedItem->selected();
  }
  trackingTouch = true;
}

void SlidingMenuGrid::touchesMoved(const engine::TouchSet& touches) {
  if (!trackingTouch) return;
  engine::Touch* touch = trackedTouchIn(touches);
  if (!touch) return;
  touchStop = touch->getLocation();
  moveDelta = verticalPaging ? touchStop.y - touchOrigin.y : touchStop.x - touchOrigin.x;
  const bool dragged = std::fabs(moveDelta) > kDragDistance * GameData.Scale;

  if (selectedItem && dragged) {
    releaseSelected(false);
    return;
  }
  if (isFreeScrolling()) {
    setPosition(menuOrigin.x, std::trunc(positionAtTouch.y - (touchOrigin.y - touchStop.y)));
  } else {
    setPosition(GetPositionOfCurrentPageWithOffset(moveDelta));
  }
  moving = true;
}

void SlidingMenuGrid::touchesEnded(const engine::TouchSet& touches) {
  // A lifted second finger must not end the first finger's drag: only the
  // tracked touch's own end (or cancel) stops the tracking.
  if (!trackingTouch || !trackedTouchIn(touches)) return;
  // Keep the grid alive through a button's call-back, which may replace the scene.
  retain();

  // A disabled button cannot fire; holding on to it would leave the grid off
  // its page (or on a page it does not show), so it counts as no button.
  if (selectedItem && !selectedItem->isEnabled()) releaseSelected(false);

  if (moving) {
    moving = false;
    const bool swipe = pageCount > 1 && std::fabs(moveDelta) > swipeDeadZone;
    if (swipe && selectedItem) {
      // Still selected, the drag stayed under the drag distance: a wobbly tap.
      // The press fires and the page stays, or a screen that keeps the page
      // would come back on one the player never saw.
      trackingTouch = false;
      releaseSelected(true);
    } else if (swipe) {
      const bool forward = moveDelta > 0;
      // On a vertical grid an upward drag goes on; on a horizontal one a drag
      // to the left does.
      const bool next = verticalPaging ? forward : !forward;
      if (next) {
        if (currentPage < pageCount - 1) ++currentPage;
      } else if (currentPage > 0) {
        --currentPage;
      }
      moveToCurrentPage(true);
    } else if (selectedItem) {
      trackingTouch = false;
      releaseSelected(true);
    } else if (isFreeScrolling()) {
      freeScrollSettle();
    } else {
      moveToCurrentPage(true);
    }
  } else if (selectedItem) {
    trackingTouch = false;
    releaseSelected(true);
  }
  trackingTouch = false;
  release();
}

void SlidingMenuGrid::touchesCancelled(const engine::TouchSet& touches) {
  // The engine cancels the touches that are down when a fade starts or the app
  // leaves the foreground. The tracked touch will never end, so let go of it
  // here, or the grid would ignore every later touch.
  if (!trackingTouch || !trackedTouchIn(touches)) return;
  releaseSelected(false);
  moving = false;
  trackingTouch = false;
  moveToCurrentPage(true);
}

void SlidingMenuGrid::releaseSelected(bool fire) {
  engine::MenuItem* item = selectedItem;
  selectedItem = nullptr;
  if (!item) return;
  item->retain();
  item->unselected();
  if (fire && item->isEnabled()) item->activate();
  item->release();
}

float SlidingMenuGrid::freeScrollEnd() const {
  const float end = freeScrollEnd_ ? *freeScrollEnd_ : (windowSize().height - menuOrigin.y) / 2 + pageExtent;
  return std::max(end, menuOrigin.y);
}

void SlidingMenuGrid::freeScrollSettle() {
  const float y = getPosition().y;
  const float top = menuOrigin.y;
  const float bottom = freeScrollEnd();
  if (y < top) {
    moveToCurrentPage(true);
    return;
  }
  if (y > bottom) {
    moveTo({menuOrigin.x, bottom});
    return;
  }
  // A fling: the speed of the whole drag, in points per millisecond.
  const int64_t elapsed = clockMilliseconds() - touchStartClock;
  const float distance = std::trunc(positionAtTouch.y - y);
  // Elapsed 0 gives an infinite speed with the distance's sign (no speed at
  // all when the distance is 0 too), as a very fast flick should.
  const float v = distance / static_cast<float>(elapsed);
  float target = y;
  if (v < 0) {
    if (v < -4)
      target = bottom;
    else if (v < -0.6f)
      target = std::min(y + 400, bottom);
  } else if (v >= 0) {
    if (v > 4)
      target = top;
    else if (v > 0.6f)
      target = std::max(y - 400, top);
  }
  moveTo({menuOrigin.x, target});
}

void SlidingMenuGrid::moveTo(engine::Vec2 target) {
  stopActionByTag(kMoveActionTag);
  engine::Action* move = engine::MoveTo::create(kPageMoveSeconds, target);
  move->setTag(kMoveActionTag);
  runAction(move);
}

int64_t SlidingMenuGrid::clockMilliseconds() {
  // A monotonic reading in 64 bits: headless and fixed-step runs advance it
  // with the frames.
  return static_cast<int64_t>(engine::processorClockSeconds() * 1000);
}

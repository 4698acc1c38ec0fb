#pragma once
// Buttons laid out in a grid of pages that the player swipes between,
// horizontally or vertically, while a tap on a button still presses it. The
// grid moves itself to show a page and handles every touch itself; its menu
// is bare and only holds the buttons.
//
// A vertical grid with a single page (the credits) scrolls freely instead of
// paging and settles or flings when the finger lets go.
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "engine/nodes/Factory.h"
#include "engine/nodes/Layer.h"

namespace engine {
class Menu;
class MenuItem;
}  // namespace engine

class SlidingMenuGrid : public engine::Layer {
 public:
  // The drag along the paging axis beyond which a release turns the page.
  static constexpr float kDefaultSwipeDeadZone = 10;
  // A touch that travels more than this many design points (× Scale) no
  // longer counts as a press of the button it started on.
  static constexpr float kDragDistance = 10;
  static constexpr double kPageMoveSeconds = 0.45;
  // The tag of the grid's own move actions.
  static constexpr int kMoveActionTag = 0x5117;

  // `pageWidthMode` 1 makes a horizontal page one window width wide; any
  // other value makes it 300 × Scale. An empty list gives an empty grid with
  // no pages. Null when the grid cannot be initialised.
  static SlidingMenuGrid* menuWithArray(int startPage, const std::vector<engine::MenuItem*>& items,
                                        int columns, int rows, engine::Vec2 menuOrigin,
                                        engine::Vec2 spacing, bool vertical, float pageWidthMode);
  // A horizontal grid.
  static SlidingMenuGrid* menuWithArray(int startPage, const std::vector<engine::MenuItem*>& items,
                                        int columns, int rows, engine::Vec2 menuOrigin,
                                        engine::Vec2 spacing, float pageWidthMode);

  ~SlidingMenuGrid() override;

  // Overrides the page count worked out from the buttons.
  void setPageCount(int count) { pageCount = count; }
  int getPageCount() const { return pageCount; }
  // 0-based; read by the screens to keep their page dots up to date.
  int getCurrentPage() const { return currentPage; }
  // `page` counts from 1; it is clamped to 1..pageCount.
  void gotoPage(int page, bool animated);
  void moveToCurrentPage(bool animated);
  engine::Vec2 GetPositionOfCurrentPage() const;
  engine::Vec2 GetPositionOfCurrentPageWithOffset(float offset) const;

  float GetSwipeDeadZone() const { return swipeDeadZone; }
  void SetSwipeDeadZone(float deadZone) { swipeDeadZone = deadZone; }
  bool IsVerticallyPaged() const { return verticalPaging; }
  void SetVerticalPaging(bool vertical) { verticalPaging = vertical; }

  // The first button of the menu (in order) under the touch, enabled or not.
  engine::MenuItem* GetItemWithinTouch(engine::Touch* touch) const;

  engine::Menu* getMenu() const { return menu; }
  engine::MenuItem* getSelectedItem() const { return selectedItem; }
  bool isMoving() const { return moving; }
  bool isTrackingTouch() const { return trackingTouch; }
  int getTrackedTouchId() const { return trackedTouchId; }
  float getPageExtent() const { return pageExtent; }
  // A single-page vertical grid scrolls freely between its top (the origin)
  // and its end, by default (H − origin.y) / 2 + the page extent. A list
  // that knows how tall its buttons are may set its own end: where its last
  // button is fully shown. The end is never short of the top.
  void setFreeScrollEnd(float y) { freeScrollEnd_ = y; }
  float freeScrollEnd() const;

  void touchesBegan(const engine::TouchSet& touches) override;
  void touchesMoved(const engine::TouchSet& touches) override;
  void touchesEnded(const engine::TouchSet& touches) override;
  void touchesCancelled(const engine::TouchSet& touches) override;

 private:
  friend struct engine::FactoryAccess;
  // What the factory was given, kept until init() lays the grid out.
  struct Layout {
    int startPage;
    std::vector<engine::MenuItem*> items;
    int columns, rows;
    engine::Vec2 origin, spacing;
    bool vertical;
    float pageWidthMode;
  };
  explicit SlidingMenuGrid(Layout layout) : layout_(std::move(layout)) {}
  bool init();
  bool initWithArray(int startPage, const std::vector<engine::MenuItem*>& items, int columns,
                     int rows, engine::Vec2 origin, engine::Vec2 gridSpacing, bool vertical,
                     float widthMode);
  void buildGrid(int columns, int rows);
  void buildGridVertical(int columns, int rows);
  void countPages(int columns, int rows, int fullPages);
  float pageWidth() const;
  bool isFreeScrolling() const { return verticalPaging && pageCount == 1; }
  engine::Touch* trackedTouchIn(const engine::TouchSet& touches) const;
  void moveTo(engine::Vec2 target);
  void freeScrollSettle();
  // Releases the selected button; with `fire`, runs its call-back if enabled.
  void releaseSelected(bool fire);
  // The clock the fling measures its speed with, in milliseconds.
  static int64_t clockMilliseconds();

  engine::Menu* menu = nullptr;  // a child of the grid
  engine::Vec2 spacing;
  engine::Vec2 menuOrigin;
  int rows = 0;
  int currentPage = 0;
  int pageCount = 0;
  bool verticalPaging = false;
  float pageWidthMode = 1;
  float swipeDeadZone = kDefaultSwipeDeadZone;
  float pageExtent = 0;
  std::optional<float> freeScrollEnd_;
  bool trackingTouch = false;
  int trackedTouchId = -1;
  engine::Vec2 touchOrigin;
  engine::Vec2 touchStop;
  engine::Vec2 positionAtTouch;
  int64_t touchStartClock = 0;
  float moveDelta = 0;
  bool moving = false;
  engine::MenuItem* selectedItem = nullptr;  // one of the menu's children
  Layout layout_;
};

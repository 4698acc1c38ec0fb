#pragma once
// A node holding buttons (MenuItem children), placed by its origin: by default
// at the centre of the window, so buttons aligned around (0, 0) sit in the
// middle of the screen.
//
// A menu takes touches before any layer (priority kHandlerPriority) as a
// one-by-one handler. It claims and swallows a touch that starts on one of its
// enabled, visible buttons while the menu and all its ancestors are visible and
// the menu is enabled; other touches pass on to the handlers after it. The
// claimed button shows pressed while the touch is on it (moving off releases
// it, moving back presses it again) and fires when the touch ends on it.
// Moving onto another button of the menu does not switch to that button.
//
// A bare menu (createBare) takes no touches at all: whoever holds it drives the
// buttons with selected(), unselected() and activate().
//
// Opacity and colour set on a menu reach its buttons (and through them their
// images or labels), so a menu can be faded as a whole.
#include <initializer_list>
#include <vector>

#include "engine/nodes/Layer.h"
#include "engine/nodes/MenuItem.h"

namespace engine {

class Menu : public Layer {
 public:
  static constexpr int kHandlerPriority = -128;
  static constexpr float kDefaultPadding = 5;

  static Menu* create();
  static Menu* create(std::initializer_list<MenuItem*> items);
  static Menu* createWithArray(const std::vector<MenuItem*>& items);
  template <typename... More>
  static Menu* create(MenuItem* first, More*... more) {
    return createWithArray(std::vector<MenuItem*>{first, more...});
  }
  // A menu that leaves touch handling to its owner.
  static Menu* createBare(const std::vector<MenuItem*>& items = {});

  Menu();
  ~Menu() override;

  // A disabled menu claims no touches and fires nothing; its buttons keep their look.
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool enabled) { enabled_ = enabled; }

  // The buttons, in drawing order (z, then order of adding).
  std::vector<MenuItem*> items();
  // The topmost enabled, visible button under the touch, or null.
  MenuItem* itemForTouch(Touch* touch);
  // The button the current touch started on, while that touch lasts.
  MenuItem* getTrackedItem() const { return trackedItem_; }

  // Lay the children out in a column (top to bottom) or a row (left to right),
  // centred on the menu's origin, with `padding` points between neighbours;
  // each child's size counts with its scale.
  void alignItemsVertically() { alignItemsVerticallyWithPadding(kDefaultPadding); }
  void alignItemsVerticallyWithPadding(float padding);
  void alignItemsHorizontally() { alignItemsHorizontallyWithPadding(kDefaultPadding); }
  void alignItemsHorizontallyWithPadding(float padding);

  void setOpacity(uint8_t opacity) override;
  void setColor(Color3B color) override;

  bool touchBegan(Touch* touch) override;
  void touchMoved(Touch* touch) override;
  void touchEnded(Touch* touch) override;
  void touchCancelled(Touch* touch) override;
  void onExit() override;

 private:
  bool isShownOnScreen() const;
  bool isTouchOn(MenuItem* item, Touch* touch) const;
  void releaseTracking();

  bool enabled_ = true;
  Touch* trackedTouch_ = nullptr;
  MenuItem* trackedItem_ = nullptr;  // retained while tracked
};

}  // namespace engine

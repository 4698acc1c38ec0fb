#include "engine/nodes/Menu.h"

#include "engine/director/Director.h"

namespace engine {

Menu* Menu::create() { return autoreleased(new Menu()); }

Menu* Menu::create(std::initializer_list<MenuItem*> items) { return createWithArray(std::vector<MenuItem*>(items)); }

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
  Menu* menu = create();
  for (MenuItem* item : items)
    if (item) menu->addChild(item);
  return menu;
}

Menu* Menu::createBare(const std::vector<MenuItem*>& items) {
  Menu* menu = createWithArray(items);
  menu->setTouchEnabled(false);
  // A bare menu is only a container: its holder places the buttons in its own
  // coordinates, so the menu adds no offset of its own.
  menu->setPosition(Vec2(0, 0));
  return menu;
}

Menu::Menu() {
  const Size win = Director::shared().getWinSize();
  setPosition(Vec2(win.width / 2, win.height / 2));
  setTouchMode(TouchMode::OneByOne);
  setTouchPriority(kHandlerPriority);
  setSwallowsTouches(true);
  setTouchEnabled(true);
}

Menu::~Menu() {
  if (trackedItem_) trackedItem_->release();
}

std::vector<MenuItem*> Menu::items() {
  sortChildrenIfNeeded();
  std::vector<MenuItem*> result;
  for (Node* child : getChildren())
    if (auto* item = dynamic_cast<MenuItem*>(child)) result.push_back(item);
  return result;
}

// ---- layout ----

void Menu::alignItemsVerticallyWithPadding(float padding) {
  sortChildrenIfNeeded();
  const std::vector<Node*>& children = getChildren();
  if (children.empty()) return;
  float height = -padding;
  for (Node* child : children) height += child->getContentSize().height * child->getScaleY() + padding;
  float y = height / 2;
  for (Node* child : children) {
    const float h = child->getContentSize().height * child->getScaleY();
    child->setPosition(Vec2(0, y - h / 2));
    y -= h + padding;
  }
}

void Menu::alignItemsHorizontallyWithPadding(float padding) {
  sortChildrenIfNeeded();
  const std::vector<Node*>& children = getChildren();
  if (children.empty()) return;
  float width = -padding;
  for (Node* child : children) width += child->getContentSize().width * child->getScaleX() + padding;
  float x = -width / 2;
  for (Node* child : children) {
    const float w = child->getContentSize().width * child->getScaleX();
    child->setPosition(Vec2(x + w / 2, 0));
    x += w + padding;
  }
}

// ---- opacity and colour ----

void Menu::setOpacity(uint8_t opacity) {
  Layer::setOpacity(opacity);
  for (Node* child : getChildren()) child->setOpacity(opacity);
}

void Menu::setColor(Color3B color) {
  Layer::setColor(color);
  for (Node* child : getChildren()) child->setColor(color);
}

// ---- touches ----

bool Menu::isShownOnScreen() const {
  for (const Node* node = this; node; node = node->getParent())
    if (!node->isVisible()) return false;
  return true;
}

bool Menu::isTouchOn(MenuItem* item, Touch* touch) const {
  return item->getParent() == this && item->isVisible() && item->containsWorldPoint(touch->getLocation());
}

MenuItem* Menu::itemForTouch(Touch* touch) {
  sortChildrenIfNeeded();
  const std::vector<Node*>& children = getChildren();
  // The button drawn last lies on top.
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    auto* item = dynamic_cast<MenuItem*>(*it);
    if (item && item->isEnabled() && isTouchOn(item, touch)) return item;
  }
  return nullptr;
}

bool Menu::touchBegan(Touch* touch) {
  if (trackedTouch_ || !enabled_ || !isShownOnScreen()) return false;
  MenuItem* item = itemForTouch(touch);
  if (!item) return false;
  trackedTouch_ = touch;
  assignRetained(trackedItem_, item);
  item->selected();
  return true;
}

void Menu::touchMoved(Touch* touch) {
  if (touch != trackedTouch_ || !trackedItem_) return;
  const bool on = trackedItem_->isEnabled() && isTouchOn(trackedItem_, touch);
  if (on && !trackedItem_->isSelected())
    trackedItem_->selected();
  else if (!on && trackedItem_->isSelected())
    trackedItem_->unselected();
}

void Menu::touchEnded(Touch* touch) {
  if (touch != trackedTouch_ || !trackedItem_) return;
  MenuItem* item = trackedItem_;  // the tracking reference moves to this function
  trackedItem_ = nullptr;
  trackedTouch_ = nullptr;
  const bool fire = enabled_ && item->isSelected() && item->isEnabled() && isTouchOn(item, touch);
  item->unselected();
  if (fire) {
    // The call-back may remove this menu (or its whole scene) from the screen.
    retain();
    item->activate();
    item->release();
    release();
    return;
  }
  item->release();
}

void Menu::touchCancelled(Touch* touch) {
  if (touch == trackedTouch_) releaseTracking();
}

void Menu::releaseTracking() {
  trackedTouch_ = nullptr;
  if (!trackedItem_) return;
  MenuItem* item = trackedItem_;
  trackedItem_ = nullptr;
  item->unselected();
  item->release();
}

void Menu::onExit() {
  // Leaving the screen ends the touch: the dispatcher forgets this menu.
  releaseTracking();
  Layer::onExit();
}

}  // namespace engine

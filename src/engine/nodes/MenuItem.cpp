#include "engine/nodes/MenuItem.h"

#include "engine/core/Log.h"
#include "engine/nodes/Sprite.h"

namespace engine {

// ---- MenuItem ----

MenuItem* MenuItem::create(Callback callback) { return autoreleased(new MenuItem(std::move(callback))); }

MenuItem::MenuItem(Callback callback) : callback_(std::move(callback)) { setAnchorPoint(Vec2(0.5f, 0.5f)); }

void MenuItem::activate() {
  if (!enabled_ || !callback_) return;
  // The call-back may drop the last other reference to this button, or replace
  // the call-back itself: keep both alive until it returns.
  retain();
  Callback callback = callback_;
  callback(this);
  release();
}

void MenuItem::selected() { selected_ = true; }
void MenuItem::unselected() { selected_ = false; }
void MenuItem::setEnabled(bool enabled) { enabled_ = enabled; }

Rect MenuItem::rect() const {
  const Vec2 anchor = getAnchorPointInPoints();
  const Size size = getContentSize();
  return Rect(getPosition().x - anchor.x, getPosition().y - anchor.y, size.width, size.height);
}

bool MenuItem::containsWorldPoint(Vec2 worldPoint) const {
  const AffineTransform toWorld = nodeToWorldTransform();
  // A button scaled to nothing covers nothing (and its transform has no inverse).
  if (toWorld.a * toWorld.d - toWorld.b * toWorld.c == 0) return false;
  const Vec2 local = toWorld.inverted().apply(worldPoint);
  const Size size = getContentSize();
  return Rect(0, 0, size.width, size.height).containsPoint(local);
}

// ---- MenuItemSprite ----

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Callback callback) {
  return create(normal, selected, nullptr, std::move(callback));
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, Callback callback) {
  return autoreleased(new MenuItemSprite(normal, selected, disabled, std::move(callback)));
}

MenuItemSprite::MenuItemSprite(Node* normal, Node* selected, Node* disabled, Callback callback)
    : MenuItem(std::move(callback)) {
  setNormalImage(normal);
  setSelectedImage(selected);
  setDisabledImage(disabled);
}

void MenuItemSprite::replaceImage(Node*& slot, Node* image, int zOrder) {
  if (image == slot) return;
  if (image && image->getParent()) {
    logAt(LogLevel::Warning, "MenuItemSprite: an image that already has a parent cannot be used");
    return;
  }
  if (slot) removeChild(slot, true);
  slot = image;
  if (!image) return;
  image->setAnchorPoint(Vec2(0, 0));
  addChild(image, zOrder);
  // Children the game added to the button (labels, icons) at the images' z stay
  // drawn above a replacement image: give them a later arrival, in their order.
  sortChildrenIfNeeded();
  const std::vector<Node*> children = getChildren();
  for (Node* child : children)
    if (child->getZOrder() == zOrder && child != normal_ && child != selectedImage_ && child != disabled_)
      reorderChild(child, zOrder);
}

void MenuItemSprite::setNormalImage(Node* image) {
  replaceImage(normal_, image, 0);
  if (normal_) setContentSize(normal_->getContentSize());
  showImageForState();
}

void MenuItemSprite::setSelectedImage(Node* image) {
  replaceImage(selectedImage_, image, 0);
  showImageForState();
}

void MenuItemSprite::setDisabledImage(Node* image) {
  replaceImage(disabled_, image, 0);
  showImageForState();
}

void MenuItemSprite::showImageForState() {
  Node* shown = normal_;
  if (!enabled_) {
    if (disabled_) shown = disabled_;
  } else if (selected_ && selectedImage_) {
    shown = selectedImage_;
  }
  for (Node* image : {normal_, selectedImage_, disabled_})
    if (image) image->setVisible(image == shown);
}

void MenuItemSprite::selected() {
  MenuItem::selected();
  showImageForState();
}

void MenuItemSprite::unselected() {
  MenuItem::unselected();
  showImageForState();
}

void MenuItemSprite::setEnabled(bool enabled) {
  MenuItem::setEnabled(enabled);
  showImageForState();
}

void MenuItemSprite::setOpacity(uint8_t opacity) {
  MenuItem::setOpacity(opacity);
  for (Node* image : {normal_, selectedImage_, disabled_})
    if (image) image->setOpacity(opacity);
}

void MenuItemSprite::setColor(Color3B color) {
  MenuItem::setColor(color);
  for (Node* image : {normal_, selectedImage_, disabled_})
    if (image) image->setColor(color);
}

// ---- MenuItemImage ----

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     Callback callback) {
  return create(normalFile, selectedFile, std::string(), std::move(callback));
}

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     const std::string& disabledFile, Callback callback) {
  Sprite* normal = Sprite::create(normalFile);
  if (!normal) {
    logAt(LogLevel::Error, "MenuItemImage: cannot load \"%s\"", normalFile.c_str());
    return nullptr;
  }
  auto optional = [](const std::string& file) -> Sprite* {
    if (file.empty()) return nullptr;
    Sprite* sprite = Sprite::create(file);
    if (!sprite) logAt(LogLevel::Warning, "MenuItemImage: cannot load \"%s\"", file.c_str());
    return sprite;
  };
  return autoreleased(new MenuItemImage(normal, optional(selectedFile), optional(disabledFile), std::move(callback)));
}

// ---- MenuItemLabel ----

MenuItemLabel* MenuItemLabel::create(Node* label, Callback callback) {
  return autoreleased(new MenuItemLabel(label, std::move(callback)));
}

MenuItemLabel::MenuItemLabel(Node* label, Callback callback) : MenuItem(std::move(callback)) { setLabel(label); }

void MenuItemLabel::setLabel(Node* label) {
  if (label == label_) return;
  if (label && label->getParent()) {
    logAt(LogLevel::Warning, "MenuItemLabel: a label that already has a parent cannot be used");
    return;
  }
  if (label_) removeChild(label_, true);
  label_ = label;
  if (!label_) return;
  label_->setAnchorPoint(Vec2(0, 0));
  label_->setPosition(Vec2(0, 0));
  addChild(label_);
  setContentSize(label_->getContentSize());
  // The label's own colour is the button's colour while enabled.
  Node::setColor(enabled_ ? label_->getColor() : getColor());
  showColorForState();
}

void MenuItemLabel::selected() {
  if (!selected_) {
    restingScaleX_ = getScaleX();
    restingScaleY_ = getScaleY();
  }
  MenuItem::selected();
  MenuItem::setScaleX(restingScaleX_ * kPressedZoom);
  MenuItem::setScaleY(restingScaleY_ * kPressedZoom);
}

void MenuItemLabel::unselected() {
  if (selected_) {
    MenuItem::setScaleX(restingScaleX_);
    MenuItem::setScaleY(restingScaleY_);
  }
  MenuItem::unselected();
}

void MenuItemLabel::setScale(float s) {
  setScaleX(s);
  setScaleY(s);
}

void MenuItemLabel::setScaleX(float s) {
  restingScaleX_ = s;
  MenuItem::setScaleX(selected_ ? s * kPressedZoom : s);
}

void MenuItemLabel::setScaleY(float s) {
  restingScaleY_ = s;
  MenuItem::setScaleY(selected_ ? s * kPressedZoom : s);
}

void MenuItemLabel::setEnabled(bool enabled) {
  MenuItem::setEnabled(enabled);
  showColorForState();
}

void MenuItemLabel::setDisabledColor(Color3B color) {
  disabledColor_ = color;
  showColorForState();
}

void MenuItemLabel::showColorForState() {
  if (label_) label_->setColor(enabled_ ? getColor() : disabledColor_);
}

void MenuItemLabel::setOpacity(uint8_t opacity) {
  MenuItem::setOpacity(opacity);
  if (label_) label_->setOpacity(opacity);
}

void MenuItemLabel::setColor(Color3B color) {
  MenuItem::setColor(color);
  showColorForState();
}

}  // namespace engine

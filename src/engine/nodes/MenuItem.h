#pragma once
// Buttons of a menu. A button is a node with an enabled and a selected
// (pressed) state and a press call-back; the menu, or a grid that drives a bare
// menu, shows it pressed with selected(), released with unselected() and fires
// it with activate(). Buttons are placed by their centre (anchor 0.5, 0.5) and
// hit-tested against their content rectangle in their own coordinates.
#include <functional>
#include <string>

#include "engine/nodes/Node.h"

namespace engine {

class MenuItem : public Node {
 public:
  using Callback = std::function<void(MenuItem*)>;

  static MenuItem* create(Callback callback = nullptr);
  explicit MenuItem(Callback callback = nullptr);

  // Runs the call-back with this button, unless the button is disabled.
  virtual void activate();
  virtual void selected();
  virtual void unselected();
  bool isSelected() const { return selected_; }
  virtual void setEnabled(bool enabled);
  bool isEnabled() const { return enabled_; }
  void setCallback(Callback callback) { callback_ = std::move(callback); }

  // The content rectangle placed in the parent's coordinates, without scale or
  // rotation (position minus the anchor in points).
  Rect rect() const;
  // Whether a point in world coordinates lies on the button's content rectangle,
  // taking its whole transform (scale, rotation, parents) into account.
  bool containsWorldPoint(Vec2 worldPoint) const;

 protected:
  bool enabled_ = true;
  bool selected_ = false;

 private:
  Callback callback_;
};

// A button of up to three images: normal, pressed ("selected") and disabled.
// The one matching the state is shown; without a pressed or disabled image the
// normal one stands in. Images are children placed by their lower-left corner
// (anchor 0, 0) at their own position; the button takes the normal image's
// content size when that image is set. Opacity and colour reach the images.
class MenuItemSprite : public MenuItem {
 public:
  static MenuItemSprite* create(Node* normal, Node* selected, Callback callback);
  static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled, Callback callback);
  MenuItemSprite(Node* normal, Node* selected, Node* disabled, Callback callback);

  Node* getNormalImage() const { return normal_; }
  Node* getSelectedImage() const { return selectedImage_; }
  Node* getDisabledImage() const { return disabled_; }
  // Replaces an image (null removes it).
  void setNormalImage(Node* image);
  void setSelectedImage(Node* image);
  void setDisabledImage(Node* image);

  void selected() override;
  void unselected() override;
  void setEnabled(bool enabled) override;
  void setOpacity(uint8_t opacity) override;
  void setColor(Color3B color) override;

 private:
  void replaceImage(Node*& slot, Node* image, int zOrder);
  void showImageForState();

  Node* normal_ = nullptr;  // children of the button, held by the child list
  Node* selectedImage_ = nullptr;
  Node* disabled_ = nullptr;
};

// An image button made from picture files. An empty name means no image for
// that state. Null when the normal picture cannot be loaded.
class MenuItemImage : public MenuItemSprite {
 public:
  static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile, Callback callback);
  static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                               const std::string& disabledFile, Callback callback);

 private:
  using MenuItemSprite::MenuItemSprite;
};

// A text button around a label node: pressed, it grows to 1.2 times its scale;
// disabled, its label takes the disabled colour. It takes the label's content
// size and colour when the label is set; set another size (a larger or blank
// touch area) with setContentSize afterwards.
class MenuItemLabel : public MenuItem {
 public:
  static constexpr float kPressedZoom = 1.2f;

  static MenuItemLabel* create(Node* label, Callback callback);
  MenuItemLabel(Node* label, Callback callback);

  Node* getLabel() const { return label_; }
  void setLabel(Node* label);
  Color3B getDisabledColor() const { return disabledColor_; }
  void setDisabledColor(Color3B color);

  void selected() override;
  void unselected() override;
  void setEnabled(bool enabled) override;
  void setOpacity(uint8_t opacity) override;
  void setColor(Color3B color) override;
  // The resting scale; a scale set while pressed becomes the new resting scale.
  void setScale(float s) override;
  void setScaleX(float s) override;
  void setScaleY(float s) override;

 private:
  void showColorForState();

  Node* label_ = nullptr;  // a child of the button
  Color3B disabledColor_{126, 126, 126};
  float restingScaleX_ = 1, restingScaleY_ = 1;
};

}  // namespace engine

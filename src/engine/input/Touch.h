#pragma once
// One finger (or the mouse) on the screen, and the two kinds of touch handlers.
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

namespace engine {

class Touch : public Ref {
 public:
  Touch(int id, Vec2 viewPoint) : id_(id), start_(viewPoint), previous_(viewPoint), current_(viewPoint) {}

  int getID() const { return id_; }
  // View coordinates: window points, origin at the top left, as a touch screen reports them.
  Vec2 getLocationInView() const { return current_; }
  Vec2 getPreviousLocationInView() const { return previous_; }
  Vec2 getStartLocationInView() const { return start_; }
  // Engine coordinates: origin at the bottom left.
  Vec2 getLocation() const;
  Vec2 getPreviousLocation() const;
  Vec2 getStartLocation() const;

  void moveTo(Vec2 viewPoint) {
    previous_ = current_;
    current_ = viewPoint;
  }

 private:
  int id_;
  Vec2 start_, previous_, current_;
};

using TouchSet = std::vector<Touch*>;

// Multi-touch: receives the whole set of touches of each event.
class StandardTouchDelegate {
 public:
  virtual ~StandardTouchDelegate() = default;
  virtual void touchesBegan(const TouchSet& touches) { (void)touches; }
  virtual void touchesMoved(const TouchSet& touches) { (void)touches; }
  virtual void touchesEnded(const TouchSet& touches) { (void)touches; }
  virtual void touchesCancelled(const TouchSet& touches) { (void)touches; }
};

// One touch at a time: claims it by returning true from touchBegan, and then
// receives its moves and its end.
class TargetedTouchDelegate {
 public:
  virtual ~TargetedTouchDelegate() = default;
  virtual bool touchBegan(Touch* touch) { (void)touch; return false; }
  virtual void touchMoved(Touch* touch) { (void)touch; }
  virtual void touchEnded(Touch* touch) { (void)touch; }
  virtual void touchCancelled(Touch* touch) { (void)touch; }
};

class KeypadDelegate {
 public:
  virtual ~KeypadDelegate() = default;
  virtual void keyBackClicked() {}
  virtual void keyMenuClicked() {}
};

}  // namespace engine

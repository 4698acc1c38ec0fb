#include "engine/nodes/Layer.h"

#include "engine/director/Director.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDispatcher.h"

namespace engine {

Layer* Layer::create() { return autoreleased(new Layer()); }

Layer::Layer() {
  setContentSize(Director::shared().getWinSize());
  setIgnoreAnchorPointForPosition(true);
  setAnchorPoint(Vec2(0.5f, 0.5f));
}

Layer::~Layer() {
  // A layer released without leaving the scene (a torn-down director) must not
  // stay behind in the dispatchers.
  if (registered_) unregisterHandlers();
}

// Handlers are registered before the children enter, so a layer hears input
// before the layers it holds when their priorities are equal.
void Layer::onEnter() {
  registered_ = true;
  registerHandlers();
  Node::onEnter();
}

void Layer::onExit() {
  unregisterHandlers();
  registered_ = false;
  Node::onExit();
}

void Layer::registerHandlers() {
  if (!registered_) return;
  Director& director = Director::shared();
  if (touchEnabled_) {
    if (touchMode_ == TouchMode::AllAtOnce)
      director.touchDispatcher().addStandardDelegate(this, touchPriority_);
    else
      director.touchDispatcher().addTargetedDelegate(this, touchPriority_, swallowsTouches_);
  }
  if (keypadEnabled_) director.keypadDispatcher().addDelegate(this);
}

void Layer::unregisterHandlers() {
  Director& director = Director::shared();
  director.touchDispatcher().removeDelegate(static_cast<StandardTouchDelegate*>(this));
  director.touchDispatcher().removeDelegate(static_cast<TargetedTouchDelegate*>(this));
  director.keypadDispatcher().removeDelegate(this);
}

// Changing how the layer takes touches while it runs: register again with the
// new settings. The key pad registration is left alone.
namespace {
void reregisterTouch(Layer& layer, bool registered, bool enabled, Layer::TouchMode mode, int priority,
                     bool swallows) {
  if (!registered) return;
  TouchDispatcher& touches = Director::shared().touchDispatcher();
  touches.removeDelegate(static_cast<StandardTouchDelegate*>(&layer));
  touches.removeDelegate(static_cast<TargetedTouchDelegate*>(&layer));
  if (!enabled) return;
  if (mode == Layer::TouchMode::AllAtOnce)
    touches.addStandardDelegate(&layer, priority);
  else
    touches.addTargetedDelegate(&layer, priority, swallows);
}
}  // namespace

void Layer::setTouchEnabled(bool enabled) {
  if (touchEnabled_ == enabled) return;
  touchEnabled_ = enabled;
  reregisterTouch(*this, registered_, touchEnabled_, touchMode_, touchPriority_, swallowsTouches_);
}

void Layer::setTouchMode(TouchMode mode) {
  if (touchMode_ == mode) return;
  touchMode_ = mode;
  if (touchEnabled_) reregisterTouch(*this, registered_, touchEnabled_, touchMode_, touchPriority_, swallowsTouches_);
}

void Layer::setTouchPriority(int priority) {
  if (touchPriority_ == priority) return;
  touchPriority_ = priority;
  if (touchEnabled_) reregisterTouch(*this, registered_, touchEnabled_, touchMode_, touchPriority_, swallowsTouches_);
}

void Layer::setSwallowsTouches(bool swallows) {
  if (swallowsTouches_ == swallows) return;
  swallowsTouches_ = swallows;
  if (touchEnabled_ && touchMode_ == TouchMode::OneByOne)
    reregisterTouch(*this, registered_, touchEnabled_, touchMode_, touchPriority_, swallowsTouches_);
}

void Layer::setKeypadEnabled(bool enabled) {
  if (keypadEnabled_ == enabled) return;
  keypadEnabled_ = enabled;
  if (!registered_) return;
  KeypadDispatcher& keypad = Director::shared().keypadDispatcher();
  if (enabled)
    keypad.addDelegate(this);
  else
    keypad.removeDelegate(this);
}

}  // namespace engine

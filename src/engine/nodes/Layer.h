#pragma once
// A window-sized node that can take touches and the back key. Handlers are
// registered while the layer is in the running scene.
#include "engine/input/Touch.h"
#include "engine/nodes/Node.h"

namespace engine {

class Layer : public Node, public StandardTouchDelegate, public TargetedTouchDelegate, public KeypadDelegate {
 public:
  enum class TouchMode { AllAtOnce, OneByOne };

  static Layer* create();
  Layer();
  ~Layer() override;

  bool isTouchEnabled() const { return touchEnabled_; }
  void setTouchEnabled(bool enabled);
  TouchMode getTouchMode() const { return touchMode_; }
  void setTouchMode(TouchMode mode);
  int getTouchPriority() const { return touchPriority_; }
  void setTouchPriority(int priority);
  // Only for one-by-one mode: a claimed touch is not offered to lower handlers.
  void setSwallowsTouches(bool swallows);
  bool isKeypadEnabled() const { return keypadEnabled_; }
  void setKeypadEnabled(bool enabled);

  void onEnter() override;
  void onExit() override;

 private:
  void registerHandlers();
  void unregisterHandlers();

  bool touchEnabled_ = false;
  bool keypadEnabled_ = false;
  bool swallowsTouches_ = true;
  TouchMode touchMode_ = TouchMode::AllAtOnce;
  int touchPriority_ = 0;
  bool registered_ = false;
};

}  // namespace engine

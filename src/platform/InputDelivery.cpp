/*
 * Turns one input event into a call on the engine or the application and reports whether it fitted
 * the state at that moment. Whether a touch is down is asked of the touch dispatcher for each
 * event, so no second record of touches has to be kept in step; the background flag is the only
 * state that changes here.
 */
#include "platform/InputDelivery.h"

#include "engine/core/Log.h"
#include "engine/director/Application.h"
#include "engine/director/Director.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/system/HeadlessDialogBackend.h"

namespace platform {

bool InputDelivery::deliver(const InputEvent& event) {
  using Kind = InputEvent::Kind;
  engine::Director& director = engine::Director::shared();
  engine::TouchDispatcher& touches = director.touchDispatcher();
  // A list of one, since an event carries a single finger: two fingers moving together arrive as
  // two calls. The cases below that are not touches ignore it.
  const engine::TouchDispatcher::ViewPoints points{{event.id, engine::Vec2(event.x, event.y)}};

  switch (event.kind) {
    case Kind::Down:
      if (touches.isTouchDown(event.id)) return false;
      touches.touchesBegan(points);
      return true;
    case Kind::Move:
      if (!touches.isTouchDown(event.id)) return false;
      touches.touchesMoved(points);
      return true;
    case Kind::Up:
      if (!touches.isTouchDown(event.id)) return false;
      touches.touchesEnded(points);
      return true;
    case Kind::Back:
      director.keypadDispatcher().dispatchBack();
      return true;
    case Kind::Background:
      if (background_) return false;
      // Set before the calls below, so anything they run that asks isInBackground() already gets
      // true.
      background_ = true;
      // Fingers that were down when the app lost the screen never end normally.
      touches.cancelAllTouches();
      app_.applicationDidEnterBackground();
      return true;
    case Kind::Foreground:
      if (!background_) return false;
      background_ = false;
      app_.applicationWillEnterForeground();
      return true;
    case Kind::Answer:
      if (!dialogs_ || !dialogs_->answerPendingConfirmation(event.name)) {
        engine::logAt(engine::LogLevel::Warning, "Host: no open confirmation dialog takes the answer \"%s\"", event.name.c_str());
        return false;
      }
      return true;
    case Kind::Quit:
      return false;
  }
  return false;
}

}  // namespace platform

/*
 * Translates SDL events into the host's input events in two stages. Mouse, finger, key and quit
 * events are turned into output at once, while window events only update flags. At the end of a
 * poll the flags are weighed together and at most one background or foreground event is added. The
 * mouse and the fingers share one range of touch ids, so each checks what the other holds before
 * starting a touch.
 */
#include "platform/SdlInputTranslator.h"

namespace platform {

namespace {

InputEvent touchEvent(InputEvent::Kind kind, float x, float y, int id) {
  InputEvent event;
  event.kind = kind;
  event.x = x;
  event.y = y;
  event.id = id;
  return event;
}

// The frame keeps its default of 1, as in touchEvent, until the caller sets the real one.
InputEvent plainEvent(InputEvent::Kind kind) {
  InputEvent event;
  event.kind = kind;
  return event;
}

}  // namespace

// With the mouse down and fingers on ids 1 and 3, it tries 0 and 1, finds them taken and returns
// 2. The loop ends because only finitely many ids are held.
int SdlInputTranslator::touchIdForNewFinger() const {
  // The smallest id not held by the mouse or another finger, as a phone numbers them.
  for (int id = 0;; ++id) {
    bool taken = mouseDown_ && id == 0;
    for (const auto& [finger, touchId] : fingers_) taken = taken || touchId == id;
    if (!taken) return id;
  }
}

void SdlInputTranslator::translate(const SDL_Event& event, std::vector<InputEvent>& out) {
  using Kind = InputEvent::Kind;
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
      // Mouse events that SDL makes up from fingers come as finger events too.
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
      // A second press without a release between would start touch 0 twice.
      if (mouseDown_) break;
      for (const auto& [finger, touchId] : fingers_)
        if (touchId == 0) return;  // a finger holds touch 0
      mouseDown_ = true;
      out.push_back(touchEvent(Kind::Down, static_cast<float>(event.button.x), static_cast<float>(event.button.y), 0));
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
      out.push_back(touchEvent(Kind::Move, static_cast<float>(event.motion.x), static_cast<float>(event.motion.y), 0));
      break;
    case SDL_MOUSEBUTTONUP:
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
      mouseDown_ = false;
      out.push_back(touchEvent(Kind::Up, static_cast<float>(event.button.x), static_cast<float>(event.button.y), 0));
      break;

    case SDL_FINGERDOWN: {
      // A finger already in the map keeps its id; a second down for it is dropped.
      if (fingers_.count(event.tfinger.fingerId)) break;
      const int id = touchIdForNewFinger();
      fingers_[event.tfinger.fingerId] = id;
      // SDL gives finger positions as fractions of the window: 0.25 in a window 480 points wide is
      // 120.
      out.push_back(touchEvent(Kind::Down, event.tfinger.x * width_, event.tfinger.y * height_, id));
      break;
    }
    case SDL_FINGERMOTION: {
      auto found = fingers_.find(event.tfinger.fingerId);
      if (found == fingers_.end()) break;
      out.push_back(touchEvent(Kind::Move, event.tfinger.x * width_, event.tfinger.y * height_, found->second));
      break;
    }
    case SDL_FINGERUP: {
      auto found = fingers_.find(event.tfinger.fingerId);
      if (found == fingers_.end()) break;
      out.push_back(touchEvent(Kind::Up, event.tfinger.x * width_, event.tfinger.y * height_, found->second));
      // Erased after its id has been read for the up event; from here on a new finger may take
      // that id.
      fingers_.erase(found);
      break;
    }

    case SDL_KEYDOWN:
      // Holding the key down gives one back event, not a stream of them.
      if (event.key.repeat) break;
      if (event.key.keysym.scancode == SDL_SCANCODE_ESCAPE || event.key.keysym.scancode == SDL_SCANCODE_BACKSPACE ||
          event.key.keysym.scancode == SDL_SCANCODE_AC_BACK)
        out.push_back(plainEvent(Kind::Back));
      break;

    case SDL_WINDOWEVENT:
      // Nothing is sent from here. A state that is undone within the same poll must leave no
      // trace, so finishPoll decides.
      switch (event.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
          minimized_ = true;
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
          minimized_ = false;
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          focused_ = false;
          // Noted when the loss arrives, because the dialog may have closed again by the time the
          // flags are weighed.
          if (dialogOpen_) focusLossExcused_ = true;
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          focused_ = true;
          break;
        default:
          break;
      }
      break;

    case SDL_QUIT:
      out.push_back(plainEvent(Kind::Quit));
      break;
    default:
      break;
  }
}

void SdlInputTranslator::finishPoll(std::vector<InputEvent>& out) {
  // A focus loss that came while our own dialog box was open is excused until
  // the window has the focus again.
  focusLossExcused_ = focusLossExcused_ && !focused_;
  // Minimising or hiding the window counts even while a dialog is open; only a focus loss can be
  // excused. After a dialog, regaining the focus ends the excuse, so the next loss with no dialog
  // open sends a background event.
  const bool away = minimized_ || (!focused_ && !focusLossExcused_);
  // background_ holds the last state sent, so background and foreground events strictly alternate.
  if (away == background_) return;
  background_ = away;
  out.push_back(plainEvent(away ? InputEvent::Kind::Background : InputEvent::Kind::Foreground));
}

}  // namespace platform

#pragma once
// Turns a window's SDL events into the host's input events, the same ones an
// input script holds: the mouse is touch 0 while its left button is down,
// fingers are touches with small ids, Escape, Backspace and the Android back
// key are the back key, and the window going away (minimised, hidden, or
// losing the focus) sends the app to the background.
#include <SDL.h>

#include <map>
#include <vector>

#include "platform/InputScript.h"

namespace platform {

class SdlInputTranslator {
 public:
  // The window in points: finger positions come normalised to it.
  SdlInputTranslator(int widthPoints, int heightPoints) : width_(widthPoints), height_(heightPoints) {}

  // Appends the events `event` stands for (often none). Frames are left to the caller.
  void translate(const SDL_Event& event, std::vector<InputEvent>& out);
  // Call after the events of one poll: appends a background or foreground
  // event when the window's state changed over the poll, so that a focus lost
  // and regained within one poll (a blocking message box) sends nothing.
  void finishPoll(std::vector<InputEvent>& out);

  // While one of the game's own dialogs is open its box takes the focus;
  // that does not send the app to the background, and neither does the
  // focus loss that is still pending when the box closes.
  void setDialogOpen(bool open) { dialogOpen_ = open; }

  bool isInBackground() const { return background_; }

 private:
  int touchIdForNewFinger() const;

  int width_, height_;
  // Which pointer of the window is which touch id: SDL names fingers its own
  // way, and a poll is translated before any of it is delivered, so this
  // cannot be read from the touch dispatcher, which alone says what is down.
  bool mouseDown_ = false;               // the mouse holds touch 0
  std::map<SDL_FingerID, int> fingers_;  // SDL's finger → our touch id
  bool focused_ = true;
  bool minimized_ = false;
  bool dialogOpen_ = false;
  bool focusLossExcused_ = false;
  bool background_ = false;
};

}  // namespace platform

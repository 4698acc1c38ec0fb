#pragma once
// The dialogs of the browser page: a confirmation is the page's overlay
// (Module.halcyra.confirm), whose answer comes back through
// halcyra_dialog_answer and reaches the game as the chosen button's
// notification at the start of the next frame, as on the desktop. Without an
// overlay the answer is No. Message boxes go to the page and do not wait.
#include <deque>

#include "engine/system/Dialogs.h"

namespace platform::web {

class PageDialogBackend : public engine::DialogBackend {
 public:
  PageDialogBackend();
  ~PageDialogBackend() override;

  void showMessageBox(const std::string& text, const std::string& title) override;
  void showConfirmDialog(const engine::ConfirmRequest& request) override;

  // The page's answer to the oldest confirmation shown; false when none is open.
  bool answer(bool yes);

 private:
  std::deque<engine::ConfirmRequest> open_;
};

}  // namespace platform::web

extern "C" {
// The player chose Yes (1) or No (0) on the page's overlay.
void halcyra_dialog_answer(int yes);
}

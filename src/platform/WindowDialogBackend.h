#pragma once
// The dialogs of a window session: SDL message boxes, plus what the host
// needs to know about them. It tells whether one of them is open (its box
// takes the window's focus, which must not send the app to the background),
// and reports each answer of a confirmation as it reaches the engine thread,
// so that a recorded session can replay it.
#include <SDL.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/system/Dialogs.h"

namespace platform {

class WindowDialogBackend : public engine::DialogBackend {
 public:
  using AnswerListener = std::function<void(const std::string& answer)>;

  // `inner` shows the boxes; null makes SDL message boxes parented to `window`.
  WindowDialogBackend(SDL_Window* window, AnswerListener onAnswer,
                      std::shared_ptr<engine::DialogBackend> inner = nullptr);
  ~WindowDialogBackend() override;

  void showMessageBox(const std::string& text, const std::string& title) override;
  void showConfirmDialog(const engine::ConfirmRequest& request) override;

  // Engine thread only.
  bool isDialogOpen() const { return messageBoxOpen_ || !pending_.empty(); }

 private:
  void answered(const std::string& name);
  bool observes(const std::string& name) const;

  std::shared_ptr<engine::DialogBackend> inner_;
  AnswerListener onAnswer_;
  bool messageBoxOpen_ = false;
  std::vector<engine::ConfirmRequest> pending_;  // shown, not answered yet
};

}  // namespace platform

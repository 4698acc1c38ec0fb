/*
 * Wraps another dialog backend and tracks what is open. A message box counts as open while the
 * inner call blocks; a confirmation counts from showConfirmDialog until one of its two
 * notifications arrives, which this object observes itself. answered() then drops the request,
 * stops watching names that no other pending request uses, and passes the name to the listener.
 */
#include "platform/WindowDialogBackend.h"

#include "engine/core/NotificationCenter.h"
#include "platform/SdlDialogBackend.h"

namespace platform {

WindowDialogBackend::WindowDialogBackend(SDL_Window* window, AnswerListener onAnswer,
                                         std::shared_ptr<engine::DialogBackend> inner)
    : inner_(inner ? std::move(inner) : std::make_shared<SdlDialogBackend>(window)),
      onAnswer_(std::move(onAnswer)) {}

WindowDialogBackend::~WindowDialogBackend() { engine::NotificationCenter::shared().removeAllObservers(this); }

void WindowDialogBackend::showMessageBox(const std::string& text, const std::string& title) {
  // The box blocks this thread until it is closed.
  messageBoxOpen_ = true;
  inner_->showMessageBox(text, title);
  messageBoxOpen_ = false;
}

bool WindowDialogBackend::observes(const std::string& name) const {
  for (const engine::ConfirmRequest& request : pending_)
    if (request.yesNotification == name || request.noNotification == name) return true;
  return false;
}

void WindowDialogBackend::showConfirmDialog(const engine::ConfirmRequest& request) {
  for (const std::string& name : {request.yesNotification, request.noNotification}) {
    if (observes(name)) continue;
    engine::NotificationCenter::shared().addObserver(this, name, [this, name](engine::Ref*) { answered(name); });
  }
  // Recorded before the box is shown, so that even an answer posted from within the inner call
  // finds its request.
  pending_.push_back(request);
  inner_->showConfirmDialog(request);
}

void WindowDialogBackend::answered(const std::string& name) {
  for (auto it = pending_.begin(); it != pending_.end(); ++it) {
    if (it->yesNotification != name && it->noNotification != name) continue;
    // Copied because erase destroys the element, while both names are still needed below.
    const engine::ConfirmRequest request = *it;
    pending_.erase(it);
    for (const std::string& watched : {request.yesNotification, request.noNotification})
      if (!observes(watched)) engine::NotificationCenter::shared().removeObserver(this, watched);
    if (onAnswer_) onAnswer_(name);
    return;
  }
}

}  // namespace platform

/*
 * Keeps the latest message and at most one open confirmation under a mutex and logs both; a
 * matching answer closes the confirmation and posts its name as a notification.
 */
#include "engine/system/HeadlessDialogBackend.h"

#include "engine/core/Log.h"
#include "engine/core/NotificationCenter.h"

namespace engine {

void HeadlessDialogBackend::showMessageBox(const std::string& text, const std::string& title) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    lastText_ = text;
    lastTitle_ = title;
  }
  // "title: text", the line tests and scripts look for.
  log("%s: %s", title.c_str(), text.c_str());
}

void HeadlessDialogBackend::showConfirmDialog(const ConfirmRequest& request) {
  bool replaced;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Noted under the lock because the next line overwrites the evidence; the logging waits until
    // the lock is gone.
    replaced = pending_.has_value();
    pending_ = request;
  }
  if (replaced) logAt(LogLevel::Warning, "dialog: an unanswered confirmation was replaced");
  log("dialog: confirmation \"%s\": %s [%s / %s]", request.title.c_str(), request.message.c_str(),
      request.yesNotification.c_str(), request.noNotification.c_str());
}

std::optional<ConfirmRequest> HeadlessDialogBackend::pendingConfirmation() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return pending_;
}

bool HeadlessDialogBackend::answerPendingConfirmation(const std::string& name) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // The comparison is exact: with "yes" and "no" on offer, "Yes" returns false and the dialog
    // stays open.
    if (!pending_ || (name != pending_->yesNotification && name != pending_->noNotification))
      return false;
    // Cleared in the same locked section as the check, so two threads answering at once cannot
    // both post.
    pending_.reset();
  }
  log("dialog: confirmation answered %s", name.c_str());
  // Posted outside the lock: a handler may open the next dialog at once.
  NotificationCenter::shared().postNotification(name);
  return true;
}

std::string HeadlessDialogBackend::lastMessageText() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return lastText_;
}

std::string HeadlessDialogBackend::lastMessageTitle() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return lastTitle_;
}

}  // namespace engine

/*
 * Shows dialogs through the page's hooks and turns its replies into notification names.
 * Confirmations wait in open_ in the order shown, and answer() takes the front one, so replies
 * must arrive in that order. The exported halcyra_dialog_answer finds the backend through
 * `current`, which the constructor sets.
 */
#include "platform/web/PageDialogBackend.h"

#include <emscripten.h>

#include "engine/core/Log.h"
#include "platform/web/PageHooks.h"
#include "platform/web/PageInbox.h"

namespace platform::web {

namespace {
PageDialogBackend* current = nullptr;  // the page has one game, so one backend
}  // namespace

PageDialogBackend::PageDialogBackend() { current = this; }

PageDialogBackend::~PageDialogBackend() {
  // A backend created later may have taken over `current`; it must stay registered.
  if (current == this) current = nullptr;
}

void PageDialogBackend::showMessageBox(const std::string& text, const std::string& title) {
  engine::log("dialog: message box \"%s\": %s", title.c_str(), text.c_str());
  pageMessage(title, text);
}

void PageDialogBackend::showConfirmDialog(const engine::ConfirmRequest& request) {
  engine::log("dialog: confirmation \"%s\": %s", request.title.c_str(), request.message.c_str());
  // Queued before the page is asked, since its hook may answer within that very call.
  open_.push_back(request);
  if (!pageConfirm(request.title, request.message)) {
    engine::logAt(engine::LogLevel::Warning, "dialog: the page shows no confirmations; answering %s",
                  request.noNotification.c_str());
    answer(false);
  }
}

bool PageDialogBackend::answer(bool yes) {
  if (open_.empty()) return false;
  const engine::ConfirmRequest request = open_.front();
  open_.pop_front();
  queueAnswer(yes ? request.yesNotification : request.noNotification);
  return true;
}

}  // namespace platform::web

extern "C" EMSCRIPTEN_KEEPALIVE void halcyra_dialog_answer(int yes) {
  using platform::web::current;
  if (!current || !current->answer(yes != 0))
    engine::logAt(engine::LogLevel::Warning, "dialog: an answer came with no confirmation open");
}

#pragma once
// Dialogs without a screen: each is written to the log, and an open
// confirmation stays pending until something answers it (the host's input
// script, or a test).
#include <mutex>
#include <optional>
#include <string>

#include "engine/system/Dialogs.h"

namespace engine {

class HeadlessDialogBackend : public DialogBackend {
 public:
  void showMessageBox(const std::string& text, const std::string& title) override;
  // A new confirmation replaces one still open, which then never gets an answer.
  void showConfirmDialog(const ConfirmRequest& request) override;

  std::optional<ConfirmRequest> pendingConfirmation() const;
  // Posts `name` and closes the dialog when it is one of the open dialog's two
  // names; otherwise (or with no dialog open) changes nothing and returns false.
  bool answerPendingConfirmation(const std::string& name);

  // The last message box shown, for checks; empty title and text before any.
  std::string lastMessageText() const;
  std::string lastMessageTitle() const;

 private:
  mutable std::mutex mutex_;
  std::optional<ConfirmRequest> pending_;
  std::string lastText_;
  std::string lastTitle_;
};

}  // namespace engine

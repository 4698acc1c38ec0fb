// The desktop has no rating prompt or reward service; those calls are only
// logged. The confirmation dialog is the host's own.
#include "app/AppiraterHelper.h"
#include "app/KiipHelper.h"
#include "app/PlatformDialog.h"
#include "engine/core/Log.h"
#include "engine/core/NotificationCenter.h"
#include "engine/system/Dialogs.h"

// The flag only changes the logged text; nothing is remembered between calls.
void AppiraterHelper::AppEnteredForeground(bool canPromptForRating) {
  engine::logAt(engine::LogLevel::Debug, "Rating prompt: entered foreground (%s)",
                canPromptForRating ? "true" : "false");
}

void AppiraterHelper::UserDidSignificantEvent(bool canPromptForRating) {
  engine::logAt(engine::LogLevel::Debug, "Rating prompt: significant event (%s)",
                canPromptForRating ? "true" : "false");
}

void KiipHelper::saveMoment(const char* moment) {
  // Passing null to %s is undefined, so a null moment is logged as empty text.
  engine::logAt(engine::LogLevel::Debug, "Reward moment: %s", moment ? moment : "");
}

// The call returns no answer; it arrives as a notification under one of the two names.
void showDialogEx(const std::string& message, const std::string& title,
                  const std::string& yesNotification, const std::string& noNotification) {
  engine::showConfirmDialog(message, title, yesNotification, noNotification);
}

// Posts the name as given, with no check that a dialog is waiting for it.
void nativeNotify(const std::string& name) {
  engine::NotificationCenter::shared().postNotification(name);
}

#pragma once
// The platform's yes/no confirmation dialog. The answer comes back as the name
// of the chosen button, given to nativeNotify, possibly on the platform's
// user-interface thread; it reaches observers on the engine's thread.
#include <string>

// Shows the dialog and returns at once.
void showDialogEx(const std::string& message, const std::string& title,
                  const std::string& yesNotification, const std::string& noNotification);

// Posts `name` on the notification centre, with no object. Safe from any thread.
void nativeNotify(const std::string& name);

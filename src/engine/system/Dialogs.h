#pragma once
// Dialogs the game shows through the platform: a message box, and a yes/no
// confirmation whose answer comes back later as a notification (the name of
// the chosen button, posted on the NotificationCenter, possibly from another
// thread). The host picks the backend: a real window's or the headless one.
#include <memory>
#include <string>

namespace engine {

struct ConfirmRequest {
  std::string message;
  std::string title;
  std::string yesNotification;
  std::string noNotification;
};

class DialogBackend {
 public:
  virtual ~DialogBackend() = default;
  virtual void showMessageBox(const std::string& text, const std::string& title) = 0;
  // Must not block the frame loop; the answer is posted when the user gives it.
  virtual void showConfirmDialog(const ConfirmRequest& request) = 0;
};

// Null puts back the default, a headless backend.
void setDialogBackend(std::shared_ptr<DialogBackend> backend);
std::shared_ptr<DialogBackend> dialogBackend();

void showMessageBox(const std::string& text, const std::string& title);
void showConfirmDialog(const std::string& message, const std::string& title,
                       const std::string& yesNotification, const std::string& noNotification);

}  // namespace engine

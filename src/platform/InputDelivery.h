#pragma once
// Hands input events, live or scripted, to the engine and the application:
// touches to the director's touch dispatcher (which alone knows which touches
// are down: a window's and a script's touches meet there), the back key to its key pad
// dispatcher, background and foreground to the app's handlers (on real
// transitions only, once each), and a scripted answer to the open
// confirmation dialog.
#include <memory>

#include "platform/InputScript.h"

namespace engine {
class Application;
class HeadlessDialogBackend;
}  // namespace engine

namespace platform {

class InputDelivery {
 public:
  // `dialogs` answers scripted `answer` events; null where dialogs are real boxes.
  InputDelivery(engine::Application& app, std::shared_ptr<engine::HeadlessDialogBackend> dialogs)
      : app_(app), dialogs_(std::move(dialogs)) {}

  // False when the event does not fit the current state and was dropped: a
  // touch that moves or ends without being down or starts twice, a background
  // while in the background, a foreground while in the foreground, an answer
  // that no open dialog takes. Quit is not delivered here; the host stops.
  bool deliver(const InputEvent& event);

  bool isInBackground() const { return background_; }

 private:
  engine::Application& app_;
  std::shared_ptr<engine::HeadlessDialogBackend> dialogs_;
  bool background_ = false;
};

}  // namespace platform

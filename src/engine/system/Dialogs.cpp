/*
 * Forwards dialog requests to one process-wide backend, held in a slot behind a mutex and filled
 * with a headless one on first use when none is set.
 */
#include "engine/system/Dialogs.h"

#include <mutex>

#include "engine/system/HeadlessDialogBackend.h"

namespace engine {
namespace {

struct BackendSlot {
  std::mutex mutex;
  std::shared_ptr<DialogBackend> backend;
};

BackendSlot& slot() {
  static BackendSlot s;
  return s;
}

}  // namespace

void setDialogBackend(std::shared_ptr<DialogBackend> backend) {
  std::lock_guard<std::mutex> lock(slot().mutex);
  slot().backend = std::move(backend);
}

// The caller gets its own shared reference and the lock ends here, so a concurrent
// setDialogBackend cannot destroy a backend in mid-call.
std::shared_ptr<DialogBackend> dialogBackend() {
  std::lock_guard<std::mutex> lock(slot().mutex);
  if (!slot().backend) slot().backend = std::make_shared<HeadlessDialogBackend>();
  return slot().backend;
}

void showMessageBox(const std::string& text, const std::string& title) {
  dialogBackend()->showMessageBox(text, title);
}

void showConfirmDialog(const std::string& message, const std::string& title,
                       const std::string& yesNotification, const std::string& noNotification) {
  dialogBackend()->showConfirmDialog({message, title, yesNotification, noNotification});
}

}  // namespace engine

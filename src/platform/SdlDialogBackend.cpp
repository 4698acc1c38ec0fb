#include "platform/SdlDialogBackend.h"

#include <memory>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/core/NotificationCenter.h"

namespace platform {
namespace {
constexpr int kNoButton = 0;
constexpr int kYesButton = 1;
}  // namespace

// Held jointly by the backend and each confirmation still running, so the shower and the mutex
// stay valid after the backend is destroyed. The mutex guards closed; the shower is set in the
// constructor and only read afterwards.
struct SdlDialogBackend::Shared {
  MessageBoxShower shower;
  std::mutex mutex;
  bool closed = false;  // the backend is gone: post nothing more
};

SdlDialogBackend::SdlDialogBackend(SDL_Window* parent, MessageBoxShower shower)
    : parent_(parent), shared_(std::make_shared<Shared>()) {
  if (shower)
    shared_->shower = std::move(shower);
  else
    shared_->shower = [](const SDL_MessageBoxData& data, int* buttonId) {
      return SDL_ShowMessageBox(&data, buttonId);
    };
}

SdlDialogBackend::~SdlDialogBackend() {
  // Waits for a worker that is posting at this moment; later ones see closed and post nothing.
  // Workers do not hold the lock while their box is open, so this never waits for the user.
  std::lock_guard<std::mutex> lock(shared_->mutex);
  shared_->closed = true;
}

void SdlDialogBackend::showMessageBox(const std::string& text, const std::string& title) {
  engine::log("dialog: message box \"%s\": %s", title.c_str(), text.c_str());
  // The single button answers both Return and Escape, so the id it reports is not looked at.
  const SDL_MessageBoxButtonData ok = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT |
                                           SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT,
                                       0, "OK"};
  const SDL_MessageBoxData data = {SDL_MESSAGEBOX_INFORMATION, parent_, title.c_str(), text.c_str(),
                                   1, &ok, nullptr};
  int button = -1;
  if (shared_->shower(data, &button) < 0)
    engine::logAt(engine::LogLevel::Warning, "dialog: cannot show a message box: %s", SDL_GetError());
}

namespace {

using ConfirmJob = std::function<void()>;

int runConfirmJob(void* data) {
  // Takes ownership of the job, so it is deleted on this thread when the function ends.
  std::unique_ptr<ConfirmJob> job(static_cast<ConfirmJob*>(data));
  (*job)();
  return 0;
}

}  // namespace

void SdlDialogBackend::showConfirmDialog(const engine::ConfirmRequest& request) {
  engine::log("dialog: confirmation \"%s\": %s", request.title.c_str(), request.message.c_str());
  std::shared_ptr<Shared> shared = shared_;
  auto run = [shared, request] {
    // The question may be destructive (the reset): Return, like Escape,
    // answers No; Yes takes a deliberate click.
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, kNoButton, "No"},
        {0, kYesButton, "Yes"},
    };
    // No parent: the window belongs to the engine's thread.
    const SDL_MessageBoxData data = {SDL_MESSAGEBOX_WARNING, nullptr, request.title.c_str(),
                                     request.message.c_str(), 2, buttons, nullptr};
    int button = -1;
    const bool shown = shared->shower(data, &button) >= 0;
    if (!shown)
      engine::logAt(engine::LogLevel::Warning, "dialog: cannot show a confirmation (%s); answering %s",
                    SDL_GetError(), request.noNotification.c_str());
    const std::string& answer = shown && button == kYesButton ? request.yesNotification
                                                              : request.noNotification;
    std::lock_guard<std::mutex> lock(shared->mutex);
    if (!shared->closed) engine::NotificationCenter::shared().postNotification(answer);
  };
  // An SDL thread rather than std::thread: SDL keeps its error text per
  // thread and frees it only when one of its own threads ends. Detached: the
  // user may leave the dialog open as long as they like, and quitting must
  // not wait for it.
  auto* job = new ConfirmJob(std::move(run));
  SDL_Thread* thread = SDL_CreateThread(&runConfirmJob, "halcyra-confirm", job);
  if (!thread) {
    delete job;
    engine::logAt(engine::LogLevel::Warning,
                  "dialog: cannot start the confirmation thread: %s; answering %s", SDL_GetError(),
                  request.noNotification.c_str());
    engine::NotificationCenter::shared().postNotification(request.noNotification);
    return;
  }
  SDL_DetachThread(thread);
}

}  // namespace platform

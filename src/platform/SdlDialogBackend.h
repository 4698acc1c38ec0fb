#pragma once
// Dialogs in SDL message boxes. The message box waits for its button on the
// calling thread; the confirmation runs on a worker thread so frames go on,
// and posts the chosen name from there (the notification centre queues it
// for the engine thread). Where SDL cannot show a box (no display), the
// dialog is logged and a confirmation is answered "no".
#include <functional>
#include <memory>
#include <string>

#include <SDL.h>

#include "engine/system/Dialogs.h"

namespace platform {

class SdlDialogBackend : public engine::DialogBackend {
 public:
  // Same contract as SDL_ShowMessageBox; replaceable so the threading can be
  // checked without a display.
  using MessageBoxShower = std::function<int(const SDL_MessageBoxData& data, int* buttonId)>;

  explicit SdlDialogBackend(SDL_Window* parent = nullptr, MessageBoxShower shower = nullptr);
  // An answer still to come is dropped rather than posted after the backend is gone.
  ~SdlDialogBackend() override;

  void showMessageBox(const std::string& text, const std::string& title) override;
  void showConfirmDialog(const engine::ConfirmRequest& request) override;

 private:
  struct Shared;
  SDL_Window* parent_;
  std::shared_ptr<Shared> shared_;
};

}  // namespace platform

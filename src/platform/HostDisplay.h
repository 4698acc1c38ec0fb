#pragma once
// What the host draws into: a window with a vsynced SDL renderer, or, when
// headless, SDL's software renderer on an offscreen surface. Either way the
// engine's renderer draws the same; the size is given in points, and a HiDPI
// window has more pixels per point.
#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/rendering/Renderer.h"

namespace platform {

class HostDisplay {
 public:
  // SDL's video must be up. Null with the reason in `error` on failure.
  static std::unique_ptr<HostDisplay> openWindow(int widthPoints, int heightPoints, std::string& error);
  // One pixel per point; needs no display.
  static std::unique_ptr<HostDisplay> openHeadless(int widthPoints, int heightPoints, std::string& error);

  ~HostDisplay();
  HostDisplay(const HostDisplay&) = delete;
  HostDisplay& operator=(const HostDisplay&) = delete;

  SDL_Window* window() const { return window_; }  // null when headless
  SDL_Renderer* sdlRenderer() const { return sdl_; }
  engine::Renderer& renderer() { return *renderer_; }
  float pixelsPerPoint() const { return renderer_->getPixelsPerPoint(); }
  // Seconds between presents made back to back when the window opened:
  // about a refresh where presenting waits for vsync, next to nothing where
  // it does not. Empty when headless.
  const std::vector<double>& presentPeriods() const { return presentPeriods_; }

 private:
  HostDisplay() = default;

  SDL_Window* window_ = nullptr;
  SDL_Renderer* sdl_ = nullptr;  // owned unless offscreen_ owns it
  std::unique_ptr<engine::OffscreenTarget> offscreen_;
  std::unique_ptr<engine::Renderer> renderer_;
  std::vector<double> presentPeriods_;
};

}  // namespace platform

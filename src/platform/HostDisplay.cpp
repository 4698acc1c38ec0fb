#include "platform/HostDisplay.h"

#include "engine/core/Log.h"
#include "engine/rendering/TextureCache.h"

namespace platform {

std::unique_ptr<HostDisplay> HostDisplay::openWindow(int widthPoints, int heightPoints, std::string& error) {
  std::unique_ptr<HostDisplay> display(new HostDisplay);
#ifdef __EMSCRIPTEN__
  // A page gives the canvas's size in pixels already, as a phone gives its
  // screen's: one pixel per point.
  constexpr Uint32 kDensity = 0;
#else
  constexpr Uint32 kDensity = SDL_WINDOW_ALLOW_HIGHDPI;
#endif
  display->window_ = SDL_CreateWindow("Halcyra", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, widthPoints,
                                      heightPoints, SDL_WINDOW_SHOWN | kDensity);
  if (!display->window_) {
    error = std::string("cannot open a ") + std::to_string(widthPoints) + "x" + std::to_string(heightPoints) +
            " window: " + SDL_GetError();
    return nullptr;
  }
  engine::TextureCache::shared().setScaleMode(SDL_ScaleModeLinear);  // scaled pictures stay smooth
  display->sdl_ = SDL_CreateRenderer(display->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!display->sdl_) {
    engine::logAt(engine::LogLevel::Warning, "Host: no accelerated renderer (%s); drawing in software", SDL_GetError());
    display->sdl_ = SDL_CreateRenderer(display->window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!display->sdl_) {
    error = std::string("cannot make a renderer for the window: ") + SDL_GetError();
    return nullptr;
  }
  int pixelsWide = widthPoints, pixelsHigh = heightPoints;
  if (SDL_GetRendererOutputSize(display->sdl_, &pixelsWide, &pixelsHigh) != 0 || pixelsWide <= 0)
    pixelsWide = widthPoints;
  const float pixelsPerPoint = static_cast<float>(pixelsWide) / static_cast<float>(widthPoints);
  display->renderer_ = std::make_unique<engine::Renderer>(
      display->sdl_, engine::Size(static_cast<float>(widthPoints), static_cast<float>(heightPoints)),
      pixelsPerPoint);
  // Whether presenting waits for the display, measured once: a few black
  // frames presented back to back.
  constexpr int kPresents = 6;
  Uint64 last = 0;
  for (int i = 0; i < kPresents; ++i) {
    SDL_SetRenderDrawColor(display->sdl_, 0, 0, 0, 255);
    SDL_RenderClear(display->sdl_);
    SDL_RenderPresent(display->sdl_);
    const Uint64 now = SDL_GetPerformanceCounter();
    // The first present may wait for the window to be mapped: not a period.
    if (i > 1) display->presentPeriods_.push_back(static_cast<double>(now - last) / SDL_GetPerformanceFrequency());
    last = now;
  }
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(display->sdl_, &info) == 0)
    engine::log("Host: window %dx%d points, %dx%d pixels, renderer %s%s", widthPoints, heightPoints, pixelsWide,
                pixelsHigh, info.name, (info.flags & SDL_RENDERER_PRESENTVSYNC) ? " with vsync" : "");
  return display;
}

std::unique_ptr<HostDisplay> HostDisplay::openHeadless(int widthPoints, int heightPoints, std::string& error) {
  std::unique_ptr<HostDisplay> display(new HostDisplay);
  display->offscreen_ = std::make_unique<engine::OffscreenTarget>(widthPoints, heightPoints);
  if (!display->offscreen_->isValid()) {
    error = "cannot make a " + std::to_string(widthPoints) + "x" + std::to_string(heightPoints) +
            " offscreen surface: " + SDL_GetError();
    return nullptr;
  }
  display->sdl_ = display->offscreen_->sdlRenderer();
  // Linear headless too: SDL's software renderer blends a scaled picture
  // faster through its filtering path than through its nearest one
  // (measured in docs/PERFORMANCE.md), and captures look as in a window.
  engine::TextureCache::shared().setScaleMode(SDL_ScaleModeLinear);
  display->renderer_ = std::make_unique<engine::Renderer>(
      display->sdl_, engine::Size(static_cast<float>(widthPoints), static_cast<float>(heightPoints)), 1.0f);
  return display;
}

HostDisplay::~HostDisplay() {
  renderer_.reset();
  if (offscreen_) {
    offscreen_.reset();  // frees the textures made in its renderer
  } else if (sdl_) {
    engine::TextureCache::shared().rendererDestroyed(sdl_);
    SDL_DestroyRenderer(sdl_);
  }
  if (window_) SDL_DestroyWindow(window_);
}

}  // namespace platform

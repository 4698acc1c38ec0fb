/*
 * Hands an address to SDL_OpenURL and reports whether that worked; a failure is logged with SDL's
 * error text.
 */
#include "platform/SdlUrlOpener.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace platform {

engine::URLOpener sdlURLOpener() {
  return [](const std::string& url) {
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    engine::logAt(engine::LogLevel::Warning, "url: cannot open %s: %s", url.c_str(), SDL_GetError());
    return false;
  };
}

}  // namespace platform

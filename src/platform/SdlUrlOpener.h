#pragma once
// The window session's address opener: the system's browser or mail program
// through SDL_OpenURL. The engine checks the address before it gets here.
#include "engine/system/Urls.h"

namespace platform {

engine::URLOpener sdlURLOpener();

}  // namespace platform

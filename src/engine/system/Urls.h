#pragma once
// Opening a web or mail address in the system's browser or mail program.
// Only http:, https: and mailto: addresses are passed on; anything else
// (file:, javascript:, a bare path, ...) is refused and logged.
#include <functional>
#include <string>

namespace engine {

// True when `url` has one of the accepted schemes (any letter case), something
// after it, and no control characters.
bool isOpenableURL(const std::string& url);

// Refused addresses give false. An accepted one is recorded and handed to the
// opener; without one (headless) it is only logged. Returns the opener's result.
bool openURL(const std::string& url);

// The last accepted address; empty before any.
std::string lastOpenedURL();

// The host sets the window system's opener (platform/SdlUrlOpener.h); null
// goes back to headless.
using URLOpener = std::function<bool(const std::string& url)>;
void setURLOpener(URLOpener opener);

}  // namespace engine

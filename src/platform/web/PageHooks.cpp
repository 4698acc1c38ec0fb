#include "platform/web/PageHooks.h"

#include <emscripten.h>

// The page's functions are looked up at each call: the page may set them late,
// and a missing one must not break the game.
// clang-format off
EM_JS(int, halcyra_js_confirm, (const char* title, const char* message), {
  const hooks = Module["halcyra"];
  if (!hooks || typeof hooks.confirm !== "function") return 0;
  hooks.confirm(UTF8ToString(title), UTF8ToString(message));
  return 1;
});

EM_JS(void, halcyra_js_message, (const char* title, const char* text), {
  const hooks = Module["halcyra"];
  if (hooks && typeof hooks.message === "function") hooks.message(UTF8ToString(title), UTF8ToString(text));
});

EM_JS(int, halcyra_js_open_url, (const char* url), {
  const address = UTF8ToString(url);
  const hooks = Module["halcyra"];
  if (hooks && typeof hooks.openUrl === "function") return hooks.openUrl(address) === false ? 0 : 1;
  // The new tab gets no window.opener: it cannot steer this one.
  window.open(address, "_blank", "noopener,noreferrer");
  return 1;
});

EM_JS(void, halcyra_js_storage_flush, (), {
  const hooks = Module["halcyra"];
  if (hooks && typeof hooks.storageFlush === "function") hooks.storageFlush();
});

EM_JS(void, halcyra_js_frame, (double frame), {
  const hooks = Module["halcyra"];
  if (hooks && typeof hooks.onFrame === "function") hooks.onFrame(frame);
});

EM_JS(void, halcyra_js_stopped, (int status, double frame), {
  const hooks = Module["halcyra"];
  if (hooks && typeof hooks.onStop === "function") hooks.onStop(status, frame);
});
// clang-format on

namespace platform::web {

bool pageConfirm(const std::string& title, const std::string& message) {
  return halcyra_js_confirm(title.c_str(), message.c_str()) != 0;
}

void pageMessage(const std::string& title, const std::string& text) {
  halcyra_js_message(title.c_str(), text.c_str());
}

bool pageOpenUrl(const std::string& url) {
  // Only the game's own addresses come here; anything but a web or mail
  // address is refused rather than handed to the browser.
  if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0 && url.rfind("mailto:", 0) != 0)
    return false;
  return halcyra_js_open_url(url.c_str()) != 0;
}

namespace {
bool storageWritten = false;
}  // namespace

void noteStorageWrite() { storageWritten = true; }

void flushStorageIfWritten() {
  if (!storageWritten) return;
  storageWritten = false;
  halcyra_js_storage_flush();
}

void pageFrame(uint64_t frame) { halcyra_js_frame(static_cast<double>(frame)); }

void pageStopped(int status, uint64_t frame) { halcyra_js_stopped(status, static_cast<double>(frame)); }

}  // namespace platform::web

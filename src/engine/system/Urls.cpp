/*
 * Accepts or refuses an address by its characters and scheme, records an accepted one, and passes
 * it to the installed opener, with the record and the opener sharing one mutex.
 */
#include "engine/system/Urls.h"

#include <cctype>
#include <mutex>

#include "engine/core/Log.h"

namespace engine {
namespace {

struct UrlState {
  std::mutex mutex;
  URLOpener opener;
  std::string lastOpened;
};

UrlState& state() {
  static UrlState s;
  return s;
}

bool startsWithNoCase(const std::string& text, const char* prefix) {
  size_t i = 0;
  for (; prefix[i]; ++i) {
    if (i >= text.size()) return false;
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

}  // namespace

bool isOpenableURL(const std::string& url) {
  for (unsigned char c : url)
    if (c < 0x20 || c == 0x7f) return false;
  static const char* const kSchemes[] = {"https://", "http://", "mailto:"};
  for (const char* scheme : kSchemes) {
    if (startsWithNoCase(url, scheme)) return url.size() > std::char_traits<char>::length(scheme);
  }
  return false;
}

bool openURL(const std::string& url) {
  if (!isOpenableURL(url)) {
    // Outside text: control characters masked and length capped so it stays one log line.
    std::string shown;
    for (unsigned char c : url) shown += (c < 0x20 || c == 0x7f) ? '?' : static_cast<char>(c);
    logAt(LogLevel::Warning, "url: refused to open '%.200s': only http, https and mailto addresses",
          shown.c_str());
    return false;
  }
  URLOpener opener;
  {
    std::lock_guard<std::mutex> lock(state().mutex);
    // Recorded before the opener runs, so the address counts as last opened even if the opener
    // then returns false.
    state().lastOpened = url;
    opener = state().opener;
  }
  // The copied opener is called without the lock, so it may itself call setURLOpener or
  // lastOpenedURL without deadlocking.
  if (!opener) {
    log("url: open %s (headless, not opened)", url.c_str());
    return true;
  }
  log("url: open %s", url.c_str());
  return opener(url);
}

std::string lastOpenedURL() {
  std::lock_guard<std::mutex> lock(state().mutex);
  return state().lastOpened;
}

void setURLOpener(URLOpener opener) {
  std::lock_guard<std::mutex> lock(state().mutex);
  state().opener = std::move(opener);
}

}  // namespace engine

/*
 * Gathers the addresses given by the build into one shared ExternalLinks and opens them on
 * request. The social page and the credits go straight through openIfSet, while the feedback mail
 * first has its mailto address put together.
 */
#include "screens/ExternalLinks.h"

#include <cctype>

#include "engine/core/Log.h"
#include "engine/system/Urls.h"

#ifndef HALCYRA_SUPPORT_EMAIL
// These defaults let the file compile when the build does not define an address.
#define HALCYRA_SUPPORT_EMAIL ""
#endif
#ifndef HALCYRA_SOCIAL_PAGE_URL
#define HALCYRA_SOCIAL_PAGE_URL ""
#endif
#ifndef HALCYRA_CREDIT_GAME_URL
#define HALCYRA_CREDIT_GAME_URL ""
#endif
#ifndef HALCYRA_CREDIT_ENGINE_URL
#define HALCYRA_CREDIT_ENGINE_URL ""
#endif
#ifndef HALCYRA_CREDIT_MUSIC_URL
#define HALCYRA_CREDIT_MUSIC_URL ""
#endif
#ifndef HALCYRA_CREDIT_CLIPART_URL
#define HALCYRA_CREDIT_CLIPART_URL ""
#endif

namespace {

const char* const kFeedbackSubject = "Halcyra Feedback";

// Percent-encodes everything but the unreserved characters, for a mailto query.
std::string percentEncoded(const std::string& text) {
  static const char* const hex = "0123456789ABCDEF";
  std::string out;
  // The bytes are read as unsigned: isalnum must not get a negative value, and c >> 4 has to stay
  // within 0 to 15 to index hex. A space, 0x20, becomes "%20", so the feedback subject turns into
  // "Halcyra%20Feedback".
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

bool openIfSet(const std::string& address, const char* what) {
  if (address.empty()) {
    engine::log("No address is set for the %s; nothing opened", what);
    return false;
  }
  return engine::openURL(address);
}

}  // namespace

ExternalLinks ExternalLinks::fromBuild() {
  ExternalLinks links;
  links.supportMail = HALCYRA_SUPPORT_EMAIL;
  links.socialPage = HALCYRA_SOCIAL_PAGE_URL;
  // The order must match kEntryNames in CreditsScene.cpp, since an entry's tag is used as the
  // index here.
  links.credits[0] = HALCYRA_CREDIT_GAME_URL;
  links.credits[1] = HALCYRA_CREDIT_ENGINE_URL;
  links.credits[2] = HALCYRA_CREDIT_MUSIC_URL;
  links.credits[3] = HALCYRA_CREDIT_CLIPART_URL;
  return links;
}

ExternalLinks& ExternalLinks::shared() {
  // Filled once, on the first call. Callers get a reference, so a changed address holds for later
  // openings.
  static ExternalLinks links = fromBuild();
  return links;
}

bool openFeedbackMail() {
  const std::string& mailbox = ExternalLinks::shared().supportMail;
  // The mailbox is tested before "mailto:" is put in front, because the finished address is never
  // empty. openIfSet is called here for its log line and its false.
  if (mailbox.empty()) return openIfSet(mailbox, "feedback mail");
  return engine::openURL("mailto:" + mailbox + "?subject=" + percentEncoded(kFeedbackSubject));
}

bool openSocialPage() { return openIfSet(ExternalLinks::shared().socialPage, "social-network page"); }

bool openCreditPage(int index) {
  if (index < 0 || index >= ExternalLinks::kCreditCount) return false;
  return openIfSet(ExternalLinks::shared().credits[index], "credits entry");
}

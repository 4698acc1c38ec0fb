#pragma once
// The addresses the screens open outside the game: the support mailbox of the
// feedback button, the game's social-network page and the credits' pages.
// They come from the build (HALCYRA_SUPPORT_EMAIL, HALCYRA_SOCIAL_PAGE_URL,
// HALCYRA_CREDIT_*_URL); an empty one makes its button log and do nothing.
#include <string>

struct ExternalLinks {
  static constexpr int kCreditCount = 4;

  // The support mailbox, without "mailto:".
  std::string supportMail;
  std::string socialPage;
  // The game and its maker, the 2D engine, the music, the clip-art library.
  std::string credits[kCreditCount];

  // The build's addresses; tests may change them.
  static ExternalLinks& shared();
  static ExternalLinks fromBuild();
};

// A new mail to the support mailbox with the subject "Halcyra Feedback".
// False, with a log line, when no mailbox is set or it cannot be opened.
bool openFeedbackMail();
// The game's social-network page in the browser.
bool openSocialPage();
// Credit entry `index` (0 to 3) in the browser.
bool openCreditPage(int index);

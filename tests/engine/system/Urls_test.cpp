/*
 * Checks which addresses may be handed to the URL opener and what is recorded when none is set.
 * The opener is shared by the whole program, so each test sets the one it needs first.
 */
#include "engine/system/Urls.h"

#include <gtest/gtest.h>

#include "engine/TestFiles.h"

using enginetest::LogCapture;

namespace {

TEST(UrlsTest, OnlyWebAndMailAddressesReachTheOpener) {
  std::vector<std::string> opened;
  engine::setURLOpener([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  const struct {
    // A std::string and not a char pointer, so that the last case keeps its embedded NUL: 20
    // characters of address, the NUL and an x make the 22 given.
    std::string url;
    bool accepted;
  } cases[] = {
      {"https://www.facebook.com/halcyra", true},
      {"http://example.com/a?b=c", true},
      {"HTTPS://EXAMPLE.COM", true},
      {"mailto:support@halcyra.example?subject=Halcyra Feedback", true},
      {"MailTo:support@halcyra.example", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"ftp://example.com", false},
      {"www.example.com", false},
      {"/usr/bin/xterm", false},
      {"--help", false},
      {" https://example.com", false},
      {"https://", false},
      {"mailto:", false},
      {"", false},
      {"https://example.com/\nrm -rf", false},
      {std::string("https://example.com/\0x", 22), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    opened.clear();
    LogCapture log;
    EXPECT_EQ(engine::isOpenableURL(c.url), c.accepted);
    EXPECT_EQ(engine::openURL(c.url), c.accepted);
    if (c.accepted) {
      EXPECT_EQ(opened, std::vector<std::string>{c.url});
      EXPECT_EQ(engine::lastOpenedURL(), c.url);
    } else {
      EXPECT_TRUE(opened.empty());
      // A refused address must not replace the last one opened, which is still that of an earlier
      // accepted case.
      EXPECT_NE(engine::lastOpenedURL(), c.url);
      EXPECT_EQ(log.countContaining("refused"), 1u);
    }
  }
  // The opener captures the local list by reference, so it has to be removed before the list goes
  // out of scope.
  engine::setURLOpener(nullptr);
}

TEST(UrlsTest, HeadlessOpeningRecordsAndLogsTheAddress) {
  engine::setURLOpener(nullptr);
  LogCapture log;
  EXPECT_TRUE(engine::openURL("mailto:support@halcyra.example"));
  EXPECT_EQ(engine::lastOpenedURL(), "mailto:support@halcyra.example");
  EXPECT_EQ(log.countContaining("mailto:support@halcyra.example"), 1u);
}

}  // namespace

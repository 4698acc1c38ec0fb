#include "platform/SdlDialogBackend.h"

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/NotificationCenter.h"
#include "engine/system/Dialogs.h"
#include "support/ResetDialogFixture.h"

namespace {

class SdlDialogBackendTest : public ResetDialogFixture {
 protected:
  // Polls because the post comes from another thread. The final count is read again after the
  // loop, so a post that arrives just at the deadline still counts.
  bool waitForQueuedPost() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (centre.queuedCount() == 0 && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return centre.queuedCount() > 0;
  }
};

// The SDL confirmation answers from its own thread: the answer must wait in
// the notification queue until the engine thread delivers it.
TEST_F(SdlDialogBackendTest, SdlConfirmationAnswersThroughTheEngineThreadQueue) {
  const struct {
    const char* what;
    int result;
    int button;
    const char* expected;
  } cases[] = {
      {"yes pressed", 0, 1, kYes},
      {"no pressed", 0, 0, kNo},
      {"closed without a button", 0, -1, kNo},
      {"no display", -1, -1, kNo},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    answers.clear();
    std::thread::id shownOn;
    std::vector<std::string> buttons;
    std::string title;
    auto sdl = std::make_shared<platform::SdlDialogBackend>(
        nullptr, [&](const SDL_MessageBoxData& data, int* button) {
          shownOn = std::this_thread::get_id();
          title = data.title;
          for (int i = 0; i < data.numbuttons; ++i) buttons.push_back(data.buttons[i].text);
          *button = c.button;
          return c.result;
        });
    engine::setDialogBackend(sdl);
    showResetDialog();

    ASSERT_TRUE(waitForQueuedPost());
    EXPECT_TRUE(answers.empty());
    EXPECT_NE(shownOn, std::this_thread::get_id());
    EXPECT_EQ(title, "Reset Game Data?");
    EXPECT_EQ(buttons.size(), 2u);
    centre.deliverQueued();
    EXPECT_EQ(answers, std::vector<std::string>{c.expected});
    EXPECT_EQ(centre.queuedCount(), 0u);
  }
}

// The reset question destroys progress: neither Return nor Escape may answer Yes.
TEST_F(SdlDialogBackendTest, ReturnAndEscapeAnswerNo) {
  std::vector<std::pair<std::string, Uint32>> buttons;  // text, flags
  auto sdl =
      std::make_shared<platform::SdlDialogBackend>(nullptr, [&](const SDL_MessageBoxData& data, int* button) {
        for (int i = 0; i < data.numbuttons; ++i)
          buttons.emplace_back(data.buttons[i].text, data.buttons[i].flags);
        *button = -1;
        return 0;
      });
  engine::setDialogBackend(sdl);
  showResetDialog();
  ASSERT_TRUE(waitForQueuedPost());
  centre.deliverQueued();
  ASSERT_EQ(buttons.size(), 2u);
  for (Uint32 key :
       {Uint32(SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT), Uint32(SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT)}) {
    SCOPED_TRACE(key);
    // For each key exactly one button may carry the flag, and that button must be No.
    int defaults = 0, answersNo = 0;
    for (const auto& [text, flags] : buttons) {
      if (!(flags & key)) continue;
      ++defaults;
      if (text == "No") ++answersNo;
    }
    EXPECT_EQ(defaults, 1);
    EXPECT_EQ(answersNo, 1);
  }
}

}  // namespace

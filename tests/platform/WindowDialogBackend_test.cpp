/*
 * Checks that WindowDialogBackend knows when a dialog is open and passes each confirmation's
 * answer on once. It wraps a fake backend that records requests, while the test plays the user by
 * posting the answer's name to the shared notification centre. The dialog counts as open from the
 * request until the answer is delivered on the engine thread.
 */
#include "platform/WindowDialogBackend.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <vector>

#include "engine/core/NotificationCenter.h"

namespace {

// Stands in for the SDL boxes: remembers the requests; the test answers them.
class FakeBoxes : public engine::DialogBackend {
 public:
  void showMessageBox(const std::string&, const std::string&) override {
    ++messageBoxes;
    if (whileMessageBoxShows) whileMessageBoxShows();
  }
  void showConfirmDialog(const engine::ConfirmRequest& request) override { requests.push_back(request); }

  // Runs inside showMessageBox(), the one moment at which the test can see the state while a
  // message box is up.
  std::function<void()> whileMessageBoxShows;
  int messageBoxes = 0;
  std::vector<engine::ConfirmRequest> requests;
};

TEST(WindowDialogBackend, TellsWhileADialogIsOpenAndReportsEachAnswerOnce) {
  engine::NotificationCenter& centre = engine::NotificationCenter::shared();
  // Must come before any post: posts from this thread are then delivered at once, while those from
  // other threads wait for deliverQueued().
  centre.setEngineThread(std::this_thread::get_id());
  auto boxes = std::make_shared<FakeBoxes>();
  std::vector<std::string> answers;
  int gameHeard = 0;
  centre.addObserver(&gameHeard, "reset_yes", [&](engine::Ref*) { ++gameHeard; });
  {
    platform::WindowDialogBackend dialogs(nullptr, [&](const std::string& answer) { answers.push_back(answer); },
                                          boxes);
    EXPECT_FALSE(dialogs.isDialogOpen());
    dialogs.showConfirmDialog({"Reset?", "Settings", "reset_yes", "reset_no"});
    ASSERT_EQ(boxes->requests.size(), 1u);
    EXPECT_TRUE(dialogs.isDialogOpen());

    // The answer arrives from the box's thread and reaches the engine thread a frame later.
    std::thread([&] { centre.postNotification("reset_yes"); }).join();
    EXPECT_TRUE(dialogs.isDialogOpen()) << "not answered before the engine thread hears it";
    centre.deliverQueued();
    EXPECT_FALSE(dialogs.isDialogOpen());
    EXPECT_EQ(answers, std::vector<std::string>{"reset_yes"});
    EXPECT_EQ(gameHeard, 1) << "the game's own observer still hears the answer";

    // Once answered, the names are no longer watched.
    centre.postNotification("reset_yes");
    centre.postNotification("reset_no");
    EXPECT_EQ(answers.size(), 1u);

    bool openWhileShown = false;
    boxes->whileMessageBoxShows = [&] { openWhileShown = dialogs.isDialogOpen(); };
    dialogs.showMessageBox("Failed to load level", "Error");
    EXPECT_EQ(boxes->messageBoxes, 1);
    EXPECT_TRUE(openWhileShown);
    EXPECT_FALSE(dialogs.isDialogOpen());
  }
  // The centre outlives this test and the observer refers to a local, so it must be removed before
  // gameHeard goes away.
  centre.removeAllObservers(&gameHeard);
}

}  // namespace

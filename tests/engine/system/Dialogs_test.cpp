/*
 * Checks the headless dialog backend, which keeps a confirmation open until it is answered by name
 * and records message boxes. Each test installs its own backend before showing anything, then
 * reads the result from the backend, the log and the answers the fixture collects.
 */
#include "engine/system/Dialogs.h"

#include <thread>

#include <gtest/gtest.h>

#include "engine/TestFiles.h"
#include "engine/core/NotificationCenter.h"
#include "engine/system/HeadlessDialogBackend.h"
#include "support/ResetDialogFixture.h"

using enginetest::LogCapture;

namespace {

using DialogsTest = ResetDialogFixture;

TEST_F(DialogsTest, HeadlessConfirmationWaitsForOneOfItsOwnAnswers) {
  auto headless = std::make_shared<engine::HeadlessDialogBackend>();
  engine::setDialogBackend(headless);
  // Answering with nothing open returns false and leaves nothing behind for the dialog shown next.
  EXPECT_FALSE(headless->answerPendingConfirmation(kYes));  // nothing open yet

  LogCapture log;
  showResetDialog();
  EXPECT_EQ(log.countContaining("Reset Game Data?"), 1u);
  auto pending = headless->pendingConfirmation();
  // Ends the test here if no dialog is open, as the optional is dereferenced below.
  ASSERT_TRUE(pending.has_value());
  EXPECT_EQ(pending->message, "Resetting game data will lose all game progress. Are you sure?");
  EXPECT_EQ(pending->title, "Reset Game Data?");
  EXPECT_EQ(pending->yesNotification, kYes);
  EXPECT_EQ(pending->noNotification, kNo);
  EXPECT_TRUE(answers.empty());

  // A name the dialog does not offer is not posted and leaves it open.
  EXPECT_FALSE(headless->answerPendingConfirmation("event_level_complete"));
  EXPECT_TRUE(answers.empty());
  EXPECT_TRUE(headless->pendingConfirmation().has_value());

  EXPECT_TRUE(headless->answerPendingConfirmation(kNo));
  EXPECT_EQ(answers, std::vector<std::string>{kNo});
  EXPECT_FALSE(headless->pendingConfirmation().has_value());
  // The first answer closed the dialog, so a second one is refused and the count stays at one.
  EXPECT_FALSE(headless->answerPendingConfirmation(kYes));
  EXPECT_EQ(answers.size(), 1u);
}

TEST_F(DialogsTest, HeadlessMessageBoxIsLogged) {
  auto headless = std::make_shared<engine::HeadlessDialogBackend>();
  engine::setDialogBackend(headless);
  LogCapture log;
  engine::showMessageBox("Failed to load level", "Error");
  EXPECT_EQ(headless->lastMessageText(), "Failed to load level");
  EXPECT_EQ(headless->lastMessageTitle(), "Error");
  EXPECT_EQ(log.countContaining("Failed to load level"), 1u);
}

}  // namespace

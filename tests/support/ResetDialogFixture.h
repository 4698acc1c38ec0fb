/*
 * Observers registered on the shared notification centre append each yes or no event's name to
 * `answers`, which a test reads after calling showResetDialog and letting the reply arrive.
 */
#pragma once
// A test that shows the game's reset confirmation and records which answer
// the notification centre delivered, whatever backend shows it.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/core/NotificationCenter.h"
#include "engine/system/Dialogs.h"

class ResetDialogFixture : public testing::Test {
 protected:
  static constexpr const char* kYes = "event_message_reset_yes";
  static constexpr const char* kNo = "event_message_reset_no";

  void SetUp() override {
    centre.setEngineThread(std::this_thread::get_id());
    // Flushed before the observers exist, so an answer still queued from earlier cannot land in
    // this test's `answers`.
    centre.deliverQueued();
    for (const char* name : {kYes, kNo})
      centre.addObserver(this, name, [this, name](engine::Ref*) { answers.push_back(name); });
  }
  void TearDown() override {
    // The callbacks capture `this`, and the shared centre outlives the fixture.
    centre.removeAllObservers(this);
    engine::setDialogBackend(nullptr);
  }

  void showResetDialog() {
    engine::showConfirmDialog("Resetting game data will lose all game progress. Are you sure?",
                              "Reset Game Data?", kYes, kNo);
  }

  engine::NotificationCenter& centre = engine::NotificationCenter::shared();
  std::vector<std::string> answers;
};

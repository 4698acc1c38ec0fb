/*
 * Checks the desktop side of the app's platform calls: where data is stored, how a native answer
 * becomes a notification, and how a dialog request reaches the engine's dialog backend. The tests
 * call the app's own functions and look at the result in the file system, the notification centre
 * or a recording backend. That state and the environment are shared by the process, so tests undo
 * what would otherwise refer to their locals.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/OSHelper.h"
#include "app/PlatformDialog.h"
#include "app/StoreTestSupport.h"
#include "engine/core/NotificationCenter.h"
#include "engine/system/Dialogs.h"
#include "platform/DataDirectory.h"

namespace {

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
 public:
  // A null value removes the variable for the scope. The old text is copied first, since setenv()
  // may make the pointer from getenv() invalid.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = getenv(name)) old_ = old;
    if (value) setenv(name, value, 1);
    else unsetenv(name);
  }
  // old_ is empty only if the variable was unset, so one that was set to empty text is restored as
  // such and not removed.
  ~ScopedEnv() {
    if (old_) setenv(name_.c_str(), old_->c_str(), 1);
    else unsetenv(name_.c_str());
  }

 private:
  std::string name_;
  std::optional<std::string> old_;
};

TEST(DesktopDataDirectory, DatabasePathIsTheDirectoryWithOneTrailingSlash) {
  ScratchDirectory scratch;
  const std::string fresh = scratch.file("not/yet/there");
  setDataDirectory(fresh);
  // Setting the directory also creates it, with its missing parents.
  EXPECT_TRUE(std::filesystem::is_directory(fresh));
  EXPECT_EQ(OSHelper::getDatabasePath(), fresh + "/");
  // A slash already at the end is not doubled.
  setDataDirectory(scratch.path() + "/");
  EXPECT_EQ(OSHelper::getDatabasePath(), scratch.path() + "/");
}

TEST(DesktopDataDirectory, DefaultFollowsXdgThenHome) {
  ScopedEnv home("HOME", "/home/player");
  {
    ScopedEnv xdg("XDG_DATA_HOME", "/srv/data");
    EXPECT_EQ(defaultDataDirectory(), "/srv/data/halcyra");
  }
  {
    ScopedEnv xdg("XDG_DATA_HOME", "relative/data");  // not absolute: ignored
    EXPECT_EQ(defaultDataDirectory(), "/home/player/.local/share/halcyra");
  }
  // Null removes the variable, so HOME decides even where the suite's own environment sets
  // XDG_DATA_HOME.
  ScopedEnv xdg("XDG_DATA_HOME", nullptr);
  EXPECT_EQ(defaultDataDirectory(), "/home/player/.local/share/halcyra");
}

TEST(DesktopNativeNotify, PostsTheNameWithNoObjectFromAnyThread) {
  auto& centre = engine::NotificationCenter::shared();
  std::vector<std::string> seen;
  int owner = 0;
  for (const char* name : {"event_message_reset_yes", "event_message_reset_no"})
    centre.addObserver(&owner, name, [&seen, name](engine::Ref* object) {
      EXPECT_EQ(object, nullptr);
      seen.push_back(name);
    });

  centre.setEngineThread(std::this_thread::get_id());
  nativeNotify("event_message_reset_no");
  EXPECT_EQ(seen, std::vector<std::string>{"event_message_reset_no"});

  // A dialog's answer from the user-interface thread arrives with the next frame.
  std::thread([] { nativeNotify("event_message_reset_yes"); }).join();
  // Still only the first answer: a post from another thread waits for deliverQueued().
  EXPECT_EQ(seen.size(), 1u);
  centre.deliverQueued();
  EXPECT_EQ(seen, (std::vector<std::string>{"event_message_reset_no", "event_message_reset_yes"}));
  centre.removeAllObservers(&owner);
}

class RecordingDialogs : public engine::DialogBackend {
 public:
  void showMessageBox(const std::string&, const std::string&) override {}
  void showConfirmDialog(const engine::ConfirmRequest& request) override { requests.push_back(request); }
  std::vector<engine::ConfirmRequest> requests;
};

TEST(DesktopDialog, ShowDialogExAsksTheHostsConfirmationDialog) {
  auto dialogs = std::make_shared<RecordingDialogs>();
  engine::setDialogBackend(dialogs);
  showDialogEx("Erase all progress?", "Reset", "event_message_reset_yes", "event_message_reset_no");
  // Taken out before the checks, because a failing ASSERT leaves the test at once and would leave
  // the recorder installed.
  engine::setDialogBackend(nullptr);

  ASSERT_EQ(dialogs->requests.size(), 1u);
  EXPECT_EQ(dialogs->requests[0].message, "Erase all progress?");
  EXPECT_EQ(dialogs->requests[0].title, "Reset");
  EXPECT_EQ(dialogs->requests[0].yesNotification, "event_message_reset_yes");
  EXPECT_EQ(dialogs->requests[0].noNotification, "event_message_reset_no");
}

}  // namespace

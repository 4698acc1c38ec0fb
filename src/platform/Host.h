#pragma once
// The desktop host: opens a window (or a headless surface), creates the
// game's application object on it, and runs the engine frame by frame at the
// animation interval until the player, the game, the input script or
// --frames stops it.
//
// One frame (turn F of the loop, F from 1):
//   input due at F (script first, then the window's) → touches, back key,
//   background/foreground → while the director is animating:
//   Director::tick(step) → AudioEngine::update() → Director::render →
//   screenshots of F → present → Director::endFrame().
// In the background (the director not animating) nothing ticks or draws: a
// window waits for its next event, and a headless run skips ahead to the
// next scripted event.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/system/Dialogs.h"
#include "engine/system/Urls.h"
#include "platform/HostOptions.h"
#include "platform/InputScript.h"

namespace engine {
class Application;
}

namespace platform {

constexpr int kExitOk = 0;
// The run started but failed: no window, the game did not launch, a screenshot was not saved.
constexpr int kExitFailed = 1;
// Bad flags, a missing folder, an unreadable or malformed script: nothing started.
constexpr int kExitUsage = 2;

// Makes the application once the flags are read; a game may open where they ask
// (--start, --mode).
using ApplicationFactory = std::function<std::unique_ptr<engine::Application>(const HostOptions&)>;

// Checks the files the options name, then runs. Returns the exit status; the
// one line naming a usage problem goes to stderr. `requiredResources` are
// resource names (e.g. "IPhone/star.png") the application cannot start
// without; a resources folder lacking one is refused like a missing one.
int runHost(const HostOptions& options, const ApplicationFactory& makeApplication,
            const std::vector<std::string>& requiredResources = {});

// The whole of the executable's main(): parses the flags, prints --help or the
// one line naming a bad flag, and runs.
int hostMain(int argc, char** argv, const ApplicationFactory& makeApplication,
             const std::vector<std::string>& requiredResources = {});

// What an embedder of the host (the browser page) puts in place of the
// desktop's own parts. Empty members keep the desktop's.
struct HostHooks {
  // The caller runs one turn per display frame: the host never sleeps or
  // waits for the window, and a background turn with nothing to say is none.
  bool pacedByCaller = false;
  // Shows the window's message boxes and confirmations.
  std::shared_ptr<engine::DialogBackend> dialogs;
  engine::URLOpener urlOpener;
  // Input from outside the window (back, background and foreground), after
  // the window's own each turn. When set, the window's focus and visibility
  // no longer send the app to the background.
  std::function<void(std::vector<InputEvent>&)> pollInput;
  std::function<void(uint64_t frame)> onFrame;             // after each frame drawn
  std::function<void(int status, uint64_t frame)> onStop;  // once, after the shutdown
};

// A run that the caller drives turn by turn.
class SteppedHost {
 public:
  virtual ~SteppedHost() = default;
  // One turn of the loop; false once the run has stopped (then call finish).
  virtual bool turn() = 0;
  // Ends the run (if a turn has not already) and returns its exit status.
  virtual int finish() = 0;
  // The options the run was started with, as checked.
  virtual const HostOptions& options() const = 0;
};

using RequiredResourcesFor = std::function<std::vector<std::string>(const HostOptions&)>;

// Parses the flags as hostMain does, checks them and starts the game.
// Null when nothing runs (--help, a bad flag, a failed start), with the exit
// status in `status`.
std::unique_ptr<SteppedHost> startSteppedHost(const std::vector<std::string>& args,
                                              const ApplicationFactory& makeApplication,
                                              const RequiredResourcesFor& requiredResources, HostHooks hooks,
                                              int& status);

}  // namespace platform

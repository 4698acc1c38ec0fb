#include "platform/web/WebHost.h"

#include <emscripten.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/NotificationCenter.h"
#include "platform/web/PageDialogBackend.h"
#include "platform/web/PageHooks.h"
#include "platform/web/PageInbox.h"

namespace platform::web {

namespace {

std::unique_ptr<SteppedHost> running;
bool inTurn = false;

void stop() {
  emscripten_cancel_main_loop();
  std::unique_ptr<SteppedHost> host = std::move(running);
  host->finish();
  flushStorageIfWritten();
}

// Every store write happens inside a turn (or the start), so its commit is
// complete when the turn returns: that is when the page hears of it.
void turn() {
  if (!running || inTurn) return;
  inTurn = true;
  const bool goesOn = running->turn();
  inTurn = false;
  flushStorageIfWritten();
  if (!goesOn) stop();
}

HostHooks pageHooks() {
  HostHooks hooks;
  hooks.pacedByCaller = true;
  hooks.dialogs = std::make_shared<PageDialogBackend>();
  hooks.urlOpener = [](const std::string& url) { return pageOpenUrl(url); };
  hooks.pollInput = [](std::vector<InputEvent>& out) {
    for (const std::string& answer : takeAnswers())
      engine::NotificationCenter::shared().postNotification(answer);
    takePageInput(out);
  };
  hooks.onFrame = [](uint64_t frame) { pageFrame(frame); };
  hooks.onStop = [](int status, uint64_t frame) { pageStopped(status, frame); };
  return hooks;
}

}  // namespace

int startWebHost(int argc, char** argv, const ApplicationFactory& makeApplication,
                 const RequiredResourcesFor& requiredResources) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  int status = kExitOk;
  running = startSteppedHost(args, makeApplication, requiredResources, pageHooks(), status);
  flushStorageIfWritten();
  if (!running) {
    pageStopped(status, 0);
    return status;
  }
  setWakeHandler(&turn);
  // 0 frames a second: one turn per animation frame of the browser. A
  // headless run shows nothing (a benchmark under Node, say): as fast as the
  // event loop lets it.
  emscripten_set_main_loop(&turn, 0, 0);
  if (running->options().headless) emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 0);
  return kExitOk;
}

}  // namespace platform::web

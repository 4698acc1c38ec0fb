// The host driven turn by turn, as a browser page drives it, in this process
// on the engine test scene: the same frames as the desktop's own loop, and
// the embedder's input and callbacks where the page puts them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/TestFiles.h"
#include "platform/Host.h"
#include "platform/HostProcess.h"
#include "platform/enginehost/EngineTestScene.h"

namespace {

using platform::HostHooks;
using platform::InputEvent;

// A status of -1 means that nothing has set it: onStop fills stopStatus and stopFrame, and
// startSteppedHost() fills startStatus. The turn that ends the run is not counted in turns.
struct SteppedRun {
  int startStatus = -1;
  int stopStatus = -1;
  uint64_t stopFrame = 0;
  std::vector<uint64_t> framesDrawn;
  int turns = 0;
};

platform::ApplicationFactory testScene() {
  return [](const platform::HostOptions&) { return std::make_unique<platform::EngineTestApplication>(); };
}

// Runs to the end, one turn per call, as the page's frame callback does.
SteppedRun runStepped(const std::vector<std::string>& args, HostHooks hooks = {}) {
  // The hooks hold a reference to run, which is declared before the host and so outlives it.
  SteppedRun run;
  hooks.pacedByCaller = true;
  hooks.onFrame = [&run](uint64_t frame) { run.framesDrawn.push_back(frame); };
  hooks.onStop = [&run](int status, uint64_t frame) {
    run.stopStatus = status;
    run.stopFrame = frame;
  };
  std::unique_ptr<platform::SteppedHost> host = platform::startSteppedHost(
      args, testScene(), [](const platform::HostOptions&) { return std::vector<std::string>{}; },
      std::move(hooks), run.startStatus);
  // Without a host there is nothing to finish, so stopStatus keeps its -1 and turns its 0.
  if (!host) return run;
  // The cap keeps a host whose turn() never returns false from hanging the suite; finish() is
  // called in either case.
  constexpr int kMostTurns = 100000;
  while (run.turns < kMostTurns && host->turn()) ++run.turns;
  const int status = host->finish();
  EXPECT_EQ(status, run.stopStatus) << "finish() and onStop tell the same status";
  return run;
}

class SteppedHost : public ::testing::Test {
 protected:
  std::vector<std::string> baseArgs(const std::string& dataName) const {
    return {"--headless",           "--size",      "480x320",  "--data-dir",
            scratch.file(dataName), "--resources", resources()};
  }
  // May be called repeatedly: create_directories accepts a folder that already exists.
  std::string resources() const {
    std::filesystem::create_directories(scratch.file("resources"));
    return scratch.file("resources");
  }
  enginetest::ScratchDirectory scratch;
};

TEST_F(SteppedHost, TurnByTurnDrawsTheFramesOfTheDesktopLoop) {
  // One touch is dragged from x 100 to 130 and another is pressed and released, both over by 42,
  // so the picture taken at frame 45 shows what they led to.
  const std::string script = scratch.write("touches.txt",
                                           "10 down 100 250\n12 move 130 250\n13 up 130 250\n"
                                           "40 down 384 160\n42 up 384 160\n");
  // The name keeps the two runs apart: "stepped" gives the folder stepped-data and the picture
  // stepped.png, so neither run sees the other's data.
  auto args = [&](const std::string& name) {
    std::vector<std::string> a = baseArgs(name + "-data");
    for (const std::string& extra :
         {std::string("--frames"), std::string("60"), std::string("--script"), script,
          std::string("--screenshot"), "45:" + scratch.file(name + ".png")})
      a.push_back(extra);
    return a;
  };

  const SteppedRun stepped = runStepped(args("stepped"));
  ASSERT_EQ(stepped.startStatus, platform::kExitOk);
  EXPECT_EQ(stepped.stopStatus, platform::kExitOk);
  EXPECT_EQ(stepped.stopFrame, 60u);
  ASSERT_EQ(stepped.framesDrawn.size(), 60u);
  // Frames count from 1, so index 0 holds frame 1 and index 59 holds frame 60, with no gap or
  // repeat.
  for (size_t i = 0; i < stepped.framesDrawn.size(); ++i) EXPECT_EQ(stepped.framesDrawn[i], i + 1);

  const hosttest::HostExit looped = hosttest::runHostBinary(args("looped"), scratch.path());
  ASSERT_EQ(looped.status, 0) << looped.err;
  const std::string steppedPicture = hosttest::slurp(scratch.file("stepped.png"));
  // slurp() gives empty text for a missing file, so without this check two missing pictures would
  // compare as equal.
  ASSERT_FALSE(steppedPicture.empty());
  EXPECT_EQ(steppedPicture, hosttest::slurp(scratch.file("looped.png")))
      << "the same frame 45, byte for byte";
}

TEST_F(SteppedHost, TheEmbeddersInputArrivesAtTheStartOfATurn) {
  // The page's Back at turn 10 reaches the scene's back handler, which ends
  // the director: the run stops in that turn.
  int turn = 0;
  HostHooks hooks;
  // The counter rises with each call, so calls 1 to 9 add nothing, call 10 adds Back and later
  // calls add nothing again.
  hooks.pollInput = [&turn](std::vector<InputEvent>& out) {
    if (++turn != 10) return;
    InputEvent back;
    back.kind = InputEvent::Kind::Back;
    out.push_back(back);
  };
  std::vector<std::string> args = baseArgs("data");
  args.push_back("--frames");
  args.push_back("100");
  // runStepped() sets its own pacedByCaller, onFrame and onStop but leaves pollInput as given
  // here.
  const SteppedRun run = runStepped(args, std::move(hooks));
  ASSERT_EQ(run.startStatus, platform::kExitOk);
  EXPECT_EQ(run.stopStatus, platform::kExitOk);
  EXPECT_EQ(run.stopFrame, 10u);
  EXPECT_EQ(run.framesDrawn.size(), 9u) << "turn 10 ended the game before drawing";
}

TEST_F(SteppedHost, ABadStartRunsNothing) {
  // One case has an impossible size and the other a script that cannot be read; both must end as
  // usage errors before the first turn.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--size", "0x0"},
        std::vector<std::string>{"--headless", "--script", "/nonexistent"}}) {
    const SteppedRun run = runStepped(args);
    EXPECT_EQ(run.startStatus, platform::kExitUsage);
    EXPECT_EQ(run.turns, 0);
    EXPECT_EQ(run.stopStatus, -1) << "nothing started, so nothing stopped";
  }
}

}  // namespace

// The real halcyra executable on the engine test scene: headless, and once in
// a window of SDL's dummy video driver.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/TestFiles.h"
#include "platform/HostProcess.h"
#include "platform/InputScript.h"
#include "platform/enginehost/EngineTestScene.h"
#include "reliability/FullDisk.h"

namespace {

using engine::Color3B;
using engine::Size;
using engine::Vec2;
using hosttest::HostExit;
using hosttest::contains;
using hosttest::runHostBinary;
using platform::EngineTestColors;
using platform::EngineTestLayout;

namespace fs = std::filesystem;

// Pixels lie row after row without padding, so (x, y) is at y * width + x. A picture that could
// not be loaded has width 0 and no pixels.
struct Picture {
  int width = 0, height = 0;
  std::vector<Uint32> argb;

  // Takes a point measured from the top left and cuts off its fraction. The caller keeps x below
  // width, since a larger x would land in the next row; an index past the last pixel makes
  // vector::at throw. Alpha is dropped: 0xFF123456 gives 0x12, 0x34, 0x56.
  Color3B at(Vec2 viewPoint) const {
    const int x = static_cast<int>(viewPoint.x), y = static_cast<int>(viewPoint.y);
    const Uint32 p = argb.at(static_cast<size_t>(y) * width + x);
    return {static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p)};
  }
};

// A failure at either step returns the empty picture instead of stopping the test, so callers
// assert the width before they look at pixels.
Picture loadPng(const std::string& path) {
  Picture picture;
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) return picture;
  // Whatever pixel format the file has, each pixel becomes one 32-bit word with alpha on top,
  // which is the layout that Picture::at takes apart.
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  if (!argb) return picture;
  picture.width = argb->w;
  picture.height = argb->h;
  for (int y = 0; y < argb->h; ++y) {
    // Surface rows are pitch bytes apart, which can be more than four times the width. Copying row
    // by row leaves that padding out.
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
    picture.argb.insert(picture.argb.end(), row, row + argb->w);
  }
  SDL_FreeSurface(argb);
  return picture;
}

::testing::AssertionResult near(Color3B actual, Color3B expected, int tolerance = 8) {
  // Each channel is judged by itself and the limit is included: with a tolerance of 8, 100 against
  // 108 passes and 100 against 109 fails.
  auto off = [tolerance](int a, int b) { return std::abs(a - b) > tolerance; };
  if (off(actual.r, expected.r) || off(actual.g, expected.g) || off(actual.b, expected.b))
    return ::testing::AssertionFailure() << "got (" << int(actual.r) << ", " << int(actual.g) << ", "
                                         << int(actual.b) << "), wanted (" << int(expected.r) << ", "
                                         << int(expected.g) << ", " << int(expected.b) << ")";
  return ::testing::AssertionSuccess();
}

// Runs the host as a separate process with files in a scratch folder. GoogleTest builds a new
// fixture for each test, so tests share no files, but the runs within one test do share the
// folder.
class HostBinary : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so no path is built on an empty
    // scratch folder name.
    ASSERT_FALSE(scratch.path().empty());
    // The host refuses a resources folder that does not exist, so an empty one is made for the
    // test scene.
    fs::create_directories(resources());
  }

  std::string resources() const { return scratch.file("resources"); }
  // Every run gets its own data folder inside the scratch folder, never the user's.
  std::vector<std::string> baseArgs(const std::string& dataName = "data") const {
    // The data folder is named here but not created, which lets tests check that the host makes
    // it, or that it makes nothing when it refuses to start.
    return {"--headless", "--data-dir", scratch.file(dataName), "--resources", resources()};
  }
  // The result is passed on as the value of --script, so a test can write a script and name it in
  // one expression.
  std::string script(const std::string& name, const std::string& text) const { return scratch.write(name, text); }

  enginetest::ScratchDirectory scratch;
};

// A touch that leaves dots, then a tap on the button.
constexpr const char* kTouchesAndTap =
    "30 down 200 500   # a dot where the touch begins\n"
    "32 move 260 500\n"
    "33 up 260 500\n"
    "70 down 768 320   # the button\n"
    "72 up 768 320\n";

TEST_F(HostBinary, ScreenshotsShowTheSceneAndTheScriptedInput) {
  const Size window(960, 640);
  std::vector<std::string> args = baseArgs();
  for (const char* extra : {"--frames", "120", "--screenshot"}) args.push_back(extra);
  // A screenshot is asked for as frame:path, and the flag may be repeated. The four frames fall at
  // the touch, after it, during the button press and at the end.
  args.push_back("30:" + scratch.file("f30.png"));
  args.push_back("--screenshot");
  args.push_back("60:" + scratch.file("f60.png"));
  args.push_back("--screenshot");
  args.push_back("71:" + scratch.file("f71.png"));
  args.push_back("--screenshot");
  args.push_back("120:" + scratch.file("f120.png"));
  args.push_back("--script");
  args.push_back(script("touches.txt", kTouchesAndTap));
  args.push_back("--log");
  args.push_back(scratch.file("host.log"));

  const HostExit exit = runHostBinary(args, scratch.path());
  // Fatal, because the pictures read below mean nothing if the run failed.
  ASSERT_EQ(exit.status, 0) << exit.err;
  EXPECT_TRUE(contains(exit.err, "Host: stopped at frame 120: the last frame (--frames) ran")) << exit.err;
  EXPECT_TRUE(contains(hosttest::slurp(scratch.file("host.log")), "Host: stopped at frame 120")) << "--log";
  EXPECT_TRUE(fs::is_directory(scratch.file("data"))) << "the data folder is created when missing";

  const Picture f60 = loadPng(scratch.file("f60.png"));
  ASSERT_EQ(f60.width, 960);
  ASSERT_EQ(f60.height, 640);
  // Two upper corners in background colour, with x = 957 close to the right edge of 960, show that
  // the scene fills the width of the picture.
  EXPECT_TRUE(near(f60.at({2, 2}), EngineTestColors::kBackground));
  EXPECT_TRUE(near(f60.at({957, 2}), EngineTestColors::kBackground));
  EXPECT_TRUE(near(f60.at(EngineTestLayout::patchCentre(window)), EngineTestColors::kPatchIdle));
  EXPECT_TRUE(near(f60.at(EngineTestLayout::buttonCentre(window)), EngineTestColors::kButton));
  EXPECT_TRUE(near(f60.at(EngineTestLayout::orbCentre(window)), EngineTestColors::kOrbCore));
  // Top-left script coordinates land where they say: the dots of the touch.
  EXPECT_TRUE(near(f60.at({200, 500}), EngineTestColors::kTouchDot));
  EXPECT_TRUE(near(f60.at({260, 500}), EngineTestColors::kTouchDot));
  // The point is 30 away from both dots, so paint here would mean that a line was drawn between
  // the two events.
  EXPECT_TRUE(near(f60.at({230, 500}), EngineTestColors::kBackground)) << "no dot between begin and move";
  // 140 is 640 - 500, the height at which the dot would appear if y were counted from the bottom.
  EXPECT_TRUE(near(f60.at({200, 140}), EngineTestColors::kBackground)) << "not mirrored vertically";
  // The gradient band along the bottom: its top colour just below its top edge.
  EXPECT_TRUE(near(f60.at({480, 535}), EngineTestColors::kBandTop, 12));

  // The events of frame F are in frame F's picture, and no later ones.
  const Picture f30 = loadPng(scratch.file("f30.png"));
  ASSERT_EQ(f30.width, 960);
  // The touch begins in frame 30 and moves in frame 32, so the first dot is there and the second
  // is not yet.
  EXPECT_TRUE(near(f30.at({200, 500}), EngineTestColors::kTouchDot));
  EXPECT_TRUE(near(f30.at({260, 500}), EngineTestColors::kBackground));

  const Picture f71 = loadPng(scratch.file("f71.png"));
  ASSERT_EQ(f71.width, 960);
  // Frame 71 lies between the press in frame 70 and the release in frame 72. The button looks
  // pressed while the patch is still idle, since the toggle comes with the release.
  EXPECT_TRUE(near(f71.at(EngineTestLayout::buttonCentre(window)), EngineTestColors::kButtonPressed));
  EXPECT_TRUE(near(f71.at(EngineTestLayout::patchCentre(window)), EngineTestColors::kPatchIdle));

  const Picture f120 = loadPng(scratch.file("f120.png"));
  ASSERT_EQ(f120.width, 960);
  // By frame 120 the release has been handled: the patch has its toggled colour and the button is
  // back to its normal one.
  EXPECT_TRUE(near(f120.at(EngineTestLayout::patchCentre(window)), EngineTestColors::kPatchToggled));
  // Dots draw above the button, so the menu swallowed the tap.
  EXPECT_TRUE(near(f120.at(EngineTestLayout::buttonCentre(window)), EngineTestColors::kButton));
}

TEST_F(HostBinary, HowARunEnds) {
  // One run per case: the input script, further flags, the exit status and texts that must all
  // appear in stderr.
  struct Case {
    const char* script;
    std::vector<std::string> extra;
    int status;
    std::vector<std::string> said;  // parts of stderr
  };
  // Frame 30 falls between going to the background at 20 and coming back at 40; frame 50 comes
  // after the return.
  const std::string shot30 = "30:" + scratch.file("bg30.png"), shot50 = "50:" + scratch.file("bg50.png");
  // Without --frames, a run ends when the game ends, when the script says quit, or when the app is
  // in the background with no input left to bring it back. With 25 quit, the later 90 back is
  // never reached. A requested screenshot that was not taken gives status 1, even though the run
  // reached its last frame and frame 50 was saved. An answer that no dialog takes is reported but
  // leaves the status at 0.
  const Case cases[] = {
      {"10 back\n", {}, 0, {"EngineTestScene: back key", "Host: stopped at frame 10: the game ended"}},
      {"25 quit\n90 back\n", {}, 0, {"Host: stopped at frame 25: the script says quit"}},
      {"", {"--frames", "7"}, 0, {"Host: stopped at frame 7: the last frame (--frames) ran"}},
      {"20 background\n", {}, 0,
       {"EngineTestScene: background",
        "Host: stopped at frame 20: the app is in the background and the script has no more input"}},
      // Nothing is drawn in the background; drawing picks up again in the foreground.
      {"20 background\n40 foreground\n",
       {"--frames", "60", "--screenshot", shot30, "--screenshot", shot50},
       1,
       {"EngineTestScene: foreground", "no screenshot of frame 30", "saved frame 50",
        "Host: stopped at frame 60"}},
      {"5 answer event_message_reset_yes\n6 quit\n", {}, 0,
       {"no open confirmation dialog takes the answer \"event_message_reset_yes\"", "stopped at frame 6"}},
  };
  int n = 0;
  for (const Case& c : cases) {
    std::vector<std::string> args = baseArgs();
    args.push_back("--script");
    // The counter gives each case a script file of its own.
    args.push_back(script("script" + std::to_string(n++) + ".txt", c.script));
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    const HostExit exit = runHostBinary(args, scratch.path());
    EXPECT_EQ(exit.status, c.status) << c.script << exit.err;
    for (const std::string& part : c.said) EXPECT_TRUE(contains(exit.err, part)) << part << " in\n" << exit.err;
  }
  // The missed screenshot leaves no file at all, and the later one is still written.
  EXPECT_FALSE(fs::exists(scratch.file("bg30.png")));
  EXPECT_TRUE(fs::exists(scratch.file("bg50.png")));
}

TEST_F(HostBinary, BadStartsSayOneLineAndStartNothing) {
  struct Case {
    std::vector<std::string> args;
    const char* said;
  };
  const std::string malformed = script("malformed.txt", "1 down 1 2\n2 jump 3\n");
  const Case cases[] = {
      {{"--size", "12"}, "halcyra: --size 12: expected WxH"},
      {{"--no-such-flag"}, "halcyra: unknown flag --no-such-flag"},
      {{"--resources", "/nonexistent/halcyra-res"}, "the resources folder /nonexistent/halcyra-res does not exist"},
      {{"--search-path", "/nonexistent/levels"}, "the search path /nonexistent/levels does not exist"},
      {{"--script", scratch.file("missing.txt")}, "cannot read the input script"},
      {{"--script", malformed}, "line 2: unknown event 'jump'"},
      {{"--screenshot", "3:/nonexistent/dir/x.png"}, "the folder /nonexistent/dir does not exist"},
  };
  for (const Case& c : cases) {
    // This data folder, the screenshot and the recording are used by no other step. If one of them
    // exists afterwards, the host began work before it had checked all its flags.
    std::vector<std::string> args = baseArgs("unused-data");
    args.push_back("--screenshot");
    args.push_back("1:" + scratch.file("never.png"));
    args.push_back("--record");
    args.push_back(scratch.file("never-recorded.txt"));
    // The case's flags come last. For --resources the flag is then given twice, and the expected
    // message names the second folder, so the later value counts.
    args.insert(args.end(), c.args.begin(), c.args.end());
    const HostExit exit = runHostBinary(args, scratch.path());
    // Status 2 means a refused start, as opposed to 0 for a good run and 1 for a run that lost
    // some output.
    EXPECT_EQ(exit.status, 2) << c.said;
    ASSERT_EQ(exit.errLines().size(), 1u) << exit.err;
    EXPECT_TRUE(contains(exit.err, c.said)) << c.said << " in\n" << exit.err;
    EXPECT_EQ(exit.out, "");
    EXPECT_FALSE(fs::exists(scratch.file("never.png"))) << c.said;
    EXPECT_FALSE(fs::exists(scratch.file("never-recorded.txt"))) << c.said;
    EXPECT_FALSE(fs::exists(scratch.file("unused-data"))) << c.said;
  }

  // Help that was asked for is not an error: it goes to stdout with status 0 and leaves stderr
  // empty.
  const HostExit help = runHostBinary({"--help"}, scratch.path());
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(contains(help.out, "Usage: halcyra")) << help.out;
  EXPECT_EQ(help.err, "");
}

TEST_F(HostBinary, ARecordedRunReplaysTheSameFrames) {
  const std::string recorded = scratch.file("recorded.txt");
  std::vector<std::string> first = baseArgs();
  // The std::string wrappers give all elements one type; a braced list that mixes literals and
  // strings would not compile here.
  for (const std::string& arg : {std::string("--frames"), std::string("90"), std::string("--script"),
                                 script("touches.txt", kTouchesAndTap), std::string("--record"), recorded,
                                 std::string("--screenshot"), "90:" + scratch.file("first.png")})
    first.push_back(arg);
  const HostExit firstExit = runHostBinary(first, scratch.path());
  ASSERT_EQ(firstExit.status, 0) << firstExit.err;

  // The recording holds the input delivered, frame by frame, and ends where the run did.
  const auto original = platform::parseInputScript(kTouchesAndTap);
  // Both texts go through the same parser, so events are compared and the comments and spacing of
  // the source script do not matter.
  const auto replay = platform::parseInputScript(hosttest::slurp(recorded));
  ASSERT_TRUE(replay.ok) << replay.error;
  std::vector<platform::InputEvent> expected = original.script.events;
  platform::InputEvent quit;
  // The run's last frame is 90, so the recording ends with a quit in frame 91. A quit in frame 90
  // could end the replay before that frame's picture is taken.
  quit.frame = 91;
  expected.push_back(quit);
  EXPECT_EQ(replay.script.events, expected) << hosttest::slurp(recorded);

  // No --frames here: the quit event in the recording alone has to end the second run.
  std::vector<std::string> second = baseArgs();
  for (const std::string& arg : {std::string("--script"), recorded, std::string("--screenshot"),
                                 "90:" + scratch.file("second.png")})
    second.push_back(arg);
  const HostExit secondExit = runHostBinary(second, scratch.path());
  ASSERT_EQ(secondExit.status, 0) << secondExit.err;
  EXPECT_TRUE(contains(secondExit.err, "Host: stopped at frame 91: the script says quit")) << secondExit.err;

  const Picture a = loadPng(scratch.file("first.png")), b = loadPng(scratch.file("second.png"));
  // Without this check two pictures that failed to load would compare as equal.
  ASSERT_EQ(a.width, 960);
  EXPECT_TRUE(a.argb == b.argb) << "the replay draws the same frame 90";
}

TEST_F(HostBinary, AWindowSessionRunsItsFramesToo) {
  // No --headless, so the host opens a window. --fixed-step has to be asked for here, and the data
  // folder, not taken from baseArgs, still lies in the scratch folder.
  const HostExit exit = runHostBinary(
      {"--data-dir", scratch.file("data"), "--resources", resources(), "--device", "phone", "--fixed-step",
       "--frames", "20", "--screenshot", "20:" + scratch.file("window.png"), "--record", scratch.file("rec.txt")},
      scratch.path());
  ASSERT_EQ(exit.status, 0) << exit.err;
  EXPECT_TRUE(contains(exit.err, "Host: window 480x320 points")) << exit.err;
  const Picture shot = loadPng(scratch.file("window.png"));
  ASSERT_EQ(shot.width, 480);
  ASSERT_EQ(shot.height, 320);
  // The scene is laid out for the window's size, so the button has to be looked up with 480x320
  // and not with the 960x640 of the headless runs.
  EXPECT_TRUE(near(shot.at(EngineTestLayout::buttonCentre(Size(480, 320))), EngineTestColors::kButton));
  const auto recorded = platform::parseInputScript(hosttest::slurp(scratch.file("rec.txt")));
  ASSERT_TRUE(recorded.ok) << recorded.error;
  // The run had no input, so the recording holds nothing but its closing event, one frame after
  // the last: 20 + 1 = 21.
  ASSERT_EQ(recorded.script.events.size(), 1u);
  EXPECT_EQ(platform::formatInputEvent(recorded.script.events[0]), "21 quit");
}

}  // namespace

namespace {

TEST_F(HostBinary, ARefusedStartLeavesEveryFileAsItWas) {
  // Each case has one reason to refuse the start while --record points at a file with content.
  // Opening the recording for writing before all the checks are done would empty that file.
  struct Case {
    const char* name;
    std::vector<std::string> args;  // besides --record keep.txt
    std::string keptPath;           // the record file, and the file that must survive
    const char* said;
  };
  const std::string keep = scratch.file("keep.txt");
  // baseArgs puts the data folder at data, so this is the path at which the host expects its
  // database.
  const std::string game = scratch.file("data/game.db");
  const Case cases[] = {
      {"a data folder that is a file", {"--data-dir", "/etc/passwd"}, keep, "cannot create the data folder /etc/passwd"},
      {"a log in a missing folder", {"--log", "/nonexistent/dir/x.log"}, keep, "cannot write the log file"},
      {"the record is the script", {"--script", keep}, keep, "is the input script (--script)"},
      {"the record is the log", {"--log", keep}, keep, "is the log file (--log)"},
      {"the record is the database", {}, game, "is the game's database"},
  };
  for (const Case& c : cases) {
    const std::string notes = "# notes the player keeps\n";
    // Both files are written anew for each case, so damage done in one case cannot show up as a
    // failure of the next.
    scratch.write("keep.txt", notes);
    scratch.write("data/game.db", notes);
    std::vector<std::string> args = baseArgs();
    args.push_back("--record");
    args.push_back(c.keptPath);
    // The case's flags follow baseArgs, so --data-dir /etc/passwd replaces the scratch data
    // folder. That path is a file, and no folder can be made there.
    args.insert(args.end(), c.args.begin(), c.args.end());
    const HostExit exit = runHostBinary(args, scratch.path());
    EXPECT_EQ(exit.status, 2) << c.name << "\n" << exit.err;
    EXPECT_EQ(exit.errLines().size(), 1u) << c.name << "\n" << exit.err;
    EXPECT_TRUE(contains(exit.err, c.said)) << c.name << ": " << c.said << " in\n" << exit.err;
    // Both files are compared in each case, also the one that the case does not name.
    EXPECT_EQ(hosttest::slurp(keep), notes) << c.name;
    EXPECT_EQ(hosttest::slurp(game), notes) << c.name;
  }
  // A check that fails after the folders are made takes back what the host made, and only that.
  std::vector<std::string> args = baseArgs("new/data");
  for (const char* extra : {"--log", "/nonexistent/dir/x.log"}) args.push_back(extra);
  // Neither new nor new/data exists before the run, so the host has to create two levels and
  // remove both again. The older data folder beside them must stay.
  const HostExit exit = runHostBinary(args, scratch.path());
  EXPECT_EQ(exit.status, 2) << exit.err;
  EXPECT_FALSE(fs::exists(scratch.file("new"))) << "the data folder made for the run";
  EXPECT_TRUE(fs::exists(scratch.file("data/game.db")));
}

TEST_F(HostBinary, ScriptsAreReadWithinBounds) {
  // 10 MiB of one letter stays under the 16 MiB limit, so the script is read whole and the parser
  // has to cope with a single huge word.
  const std::string huge(10u << 20, 'z');
  const std::string fifo = scratch.file("nobody-writes.fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    const char* name;
    std::string script;
    const char* said;
  };
  // The big frame number is 2^64 - 1, the largest 64-bit value. The binary script is built with
  // its length of 9 bytes, and its escape, bell and 0xff bytes must come back spelled out as \x1b,
  // \x07 and \xff.
  const Case cases[] = {
      {"an endless stream", "/dev/zero", "longer than 16 MiB"},
      {"a frame past the last", script("far.txt", "18446744073709551615 back\n"), "line 1: bad frame"},
      {"a huge token", script("huge.txt", "1 " + huge + "\n"), "unknown event 'zzzz"},
      {"binary garbage", script("binary.txt", std::string("1 \x1b[2J\x07\xff\n", 9)),
       "unknown event '\\x1b[2J\\x07\\xff'"},
      // Once a wait for ever: the open blocked until some writer came.
      {"a named pipe nothing writes to", fifo, "is a pipe that nothing writes to"},
  };
  for (const Case& c : cases) {
    // The last argument limits the run to 20 seconds, so a host that waits on the pipe or reads
    // /dev/zero without end fails the test instead of hanging it.
    const HostExit exit = runHostBinary(
        {"--headless", "--resources", resources(), "--data-dir", scratch.file("d"), "--script", c.script},
        scratch.path(), HALCYRA_HOST_BINARY, false, 20);
    EXPECT_EQ(exit.status, 2) << c.name;
    ASSERT_EQ(exit.errLines().size(), 1u) << c.name;
    const std::string line = exit.errLines()[0];
    // The failure text is cut to 400 characters, or a host that echoed the huge word would flood
    // the test log.
    EXPECT_TRUE(contains(line, c.said)) << c.name << ": " << c.said << " in\n" << line.substr(0, 400);
    // The word in the script has over ten million letters, so the message can quote just its
    // beginning.
    EXPECT_LT(line.size(), 400u) << c.name;
    // Printable ASCII alone may reach the terminal. A raw 0xff fails whether char is signed (-1,
    // below 0x20) or unsigned (255, above 0x7e).
    for (char ch : line) EXPECT_TRUE(ch >= 0x20 && ch < 0x7f) << c.name << ": byte " << int(ch) << " on the terminal";
  }
}

TEST_F(HostBinary, AWindowSessionEndsAtItsLastFrameInTheBackgroundToo) {
  // The app goes to the background in frame 5 and the script holds nothing more. Frames still have
  // to be counted there, or --frames 20 would never be reached and the window would stay open.
  const HostExit exit = runHostBinary({"--data-dir", scratch.file("data"), "--resources", resources(), "--device",
                                       "phone", "--frames", "20", "--script", script("bg.txt", "5 background\n")},
                                      scratch.path());
  EXPECT_EQ(exit.status, 0) << exit.err;
  EXPECT_TRUE(contains(exit.err, "EngineTestScene: background")) << exit.err;
  EXPECT_TRUE(contains(exit.err, "Host: stopped at frame 20: the last frame (--frames) passed in the background"))
      << exit.err;
}

// The scene logs both clocks when its button fires (frame 72 here).
TEST_F(HostBinary, UnderAFixedStepTheClocksAreFrameClocksInAWindowToo) {
  // The same button tap as in kTouchesAndTap, without the earlier touch.
  const std::string tap = script("tap.txt", "70 down 768 320\n72 up 768 320\n");
  const std::string window = std::string("--size=960x640");
  // Headless runs use a fixed step without being told; a window needs --fixed-step. Both have to
  // log the same times, however fast the machine is.
  const std::vector<std::vector<std::string>> runs = {
      {"--headless"},
      {window, "--fixed-step"},
  };
  // 2025-01-01 00:00:00 UTC plus 71 steps of 1/60 s.
  const std::string expected = "button pressed (1) at wall clock 1735689601.183, processor clock 1183 ms";
  // The first frame runs at the start time, so frame 72 is 71 steps on: 71 / 60 = 1.18333 s, which
  // gives .183 after second 1735689601 and 1183 ms.
  for (const std::vector<std::string>& run : runs) {
    std::vector<std::string> args = {"--data-dir", scratch.file("data"), "--resources", resources(),
                                     "--frames",   "80",                 "--script",    tap};
    args.insert(args.end(), run.begin(), run.end());
    const HostExit exit = runHostBinary(args, scratch.path());
    EXPECT_EQ(exit.status, 0) << run.back() << "\n" << exit.err;
    EXPECT_TRUE(contains(exit.err, expected)) << run.back() << "\n" << exit.err;
  }
}

TEST_F(HostBinary, ADataFolderThatCannotBeWritten) {
  // Root may write in spite of permission bits, so the read-only cases show nothing unless the
  // host runs as another user.
  if (!hosttest::canRunUnprivileged()) GTEST_SKIP() << "runs as root without setpriv";
  // The unprivileged run reads the scratch folder; only what a case makes read-only is so.
  fs::permissions(scratch.path(), fs::perms::all);
  fs::create_directories(scratch.file("locked"));
  fs::create_directories(scratch.file("open"));
  const std::string database = scratch.write("open/game.db", "");
  // Read and execute for everyone, write for no one. Execute has to stay, since without it the
  // folder could not be entered at all.
  fs::permissions(scratch.file("locked"), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                              fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  fs::permissions(scratch.file("open"), fs::perms::all);
  // Here the folder can be written and the database file inside it cannot, so a check of the
  // folder alone would miss this case.
  fs::permissions(database, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

  // The true asks for the unprivileged run. Three frames are enough to see the scene start.
  const HostExit locked = runHostBinary({"--headless", "--resources", resources(), "--data-dir",
                                         scratch.file("locked"), "--frames", "3"},
                                        scratch.path(), HALCYRA_HOST_BINARY, true);
  // A read-only folder is played from with defaults, and said so once.
  EXPECT_EQ(locked.status, 0) << locked.err;
  EXPECT_TRUE(contains(locked.err, "[warning] Host: the data folder " + scratch.file("locked") +
                                       " cannot be written (Permission denied): progress and settings will not "
                                       "be saved"))
      << locked.err;
  // The warning must not replace the game: the scene still has to run.
  EXPECT_TRUE(contains(locked.err, "EngineTestScene: running")) << locked.err;

  const HostExit readOnly = runHostBinary({"--headless", "--resources", resources(), "--data-dir",
                                           scratch.file("open"), "--frames", "3"},
                                          scratch.path(), HALCYRA_HOST_BINARY, true);
  EXPECT_EQ(readOnly.status, 0) << readOnly.err;
  // The warning names the database file here, not the folder, so the player learns which of the
  // two is locked.
  EXPECT_TRUE(contains(readOnly.err, "[warning] Host: the database " + database +
                                         " cannot be written (Permission denied): progress and settings will "
                                         "not be saved"))
      << readOnly.err;
}

TEST(HostBinaryGame, RefusesAResourcesFolderWithoutTheGamesPictures) {
  // This is a plain TEST without the fixture, so it makes its own scratch folder. It runs
  // HALCYRA_GAME_BINARY, whose start requires picture files that the test scene does without.
  enginetest::ScratchDirectory scratch;
  // The folder and its IPhone subfolder exist and hold one picture, so the refusal has to come
  // from the missing file and not from a missing folder.
  scratch.write("elsewhere/IPhone/galaxy2.png", "");
  const HostExit exit = runHostBinary({"--headless", "--resources", scratch.file("elsewhere"), "--data-dir",
                                       scratch.file("data"), "--frames", "3"},
                                      scratch.path(), HALCYRA_GAME_BINARY);
  EXPECT_EQ(exit.status, 2) << exit.err;
  ASSERT_EQ(exit.errLines().size(), 1u) << exit.err;
  EXPECT_TRUE(contains(exit.err, "halcyra: the resources folder " + scratch.file("elsewhere") +
                                     " lacks the game's file IPhone/tolbit.png (--resources)"))
      << exit.err;
  EXPECT_FALSE(fs::exists(scratch.file("data"))) << "nothing starts";
}

// Output that cannot be written is never reported as saved: a screenshot, a
// recording or the log onto a full disk (or /dev/full) is said so, the run
// ends with status 1, and no empty or cut picture is left behind.
TEST_F(HostBinary, OutputOntoAFullDiskIsReportedAndFailsTheRun) {
  fs::create_directories(scratch.file("full"));
  // These strings go to runHostBinary as its last argument in the cases that need the full folder;
  // the others pass an empty list.
  const std::vector<std::string> fullDisk = reliability::onAFullDisk(scratch.file("full"));
  struct Case {
    const char* what;
    std::vector<std::string> args;
    bool onFullDisk;
    const char* said;
    const char* leftBehind;  // a file that must not exist afterwards, or null
  } cases[] = {
      {"screenshot onto /dev/full",
       {"--screenshot", "10:/dev/full"},
       false,
       "cannot write screenshot \"/dev/full\": No space left on device",
       nullptr},
      {"screenshot onto a full disk",
       {"--screenshot", "10:" + scratch.file("full/shot.png")},
       true,
       "no screenshot of frame 10",
       "full/shot.png"},
      {"recording onto /dev/full",
       {"--record", "/dev/full"},
       false,
       "the recording /dev/full cannot be written (No space left on device)",
       nullptr},
      {"log onto /dev/full",
       {"--log", "/dev/full"},
       false,
       "the log file cannot be written (No space left on device)",
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> args = baseArgs();
    // With 12 frames the screenshot of frame 10 is due before the run ends.
    args.insert(args.end(), {"--frames", "12"});
    args.insert(args.end(), c.args.begin(), c.args.end());
    const HostExit exit =
        runHostBinary(args, scratch.path(), HALCYRA_HOST_BINARY, false, hosttest::kHostTimeoutSeconds,
                      c.onFullDisk ? fullDisk : std::vector<std::string>{});
    // The start was accepted and the frames ran, so the status is 1 for lost output and not 2 for
    // a refused start.
    EXPECT_EQ(exit.status, 1) << exit.err;
    EXPECT_TRUE(contains(exit.err, c.said)) << exit.err;
    EXPECT_FALSE(contains(exit.err, "Host: saved frame")) << exit.err;
    // Null for the /dev/full cases: that device is there before and after the run, so its
    // existence says nothing.
    if (c.leftBehind) {
      EXPECT_FALSE(fs::exists(scratch.file(c.leftBehind)));
    }
  }
}

// A pipe with a writer is a script like any other (`--script <(...)`).
TEST_F(HostBinary, AScriptCanComeThroughAPipe) {
  const std::string fifo = scratch.file("script.fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Opening a pipe for writing blocks until someone opens it for reading, and runHostBinary keeps
  // this thread busy until the host exits. The writer therefore needs a thread of its own.
  std::thread writer([&fifo] {
    const int fd = ::open(fifo.c_str(), O_WRONLY);  // waits for the host to open it
    if (fd < 0) return;
    // For this time the pipe has a writer but no data. The host must wait for the text and not
    // take the pause for an empty script or for a pipe that nothing writes to.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the host waits for the script
    const std::string text = "10 back\n";
    // The close that follows gives the host its end of file, which tells it that the script is
    // complete.
    if (::write(fd, text.data(), text.size()) < 0) ADD_FAILURE() << "the script could not be written";
    ::close(fd);
  });
  const HostExit exit = runHostBinary(
      {"--headless", "--resources", resources(), "--data-dir", scratch.file("d"), "--script", fifo},
      scratch.path(), HALCYRA_HOST_BINARY, false, 20);
  // Joined before the checks: a std::thread destroyed while still joinable ends the whole test
  // program, and the lambda refers to fifo, a local of this test.
  writer.join();
  EXPECT_EQ(exit.status, 0) << exit.err;
  EXPECT_TRUE(contains(exit.err, "Host: stopped at frame 10: the game ended")) << exit.err;
}

}  // namespace

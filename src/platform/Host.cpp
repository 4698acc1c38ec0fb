/*
 * Runs a game from its flags to its exit status, either in one call or turn by turn for an
 * embedder. Both ways go through preflight and then a HostRun, which sets up the engine's shared
 * objects, feeds them input and frames, and takes them down again. The turn number frame_ ties the
 * parts together: it decides which scripted input is due, which screenshots are taken, what a
 * recorded event is stamped with and, under a fixed step, what the clocks read. A run that started
 * must be finished once, because the engine's shared state outlives it.
 */
#include "platform/Host.h"

#include <SDL.h>

#include <atomic>
#include <cinttypes>
#include <cstdio>
#include <thread>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/Random.h"
#include "engine/director/Application.h"
#include "engine/director/Clock.h"
#include "engine/director/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/rendering/TextureCache.h"
#include "engine/system/Dialogs.h"
#include "engine/system/HeadlessDialogBackend.h"
#include "engine/system/Urls.h"
#include "platform/DataDirectory.h"
#include "platform/FrameClock.h"
#include "platform/HostDisplay.h"
#include "platform/HostPreflight.h"
#include "platform/InputDelivery.h"
#include "platform/InputScript.h"
#include "platform/SdlInputTranslator.h"
#include "platform/SdlUrlOpener.h"
#include "platform/WindowDialogBackend.h"

namespace platform {

namespace {

// Under a fixed step the wall clock starts here (2025-01-01 00:00:00 UTC) and
// advances one animation interval per frame, so every run reads the same times.
constexpr double kFixedStepEpochSeconds = 1735689600.0;

struct PendingInput {
  InputEvent event;
  // Only words the stop reason when the event is a Quit; both kinds are delivered and recorded
  // alike.
  bool fromScript;
};

// One run: start, then runTurn until it returns false, then finishRun. A start that fails has
// already shut down, so finishRun must not follow it. The clock sources and the dialog callback
// capture `this`, so the object must stay where it is and outlive them; shutDown removes them.
class HostRun {
 public:
  HostRun(const HostOptions& options, InputScript script, InputRecorder& recorder, HostHooks hooks = {})
      : options_(options),
        script_(std::move(script)),
        recorder_(recorder),
        hooks_(std::move(hooks)),
        frameClock_(options.usesFixedStep()),
        shotSaved_(options.screenshots.size(), false) {}

  int run(const ApplicationFactory& makeApplication);
  // Everything before the first turn; kExitOk when the game is running.
  int start(const ApplicationFactory& makeApplication);
  // One turn of the loop; false once the run has stopped.
  bool runTurn();
  // After the last turn: the log line, the recording's end, the screenshots
  // missed, and the shutdown. Returns the exit status.
  int finishRun();

 private:
  bool headless() const { return options_.headless; }
  bool scriptHasMore() const { return nextScripted_ < script_.events.size(); }
  // True while something ahead depends on the turn number, so background turns must keep counting
  // instead of blocking on the window.
  bool backgroundKeepsPace() const { return scriptHasMore() || options_.frames != 0; }

  void configureEngine();
  bool openDisplay();
  void shutDown();

  bool gatherInput(std::vector<PendingInput>& input);
  void pollWindow(std::vector<PendingInput>& input, bool wait);
  void drawFrame();
  void record(const InputEvent& event, uint64_t frame);
  int runLoop();

  HostOptions options_;
  InputScript script_;
  InputRecorder& recorder_;
  HostHooks hooks_;
  FrameClock frameClock_;

  bool sdlVideo_ = false;
  std::unique_ptr<HostDisplay> display_;
  std::unique_ptr<SdlInputTranslator> translator_;
  std::shared_ptr<engine::HeadlessDialogBackend> headlessDialogs_;
  std::shared_ptr<WindowDialogBackend> windowDialogs_;
  std::unique_ptr<engine::Application> app_;
  std::unique_ptr<InputDelivery> delivery_;

  std::atomic<uint64_t> frame_{1};  // read by the clocks, maybe from the store's save thread
  // Index of the first script event not yet taken. It only moves forward, so events are taken in
  // the order the script holds them.
  size_t nextScripted_ = 0;
  std::vector<bool> shotSaved_;
  // Keeps finishRun from writing a second Quit after one that came as input.
  bool quitRecorded_ = false;

  std::vector<PendingInput> input_;
  std::string stopReason_;
  bool frameDone_ = false;  // whether the turn that stopped the run got to its end
  // False after a background turn, so that the next drawn frame restarts the frame clock and does
  // not step over the pause.
  bool drewLastTurn_ = true;
};

void HostRun::configureEngine() {
  engine::FileUtils& files = engine::FileUtils::shared();
  files.setResourceRoot(options_.resourcesDir);
  // FileUtils is shared by the whole process, so paths added before this run are dropped first.
  files.clearSearchPaths();
  for (const std::string& dir : options_.searchPaths) files.addSearchPath(dir);
  setDataDirectory(options_.dataDir);
  if (options_.seed) engine::Random::shared().seed(*options_.seed);
  engine::NotificationCenter::shared().setEngineThread(std::this_thread::get_id());
  engine::Director::shared().setWinSize(
      engine::Size(static_cast<float>(options_.width), static_cast<float>(options_.height)));

  // Under a fixed step (always so headless) the clocks are frame clocks, in a
  // window too, so what the game times by them replays frame for frame.
  if (options_.usesFixedStep()) {
    // Frame 1 reads the epoch itself; at an interval of 1/60 s, frame 61 reads one second later.
    engine::setWallClockSource([this] {
      return kFixedStepEpochSeconds + static_cast<double>(frame_ - 1) * engine::Director::shared().getAnimationInterval();
    });
    engine::setProcessorClockSource(
        [this] { return static_cast<double>(frame_ - 1) * engine::Director::shared().getAnimationInterval(); });
  }
}

bool HostRun::openDisplay() {
  std::string error;
  if (headless()) {
    display_ = HostDisplay::openHeadless(options_.width, options_.height, error);
  } else {
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");  // fingers come as finger events; the mouse is touch 0
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      engine::logAt(engine::LogLevel::Error, "Host: cannot start SDL's video: %s; where there is no display, use --headless",
                    SDL_GetError());
      return false;
    }
    // Set before the window is tried, so that shutDown also releases SDL when opening the window
    // fails.
    sdlVideo_ = true;
    display_ = HostDisplay::openWindow(options_.width, options_.height, error);
    // Where the embedder says when the app is away, the window's focus and
    // visibility do not.
    if (hooks_.pollInput) SDL_EventState(SDL_WINDOWEVENT, SDL_IGNORE);
  }
  if (!display_) {
    engine::logAt(engine::LogLevel::Error, "Host: %s", error.c_str());
    return false;
  }
  engine::TextureCache::shared().setRenderer(display_->sdlRenderer());
  frameClock_.setPresentPeriods(display_->presentPeriods());  // one clock paces the window
  // Exists only with a window, so gatherInput also uses it to tell whether there is a window to
  // poll.
  if (!headless()) translator_ = std::make_unique<SdlInputTranslator>(options_.width, options_.height);
  return true;
}

// Stamps a copy with the turn in which the event took effect, so that a replay delivers it in that
// same turn.
void HostRun::record(const InputEvent& event, uint64_t frame) {
  if (!recorder_.isOpen()) return;
  InputEvent stamped = event;
  stamped.frame = frame;
  recorder_.record(stamped);
  if (event.kind == InputEvent::Kind::Quit) quitRecorded_ = true;
}

// With `wait` this blocks until the translator has produced at least one event. SDL events that
// translate to nothing only start another round, so a turn is not spent on them.
void HostRun::pollWindow(std::vector<PendingInput>& input, bool wait) {
  translator_->setDialogOpen(windowDialogs_ && windowDialogs_->isDialogOpen());
  std::vector<InputEvent> live;
  SDL_Event event;
  do {
    // In the background the host sleeps until the window has something to say.
    if (wait) {
      // Zero means the timeout passed without an event; wait again.
      while (SDL_WaitEventTimeout(&event, 500) == 0) {
      }
      translator_->translate(event, live);
    }
    while (SDL_PollEvent(&event)) translator_->translate(event, live);
    translator_->finishPoll(live);
  } while (wait && live.empty());
  for (InputEvent& e : live) input.push_back({std::move(e), false});
}

// Collects the turn's input in a fixed order: script, window, embedder. Returns false only for a
// background turn of a caller-paced host in which none of them had anything.
bool HostRun::gatherInput(std::vector<PendingInput>& input) {
  while (scriptHasMore() && script_.events[nextScripted_].frame <= frame_)
    input.push_back({script_.events[nextScripted_++], true});
  // With scripted input still to come, or a last frame (--frames) to reach,
  // background turns go on at the frame pace instead.
  const bool wait =
      translator_ && !engine::Director::shared().isAnimating() && input.empty() && !backgroundKeepsPace();
  // A caller-paced host polls without blocking even when `wait` holds; `wait` then only serves the
  // return value below.
  if (translator_) pollWindow(input, wait && !hooks_.pacedByCaller);
  if (hooks_.pollInput) {
    std::vector<InputEvent> outside;
    hooks_.pollInput(outside);
    for (InputEvent& e : outside) input.push_back({std::move(e), false});
  }
  return !(wait && hooks_.pacedByCaller && input.empty());
}

// Draws turn frame_. Screenshots are read after the scene is rendered and before endFrame presents
// it. A shot is taken only on its exact frame, so one that falls on a background turn stays
// unsaved and finishRun reports it.
void HostRun::drawFrame() {
  engine::Director& director = engine::Director::shared();
  engine::Renderer& renderer = display_->renderer();
  director.tick(frameClock_.nextStep(director.getAnimationInterval()));
  engine::AudioEngine::shared().update();
  renderer.beginFrame(engine::Color4B(0, 0, 0, 255));
  director.render(renderer);
  for (size_t i = 0; i < options_.screenshots.size(); ++i) {
    const ScreenshotRequest& shot = options_.screenshots[i];
    if (shot.frame != frame_) continue;
    shotSaved_[i] = renderer.saveScreenshot(shot.path);
    if (shotSaved_[i]) engine::log("Host: saved frame %" PRIu64 " as %s", shot.frame, shot.path.c_str());
  }
  renderer.endFrame();
  director.endFrame();
}

int HostRun::run(const ApplicationFactory& makeApplication) {
  const int started = start(makeApplication);
  return started == kExitOk ? runLoop() : started;
}

// The order matters: the engine's settings, the display and the dialogs are all in place before
// the application is made and launched, so the game can use them while it starts. Each failure
// shuts down whatever had been set up by then.
int HostRun::start(const ApplicationFactory& makeApplication) {
  configureEngine();
  if (!openDisplay()) {
    shutDown();
    return kExitFailed;
  }
  engine::AudioEngine::shared().init(!headless());

  // A scripted session answers its dialogs from the script, in a window too.
  if (headless() || !script_.events.empty()) {
    headlessDialogs_ = std::make_shared<engine::HeadlessDialogBackend>();
    engine::setDialogBackend(headlessDialogs_);
  } else {
    windowDialogs_ = std::make_shared<WindowDialogBackend>(
        display_->window(),
        [this](const std::string& answer) {
          // The player's answer comes through this callback and not through gatherInput, so it is
          // recorded here, or a replay would have no answer for the dialog.
          InputEvent event;
          event.kind = InputEvent::Kind::Answer;
          event.name = answer;
          record(event, frame_);
        },
        hooks_.dialogs);
    engine::setDialogBackend(windowDialogs_);
  }
  // Headless runs only log and record the addresses the game opens.
  if (!headless()) engine::setURLOpener(hooks_.urlOpener ? hooks_.urlOpener : sdlURLOpener());

  // An empty factory counts as an application that did not start.
  app_ = makeApplication ? makeApplication(options_) : nullptr;
  if (!app_ || !app_->applicationDidFinishLaunching()) {
    engine::logAt(engine::LogLevel::Error, "Host: the application did not start");
    shutDown();
    return kExitFailed;
  }
  // Refers to the application, so shutDown drops it first. The headless dialogs are null in a live
  // window session.
  delivery_ = std::make_unique<InputDelivery>(*app_, headlessDialogs_);
  return kExitOk;
}

int HostRun::runLoop() {
  while (runTurn()) {
  }
  return finishRun();
}

// Runs turn frame_ in three steps: skip idle background frames when headless, deliver the input,
// then draw or idle. Each path that returns false has set stopReason_, and frameDone_ tells
// finishRun whether the turn was completed.
bool HostRun::runTurn() {
  engine::Director& director = engine::Director::shared();
  frameDone_ = false;
  if (headless() && !director.isAnimating()) {
    // Nothing happens in the background until the script says so.
    if (!scriptHasMore()) {
      // Turn F has not begun: the run ends with the turn before it.
      frame_ = frame_ - 1;
      // The turn before was complete, so the closing Quit is recorded one frame after it, on the
      // turn that never began.
      frameDone_ = true;
      stopReason_ = "the app is in the background and the script has no more input";
      return false;
    }
    const uint64_t next = script_.events[nextScripted_].frame;
    // An event beyond the last frame will not be reached. With --frames 100 and the next event at
    // 200, the run ends at 100.
    if (options_.frames != 0 && next > options_.frames) {
      frame_ = options_.frames;
      frameDone_ = true;
      stopReason_ = "the last frame (--frames) passed in the background";
      return false;
    }
    // Jumps straight to the event's turn: from frame 40 to 200 if that is where the next event
    // lies. An event already due leaves the number alone, so it never goes back.
    if (next > frame_) frame_ = next;
  }

  input_.clear();
  // A caller-paced host never waits for the window: a background turn with
  // nothing to say is no turn at all, and the frame number stays.
  if (!gatherInput(input_)) return true;
  // A Quit ends the turn on the spot: input queued behind it is neither delivered nor recorded,
  // and nothing is drawn.
  for (const PendingInput& pending : input_) {
    if (pending.event.kind == InputEvent::Kind::Quit) {
      record(pending.event, frame_);
      stopReason_ = pending.fromScript ? "the script says quit" : "the window was closed";
      return false;
    }
    InputEvent event = pending.event;
    event.frame = frame_;
    // Only input that was accepted enters the recording.
    if (delivery_->deliver(event)) record(event, frame_);
    if (director.hasEnded()) break;
  }
  if (director.hasEnded()) {
    stopReason_ = "the game ended";
    return false;
  }

  // Asked after the input was delivered, so an event that sends the app to the background or
  // brings it back counts in this same turn.
  if (director.isAnimating()) {
    if (!drewLastTurn_) frameClock_.restart();
    drawFrame();
    drewLastTurn_ = true;
    if (hooks_.onFrame) hooks_.onFrame(frame_);
    // The game may also end inside the tick. That frame was still drawn, so the turn counts as
    // done, unlike an end during input above.
    if (director.hasEnded()) {
      frameDone_ = true;
      stopReason_ = "the game ended";
      return false;
    }
    if (!headless() && !hooks_.pacedByCaller) frameClock_.waitForNextFrame(director.getAnimationInterval());
  } else {
    drewLastTurn_ = false;
    // Without this pause a window would race through its background turns to the next scripted
    // event or the last frame. The delay is cut to whole milliseconds: 1/60 s gives 16.
    if (!headless() && !hooks_.pacedByCaller && backgroundKeepsPace())
      SDL_Delay(static_cast<Uint32>(director.getAnimationInterval() * 1000));
  }

  // Zero means no limit. The last frame itself runs: with 100, turn 100 completes and frame_ stays
  // at 100 for finishRun.
  if (options_.frames != 0 && frame_ >= options_.frames) {
    frameDone_ = true;
    stopReason_ = director.isAnimating() ? "the last frame (--frames) ran"
                                         : "the last frame (--frames) passed in the background";
    return false;
  }
  ++frame_;
  return true;
}

// Runs once after the last turn. The closing Quit must be recorded before shutDown closes the
// recorder.
int HostRun::finishRun() {
  const uint64_t stopFrame = frame_;
  engine::log("Host: stopped at frame %" PRIu64 ": %s", stopFrame, stopReason_.c_str());
  // A recording ends where the session did, so its replay stops there too.
  if (!quitRecorded_) {
    InputEvent quit;
    quit.kind = InputEvent::Kind::Quit;
    // Stopped after a complete turn 100, the Quit is stamped 101 so the replay still draws frame
    // 100. Stopped while turn 100 was taking input, it is stamped 100 and the replay stops before
    // drawing it.
    record(quit, frameDone_ ? stopFrame + 1 : stopFrame);
  }

  int status = kExitOk;
  for (size_t i = 0; i < options_.screenshots.size(); ++i) {
    if (shotSaved_[i]) continue;
    const ScreenshotRequest& shot = options_.screenshots[i];
    const char* why = shot.frame > stopFrame ? "the run stopped before it"
                      : "it was not drawn or could not be written";
    engine::logAt(engine::LogLevel::Error, "Host: no screenshot of frame %" PRIu64 " in %s: %s", shot.frame,
                  shot.path.c_str(), why);
    status = kExitFailed;
  }
  shutDown();
  // Read after shutDown has closed the recorder, so a failure noticed only on closing counts too.
  if (recorder_.failed()) status = kExitFailed;  // the recorder said why
  if (hooks_.onStop) hooks_.onStop(status, stopFrame);
  return status;
}

// Also called from a start that failed halfway, so any of the members may still be null. Users go
// before what they use: the delivery before the application, and the application before the
// display.
void HostRun::shutDown() {
  engine::Director& director = engine::Director::shared();
  director.end();
  delivery_.reset();
  app_.reset();
  // Also puts back the headless dialogs, address opener and clocks.
  director.reset();
  windowDialogs_.reset();
  headlessDialogs_.reset();
  // The cache must let go of the renderer before the display it came from is destroyed.
  engine::TextureCache::shared().setRenderer(nullptr);
  display_.reset();
  engine::AudioEngine::shared().shutdown();
  // Only undoes this run's own SDL_InitSubSystem; a headless run never made that call.
  if (sdlVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  sdlVideo_ = false;
  recorder_.close();
}

}  // namespace

// The run uses the options as preflight returned them, not the ones passed in. The recorder is
// declared before the run that refers to it, so it is destroyed after it.
int runHost(const HostOptions& options, const ApplicationFactory& makeApplication,
            const std::vector<std::string>& requiredResources) {
  InputRecorder recorder;
  PreflightResult checked = preflight(options, recorder, requiredResources);
  if (!checked.ok) {
    std::fprintf(stderr, "halcyra: %s\n", checked.error.c_str());
    return kExitUsage;
  }
  for (const std::string& warning : checked.warnings) engine::logAt(engine::LogLevel::Warning, "Host: %s", warning.c_str());
  HostRun run(checked.options, std::move(checked.script), recorder);
  int status = run.run(makeApplication);
  // Done after the run, so that the lines logged while stopping still go to the log file.
  if (!checked.options.logPath.empty()) engine::setLogFile("");
  if (engine::logFileFailed() && status == kExitOk) status = kExitFailed;  // said on stderr when it failed
  return status;
}

namespace {

// Keeps a HostRun and its recorder alive between the caller's turns. stopped_ is set once the run
// has been shut down, by a failed start or by finish, and from then on run_ is not used.
class SteppedHostRun : public SteppedHost {
 public:
  // An embedder that drops the host without calling finish still gets the full shutdown, the
  // recording's end and the onStop hook. After a failed preflight run_ is null and there is
  // nothing to end.
  ~SteppedHostRun() override {
    if (run_ && !stopped_) finish();
  }

  int begin(const HostOptions& options, const ApplicationFactory& makeApplication,
            const std::vector<std::string>& requiredResources, HostHooks hooks) {
    PreflightResult checked = preflight(options, recorder_, requiredResources);
    if (!checked.ok) {
      std::fprintf(stderr, "halcyra: %s\n", checked.error.c_str());
      return kExitUsage;
    }
    for (const std::string& warning : checked.warnings)
      engine::logAt(engine::LogLevel::Warning, "Host: %s", warning.c_str());
    logToFile_ = !checked.options.logPath.empty();
    options_ = checked.options;
    run_ = std::make_unique<HostRun>(checked.options, std::move(checked.script), recorder_, std::move(hooks));
    const int status = run_->start(makeApplication);
    if (status != kExitOk) {
      // start has already shut down, so the destructor must not finish the run again. The onStop
      // hook is not called in this case.
      stopped_ = true;
      closeLog();
    }
    return status;
  }
  bool turn() override { return !stopped_ && run_->runTurn(); }
  const HostOptions& options() const override { return options_; }
  int finish() override {
    // Only the first call returns the run's real status, so the caller should keep it.
    if (stopped_) return kExitFailed;
    // Set before finishRun, so that an onStop hook that calls turn or finish returns at once and
    // does not enter the run again.
    stopped_ = true;
    const int status = run_->finishRun();
    closeLog();
    return status;
  }

 private:
  void closeLog() {
    // A run without a log path leaves the log's setting alone.
    if (logToFile_) engine::setLogFile("");
  }

  // Declared before run_, which holds a reference to it, so that it is destroyed after run_.
  InputRecorder recorder_;
  HostOptions options_;
  std::unique_ptr<HostRun> run_;
  bool logToFile_ = false;
  bool stopped_ = false;
};

}  // namespace

// Sets `status` on every path, and returns a host only with kExitOk. requiredResources must not be
// empty: it is called with the parsed options, so the list can depend on them.
std::unique_ptr<SteppedHost> startSteppedHost(const std::vector<std::string>& args,
                                              const ApplicationFactory& makeApplication,
                                              const RequiredResourcesFor& requiredResources, HostHooks hooks,
                                              int& status) {
  HostOptionsResult parsed = parseHostOptions(args);
  switch (parsed.outcome) {
    case HostOptionsResult::Outcome::ShowHelp:
      std::fputs(hostUsage().c_str(), stdout);
      status = kExitOk;
      return nullptr;
    case HostOptionsResult::Outcome::Error:
      std::fprintf(stderr, "halcyra: %s\n", parsed.error.c_str());
      status = kExitUsage;
      return nullptr;
    case HostOptionsResult::Outcome::Run:
      break;
  }
  auto host = std::make_unique<SteppedHostRun>();
  status = host->begin(parsed.options, makeApplication, requiredResources(parsed.options), std::move(hooks));
  if (status != kExitOk) return nullptr;
  return host;
}

// Skips the program name, so argc must be at least 1. Help counts as success and a bad flag as a
// usage error; neither touches the engine.
int hostMain(int argc, char** argv, const ApplicationFactory& makeApplication,
             const std::vector<std::string>& requiredResources) {
  std::vector<std::string> args(argv + 1, argv + argc);
  HostOptionsResult parsed = parseHostOptions(args);
  switch (parsed.outcome) {
    case HostOptionsResult::Outcome::ShowHelp:
      std::fputs(hostUsage().c_str(), stdout);
      return kExitOk;
    case HostOptionsResult::Outcome::Error:
      std::fprintf(stderr, "halcyra: %s\n", parsed.error.c_str());
      return kExitUsage;
    case HostOptionsResult::Outcome::Run:
      break;
  }
  return runHost(parsed.options, makeApplication, requiredResources);
}

}  // namespace platform

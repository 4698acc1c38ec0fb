#include "platform/Host.h"

#include <SDL.h>

#include <atomic>
#include <cinttypes>
#include <cstdio>
#include <thread>
#include <vector>

#include "engine/Application.h"
#include "engine/AudioEngine.h"
#include "engine/Clock.h"
#include "engine/Dialogs.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/HeadlessDialogBackend.h"
#include "engine/KeypadDispatcher.h"
#include "engine/Log.h"
#include "engine/NotificationCenter.h"
#include "engine/Random.h"
#include "engine/TextureCache.h"
#include "engine/TouchDispatcher.h"
#include "engine/Urls.h"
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
  bool fromScript;
};

class HostRun {
 public:
  HostRun(const HostOptions& options, InputScript script, InputRecorder& recorder)
      : options_(options), script_(std::move(script)), recorder_(recorder), frameClock_(options.usesFixedStep()),
        shotSaved_(options.screenshots.size(), false) {}

  int run(const ApplicationFactory& makeApplication);

 private:
  bool headless() const { return options_.headless; }
  bool scriptHasMore() const { return nextScripted_ < script_.events.size(); }
  bool backgroundKeepsPace() const { return scriptHasMore() || options_.frames != 0; }

  void configureEngine();
  bool openDisplay();
  void shutDown();

  void gatherInput(std::vector<PendingInput>& input);
  void pollWindow(std::vector<PendingInput>& input, bool wait);
  void drawFrame();
  void record(const InputEvent& event, uint64_t frame);
  int runLoop();

  HostOptions options_;
  InputScript script_;
  InputRecorder& recorder_;
  FrameClock frameClock_;

  bool sdlVideo_ = false;
  std::unique_ptr<HostDisplay> display_;
  std::unique_ptr<SdlInputTranslator> translator_;
  std::shared_ptr<engine::HeadlessDialogBackend> headlessDialogs_;
  std::shared_ptr<WindowDialogBackend> windowDialogs_;
  std::unique_ptr<engine::Application> app_;
  std::unique_ptr<InputDelivery> delivery_;

  std::atomic<uint64_t> frame_{1};  // read by the clocks, maybe from the store's save thread
  size_t nextScripted_ = 0;
  std::vector<bool> shotSaved_;
  bool quitRecorded_ = false;
};

void HostRun::configureEngine() {
  engine::FileUtils& files = engine::FileUtils::shared();
  files.setResourceRoot(options_.resourcesDir);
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
    sdlVideo_ = true;
    display_ = HostDisplay::openWindow(options_.width, options_.height, error);
  }
  if (!display_) {
    engine::logAt(engine::LogLevel::Error, "Host: %s", error.c_str());
    return false;
  }
  engine::TextureCache::shared().setRenderer(display_->sdlRenderer());
  frameClock_.setPresentPeriods(display_->presentPeriods());  // one clock paces the window
  if (!headless()) translator_ = std::make_unique<SdlInputTranslator>(options_.width, options_.height);
  return true;
}

void HostRun::record(const InputEvent& event, uint64_t frame) {
  if (!recorder_.isOpen()) return;
  InputEvent stamped = event;
  stamped.frame = frame;
  recorder_.record(stamped);
  if (event.kind == InputEvent::Kind::Quit) quitRecorded_ = true;
}

void HostRun::pollWindow(std::vector<PendingInput>& input, bool wait) {
  translator_->setDialogOpen(windowDialogs_ && windowDialogs_->isDialogOpen());
  std::vector<InputEvent> live;
  SDL_Event event;
  do {
    // In the background the host sleeps until the window has something to say.
    if (wait) {
      while (SDL_WaitEventTimeout(&event, 500) == 0) {
      }
      translator_->translate(event, live);
    }
    while (SDL_PollEvent(&event)) translator_->translate(event, live);
    translator_->finishPoll(live);
  } while (wait && live.empty());
  for (InputEvent& e : live) input.push_back({std::move(e), false});
}

void HostRun::gatherInput(std::vector<PendingInput>& input) {
  while (scriptHasMore() && script_.events[nextScripted_].frame <= frame_)
    input.push_back({script_.events[nextScripted_++], true});
  if (translator_) {
    // With scripted input still to come, or a last frame (--frames) to reach,
    // background turns go on at the frame pace instead.
    const bool wait = !engine::Director::shared().isAnimating() && input.empty() && !backgroundKeepsPace();
    pollWindow(input, wait);
  }
}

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
        display_->window(), [this](const std::string& answer) {
          InputEvent event;
          event.kind = InputEvent::Kind::Answer;
          event.name = answer;
          record(event, frame_);
        });
    engine::setDialogBackend(windowDialogs_);
  }
  // Headless runs only log and record the addresses the game opens.
  if (!headless()) engine::setURLOpener(sdlURLOpener());

  app_ = makeApplication ? makeApplication(options_) : nullptr;
  if (!app_ || !app_->applicationDidFinishLaunching()) {
    engine::logAt(engine::LogLevel::Error, "Host: the application did not start");
    shutDown();
    return kExitFailed;
  }
  delivery_ = std::make_unique<InputDelivery>(*app_, headlessDialogs_);
  return runLoop();
}

int HostRun::runLoop() {
  engine::Director& director = engine::Director::shared();
  std::string stopReason;
  bool frameDone = false;  // whether the turn that stopped the run got to its end
  bool drewLastTurn = true;
  std::vector<PendingInput> input;

  for (;;) {
    frameDone = false;
    if (headless() && !director.isAnimating()) {
      // Nothing happens in the background until the script says so.
      if (!scriptHasMore()) {
        // Turn F has not begun: the run ends with the turn before it.
        frame_ = frame_ - 1;
        frameDone = true;
        stopReason = "the app is in the background and the script has no more input";
        break;
      }
      const uint64_t next = script_.events[nextScripted_].frame;
      if (options_.frames != 0 && next > options_.frames) {
        frame_ = options_.frames;
        frameDone = true;
        stopReason = "the last frame (--frames) passed in the background";
        break;
      }
      if (next > frame_) frame_ = next;
    }

    input.clear();
    gatherInput(input);
    bool quit = false;
    for (const PendingInput& pending : input) {
      if (pending.event.kind == InputEvent::Kind::Quit) {
        record(pending.event, frame_);
        stopReason = pending.fromScript ? "the script says quit" : "the window was closed";
        quit = true;
        break;
      }
      InputEvent event = pending.event;
      event.frame = frame_;
      if (delivery_->deliver(event)) record(event, frame_);
      if (director.hasEnded()) break;
    }
    if (quit) break;
    if (director.hasEnded()) {
      stopReason = "the game ended";
      break;
    }

    if (director.isAnimating()) {
      if (!drewLastTurn) frameClock_.restart();
      drawFrame();
      drewLastTurn = true;
      if (director.hasEnded()) {
        frameDone = true;
        stopReason = "the game ended";
        break;
      }
      if (!headless()) frameClock_.waitForNextFrame(director.getAnimationInterval());
    } else {
      drewLastTurn = false;
      if (!headless() && backgroundKeepsPace())
        SDL_Delay(static_cast<Uint32>(director.getAnimationInterval() * 1000));
    }

    if (options_.frames != 0 && frame_ >= options_.frames) {
      frameDone = true;
      stopReason = director.isAnimating() ? "the last frame (--frames) ran"
                                          : "the last frame (--frames) passed in the background";
      break;
    }
    ++frame_;
  }

  const uint64_t stopFrame = frame_;
  engine::log("Host: stopped at frame %" PRIu64 ": %s", stopFrame, stopReason.c_str());
  // A recording ends where the session did, so its replay stops there too.
  if (!quitRecorded_) {
    InputEvent quit;
    quit.kind = InputEvent::Kind::Quit;
    record(quit, frameDone ? stopFrame + 1 : stopFrame);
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
  if (recorder_.failed()) status = kExitFailed;  // the recorder said why
  return status;
}

void HostRun::shutDown() {
  engine::Director& director = engine::Director::shared();
  director.end();
  delivery_.reset();
  app_.reset();
  // Also puts back the headless dialogs, address opener and clocks.
  director.reset();
  windowDialogs_.reset();
  headlessDialogs_.reset();
  engine::TextureCache::shared().setRenderer(nullptr);
  display_.reset();
  engine::AudioEngine::shared().shutdown();
  if (sdlVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  sdlVideo_ = false;
  recorder_.close();
}

}  // namespace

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
  if (!checked.options.logPath.empty()) engine::setLogFile("");
  if (engine::logFileFailed() && status == kExitOk) status = kExitFailed;  // said on stderr when it failed
  return status;
}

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

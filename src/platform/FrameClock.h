#pragma once
// How far each frame advances the game, and the pace of a window session.
// Fixed step: exactly one animation interval per frame, whatever the wall
// time did. Otherwise the measured time since the previous frame, clamped so
// that a stall (a debugger, a dragged window) does not throw the game forward.
//
// One clock paces a window: the display's vsync when presenting waits for
// it, the host's own deadline only when it does not. Two clocks at once
// (sleeping to a deadline and then waiting for the display) drift against
// each other and drop frames. The display measures, once, how long presents
// take back to back (HostDisplay::presentPeriods); the first frame chooses
// from that and the choice holds.
#include <chrono>
#include <utility>
#include <vector>

namespace platform {

class FrameClock {
 public:
  static constexpr double kMaxMeasuredStep = 0.1;
  enum class Pacing {
    Undecided,  // before the first frame of a window
    Display,    // presenting waits for the display's refresh: no sleeping
    Deadline,   // presenting returns at once: sleep to one interval per frame
  };

  explicit FrameClock(bool fixedStep) : fixedStep_(fixedStep) {}

  // The step of the frame about to run, for an animation interval of `interval` seconds.
  double nextStep(double interval);
  // The game stood still (the app was in the background): the next measured
  // step is one interval, not the whole pause. The pacing chosen stays.
  void restart();
  // The periods between back-to-back presents of the window, in seconds.
  void setPresentPeriods(std::vector<double> periods) { presentPeriods_ = std::move(periods); }
  // After a frame was presented in a window: with the host's deadline,
  // sleeps until one interval after the previous frame began, so a session
  // runs at the animation interval where vsync is off; with the display's
  // vsync, returns at once. The first call chooses (and logs) the pace.
  void waitForNextFrame(double interval);

  Pacing pacing() const { return pacing_; }
  // The display paces when presents back to back took most of an interval
  // or more: they waited for its refresh (a display much faster than the
  // interval would run the game too fast, so the host's clock paces it).
  static Pacing choosePacing(const std::vector<double>& presentPeriods, double interval);

 private:
  using Clock = std::chrono::steady_clock;

  bool fixedStep_;
  bool started_ = false;
  Clock::time_point lastFrame_;
  Clock::time_point nextDeadline_;
  Pacing pacing_ = Pacing::Undecided;
  std::vector<double> presentPeriods_;
};

}  // namespace platform

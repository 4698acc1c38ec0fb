#pragma once
// How far each frame advances the game, and the pace of a window session.
// Fixed step: exactly one animation interval per frame, whatever the wall
// time did. Otherwise the measured time since the previous frame, clamped so
// that a stall (a debugger, a dragged window) does not throw the game forward.
#include <chrono>

namespace platform {

class FrameClock {
 public:
  static constexpr double kMaxMeasuredStep = 0.1;

  explicit FrameClock(bool fixedStep) : fixedStep_(fixedStep) {}

  // The step of the frame about to run, for an animation interval of `interval` seconds.
  double nextStep(double interval);
  // The game stood still (the app was in the background): the next measured
  // step is one interval, not the whole pause.
  void restart() { started_ = false; }
  // Sleeps until one interval after the previous frame began, so a session
  // runs at the animation interval even where vsync is off or faster.
  void waitForNextFrame(double interval);

 private:
  using Clock = std::chrono::steady_clock;

  bool fixedStep_;
  bool started_ = false;
  Clock::time_point lastFrame_;
  Clock::time_point nextDeadline_;
};

}  // namespace platform

#include "platform/FrameClock.h"

#include <algorithm>
#include <thread>

namespace platform {

double FrameClock::nextStep(double interval) {
  const Clock::time_point now = Clock::now();
  double measured = interval;
  if (started_) measured = std::chrono::duration<double>(now - lastFrame_).count();
  if (!started_) nextDeadline_ = now;
  started_ = true;
  lastFrame_ = now;
  if (fixedStep_) return interval;
  return std::clamp(measured, 0.0, kMaxMeasuredStep);
}

void FrameClock::waitForNextFrame(double interval) {
  const auto step = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(interval));
  nextDeadline_ += step;
  const Clock::time_point now = Clock::now();
  // Far behind (a stall): pick up from now instead of racing to catch up.
  if (nextDeadline_ + step < now) nextDeadline_ = now;
  if (nextDeadline_ > now) std::this_thread::sleep_until(nextDeadline_);
}

}  // namespace platform

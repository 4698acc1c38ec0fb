/*
 * Gives a frame loop its step and its pause, both from a steady clock. nextStep measures from one
 * call to the next; waitForNextFrame settles the pacing on its first call, then sleeps only under
 * Deadline. The two share nextDeadline_, which nextStep sets on a first or restarted frame.
 */
#include "platform/FrameClock.h"

#include <algorithm>
#include <thread>

#include "engine/core/Log.h"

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

void FrameClock::restart() { started_ = false; }

FrameClock::Pacing FrameClock::choosePacing(const std::vector<double>& presentPeriods, double interval) {
  if (presentPeriods.empty() || interval <= 0) return Pacing::Deadline;
  std::vector<double> sorted = presentPeriods;
  std::sort(sorted.begin(), sorted.end());
  // The median: one slow present or one quick one (a refresh already due)
  // does not decide.
  const double median = sorted[sorted.size() / 2];
  // At a 1/60 s interval the threshold is 12.5 ms: presents 16.7 ms apart give Display, 6.9 ms
  // apart Deadline.
  return median >= 0.75 * interval ? Pacing::Display : Pacing::Deadline;
}

void FrameClock::waitForNextFrame(double interval) {
  const Clock::time_point now = Clock::now();
  if (pacing_ == Pacing::Undecided) {
    pacing_ = choosePacing(presentPeriods_, interval);
    engine::log(pacing_ == Pacing::Display ? "Host: the display's vsync paces the frames"
                                           : "Host: no vsync from the display; the host's clock paces the frames");
    nextDeadline_ = now;
    return;
  }
  if (pacing_ == Pacing::Display) return;
  const auto step = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(interval));
  // Added to the old deadline, not to now, so late wake-ups do not add up into a slower pace.
  nextDeadline_ += step;
  // Far behind (a stall): pick up from now instead of racing to catch up.
  if (nextDeadline_ + step < now) nextDeadline_ = now;
  if (nextDeadline_ > now) std::this_thread::sleep_until(nextDeadline_);
}

}  // namespace platform

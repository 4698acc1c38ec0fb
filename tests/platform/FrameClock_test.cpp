// The pace of a window session: which clock the measured first frames choose,
// and that the choice holds.
#include "platform/FrameClock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace {

using platform::FrameClock;
constexpr double kInterval = 1.0 / 60;

// The cases with an outlier rule out simple measures. With one slow frame the mean is 0.0196 s,
// longer than the interval, although the typical period is 0.002 s. With a skipped refresh the
// shortest period is 0.001 s, although the typical one is 0.0167 s.
TEST(FrameClockPacing, TheDisplayPacesWhenPresentingWaitedForItsRefresh) {
  const struct {
    const char* what;
    std::vector<double> periods;
    FrameClock::Pacing expected;
  } cases[] = {
      {"60 Hz vsync", {0.0166, 0.0167, 0.0168, 0.0167}, FrameClock::Pacing::Display},
      {"50 Hz vsync, slower than the interval", {0.02, 0.02, 0.02}, FrameClock::Pacing::Display},
      {"no vsync: presents return at once", {0.002, 0.0021, 0.0019}, FrameClock::Pacing::Deadline},
      {"144 Hz vsync, much faster than the interval", {0.0069, 0.0069, 0.0070}, FrameClock::Pacing::Deadline},
      {"one slow frame does not decide", {0.002, 0.002, 0.09, 0.002, 0.002}, FrameClock::Pacing::Deadline},
      {"one skipped refresh does not decide", {0.0167, 0.0334, 0.0167, 0.001, 0.0167}, FrameClock::Pacing::Display},
      {"nothing measured", {}, FrameClock::Pacing::Deadline},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(FrameClock::choosePacing(c.periods, kInterval), c.expected);
  }
}

TEST(FrameClockPacing, TheHostsClockPacesWhereTheDisplayDoesNotWait) {
  FrameClock clock(false);
  clock.setPresentPeriods({0.0005, 0.0004, 0.0006, 0.0005});
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  for (int i = 0; i < 7; ++i) {
    clock.nextStep(kInterval);
    clock.waitForNextFrame(kInterval);
  }
  EXPECT_EQ(clock.pacing(), FrameClock::Pacing::Deadline);
  // Seven frames must take at least five intervals, about 83 ms. The bound is a lower one, so a
  // slow machine cannot make it fail.
  EXPECT_GE(std::chrono::duration<double>(Clock::now() - start).count(), 5 * kInterval);
  clock.restart();
  EXPECT_EQ(clock.pacing(), FrameClock::Pacing::Deadline) << "the choice holds after a pause";
}

// The display exists only as the given periods, so nothing in the loop really waits for a refresh.
// Seven frames must then pass in under two intervals, about 33 ms, which shows that
// waitForNextFrame adds no sleep of its own for each frame.
TEST(FrameClockPacing, ADisplayThatWaitsIsLeftToPace) {
  FrameClock clock(false);
  clock.setPresentPeriods({0.0167, 0.0166, 0.0168, 0.0167});
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  for (int i = 0; i < 7; ++i) {
    clock.nextStep(kInterval);
    clock.waitForNextFrame(kInterval);
  }
  EXPECT_EQ(clock.pacing(), FrameClock::Pacing::Display);
  EXPECT_LT(std::chrono::duration<double>(Clock::now() - start).count(), 2 * kInterval) << "no second clock";
}

}  // namespace

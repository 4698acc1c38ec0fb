/*
 * Replaces the engine's wall and processor clocks with functions of a frame counter, then clears
 * them and compares both with the system's own.
 */
#include "engine/Clock.h"

#include <ctime>

#include <gtest/gtest.h>

namespace {

TEST(ClockTest, HostSourcesReplaceTheSystemClocksUntilCleared) {
  int frame = 0;
  engine::setWallClockSource([&] { return 1.0e9 + frame / 60.0; });
  engine::setProcessorClockSource([&] { return frame * 0.5; });
  EXPECT_DOUBLE_EQ(engine::wallClockSeconds(), 1.0e9);
  frame = 60;
  EXPECT_DOUBLE_EQ(engine::wallClockSeconds(), 1.0e9 + 1.0);
  EXPECT_DOUBLE_EQ(engine::processorClockSeconds(), 30.0);

  // Both lambdas refer to the local frame, so they must be cleared before the test returns.
  engine::setWallClockSource(nullptr);
  engine::setProcessorClockSource(nullptr);
  EXPECT_NEAR(engine::wallClockSeconds(), static_cast<double>(std::time(nullptr)), 2.0);
  const double cpu = engine::processorClockSeconds();
  EXPECT_NEAR(cpu, static_cast<double>(std::clock()) / CLOCKS_PER_SEC, 0.5);
}

}  // namespace

/*
 * Replaces the wall and processor clocks with functions driven by a frame counter, then clears
 * them and compares the readings with the C library's clocks. The sources are global and capture
 * locals by reference, so each test sets them to nullptr before it returns.
 */
#include "engine/director/Clock.h"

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

  engine::setWallClockSource(nullptr);
  engine::setProcessorClockSource(nullptr);
  EXPECT_NEAR(engine::wallClockSeconds(), static_cast<double>(std::time(nullptr)), 2.0);
  const double cpu = engine::processorClockSeconds();
  EXPECT_NEAR(cpu, static_cast<double>(std::clock()) / CLOCKS_PER_SEC, 0.5);
}

TEST(ClockTest, TheProcessorClockReadsInWholeMilliseconds) {
  uint64_t frame = 0;
  // One frame is 16.67 ms and the reading drops the fraction: frame 1 gives 16 and frame 61, at
  // 1016.67 ms, gives 1016.
  engine::setProcessorClockSource([&] { return static_cast<double>(frame) * (1.0 / 60); });
  const struct {
    uint64_t frame;
    int64_t milliseconds;
  } cases[] = {{0, 0}, {1, 16}, {2, 33}, {60, 1000}, {61, 1016}, {216000, 3600000},
               // Beyond 2^31 ms (about 25 days of frames): no wrap.
               {200000000, 3333333333}};
  for (const auto& c : cases) {
    frame = c.frame;
    EXPECT_EQ(engine::processorClockMilliseconds(), c.milliseconds) << "frame " << c.frame;
  }
  engine::setProcessorClockSource(nullptr);
  // Processor time moves on between the two readings, so the result is bounded from both sides
  // instead of compared exactly.
  const int64_t before = static_cast<int64_t>(std::clock()) * 1000 / CLOCKS_PER_SEC;
  const int64_t reading = engine::processorClockMilliseconds();
  EXPECT_GE(reading, before);
  EXPECT_LE(reading, before + 500);
}

}  // namespace

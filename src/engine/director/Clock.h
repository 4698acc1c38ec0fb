#pragma once
// The two clocks the game reads: wall time (seconds since the epoch) and
// processor time. The host may replace either, so a fixed-step headless run
// can have a wall clock that advances with its frames and is the same on
// every run. Safe from any thread.
#include <cstdint>
#include <functional>

namespace engine {

double wallClockSeconds();
// clock() / CLOCKS_PER_SEC unless replaced.
double processorClockSeconds();
// The processor clock in whole milliseconds, as gestures time themselves
// (a fling's speed). 64 bits: no wrap in any session. A replaced clock is
// read in the same whole milliseconds (a frame's 16.67 ms start counts 16).
int64_t processorClockMilliseconds();

// A null function puts back the system clock.
void setWallClockSource(std::function<double()> source);
void setProcessorClockSource(std::function<double()> source);

}  // namespace engine

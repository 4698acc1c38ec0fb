#pragma once
// The two clocks the game reads: wall time (seconds since the epoch) and
// processor time. The host may replace either, so a fixed-step headless run
// can have a wall clock that advances with its frames and is the same on
// every run. Safe from any thread.
#include <functional>

namespace engine {

double wallClockSeconds();
// clock() / CLOCKS_PER_SEC unless replaced.
double processorClockSeconds();

// A null function puts back the system clock.
void setWallClockSource(std::function<double()> source);
void setProcessorClockSource(std::function<double()> source);

}  // namespace engine

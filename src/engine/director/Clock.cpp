/*
 * Each reading first looks for a replacement source and otherwise asks the system. Replacements
 * are shared by the whole process and guarded by one mutex.
 */
#include "engine/director/Clock.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <mutex>

namespace engine {
namespace {

struct ClockSources {
  std::mutex mutex;
  std::function<double()> wall;
  std::function<double()> processor;
};

ClockSources& sources() {
  static ClockSources s;
  return s;
}

}  // namespace

double wallClockSeconds() {
  {
    std::lock_guard<std::mutex> lock(sources().mutex);
    // The source is called under the lock, so it must not read these clocks or replace a source
    // itself.
    if (sources().wall) return sources().wall();
  }
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

double processorClockSeconds() {
  {
    std::lock_guard<std::mutex> lock(sources().mutex);
    if (sources().processor) return sources().processor();
  }
  return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

int64_t processorClockMilliseconds() {
  {
    std::lock_guard<std::mutex> lock(sources().mutex);
    // The nudge keeps a step sum such as 60 × (1/60) s from reading 999 ms.
    if (sources().processor) return static_cast<int64_t>(std::floor(sources().processor() * 1000.0 + 1e-6));
  }
  // Multiplying before the integer division keeps the milliseconds: at 1,000,000 ticks a second,
  // 16,700 ticks give 16, where dividing first would give 0.
  return static_cast<int64_t>(std::clock()) * 1000 / static_cast<int64_t>(CLOCKS_PER_SEC);
}

void setWallClockSource(std::function<double()> source) {
  std::lock_guard<std::mutex> lock(sources().mutex);
  sources().wall = std::move(source);
}

void setProcessorClockSource(std::function<double()> source) {
  std::lock_guard<std::mutex> lock(sources().mutex);
  sources().processor = std::move(source);
}

}  // namespace engine

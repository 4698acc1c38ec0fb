#pragma once
// Fuzz targets run millions of inputs: the game's log would drown libFuzzer's
// own report, so every message is dropped.
#include "engine/core/Log.h"

namespace fuzzing {

inline void silenceGameLog() { engine::setLogLevel(static_cast<engine::LogLevel>(static_cast<int>(engine::LogLevel::Error) + 1)); }

}  // namespace fuzzing

#pragma once
// The values the settings can take: what the sliders and buttons set, and so
// the range a stored value is trusted within when it is read back. The
// difficulty mode is one of the codes of GameMode.h.
#include "app/GameMode.h"

constexpr float kGameSpeedLowest = 0.5f;
constexpr float kGameSpeedHighest = 2.0f;
constexpr float kVolumeLowest = 0.0f;
constexpr float kVolumeHighest = 1.0f;

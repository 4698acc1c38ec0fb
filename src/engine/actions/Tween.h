#pragma once
// The in-betweens of the engine's interval actions, in one place, so code
// that animates nodes by hand (one action driving a whole ring of dots, say)
// sets exactly the values the fades, scales, moves and turns would. `t` runs
// from 0 to 1; at 1 each gives its end value exactly, not a rounded
// interpolation.
#include <cstdint>

#include "engine/core/Geometry.h"

namespace engine::tween {

inline uint8_t opacity(uint8_t from, uint8_t to, double t) {
  if (t >= 1) return to;
  // Between two opacities, so never negative: adding a half rounds.
  return static_cast<uint8_t>(from + (static_cast<double>(to) - from) * t + 0.5);
}

inline float value(float from, float to, double t) {
  if (t >= 1) return to;
  return static_cast<float>(from + (to - from) * t);
}

inline Vec2 point(Vec2 from, Vec2 to, double t) {
  if (t >= 1) return to;
  return {static_cast<float>(from.x + (to.x - from.x) * t), static_cast<float>(from.y + (to.y - from.y) * t)};
}

// A turn by `by` degrees from `from`.
inline float turn(float from, float by, double t) {
  return t >= 1 ? from + by : static_cast<float>(from + by * t);
}

}  // namespace engine::tween

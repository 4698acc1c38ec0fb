#include "engine/core/Random.h"

namespace engine {
namespace {
constexpr uint64_t kMultiplier = 6364136223846793005ULL;
}  // namespace

Random& Random::shared() {
  static Random instance;
  return instance;
}

void Random::seed(uint32_t seedValue, uint64_t stream) {
  // As the reference pcg32_srandom_r: the increment must be odd; step, add
  // the seed, step.
  increment_ = (stream << 1u) | 1u;
  state_ = 0;
  next();
  state_ += seedValue;
  next();
}

uint32_t Random::next() {
  const uint64_t old = state_;
  state_ = old * kMultiplier + increment_;
  const uint32_t xorShifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
  const uint32_t rotation = static_cast<uint32_t>(old >> 59u);
  return (xorShifted >> rotation) | (xorShifted << ((32u - rotation) & 31u));
}

}  // namespace engine

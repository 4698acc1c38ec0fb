#pragma once
// A finger drawing straight paths over a level, for the game benchmarks and
// the soak, so that both measure the same play: a path goes down at a random
// point, moves eight times, two frames apart, towards another random point,
// and lifts two frames after its last move. The points come from one seeded
// generator and keep 10 points from the window's edges.
#include <cstdint>
#include <random>

#include "engine/core/Geometry.h"
#include "engine/director/Director.h"
#include "engine/input/TouchDispatcher.h"

class DrawnPath {
 public:
  // The frame of a path, counted from its down, on which it lifts.
  static constexpr int kLiftPhase = 18;

  // The window in points.
  DrawnPath(int width, int height) : x_(10, width - 10.0f), y_(10, height - 10.0f), random_(20261223) {}

  // Starts the points afresh, as a new generator seeded `seed`.
  void seed(uint32_t seed) { random_.seed(seed); }

  // The input of frame `phase` of a path: the down (with new ends) on 0, a
  // move on every other frame up to the lift, nothing on the others.
  void input(int phase) {
    engine::TouchDispatcher& touches = engine::Director::shared().touchDispatcher();
    if (phase == 0) {
      from_ = engine::Vec2(x_(random_), y_(random_));
      to_ = engine::Vec2(x_(random_), y_(random_));
      touches.touchesBegan({{0, from_}});
    } else if (phase < kLiftPhase && phase % 2 == 0) {
      const float t = phase / static_cast<float>(kLiftPhase - 2);
      touches.touchesMoved(
          {{0, engine::Vec2(from_.x + (to_.x - from_.x) * t, from_.y + (to_.y - from_.y) * t)}});
    } else if (phase == kLiftPhase) {
      touches.touchesEnded({{0, to_}});
    }
  }

  // One whole path, from its down to its lift; `advance(n)` runs the n
  // frames between two of its events. The frames after the lift are the caller's.
  template <class Advance>
  void draw(Advance advance) {
    for (int phase = 0; phase < kLiftPhase; phase += 2) {
      input(phase);
      advance(2);
    }
    input(kLiftPhase);
  }

 private:
  std::uniform_real_distribution<float> x_, y_;
  std::mt19937 random_;
  engine::Vec2 from_, to_;
};

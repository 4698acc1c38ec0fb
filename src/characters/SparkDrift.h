#pragma once
// The life of a trail spark as one action: it drifts by `offset` over 1.2
// lifetimes; over one lifetime it swells to `endScale` and fades, first up to
// 200 for the `brighten` share of it, then out; at the end of the drift it
// leaves its parent.
//
// A spark a frame, each with a move, a scale and two fades under a spawn and
// a sequence, were the largest cost of a level frame after the physics; this
// sets the same values, frame for frame, with one small action per spark.
#include "engine/ActionInterval.h"
#include "engine/Geometry.h"

class SparkDrift final : public engine::ActionInterval {
 public:
  static constexpr uint8_t kBrightest = 200;
  static constexpr double kDriftShare = 1.2;  // of the lifetime

  // Autoreleased; null for a lifetime that is not positive and finite, or a
  // brightening share outside (0, 1).
  static SparkDrift* create(double lifetime, engine::Vec2 offset, float endScale, double brighten);

  double step(double dt) override;
  SparkDrift* clone() const override;

 protected:
  void onStart() override;

 private:
  SparkDrift(double lifetime, engine::Vec2 offset, float endScale, double brighten);

  double lifetime_;
  engine::Vec2 offset_;
  float endScale_;
  double brightenSeconds_;
  double fadeSeconds_;

  engine::Vec2 fromPosition_;
  float fromScale_ = 0;
  uint8_t fromOpacity_ = 0;
  bool fadingOut_ = false;
  double fadeElapsed_ = 0;  // in the fade out
};

#pragma once
// The life of a trail spark as one action: it drifts by `offset` over 1.2
// lifetimes; over one lifetime it swells to `endScale` and fades, first up to
// 200 for the `brighten` share of it, then out; at the end of the drift it
// leaves its parent.
//
// A spark a frame, each with a move, a scale and two fades under a spawn and
// a sequence, were the largest cost of a level frame after the physics; this
// sets the same values, frame for frame, with one small action per spark.
#include <cstdint>

#include "engine/actions/ActionInterval.h"
#include "engine/actions/PhaseClock.h"
#include "engine/core/Geometry.h"
#include "engine/nodes/Node.h"

class SparkDrift final : public engine::ActionInterval {
 public:
  static constexpr uint8_t kBrightest = 200;
  static constexpr double kDriftShare = 1.2;  // of the lifetime

  // One spark's drift apart from any action: what the level's spark trail
  // keeps for each of its sparks, side by side.
  class Motion {
   public:
    // False for a lifetime that is not positive and finite, or a brightening
    // share outside (0, 1).
    static bool valid(double lifetime, double brighten);
    Motion(double lifetime, engine::Vec2 offset, float endScale, double brighten);

    // From `target`'s look of this moment, with the clock at zero.
    void start(engine::Node* target);
    // Moves the clock on by dt and sets `target`'s look; true once the drift
    // is over and the spark should leave its parent.
    bool step(engine::Node* target, double dt);
    // How far the clock went past the end of the drift.
    double leftover() const { return elapsed_ - lifetime_ * kDriftShare; }
    double lifetime() const { return lifetime_; }

   private:
    class Fade;

    double lifetime_;
    engine::Vec2 offset_;
    float endScale_;
    double brightenSeconds_;
    double fadeSeconds_;

    double elapsed_ = 0;  // of the drift and the swell, which start together
    engine::Vec2 fromPosition_;
    float fromScale_ = 0;
    uint8_t fromOpacity_ = 0;  // of the current part of the fade
    engine::PhaseWalk fade_;   // brighten, then fade out
  };

  // Autoreleased; null for a lifetime or share that Motion::valid refuses.
  static SparkDrift* create(double lifetime, engine::Vec2 offset, float endScale, double brighten);

  double step(double dt) override;
  SparkDrift* clone() const override;

 protected:
  void onStart() override;

 private:
  explicit SparkDrift(const Motion& motion);

  Motion motion_;
};

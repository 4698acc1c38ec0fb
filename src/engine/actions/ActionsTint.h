#pragma once
// Changing a node's colour over time.
#include <cstdint>

#include "engine/actions/ActionInterval.h"
#include "engine/core/Geometry.h"

namespace engine {

// Blends from the node's colour at the start to `color`.
class TintTo : public ActionInterval {
 public:
  static TintTo* create(double duration, Color3B color);
  static TintTo* create(double duration, uint8_t r, uint8_t g, uint8_t b) {
    return create(duration, Color3B(r, g, b));
  }
  TintTo* clone() const override;

 protected:
  TintTo(double duration, Color3B color) : ActionInterval(duration), end_(color) {}
  void onStart() override;
  void update(double t) override;

 private:
  Color3B start_;
  Color3B end_;
};

// Adds signed deltas to the node's colour at the start; each channel stays in 0 … 255.
class TintBy : public ActionInterval {
 public:
  static TintBy* create(double duration, int16_t dr, int16_t dg, int16_t db);
  TintBy* clone() const override;

 protected:
  TintBy(double duration, int16_t dr, int16_t dg, int16_t db)
      : ActionInterval(duration), dr_(dr), dg_(dg), db_(db) {}
  void onStart() override;
  void update(double t) override;

 private:
  Color3B start_;
  int16_t dr_, dg_, db_;
};

}  // namespace engine

#pragma once
// Turning a node over time; degrees, clockwise on screen.
#include "engine/actions/ActionInterval.h"

namespace engine {

// Turns the short way round to `degrees` and ends with getRotation() == degrees.
class RotateTo : public ActionInterval {
 public:
  static RotateTo* create(double duration, float degrees);
  RotateTo* clone() const override;

 protected:
  RotateTo(double duration, float degrees) : ActionInterval(duration), end_(degrees) {}
  void onStart() override;
  void update(double t) override;

 private:
  float start_ = 0;
  float delta_ = 0;  // the short way from start_ to end_, −180 … 180
  float end_;
};

// Turns by `degrees` from the rotation at the start (more than a full turn is fine).
class RotateBy : public ActionInterval {
 public:
  static RotateBy* create(double duration, float degrees);
  RotateBy* clone() const override;

 protected:
  RotateBy(double duration, float degrees) : ActionInterval(duration), delta_(degrees) {}
  void onStart() override;
  void update(double t) override;

 private:
  float start_ = 0;
  float delta_;
};

}  // namespace engine

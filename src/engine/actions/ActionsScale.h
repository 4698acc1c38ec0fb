#pragma once
// Scaling a node over time, uniformly or per axis.
#include "engine/actions/ActionInterval.h"

namespace engine {

// Scales from the node's scale at the start to the given scale.
class ScaleTo : public ActionInterval {
 public:
  static ScaleTo* create(double duration, float scale);
  static ScaleTo* create(double duration, float scaleX, float scaleY);
  ScaleTo* clone() const override;

 protected:
  ScaleTo(double duration, float sx, float sy) : ActionInterval(duration), endX_(sx), endY_(sy) {}
  void onStart() override;
  void update(double t) override;

 private:
  float startX_ = 1, startY_ = 1;
  float endX_, endY_;
};

// Multiplies the node's scale at the start by the given factors.
class ScaleBy : public ActionInterval {
 public:
  static ScaleBy* create(double duration, float factor);
  static ScaleBy* create(double duration, float factorX, float factorY);
  ScaleBy* clone() const override;

 protected:
  ScaleBy(double duration, float fx, float fy) : ActionInterval(duration), factorX_(fx), factorY_(fy) {}
  void onStart() override;
  void update(double t) override;

 private:
  float startX_ = 1, startY_ = 1;
  float factorX_, factorY_;
};

}  // namespace engine

#pragma once
// Changing a node's opacity (0 … 255) over time. Every fade starts from the
// node's opacity at the moment it starts, so a fade never jumps.
#include <cstdint>

#include "engine/ActionInterval.h"

namespace engine {

class FadeTo : public ActionInterval {
 public:
  static FadeTo* create(double duration, uint8_t opacity);
  FadeTo* clone() const override;

 protected:
  FadeTo(double duration, uint8_t opacity) : ActionInterval(duration), end_(opacity) {}
  void onStart() override;
  void update(double t) override;

  uint8_t start_ = 255;
  uint8_t end_;
};

// Fades to fully opaque (255).
class FadeIn : public FadeTo {
 public:
  static FadeIn* create(double duration);
  FadeIn* clone() const override;

 private:
  explicit FadeIn(double duration) : FadeTo(duration, 255) {}
};

// Fades to fully transparent (0).
class FadeOut : public FadeTo {
 public:
  static FadeOut* create(double duration);
  FadeOut* clone() const override;

 private:
  explicit FadeOut(double duration) : FadeTo(duration, 0) {}
};

}  // namespace engine

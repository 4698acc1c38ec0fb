#pragma once
// Changing a node's opacity (0 … 255) over time. FadeTo starts from the node's
// opacity at the moment it starts, so it never jumps. FadeIn and FadeOut always
// run the full range (0 → 255, 255 → 0): a picture kept invisible and faded out
// at a hit shows at full strength first, which is the burst the look wants.
#include <cstdint>

#include "engine/actions/ActionInterval.h"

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

// From fully transparent (0) to fully opaque (255).
class FadeIn : public FadeTo {
 public:
  static FadeIn* create(double duration);
  FadeIn* clone() const override;

 protected:
  void onStart() override { start_ = 0; }

 private:
  explicit FadeIn(double duration) : FadeTo(duration, 255) {}
};

// From fully opaque (255) to fully transparent (0).
class FadeOut : public FadeTo {
 public:
  static FadeOut* create(double duration);
  FadeOut* clone() const override;

 protected:
  void onStart() override { start_ = 255; }

 private:
  explicit FadeOut(double duration) : FadeTo(duration, 0) {}
};

}  // namespace engine

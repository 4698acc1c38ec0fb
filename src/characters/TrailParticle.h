#pragma once
// A spark the moving orb leaves behind: it drifts off sideways, swells and
// fades, then leaves the layer by itself.
#include "engine/Factory.h"
#include "engine/Sprite.h"

class TrailParticle : public engine::Sprite {
 public:
  // Seconds the spark takes to swell and fade; it drifts 20 % longer.
  static constexpr double kLifetime = 1.25;

  // "orbDot.png" in cyan, fully opaque; null without the picture.
  static TrailParticle* create();

  // Starts the drift, swell and fade with fresh random sizes; the spark
  // removes itself from its parent at the end. Draws two numbers from the
  // engine's random source.
  void drift();

 protected:
  friend struct engine::FactoryAccess;
  TrailParticle() = default;
  bool init();
};

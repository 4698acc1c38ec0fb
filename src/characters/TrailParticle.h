#pragma once
// A spark the moving orb leaves behind: it drifts off sideways, swells and
// fades, then leaves the layer by itself.
#include "engine/nodes/Factory.h"
#include "engine/nodes/Sprite.h"

class LevelContext;

class TrailParticle : public engine::Sprite {
 public:
  // Seconds the spark takes to swell and fade; it drifts 20 % longer.
  static constexpr double kLifetime = 1.25;
  static const char* const kPicture;

  // "orbDot.png" in cyan, fully opaque; null without the picture. A spark a
  // frame: `picture`, when given, is that picture already looked up.
  static TrailParticle* create(engine::Texture* picture = nullptr);

  // Starts the drift, swell and fade with fresh random sizes; the spark
  // removes itself from its parent at the end. On a level (`level` not null)
  // it drifts on the level's one spark trail, else on an action of its own.
  // Draws two numbers from the engine's random source.
  void drift(LevelContext* level);

 protected:
  friend struct engine::FactoryAccess;
  explicit TrailParticle(engine::Texture* picture) : picture_(picture) {}
  bool init();

 private:
  engine::Texture* picture_;
};

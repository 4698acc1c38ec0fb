#include "characters/PathDot.h"

#include "app/GameData.h"
#include "engine/core/Log.h"

PathDot* PathDot::create() { return engine::createInitialised<PathDot>(); }

bool PathDot::init() {
  // The dots are the path the orb steers by; without their picture they are
  // marks that are not drawn, and the path steers all the same.
  if (!initWithFile(GameData.getResourcePath("star.png"))) {
    static bool said = false;
    if (!said)
      engine::logAt(engine::LogLevel::Warning, "Path dots: star.png cannot be drawn; the path is not shown");
    said = true;
  }
  setOpacity(150);
  return true;
}

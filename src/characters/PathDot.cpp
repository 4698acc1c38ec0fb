/*
 * Each path dot is a half-transparent star sprite, without actions of its own.
 */
#include "characters/PathDot.h"

#include "app/GameData.h"

PathDot* PathDot::create() { return engine::createInitialised<PathDot>(); }

bool PathDot::init() {
  if (!initWithFile(GameData.getResourcePath("star.png"))) return false;
  setOpacity(150);
  return true;
}

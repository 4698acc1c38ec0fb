#include "characters/PathDot.h"

#include "app/GameData.h"
#include "engine/Actions.h"
#include "engine/Repeat.h"
#include "engine/Sequence.h"

PathDot* PathDot::create() { return engine::createInitialised<PathDot>(); }

bool PathDot::init() {
  if (!initWithFile(GameData.getResourcePath("star.png"))) return false;
  setOpacity(150);
  runAction(engine::RepeatForever::create(
      engine::Sequence::create({engine::ScaleTo::create(0.25, 0.6f), engine::ScaleTo::create(0.25, 1.1f)})));
  return true;
}

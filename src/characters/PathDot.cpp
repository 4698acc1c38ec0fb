#include "characters/PathDot.h"

#include "app/GameData.h"
#include "engine/Actions.h"
#include "engine/Repeat.h"
#include "engine/Sequence.h"

PathDot* PathDot::create() {
  auto* dot = new PathDot();
  if (!dot->initWithFile(GameData.getResourcePath("star.png"))) {
    dot->release();
    return nullptr;
  }
  dot->setOpacity(150);
  dot->runAction(engine::RepeatForever::create(engine::Sequence::create(
      {engine::ScaleTo::create(0.25, 0.6f), engine::ScaleTo::create(0.25, 1.1f)})));
  return engine::autoreleased(dot);
}

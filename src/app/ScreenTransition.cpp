/*
 * Wraps the scene in a fade before the director gets it, so a null one is turned away first.
 */
#include "app/ScreenTransition.h"

#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/director/TransitionFade.h"

void showScreen(engine::Scene* scene) {
  if (!scene) {
    engine::logAt(engine::LogLevel::Warning, "The next screen could not be built; staying on this one");
    return;
  }
  engine::Director::shared().replaceScene(engine::TransitionFade::create(kScreenFadeSeconds, scene));
}

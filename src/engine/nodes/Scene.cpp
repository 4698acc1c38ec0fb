/*
 * Sizes a node to the window once, at construction, and places it by its corner.
 */
#include "engine/nodes/Scene.h"

#include "engine/director/Director.h"

namespace engine {

Scene* Scene::create() { return autoreleased(new Scene()); }

Scene::Scene() {
  setIgnoreAnchorPointForPosition(true);
  setAnchorPoint({0.5f, 0.5f});
  setContentSize(Director::shared().getWinSize());
}

}  // namespace engine

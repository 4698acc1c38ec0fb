#pragma once
// The factory idiom every screen and object shares: construct, initialise,
// autorelease, or give null when initialisation fails. `sceneWith` puts a
// freshly made layer into a scene of its own, as a screen's `scene()` does.
//
//   LoadingScene* LoadingScene::create() { return engine::createInitialised<LoadingScene>(); }
//   engine::Scene* LoadingScene::scene() { return engine::sceneWith(create()); }
//
// A class whose constructor or init() is private declares
// `friend struct engine::FactoryAccess;`.
#include <utility>

#include "engine/core/Ref.h"
#include "engine/nodes/Scene.h"

namespace engine {

struct FactoryAccess {
  template <typename T, typename... Args>
  static T* construct(Args&&... args) {
    return new T(std::forward<Args>(args)...);
  }
  template <typename T>
  static bool init(T* object) {
    return object->init();
  }
};

// T needs a constructor taking `args` and a `bool init()`.
template <typename T, typename... Args>
T* createInitialised(Args&&... args) {
  T* object = FactoryAccess::construct<T>(std::forward<Args>(args)...);
  if (!FactoryAccess::init(object)) {
    object->release();
    return nullptr;
  }
  return autoreleased(object);
}

// A new scene holding `layer`; null when the layer is null, so a failed
// factory never yields an empty screen.
inline Scene* sceneWith(Node* layer) {
  if (!layer) return nullptr;
  Scene* scene = Scene::create();
  scene->addChild(layer);
  return scene;
}

}  // namespace engine

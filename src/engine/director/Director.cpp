#include "engine/director/Director.h"

#include "engine/actions/ActionManager.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/NotificationCenter.h"
#include "engine/director/Clock.h"
#include "engine/director/Scheduler.h"
#include "engine/director/TransitionFade.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/nodes/Scene.h"
#include "engine/rendering/Renderer.h"
#include "engine/system/Dialogs.h"
#include "engine/system/Urls.h"

namespace engine {

Director& Director::shared() {
  static Director director;
  return director;
}

Director::Director()
    : touchDispatcher_(std::make_unique<TouchDispatcher>()),
      keypadDispatcher_(std::make_unique<KeypadDispatcher>()) {}

Director::~Director() = default;

void Director::runWithScene(Scene* scene) {
  if (!scene) return;
  if (runningScene_) {
    replaceScene(scene);
    return;
  }
  ended_ = false;
  scene->retain();
  runningScene_ = scene;
  scene->onEnter();
  scene->onEnterTransitionDidFinish();
}

void Director::replaceScene(Scene* scene) {
  if (!scene) return;
  if (!runningScene_) {
    runWithScene(scene);
    return;
  }
  // A fade handed in directly takes the running scene out, exactly as one made
  // by replaceSceneWithFade does.
  if (auto* fade = dynamic_cast<TransitionFade*>(scene); fade && !fade->outgoingScene()) {
    Scene* outgoing = runningScene_;
    // A fade started during a fade continues from the scene that was fading in.
    if (auto* current = dynamic_cast<TransitionFade*>(runningScene_)) outgoing = current->incomingScene();
    fade->setOutgoingScene(outgoing);
  }
  assignRetained(nextScene_, scene);
}

void Director::replaceSceneWithFade(Scene* scene, float duration) {
  if (TransitionFade* fade = TransitionFade::create(duration, scene)) replaceScene(fade);
}

bool Director::isInTransition() const { return dynamic_cast<TransitionFade*>(runningScene_) != nullptr; }

void Director::setNextScene() {
  Scene* old = runningScene_;
  Scene* next = nextScene_;
  nextScene_ = nullptr;

  auto* oldFade = dynamic_cast<TransitionFade*>(old);
  auto* newFade = dynamic_cast<TransitionFade*>(next);
  // The scene a fade brought in is already running; the scene a fade takes out
  // keeps running until that fade ends.
  const bool nextAlreadyEntered = oldFade && oldFade->incomingScene() == next;
  const bool oldHandedToFade = newFade && newFade->outgoingScene() == old;

  runningScene_ = next;
  if (old) {
    if (!oldHandedToFade) {
      if (oldFade && !nextAlreadyEntered) {
        // A fade cut short by another scene: the scene it was bringing in has
        // entered (its actions and updates run) and never takes over, so it
        // leaves here, or its actions would keep it alive for good.
        oldFade->incomingScene()->onExit();
        oldFade->incomingScene()->cleanup();
      }
      old->onExitTransitionDidStart();
      old->onExit();
      old->cleanup();
    }
    old->release();
  }
  if (!nextAlreadyEntered) {
    next->onEnter();
    if (!newFade) next->onEnterTransitionDidFinish();
  }
}

void Director::end() {
  ended_ = true;
  if (nextScene_) {
    nextScene_->release();
    nextScene_ = nullptr;
  }
  if (Scene* scene = runningScene_) {
    runningScene_ = nullptr;
    if (auto* fade = dynamic_cast<TransitionFade*>(scene)) {
      fade->incomingScene()->onExit();
      fade->incomingScene()->cleanup();
    }
    scene->onExitTransitionDidStart();
    scene->onExit();
    scene->cleanup();
    scene->release();
  }
  touchDispatcher().setDispatchEvents(true);
}

void Director::pause() { paused_ = true; }
void Director::resume() { paused_ = false; }

void Director::tick(double dt) {
  ++frames_;
  lastDelta_ = dt;
  NotificationCenter::shared().deliverQueued();
  if (!paused_) {
    // Actions first, so an update sees its node where this frame's actions put it.
    ActionManager::shared().update(dt);
    Scheduler::shared().update(dt);
  }
  if (nextScene_) setNextScene();
}

void Director::render(Renderer& renderer) {
  if (runningScene_) runningScene_->visit(renderer, AffineTransform::identity());
}

void Director::endFrame() { AutoreleasePool::shared().drain(); }

void Director::reset() {
  end();
  touchDispatcher_->reset();
  keypadDispatcher_->reset();
  ActionManager::shared().reset();
  Scheduler::shared().reset();
  AutoreleasePool::shared().drain();
  setDialogBackend(nullptr);
  setURLOpener(nullptr);
  setWallClockSource(nullptr);
  setProcessorClockSource(nullptr);
  paused_ = false;
  animating_ = true;
  ended_ = false;
  frames_ = 0;
  lastDelta_ = 0;
}

}  // namespace engine

/*
 * Resets the shared director before and after each test, so nothing a test runs reaches the next
 * one. Time moves only when a test asks for it, through the action manager alone or through whole
 * director frames.
 */
#include "support/EngineFixture.h"

#include "engine/actions/ActionManager.h"
#include "engine/director/Director.h"

namespace enginetest {

void EngineFixture::SetUp() { resetEngine(); }

void EngineFixture::TearDown() { resetEngine(); }

void EngineFixture::resetEngine() { engine::Director::shared().reset(); }

engine::Scene* EngineFixture::scene() {
  engine::Director& director = engine::Director::shared();
  // Creates a scene only when none runs, so repeated calls share one.
  if (!director.getRunningScene()) director.runWithScene(engine::Scene::create());
  return director.getRunningScene();
}

engine::Node* EngineFixture::addNode() {
  engine::Node* node = engine::Node::create();
  scene()->addChild(node);
  return node;
}

void EngineFixture::stepActions(int frames, double dt) {
  for (int i = 0; i < frames; ++i) engine::ActionManager::shared().update(dt);
}

void EngineFixture::tickFrames(int frames, double dt) {
  engine::Director& director = engine::Director::shared();
  for (int i = 0; i < frames; ++i) {
    director.tick(dt);
    director.endFrame();
  }
}

}  // namespace enginetest

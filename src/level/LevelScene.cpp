#include "level/LevelScene.h"

LevelScene::LevelScene() = default;

LevelScene::~LevelScene() = default;

bool LevelScene::init() { return true; }

LevelScene* LevelScene::create() { return engine::createInitialised<LevelScene>(); }

LevelScene* LevelScene::of(const engine::Node* child) {
  for (const engine::Node* node = child; node; node = node->getParent()) {
    if (auto* level = dynamic_cast<const LevelScene*>(node)) return const_cast<LevelScene*>(level);
  }
  return nullptr;
}

// The frame and input handlers are filled in with the level core.
void LevelScene::update(float) {}
void LevelScene::touchesBegan(const engine::TouchSet&) {}
void LevelScene::touchesMoved(const engine::TouchSet&) {}
void LevelScene::touchesEnded(const engine::TouchSet&) {}
void LevelScene::touchesCancelled(const engine::TouchSet&) {}
void LevelScene::keyBackClicked() {}

// Where a touch on the level goes: to the player's orb while the level plays,
// to the pause menu's sliders while a menu is open.
#include "characters/Player.h"
#include "engine/input/Touch.h"
#include "level/LevelHud.h"
#include "level/LevelScene.h"

engine::Vec2 LevelScene::touchPoint(const engine::TouchSet& touches) const {
  // With several fingers down the last one of the event steers.
  engine::Vec2 point;
  for (const engine::Touch* touch : touches) point = touch->getLocation();
  return point;
}

engine::Vec2 LevelScene::toLevel(engine::Vec2 scenePoint) const {
  const engine::Vec2 origin = getPosition();
  return engine::Vec2(scenePoint.x - origin.x, scenePoint.y - origin.y);
}

bool LevelScene::takesTouches() const {
  // A part that failed to load has no player; one that is ending waits for
  // its scene to go.
  return loaded_ && player && !ending_;
}

void LevelScene::touchesBegan(const engine::TouchSet& touches) {
  if (touches.empty() || !takesTouches()) return;
  const engine::Vec2 point = touchPoint(touches);
  // The sliders live on the scene, not on the shifted layer.
  if (paused) {
    offerToSliders(point);
    return;
  }
  player->touchesBegan(toLevel(point));
}

void LevelScene::touchesMoved(const engine::TouchSet& touches) {
  if (touches.empty() || !takesTouches()) return;
  const engine::Vec2 point = touchPoint(touches);
  if (paused) {
    offerToSliders(point);
    return;
  }
  player->touchesMoved(toLevel(point));
}

void LevelScene::touchesEnded(const engine::TouchSet& touches) {
  if (touches.empty() || !takesTouches()) return;
  if (paused) {
    saveSliderSettings();
    return;
  }
  if (player->isDead()) return;
  player->touchesEnded(toLevel(touchPoint(touches)));
}

void LevelScene::touchesCancelled(const engine::TouchSet& touches) { (void)touches; }

void LevelScene::offerToSliders(engine::Vec2 point) {
  // Only the pause menu shows the sliders: in the power-up menu a tap between
  // two power-ups would silently change and store a setting.
  engine::Node* pauseMenu = hudNode(LevelHud::kPauseMenuTag);
  if (!pauseMenu || !pauseMenu->isVisible()) return;
  updateSlider(point);
  updateMusicSlider(point);
  updateSoundFXSlider(point);
}

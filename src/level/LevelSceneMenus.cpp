// The pause menu, the power-up menu and the power-ups, the way back to the
// level menu, and the back key.
#include "app/GameData.h"
#include "app/SQLiteDatabase.h"
#include "app/ScreenFlow.h"
#include "characters/Enemy.h"
#include "characters/Player.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/nodes/LayerColor.h"
#include "engine/text/Label.h"
#include "level/LevelHud.h"
#include "level/LevelScene.h"
#include "physics/CollisionCategories.h"

namespace {

// Out of 255, so about 90 percent black: the level stays faintly visible behind a menu.
constexpr uint8_t kOverlayAlpha = 230;
constexpr double kPowerUpSeconds = 10.0;
// Part of the ten seconds, not added to them: the icon is steady for 7 s and blinks for the last
// 3.
constexpr double kPowerUpBlinkSeconds = 3.0;
constexpr unsigned kPowerUpBlinks = 6;

// Accepts null, so the result of hudNode can be passed on unchecked.
void show(engine::Node* node, bool shown) {
  if (node) node->setVisible(shown);
}

}  // namespace

// The HUD nodes are siblings of this layer, not children, so they are looked up on the parent.
// Null when the layer has no parent or the tag is not found.
engine::Node* LevelScene::hudNode(int tag) const {
  engine::Node* scene = getParent();
  return scene ? scene->getChildByTag(tag) : nullptr;
}

void LevelScene::showSliders(bool shown) {
  // Relies on the slider tags being consecutive; both ends are included.
  for (int tag = LevelHud::kFirstSliderTag; tag <= LevelHud::kLastSliderTag; ++tag) show(hudNode(tag), shown);
}

void LevelScene::addOverlay() {
  // Keeps a single overlay, however often a menu is opened.
  if (getChildByTag(kOverlayTag)) return;
  const engine::Size win = engine::Director::shared().getWinSize();
  engine::LayerColor* overlay = engine::LayerColor::create(engine::Color4B(0, 0, 0, kOverlayAlpha), win.width, win.height);
  if (!overlay) return;
  // The layer sits shifted to centre the level; the overlay covers the window.
  overlay->setPosition(-getPosition().x, -getPosition().y);
  // The same constant, 999, serves as z order and as tag.
  addChild(overlay, kOverlayTag, kOverlayTag);
}

void LevelScene::removeOverlay() { removeChildByTag(kOverlayTag, true); }

bool LevelScene::menusAct() const {
  // A part that failed to load never plays: its buttons would only clear
  // `paused` and hand touches to a player that does not exist.
  return loaded_ && !ending_;
}

// `paused` and the director's pause change together. The closing branch also hides the power-up
// menu, because startPowerUp uses it to leave that menu.
void LevelScene::togglePause() {
  engine::Director& director = engine::Director::shared();
  if (paused) {
    director.resume();
    show(hudNode(LevelHud::kPauseMenuTag), false);
    showSliders(false);
    show(hudNode(LevelHud::kPowerUpTitleTag), false);
    show(hudNode(LevelHud::kAtomTotalTag), false);
    show(hudNode(LevelHud::kPowerUpMenuTag), false);
    show(hudNode(LevelHud::kPowerUpButtonTag), true);
    removeOverlay();
    paused = false;
  } else {
    director.pause();
    paused = true;
    addOverlay();
    show(hudNode(LevelHud::kPauseMenuTag), true);
    showSliders(true);
    show(hudNode(LevelHud::kPowerUpButtonTag), false);
  }
}

void LevelScene::onPause(engine::Ref* sender) {
  (void)sender;
  if (!menusAct()) return;
  togglePause();
}

// Each menu hides the other one's button while open, so only one can be opened at a time.
void LevelScene::onPowerUp(engine::Ref* sender) {
  (void)sender;
  if (!menusAct()) return;
  engine::Director& director = engine::Director::shared();
  if (paused) {
    director.resume();
    show(hudNode(LevelHud::kPowerUpTitleTag), false);
    show(hudNode(LevelHud::kAtomTotalTag), false);
    show(hudNode(LevelHud::kPowerUpMenuTag), false);
    show(hudNode(LevelHud::kPauseButtonTag), true);
    removeOverlay();
    paused = false;
  } else {
    director.pause();
    paused = true;
    addOverlay();
    show(hudNode(LevelHud::kPowerUpTitleTag), true);
    // The total is written only on opening; the cast also covers a missing label.
    if (auto* total = dynamic_cast<engine::LabelBMFont*>(hudNode(LevelHud::kAtomTotalTag))) {
      total->setString(CGameData::string_format("Atoms: %d", GameData.Atoms));
      total->setVisible(true);
    }
    show(hudNode(LevelHud::kPowerUpMenuTag), true);
    show(hudNode(LevelHud::kPauseButtonTag), false);
  }
}

// Expects the power-up menu to be open, so that togglePause closes it and play resumes. With too
// few atoms nothing changes; exactly the cost is enough.
bool LevelScene::startPowerUp() {
  if (!menusAct() || GameData.Atoms < LevelHud::kPowerUpCost) return false;
  togglePause();
  return true;
}

void LevelScene::finishPowerUpStart(int iconTag) {
  engine::Node* icon = hudNode(iconTag);
  show(icon, true);
  show(hudNode(LevelHud::kPowerUpButtonTag), false);
  show(hudNode(LevelHud::kPauseButtonTag), true);
  if (icon) {
    icon->runAction(engine::Sequence::create(
        {engine::DelayTime::create(kPowerUpSeconds - kPowerUpBlinkSeconds),
         engine::Blink::create(kPowerUpBlinkSeconds, kPowerUpBlinks)}));
  }
  // The power-up's time runs on the level layer, so it stops while a menu
  // pauses the director.
  runAction(engine::Sequence::create(
      {engine::DelayTime::create(kPowerUpSeconds),
       engine::CallFunc::create([this, icon] { ResetPowerUp(this, icon); })}));
  GameData.Atoms -= LevelHud::kPowerUpCost;
  GameData.storeAtoms();
}

void LevelScene::onSpeedBoost(engine::Ref* sender) {
  (void)sender;
  if (!startPowerUp()) return;
  if (player) player->PowerUpSpeed();
  finishPowerUpStart(LevelHud::kSpeedBoostIconTag);
}

void LevelScene::onFreeze(engine::Ref* sender) {
  (void)sender;
  if (!startPowerUp()) return;
  forEachEnemy([](Enemy* enemy) { enemy->Freeze(); });
  finishPowerUpStart(LevelHud::kFreezeIconTag);
}

void LevelScene::onSlowTime(engine::Ref* sender) {
  (void)sender;
  if (!startPowerUp()) return;
  forEachEnemy([](Enemy* enemy) { enemy->SlowMovement(); });
  finishPowerUpStart(LevelHud::kSlowTimeIconTag);
}

// As a template, this body must stay in the same file as its callers.
template <typename Visit>
void LevelScene::forEachEnemy(Visit visit) {
  // A copy: an effect may take an enemy off the layer.
  const std::vector<engine::Node*> children = getChildren();
  for (engine::Node* child : children) {
    if (child->getTag() != kTagEnemy) continue;
    if (auto* enemy = dynamic_cast<Enemy*>(child)) visit(enemy);
  }
}

// Restores only the HUD; it does not touch the player or the enemies.
void LevelScene::ResetPowerUp(engine::Node* node, engine::Node* icon) {
  (void)node;
  // The icon's blink ends on the same frame; stopped first, it cannot show
  // the icon again after this.
  if (icon) icon->stopAllActions();
  show(icon, false);
  show(hudNode(LevelHud::kPowerUpButtonTag), true);
}

void LevelScene::onRestart(engine::Ref* sender) {
  (void)sender;
  if (!menusAct()) return;
  reset();
}

void LevelScene::onMenu(engine::Ref* sender) {
  (void)sender;
  if (ending_) return;
  ending_ = true;
  paused = true;
  if (GameData.SoundOn) engine::AudioEngine::shared().stopBackgroundMusic();
  stopChildActions();
  leaveFor(screenflow::levelMenuScreen());
}

void LevelScene::keyBackClicked() {
  if (ending_) return;
  // A part that never started only leaves.
  if (!paused && loaded_) {
    togglePause();
    return;
  }
  // While playing, the first press opens the pause menu and the next leaves. A failed part starts
  // with `paused` true, so one press is enough.
  if (paused) onMenu(nullptr);
}

/*
 * Builds the level's HUD nodes and attaches them to the scene under fixed tags, by which they are
 * looked up afterwards. buildTop makes the pause button, the fading texts and the hidden pause
 * menu; buildPowerUps makes the power-up button and the hidden title, total, icons and menu. The
 * helpers return null when a picture or font cannot be loaded, and the builders then leave that
 * node out and carry on. Button presses go straight to the level's handlers.
 */
#include "level/LevelHud.h"

#include <string>

#include "app/GameData.h"
#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/text/Label.h"
#include "level/LevelScene.h"

namespace {

constexpr engine::Color3B kPressedTint(0, 255, 0);
constexpr engine::Color3B kDisabledTint(150, 150, 150);
constexpr uint8_t kButtonMenuOpacity = 200;
constexpr uint8_t kPowerUpIconOpacity = 200;

// Each call makes a separate sprite, so the tint does not spread to the other states of the same
// button. A picture that cannot be loaded gives null, which callers must check.
engine::Sprite* tintedPicture(const std::string& name, engine::Color3B tint) {
  engine::Sprite* sprite = engine::Sprite::create(GameData.getResourcePath(name));
  if (sprite) sprite->setColor(tint);
  return sprite;
}

// A corner button: the picture drawn in a box twice its size, so a finger
// near it still hits it.
engine::Menu* cornerButton(const std::string& picture, engine::MenuItem::Callback press) {
  const float s = GameData.Scale;
  engine::Sprite* normal = engine::Sprite::create(GameData.getResourcePath(picture));
  engine::Sprite* pressed = tintedPicture(picture, kPressedTint);
  engine::Sprite* disabled = tintedPicture(picture, kDisabledTint);
  // All three states are needed, so one failed picture means no button at all; the caller gets
  // null and skips it.
  if (!normal || !pressed || !disabled) {
    engine::logAt(engine::LogLevel::Error, "Level HUD: button picture %s is missing", picture.c_str());
    return nullptr;
  }
  for (engine::Sprite* image : {normal, pressed}) {
    const engine::Size size = image->getContentSize();
    image->setContentSize(engine::Size(size.width * 2, size.height * 2));
    image->setPosition(18 * s, 5 * s);
  }
  engine::MenuItemSprite* button = engine::MenuItemSprite::create(normal, pressed, disabled, std::move(press));
  engine::Menu* menu = engine::Menu::create({button});
  // Set on the menu rather than on the separate pictures, so one value covers the whole button.
  if (menu) menu->setOpacity(kButtonMenuOpacity);
  return menu;
}

engine::LabelBMFont* hudLabel(const std::string& text, eFontSize size) {
  return engine::LabelBMFont::create(text, GameData.GetFontPath(size));
}

// Waits 3 s, then settles at the resting opacity over 2 s.
void fadeToRest(engine::Node* node) {
  // The delay and the fade run in sequence, so a node reaches its resting opacity 5 s after this
  // call.
  node->runAction(engine::Sequence::create(
      {engine::DelayTime::create(3.0), engine::FadeTo::create(2.0, LevelHud::kRestingOpacity)}));
}

void addHidden(engine::Scene* scene, engine::Node* node, int z, int tag) {
  // Accepting null lets callers pass a freshly created node without checking it first.
  if (!node) return;
  node->setVisible(false);
  scene->addChild(node, z, tag);
}

// One entry of the power-up menu: a sign with the name, the cost and an icon as its children. Only
// the sign is required; a label or icon that cannot be made is left out and the button still
// works.
engine::MenuItem* powerUpButton(const std::string& name, const std::string& icon, engine::MenuItem::Callback press) {
  const float s = GameData.Scale;
  engine::Sprite* normal = engine::Sprite::create(GameData.getResourcePath("achievementSign.png"));
  engine::Sprite* pressed = tintedPicture("achievementSign.png", kPressedTint);
  if (!normal || !pressed) {
    engine::logAt(engine::LogLevel::Error, "Level HUD: achievementSign.png is missing");
    return nullptr;
  }
  engine::MenuItemSprite* button = engine::MenuItemSprite::create(normal, pressed, std::move(press));
  // The children are placed in the sign's own coordinates and shrink with it: a label at 26 * s
  // appears 13 * s from the sign's left edge.
  button->setScale(0.5f);
  if (engine::LabelBMFont* label = hudLabel(name, eFontMedium)) {
    label->setColor(engine::Color3B(255, 255, 255));
    // Anchored at the left middle, as is the cost below, so both texts start at the same x
    // whatever their length.
    label->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
    label->setPosition(26 * s, 70 * s);
    button->addChild(label, 1);
  }
  const std::string cost = CGameData::string_format("Uses: %d atoms", LevelHud::kPowerUpCost);
  if (engine::LabelBMFont* label = hudLabel(cost, eFontMedium)) {
    label->setColor(engine::Color3B(255, 255, 255));
    label->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
    label->setPosition(26 * s, 25 * s);
    // Every power-up button uses this same tag for its cost label, so look it up from the button
    // concerned.
    button->addChild(label, 1, LevelHud::kPowerUpCostTag);
  }
  if (engine::Sprite* picture = engine::Sprite::create(GameData.getResourcePath(icon))) {
    picture->setScale(1.0f);
    picture->setPosition(301 * s, 50 * s);
    button->addChild(picture, 1);
  }
  return button;
}

engine::Sprite* powerUpIcon(const std::string& picture, float y, float scale) {
  const engine::Size win = engine::Director::shared().getWinSize();
  const float s = GameData.Scale;
  engine::Sprite* icon = engine::Sprite::create(GameData.getResourcePath(picture));
  if (!icon) return nullptr;
  // Measured from the right edge, so the icon keeps its distance from it on any screen width. `y`
  // arrives unscaled and is multiplied here: 16 at a scale of 2 becomes 32.
  icon->setPosition(win.width - 16 * s, y * s);
  icon->setScale(scale);
  icon->setOpacity(kPowerUpIconOpacity);
  return icon;
}

}  // namespace

void LevelHud::buildTop(engine::Scene* scene, LevelScene* level) {
  const engine::Size win = engine::Director::shared().getWinSize();
  const float s = GameData.Scale;
  const float W = win.width, H = win.height;

  // The callbacks here and below keep the bare `level` pointer, so the level must stay alive for
  // as long as its buttons can be pressed.
  if (engine::Menu* pause = cornerButton("pausebutton.png", [level](engine::MenuItem* b) { level->onPause(b); })) {
    pause->setPosition(W - 25 * s, H - 12 * s);
    scene->addChild(pause, kZ, kPauseButtonTag);
  }

  // On the wide 568- and 1136-point screens these formulas give the same
  // places as the 59s and 369s used there.
  const float counterX = W / 2 + 85 * s;
  if (engine::LabelBMFont* name = hudLabel("Level 0", eFontSmall)) {
    // With the top left corner as anchor, a longer text grows to the right and stays 5 * s below
    // the screen's top edge.
    name->setAnchorPoint(engine::Vec2(0.0f, 1.0f));
    // Measured from the middle of the screen: at a width of 480 and s = 1 the name starts at 240 -
    // 225 = 15 and the counter at 240 + 85 = 325.
    name->setPosition(W / 2 - 225 * s, H - 5 * s);
    scene->addChild(name, kZ, kLevelNameTag);
    fadeToRest(name);
  }
  if (engine::LabelBMFont* counter = hudLabel("0/0", eFontSmall)) {
    counter->setAnchorPoint(engine::Vec2(0.0f, 1.0f));
    counter->setPosition(counterX, H - 5 * s);
    scene->addChild(counter, kZ, kAtomCounterTag);
    fadeToRest(counter);
  }
  if (engine::Sprite* icon = engine::Sprite::create(GameData.getResourcePath("atom_icon.png"))) {
    icon->setAnchorPoint(engine::Vec2(0.0f, 1.0f));
    // Follows the counter, 25 * s to its left and 3 * s lower.
    icon->setPosition(counterX - 25 * s, H - 8 * s);
    scene->addChild(icon, kZ, kAtomIconTag);
    fadeToRest(icon);
  }

  std::vector<engine::MenuItem*> items;
  // The resume entry calls the same handler as the corner pause button, so onPause has to serve
  // both directions.
  const std::pair<const char*, engine::MenuItem::Callback> buttons[] = {
      {"resume.png", [level](engine::MenuItem* b) { level->onPause(b); }},
      {"menu.png", [level](engine::MenuItem* b) { level->onMenu(b); }},
      {"reload.png", [level](engine::MenuItem* b) { level->onRestart(b); }},
  };
  // A missing picture costs only its own button. The menu is aligned after this loop, so the
  // remaining buttons close up without a gap.
  for (const auto& [picture, press] : buttons) {
    engine::Sprite* normal = engine::Sprite::create(GameData.getResourcePath(picture));
    engine::Sprite* pressed = tintedPicture(picture, kPressedTint);
    if (!normal || !pressed) {
      engine::logAt(engine::LogLevel::Error, "Level HUD: button picture %s is missing", picture);
      continue;
    }
    // `press` is copied, not moved, because the table is const.
    items.push_back(engine::MenuItemSprite::create(normal, pressed, press));
  }
  if (engine::Menu* menu = engine::Menu::createWithArray(items)) {
    menu->alignItemsHorizontallyWithPadding(50 * s);
    menu->setPosition(W / 2, 35 * s);
    addHidden(scene, menu, kZ, kPauseMenuTag);
  }
}

void LevelHud::buildPowerUps(engine::Scene* scene, LevelScene* level) {
  const engine::Size win = engine::Director::shared().getWinSize();
  const float s = GameData.Scale;
  const float W = win.width, H = win.height;

  if (engine::LabelBMFont* title = hudLabel("Power Ups", eFontMedium)) {
    title->setPosition(W / 2, H / 2 + 110 * s);
    addHidden(scene, title, kZ, kPowerUpTitleTag);
  }
  if (engine::LabelBMFont* total = hudLabel("", eFontSmall)) {
    total->setColor(engine::Color3B(255, 255, 255));
    total->setPosition(W / 2, H / 2 + 85 * s);
    addHidden(scene, total, kZ, kAtomTotalTag);
  }
  if (engine::Menu* button =
          cornerButton("powerupbutton.png", [level](engine::MenuItem* b) { level->onPowerUp(b); })) {
    button->setPosition(W - 25 * s, 25 * s);
    // Visible from the start, unlike the other nodes built here, which go through addHidden.
    scene->addChild(button, kZ, kPowerUpButtonTag);
  }
  // All three icons share one x and nearly the same y, so two shown together would be drawn over
  // each other.
  addHidden(scene, powerUpIcon("boost.png", 16, 0.25f), kIconZ, kSpeedBoostIconTag);
  addHidden(scene, powerUpIcon("freeze.png", 16, 0.25f), kIconZ, kFreezeIconTag);
  addHidden(scene, powerUpIcon("slow.png", 19, 0.35f), kIconZ, kSlowTimeIconTag);

  // Buttons that could not be built are not added, so the list handed to the menu holds no null.
  std::vector<engine::MenuItem*> items;
  if (engine::MenuItem* b = powerUpButton("Speed Boost", "boost.png",
                                          [level](engine::MenuItem* sender) { level->onSpeedBoost(sender); }))
    items.push_back(b);
  if (engine::MenuItem* b = powerUpButton("Enemy Freeze", "freeze.png",
                                          [level](engine::MenuItem* sender) { level->onFreeze(sender); }))
    items.push_back(b);
  if (engine::MenuItem* b = powerUpButton("Slow Time", "slow.png",
                                          [level](engine::MenuItem* sender) { level->onSlowTime(sender); }))
    items.push_back(b);
  if (engine::Menu* menu = engine::Menu::createWithArray(items)) {
    menu->alignItemsVerticallyWithPadding(20 * s);
    // The menu's position is 30 * s below the middle of the screen, under the total at +85 * s and
    // the title at +110 * s.
    menu->setPosition(W / 2, H / 2 - 30 * s);
    addHidden(scene, menu, kZ, kPowerUpMenuTag);
  }
}

/*
 * Builds the title screen and handles its buttons. init() first settles the reward switch from the
 * store and starts the menu music, then stacks the layers by z order: galaxies and orbs low, the
 * play button above them, the logo and mode menu on top. The backdrop moves by actions that are
 * started once and then run by themselves. A mode button leads to chooseMode(), which updates
 * GameData, the store and the marking together. GameData and its Database must be ready before the
 * scene is created, since both are used without a check.
 */
#include "screens/SplashScene.h"

#include "app/GameData.h"
#include "app/GameMode.h"
#include "app/SQLiteDatabase.h"
#include "app/ScreenFlow.h"
#include "app/ScreenTransition.h"
#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/text/Label.h"
#include "objects/Orb.h"
#include "physics/SpriteEX.h"
#include "screens/MenuMusic.h"
#include "screens/ScreenButtons.h"
#include "screens/StarField.h"

namespace {

constexpr engine::Color3B kMarkedLabel{0, 255, 255};
constexpr engine::Color3B kModePressed{180, 180, 180};
constexpr engine::Color3B kPlayPressed{160, 160, 160};

engine::Size window() { return engine::Director::shared().getWinSize(); }

// An orb of look `kind` on a body-less, invisible owner; the owner is not kept.
Orb* titleOrb(int kind) {
  // The owner is only there because addOrb() needs one. It is made fully transparent, as is the
  // orb's eye, so just the orb's body shows. Callers must handle a null result.
  SpriteEX* owner = SpriteEX::create("purple_planet.png");
  if (!owner) return nullptr;
  owner->setOpacity(0);
  Orb* orb = Orb::addOrb(owner, kind);
  if (orb && orb->directionEye) orb->directionEye->setOpacity(0);
  return orb;
}

}  // namespace

engine::Scene* SplashScene::scene() { return engine::sceneWith(create()); }

SplashScene* SplashScene::create() { return engine::createInitialised<SplashScene>(); }

bool SplashScene::init() {
  setKeypadEnabled(true);
  loadRewardSetting();
  playMenuMusic(kMenuTrack);

  const float s = GameData.Scale;
  setTouchEnabled(true);
  addStars(this);
  addGalaxyBackdrop(this);
  addGalaxies();
  addOrbs();
  if (engine::Sprite* logo = tintedSprite("logo.png")) {
    logo->setPosition(209 * s, 260 * s);
    logo->setScale(1.3f);
    addChild(logo, 10);
  }
  addModeMenu();
  addPlayButton();
  return true;
}

void SplashScene::loadRewardSetting() {
  SQLiteDatabase* store = GameData.Database;
  // With no stored value the switch starts off, and that is written back, so later visits find the
  // key and take the first branch.
  if (store->VarExist("kiip_enabled")) {
    GameData.RewardsEnabled = store->GetVarAsBool("kiip_enabled", true);
  } else {
    GameData.RewardsEnabled = false;
    store->SetVarAsBool("kiip_enabled", false);
  }
}

void SplashScene::addGalaxies() {
  const engine::Size win = window();
  struct Galaxy {
    const char* picture;
    int z;
    float startScale, endScale;
    uint8_t startOpacity, endOpacity;
    double seconds;
  } const galaxies[] = {
      {"galaxy21.png", 4, 6, 10, 255, 0, 15},
      {"galaxy22.png", 3, 3, 10, 255, 0, 15},
      {"galaxy23.png", 2, 2, 10, 255, 0, 20},
      {"galaxy29.png", 1, 1, 6.5f, 0, 255, 15},
  };
  // The first three pictures grow and fade out while galaxy29, the rearmost, fades in from 0.
  // After 20 seconds, when the slowest fade ends, only galaxy29 is left showing.
  for (const Galaxy& g : galaxies) {
    engine::Sprite* sprite = tintedSprite(g.picture);
    if (!sprite) continue;
    sprite->setPosition(win.width / 2, win.height / 2);
    sprite->setScale(g.startScale);
    sprite->setOpacity(g.startOpacity);
    addChild(sprite, g.z);
    sprite->runAction(engine::Spawn::create({
        engine::ScaleTo::create(g.seconds, g.endScale),
        engine::FadeTo::create(g.seconds, g.endOpacity),
    }));
  }
}

void SplashScene::addOrbs() {
  const engine::Size win = window();
  const float s = GameData.Scale;
  struct Drift {
    int kind;
    engine::Vec2 start;
    double delay, seconds;
    float endScale;
    engine::Vec2 movement;
  } const orbs[] = {
      {0, {win.width / 2, win.height / 2}, 4, 12, 0.5f, {200 * s, 194 * s}},
      {1, {win.width / 2, win.height / 2}, 2, 15, 0.6f, {-80 * s, 224 * s}},
      {2, {win.width / 1.8f, win.height / 2}, 1.5, 15, 0.6f, {305 * s, 94 * s}},
      {3, {win.width / 2.2f, win.height / 2}, 3.5, 15, 0.6f, {-325 * s, -54 * s}},
      {4, {win.width / 2.1f, win.height / 2.2f}, 0, 15, 0.6f, {145 * s, -224 * s}},
  };
  // Scale 0 hides an orb until its delay is over; then it grows and drifts at the same time. Kind
  // 0, for example, waits 4 seconds, then takes 12 to reach half size, 200 × Scale right of and
  // 194 × Scale above the centre, and stays there.
  for (const Drift& d : orbs) {
    Orb* orb = titleOrb(d.kind);
    if (!orb) continue;
    addChild(orb, 1);
    orb->setPosition(d.start);
    orb->setScale(0);
    orb->runAction(engine::Sequence::create({
        engine::DelayTime::create(d.delay),
        engine::Spawn::create({engine::ScaleTo::create(d.seconds, d.endScale), engine::MoveBy::create(d.seconds, d.movement)}),
    }));
  }
}

// Hands the new label back through `label`, which keeps its old value when the button picture
// can't be made. The label becomes a child of the button, and markMode() relies on that to find
// the button to scale.
engine::MenuItem* SplashScene::modeButton(const char* text, engine::LabelBMFont*& label,
                                          void (SplashScene::*handler)(engine::Ref*)) {
  const float s = GameData.Scale;
  engine::MenuItemSprite* button =
      imageButton("mode_bg.png", [this, handler](engine::MenuItem* b) { (this->*handler)(b); }, kModePressed);
  if (!button) return nullptr;
  label = engine::LabelBMFont::create(text, GameData.GetFontPath(eFontMedium));
  if (label) {
    label->setPosition(70 * s, 15 * s);
    button->addChild(label);
  }
  return button;
}

void SplashScene::addModeMenu() {
  const engine::Size win = window();
  const float s = GameData.Scale;
  std::vector<engine::MenuItem*> buttons;
  if (engine::MenuItem* b = modeButton("Easy", easyLabel, &SplashScene::onEasy)) buttons.push_back(b);
  if (engine::MenuItem* b = modeButton("Medium", mediumLabel, &SplashScene::onNormal)) buttons.push_back(b);
  if (engine::MenuItem* b = modeButton("Hard", hardLabel, &SplashScene::onHard)) buttons.push_back(b);
  modeMenu = engine::Menu::createWithArray(buttons);
  // Must follow the modeButton() calls, which fill in the labels. It also comes before the
  // alignment, so the chosen button has its larger scale by the time the column is laid out.
  markMode(GameData.GameMode);
  modeMenu->alignItemsVerticallyWithPadding(12 * s);
  modeMenu->setPosition(win.width - 70 * s, win.height / 2);
  addChild(modeMenu, 10);
}

void SplashScene::addPlayButton() {
  const float s = GameData.Scale;
  engine::MenuItemSprite* play =
      imageButton("play.png", [this](engine::MenuItem* b) { onPlay(b); }, kPlayPressed);
  if (!play) return;
  // Negative z orders put both extras behind the button's picture, the glow behind the orb. Their
  // positions are in the button's own space, so the menu's 1.3 scale enlarges them too.
  if (Orb* orb = titleOrb(Orb::kLookD)) {
    orb->setScale(1.5f);
    orb->setPosition(26 * s, 26 * s);
    play->addChild(orb, -1);
  }
  if (engine::Sprite* glow = tintedSprite("play.png")) {
    glow->setPosition(55 * s, 49 * s);
    play->addChild(glow, -2);
  }
  engine::Menu* menu = engine::Menu::create({play});
  menu->setPosition(181 * s, 165 * s);
  menu->setScale(1.3f);
  addChild(menu, 9);
  // After the first fade down to 100, the opacity swings between 100 and 150, one second each way,
  // for as long as the button lives.
  play->runAction(engine::RepeatForever::create(engine::Sequence::create({
      engine::FadeTo::create(1, 100),
      engine::FadeTo::create(1, 150),
  })));
}

// Exactly one entry is chosen for any `mode`, because a value that is neither easy nor medium
// counts as hard. The other buttons are set back to white and scale 1, so no earlier marking has
// to be remembered.
void SplashScene::markMode(int mode) {
  struct Mark {
    engine::LabelBMFont* label;
    bool chosen;
  } const marks[] = {
      {easyLabel, mode == kGameModeEasy},
      {mediumLabel, mode == kGameModeMedium},
      {hardLabel, mode != kGameModeEasy && mode != kGameModeMedium},
  };
  for (const Mark& m : marks) {
    // A label is null when its button or the label itself could not be created.
    if (!m.label) continue;
    m.label->setColor(m.chosen ? kMarkedLabel : engine::Color3B::white());
    if (engine::Node* button = m.label->getParent()) button->setScale(m.chosen ? kMarkedScale : 1.0f);
  }
}

void SplashScene::chooseMode(int mode) {
  GameData.GameMode = mode;
  GameData.Database->SetVarAsInt("game_mode", mode);
  markMode(mode);
}

void SplashScene::onEasy(engine::Ref*) { chooseMode(kGameModeEasy); }

void SplashScene::onNormal(engine::Ref*) { chooseMode(kGameModeMedium); }

void SplashScene::onHard(engine::Ref*) { chooseMode(kGameModeHard); }

void SplashScene::onPlay(engine::Ref*) { showScreen(screenflow::zoneMenuScreen()); }

void SplashScene::keyBackClicked() { engine::Director::shared().end(); }

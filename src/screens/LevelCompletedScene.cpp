/*
 * Shows a finished level's result and sends the player on from there. scene() wraps the layer that
 * create() makes and initialises, and init() lays out the pictures, atoms, texts and buttons and
 * starts this screen's own music. What is shown comes from the stored result_, while where the
 * buttons lead comes from GameData. onReplay and onNext therefore change GameData first and build
 * the next level's path from it afterwards.
 */
#include "screens/LevelCompletedScene.h"

#include <vector>

#include "app/AppiraterHelper.h"
#include "app/GameData.h"
#include "app/KiipHelper.h"
#include "app/PartPath.h"
#include "app/ScreenFlow.h"
#include "app/ScreenTransition.h"
#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/text/Label.h"
#include "level/LevelScene.h"
#include "objects/Atom.h"
#include "screens/ExternalLinks.h"
#include "screens/ScreenButtons.h"
#include "screens/StarField.h"

namespace {

const char* const kTrack = "Audio/Zizazid.mp3";

engine::Size window() { return engine::Director::shared().getWinSize(); }

// Adds one centred line of text; a label that cannot be created is left out and the rest of the
// screen still appears.
void addLabel(engine::Node* parent, const std::string& text, eFontSize font, engine::Vec2 at, int z,
              engine::Color3B colour = engine::Color3B::white()) {
  engine::LabelBMFont* label = engine::LabelBMFont::create(text, GameData.GetFontPath(font));
  if (!label) return;
  label->setColor(colour);
  label->setPosition(at);
  parent->addChild(label, z);
}

}  // namespace

engine::Scene* LevelCompletedScene::scene(const LevelResult& result) {
  return engine::sceneWith(create(result));
}

// The private constructor copies the result into the const member result_, so the caller's object
// need not outlive this call.
LevelCompletedScene* LevelCompletedScene::create(const LevelResult& result) {
  return engine::createInitialised<LevelCompletedScene>(result);
}

// Levels 31 to 60 match none of the ranges and reach the last return, so 45 shows 15. Level 61
// takes the second test and shows 1, and 120 shows 30.
int LevelCompletedScene::shownLevelNumber(int level) {
  if (level <= 30) return level;
  if (level >= 61 && level <= 90) return level - 60;
  if (level >= 91 && level <= 120) return level - 90;
  if (level >= 121 && level <= 150) return level - 120;
  if (level >= 151 && level <= 180) return level - 150;
  return level - 30;
}

bool LevelCompletedScene::init() {
  const engine::Size win = window();
  const float s = GameData.Scale;
  ::addStars(this);

  setTouchEnabled(true);
  setKeypadEnabled(true);

  if (engine::Sprite* sign = tintedSprite("rewardSign.png")) {
    sign->setPosition(win.width / 2, win.height / 2 + 2 * s);
    addChild(sign, 1);
  }
  addAtoms();

  engine::AudioEngine& audio = engine::AudioEngine::shared();
  // The volume is set before the track starts, so with music off the loop begins silent. Unlike
  // playMenuMusic, this starts its track even when another is playing.
  audio.setBackgroundMusicVolume(GameData.get_MusicOn() ? GameData.MusicVolume : 0.0f);
  audio.playBackgroundMusic(kTrack, true);

  addTextsAndButtons();

  // Added last but at z 0, so it stays behind the sign and the atoms at z 1.
  if (engine::Sprite* galaxy = tintedSprite("galaxy39.png")) {
    galaxy->setScale(7.5f);
    galaxy->setPosition(win.width / 2, win.height / 2);
    addChild(galaxy, 0);
  }
  AppiraterHelper::UserDidSignificantEvent(true);
  return true;
}

// Places one spinning atom per collected atom, symmetrically about the middle of the sign. One
// atom sits in the centre, two sit 120 * s to the left and right, and three fill all the places.
// Any other count, such as 0, leaves the list empty and adds nothing.
void LevelCompletedScene::addAtoms() {
  const engine::Size win = window();
  const float s = GameData.Scale;
  const float y = win.height / 2 + 2 * s;
  std::vector<engine::Vec2> places;
  const int atoms = result_.stars;
  if (atoms == 2 || atoms == 3) {
    places.emplace_back(win.width / 2 - 120 * s, y);
    places.emplace_back(win.width / 2 + 120 * s, y);
  }
  if (atoms == 1 || atoms == 3) places.emplace_back(win.width / 2, y);

  for (engine::Vec2 place : places) {
    Atom* atom = Atom::create();
    if (!atom) continue;
    addChild(atom, 1);
    atom->add(nullptr, Atom::kStyleBlue);
    atom->setScale(1.5f);
    atom->setAnchorPoint(engine::Vec2(0.75f, 0.75f));
    atom->setPosition(place);
  }
}

// Needs result_ alone for the texts; the title uses the shown number, so zone 2, level 35 reads
// "Level 2.5 Completed".
void LevelCompletedScene::addTextsAndButtons() {
  const engine::Size win = window();
  const float s = GameData.Scale;
  // RewardsEnabled is the flag that SettingsScene::onRewards switches, so a change made there
  // counts from the next completed level.
  if (GameData.RewardsEnabled) KiipHelper::saveMoment("Playing Halcyra");

  const std::string title =
      CGameData::string_format("Level %d.%d Completed", result_.zone, shownLevelNumber(result_.level));
  // The cyan copy goes in first, one scaled point right and below, so the white title added after
  // it at the same z lies on top.
  addLabel(this, title, eFontMedium, {win.width / 2 + s, win.height / 2 + 131 * s}, 1, kScreenCyan);
  addLabel(this, title, eFontMedium, {win.width / 2, win.height / 2 + 132 * s}, 1);
  addLabel(this, CGameData::string_format("%d of 3 atoms collected.", result_.stars), eFontSmall,
           {win.width / 2, win.height / 2 + 80 * s}, 2);

  engine::MenuItemSprite* replay = imageButton("reload.png", [this](engine::MenuItem* b) { onReplay(b); });
  engine::MenuItemSprite* menu = imageButton("menu.png", [this](engine::MenuItem* b) { onMenu(b); });
  engine::MenuItemSprite* social = imageButton("facebook.png", [](engine::MenuItem*) { openSocialPage(); });
  engine::MenuItemSprite* next = imageButton("backArrow.png", [this](engine::MenuItem* b) { onNext(b); });
  if (next) {
    // The picture is a back arrow, so both states are mirrored; flipping just the normal one would
    // turn the arrow round while pressed.
    for (engine::Node* image : {next->getNormalImage(), next->getSelectedImage()})
      if (auto* sprite = dynamic_cast<engine::Sprite*>(image)) sprite->setFlipX(true);
  }
  std::vector<engine::MenuItem*> buttons;
  // Buttons whose picture failed to load are null and must not reach the menu. The casts give the
  // list a single element type.
  for (engine::MenuItem* button : {static_cast<engine::MenuItem*>(replay), static_cast<engine::MenuItem*>(menu),
                                   static_cast<engine::MenuItem*>(social), static_cast<engine::MenuItem*>(next)})
    if (button) buttons.push_back(button);
  engine::Menu* row = engine::Menu::createWithArray(buttons);
  row->alignItemsHorizontallyWithPadding(50 * s);
  row->setPosition(win.width / 2, win.height / 2 - 130 * s);
  addChild(row, 2);
}

void LevelCompletedScene::onReplay(engine::Ref*) {
  GameData.CurrentPart = 1;
  showScreen(LevelScene::scene(levelPartPath(GameData.CurrentWorld, GameData.CurrentLevel, 1)));
}

void LevelCompletedScene::onMenu(engine::Ref*) {
  // Must come before the level menu is built: its init calls playMenuMusic, which starts the menu
  // track only when nothing is playing, so this screen's track would otherwise run on.
  engine::AudioEngine::shared().stopBackgroundMusic();
  showScreen(screenflow::levelMenuScreen());
}

void LevelCompletedScene::onNext(engine::Ref*) {
  // On true, the path below is built from the values that IncrementLevel has left in GameData.
  if (GameData.IncrementLevel()) {
    showScreen(
        LevelScene::scene(levelPartPath(GameData.CurrentWorld, GameData.CurrentLevel, GameData.CurrentPart)));
    return;
  }
  // After a zone's last level: the zone menu, on the next zone's (0-based) page.
  GameData.MenuGridStartPage = GameData.CurrentWorld;
  // Raised after the page is stored, because zones count from 1 and pages from 0. Leaving zone 2
  // stores page 2, which is zone 3's page, and then makes the current zone 3.
  GameData.CurrentWorld += 1;
  engine::AudioEngine& audio = engine::AudioEngine::shared();
  if (audio.isBackgroundMusicPlaying()) audio.stopBackgroundMusic();
  showScreen(screenflow::zoneMenuScreen());
}

void LevelCompletedScene::keyBackClicked() { onMenu(this); }

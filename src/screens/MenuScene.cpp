/*
 * Builds the level menu for GameData.CurrentWorld and keeps its page dots in step with the swiped
 * grid. init() calls loadLevels(), which reads the zone's level count and the saved results and
 * makes one button per level through levelButton(). After that, update() watches the grid's page
 * and copies changes to the page memory and the dots. The chosen level travels from the button's
 * tag through onPlay() into GameData and the level's path.
 */
#include "screens/MenuScene.h"

#include <algorithm>
#include <vector>

#include "app/GameData.h"
#include "app/PartPath.h"
#include "app/SQLiteDatabase.h"
#include "app/ScreenFlow.h"
#include "app/ScreenTransition.h"
#include "engine/director/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/files/Plist.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/text/Label.h"
#include "level/LevelScene.h"
#include "screens/ExternalLinks.h"
#include "screens/MenuMusic.h"
#include "screens/PageDots.h"
#include "screens/ScreenButtons.h"
#include "screens/ScreenTitle.h"
#include "screens/SlidingMenuGrid.h"
#include "screens/StarField.h"

namespace {

constexpr engine::Color3B kLockedGrey{150, 150, 150};
constexpr uint8_t kDimStar = 50;
// Entries of the page memory that the level menu sets up: zones 1 to 6.
constexpr int kRememberedZones = 6;

engine::Size window() { return engine::Director::shared().getWinSize(); }

std::string levelId(int zone, int level) { return CGameData::string_format("%d.%d", zone, level); }

}  // namespace

engine::Scene* MenuScene::scene() { return engine::sceneWith(create()); }

MenuScene* MenuScene::create() { return engine::createInitialised<MenuScene>(); }

// Looks at the previous level's completion alone: level 7 of zone 2 is open when "2.6" is
// completed in this mode. Level 1 returns before the database is asked.
bool MenuScene::isLevelOpen(int zone, int level, const std::string& mode) {
  if (level <= 1) return true;
  return GameData.Database->IsLevelCompleted(levelId(zone, level - 1), mode);
}

bool MenuScene::init() {
  setTouchEnabled(true);
  setKeypadEnabled(true);
  playMenuMusic(kMenuTrack);
  addStars();
  addGalaxyBackdrop(this);
  loadLevels();
  addBottomMenu();
  scheduleUpdate();

  GameData.startLevelMenuPagesOnce(kRememberedZones);
  return true;
}

// The leading :: is needed because this method hides the free function of the same name inside the
// class.
void MenuScene::addStars() { ::addStars(this, 0); }

void MenuScene::loadLevels() {
  const engine::Size win = window();
  const float s = GameData.Scale;
  const int zone = GameData.CurrentWorld;

  addScreenTitle(this, CGameData::string_format("Zone %d", zone), ScreenTitlePlace::kAboveGrid);

  // The inner block frees the parsed file before the buttons are made. A negative count becomes 0,
  // which gives an empty grid.
  int levels = 0;
  {
    const engine::PlistValue zones = engine::readPlistFile("Adventures.plist");
    levels = std::max(0, zoneLevelCount(zones, zone));
  }

  // A level just completed is saved in the background; read its result only
  // once that save is in, or its successor would still show locked.
  GameData.Database->WaitForPendingSaves();
  GameData.settleAtoms();
  std::vector<engine::MenuItem*> buttons;
  // Stops at kMaxLevels, because the grid's two pages of 15 hold 30 buttons. A button that could
  // not be made is skipped and later ones move up a place, which does no harm to onPlay since it
  // reads the level from the tag.
  for (int n = 1; n <= levels && n <= kMaxLevels; ++n)
    if (engine::MenuItem* button = levelButton(n)) buttons.push_back(button);

  // The same start page goes to the grid and to the dots, so the two agree before the first
  // update.
  const int startPage = GameData.getLevelMenuPage(zone);
  levelGrid = SlidingMenuGrid::menuWithArray(startPage, buttons, 5, 3,
                                             engine::Vec2(win.width / 2 - 140 * s, 240 * s),
                                             engine::Vec2(70 * s, 60 * s), 1);
  if (levelGrid) {
    // Fixes the number of pages at two, to match the dots, even when a zone's levels would fit on
    // one page.
    levelGrid->setPageCount(kPageCount);
    addChild(levelGrid, 0);
  }

  pageDots = makePageDots(kPageCount, startPage, [this](engine::MenuItem* b) { onDoNothing(b); });
  if (pageDots) {
    pageDots->setPosition(win.width / 2, 80 * s);
    addChild(pageDots, 0);
  }
}

// Makes the button of level n, open or locked. Returns null when one of the three state pictures
// cannot be loaded, and loadLevels then leaves that level out.
engine::MenuItem* MenuScene::levelButton(int n) {
  const float s = GameData.Scale;
  engine::Sprite* normal = tintedSprite("level_icon.png", kScreenCyan);
  engine::Sprite* pressed = tintedSprite("level_icon.png", kPressedGreen);
  engine::Sprite* disabled = tintedSprite("level_icon.png", kLockedGrey);
  if (!normal || !pressed || !disabled) return nullptr;
  engine::MenuItemSprite* button =
      engine::MenuItemSprite::create(normal, pressed, disabled, [this](engine::MenuItem* b) { onPlay(b); });
  // The tag is the only place where the button keeps its level number; onPlay reads it back.
  button->setTag(n);

  const int zone = GameData.CurrentWorld;
  const std::string mode = GameData.GetCurrentGameMode();
  // A locked level returns early with just the lock, so it gets neither stars nor a number.
  if (!isLevelOpen(zone, n, mode)) {
    if (engine::Sprite* lock = tintedSprite("small_lock.png")) {
      const engine::Size size = button->getContentSize();
      // The casts drop fractions, so the lock sits at a whole coordinate: a width of 61 gives 30,
      // not 30.5.
      lock->setPosition(static_cast<float>(static_cast<int>(size.width / 2)),
                        static_cast<float>(static_cast<int>(size.height / 2)));
      button->addChild(lock, 0);
    }
    // Disabling also selects the grey picture, given above as the third state.
    button->setEnabled(false);
    return button;
  }

  const int stars = GameData.Database->GetLevelStarCount(levelId(zone, n), mode);
  const float starX[3] = {17, 30, 43};
  for (int k = 1; k <= 3; ++k) {
    engine::Sprite* star = tintedSprite("crystalStar.png", kScreenCyan);
    if (!star) continue;
    // Stars up to the best count are fully opaque and the rest are dimmed: a count of 2 gives
    // opacities 255, 255 and 50.
    star->setOpacity(stars >= k ? 255 : kDimStar);
    star->setPosition(starX[k - 1] * s, 15 * s);
    button->addChild(star, 0);
  }
  if (engine::LabelBMFont* number =
          engine::LabelBMFont::create(CGameData::string_format("%d", n), GameData.GetFontPath(eFontMedium))) {
    number->setPosition(29 * s, 35 * s);
    button->addChild(number, 0);
  }
  return button;
}

void MenuScene::addBottomMenu() {
  const engine::Size win = window();
  const float s = GameData.Scale;
  std::vector<engine::MenuItem*> buttons;
  // Pairs each picture with its handler; the order here is the order of the buttons from left to
  // right.
  const std::pair<const char*, void (MenuScene::*)(engine::Ref*)> row[] = {
      {"backArrow.png", &MenuScene::onBack},   {"info.png", &MenuScene::onInstructions},
      {"mail.png", &MenuScene::onFeedback},    {"facebook.png", &MenuScene::onFacebook},
      {"settings.png", &MenuScene::onSettings},
  };
  for (const auto& [picture, handler] : row) {
    // A plain copy is made because a structured binding cannot be captured by a lambda in C++17.
    // It also keeps the handler usable after the local table is gone.
    auto press = handler;
    if (engine::MenuItem* button = imageButton(picture, [this, press](engine::MenuItem* b) { (this->*press)(b); }))
      buttons.push_back(button);
  }
  engine::Menu* menu = engine::Menu::createWithArray(buttons);
  menu->alignItemsHorizontallyWithPadding(50 * s);
  menu->setPosition(win.width / 2, 35 * s);
  addChild(menu, 0);
}

// Compares the grid's page with the remembered one and returns when they agree, so the dots are
// re-marked on a change of page and not on every tick.
void MenuScene::update(float) {
  if (!levelGrid) return;
  const int zone = GameData.CurrentWorld;
  const int page = levelGrid->getCurrentPage();
  if (GameData.getLevelMenuPage(zone) == page) return;
  GameData.setLevelMenuPage(zone, page);
  markPageDot(pageDots, page);
}

void MenuScene::keyBackClicked() { onBack(this); }

void MenuScene::onPlay(engine::Ref* sender) {
  auto* button = dynamic_cast<engine::Node*>(sender);
  // The level number comes from the node's tag, so a sender that is null or not a node starts
  // nothing.
  if (!button) return;
  const int n = button->getTag();
  GameData.CurrentLevel = n;
  GameData.CurrentPart = 1;
  showScreen(LevelScene::scene(levelPartPath(GameData.CurrentWorld, n, GameData.CurrentPart)));
}

// CurrentWorld is left as it is.
void MenuScene::onBack(engine::Ref*) { showScreen(screenflow::zoneMenuScreen()); }

void MenuScene::onInstructions(engine::Ref*) { showScreen(screenflow::instructionsScreen()); }

void MenuScene::onSettings(engine::Ref*) { showScreen(screenflow::settingsScreen()); }

void MenuScene::onFeedback(engine::Ref*) { openFeedbackMail(); }

void MenuScene::onFacebook(engine::Ref*) { openSocialPage(); }

void MenuScene::onDoNothing(engine::Ref*) {}

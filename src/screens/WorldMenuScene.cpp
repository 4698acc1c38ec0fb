/*
 * Builds the zone menu and keeps the remembered page in step with the grid the player swipes. init
 * lays down the backdrop, the pages, the title, the dots and the bottom row, then schedules
 * update, which copies the grid's page into GameData and onto the dots whenever it changes. Each
 * page button carries its zone number or a special code as its tag, and onPlay turns that tag into
 * the next screen. The page lives in the global record, so a menu built later opens where this one
 * was left.
 */
#include "screens/WorldMenuScene.h"

#include <string>
#include <utility>
#include <vector>

#include "app/GameData.h"
#include "app/SQLiteDatabase.h"
#include "app/ScreenFlow.h"
#include "app/ScreenTransition.h"
#include "app/ZoneLevels.h"
#include "engine/director/Director.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/text/Label.h"
#include "screens/ExternalLinks.h"
#include "screens/MenuMusic.h"
#include "screens/PageDots.h"
#include "screens/ScreenButtons.h"
#include "screens/ScreenTitle.h"
#include "screens/SlidingMenuGrid.h"
#include "screens/StarField.h"

namespace {

constexpr uint8_t kMoreLevelsOpacity = 150;
// Any value but 1: the pages are 300 points (× Scale) wide, one zone each.
constexpr float kZonePageWidthMode = 1.6f;

engine::Size window() { return engine::Director::shared().getWinSize(); }

void addPageText(engine::Node* button, const std::string& text, float x, float y) {
  engine::LabelBMFont* label = engine::LabelBMFont::create(text, GameData.GetFontPath(eFontMedium));
  if (!label) return;
  label->setPosition(x * GameData.Scale, y * GameData.Scale);
  button->addChild(label, 1);
}

}  // namespace

engine::Scene* WorldMenuScene::scene() { return engine::sceneWith(create()); }

WorldMenuScene* WorldMenuScene::create() { return engine::createInitialised<WorldMenuScene>(); }

bool WorldMenuScene::init() {
  setTouchEnabled(true);
  setKeypadEnabled(true);
  playMenuMusic(kMenuTrack);

  ::addStars(this);
  addGalaxyBackdrop(this);
  addPages();
  addTitle();
  addPageDots();
  addBottomMenu();
  scheduleUpdate();

  GameData.startLevelMenuPagesOnce(zoneSlots);
  return true;
}

// Only the pressed picture depends on `tinted`; an untinted button shows no change when pressed.
// Returns null when one of the three pictures is missing, and the callers then leave that page
// out.
engine::MenuItem* WorldMenuScene::pageButton(int tag, bool tinted) {
  engine::Sprite* normal = tintedSprite("world_bg.png");
  engine::Sprite* pressed = tintedSprite("world_bg.png", tinted ? kPressedGreen : engine::Color3B::white());
  engine::Sprite* disabled = tintedSprite("world_bg.png");
  if (!normal || !pressed || !disabled) return nullptr;
  engine::MenuItemSprite* button =
      engine::MenuItemSprite::create(normal, pressed, disabled, [this](engine::MenuItem* b) { onPlay(b); });
  button->setTag(tag);
  return button;
}

void WorldMenuScene::addPages() {
  const engine::Size win = window();
  const float s = GameData.Scale;
  adventures = engine::readPlistFile("Adventures.plist");
  // The result of a level just completed is saved in the background; count
  // the stars once it is in.
  GameData.Database->WaitForPendingSaves();
  // Comes after the wait, so an atom count that could not be read at launch is read with the
  // finished saves already in it.
  GameData.settleAtoms();
  const std::string mode = GameData.GetCurrentGameMode();

  std::vector<engine::MenuItem*> pages;
  for (int z = 1; z <= zoneSlots; ++z) {
    const std::string key = CGameData::string_format("%d", z);
    // A zone absent from the plist gets no button, but the others keep their own number as tag:
    // without zone 3, the button after zone 2 still carries 4.
    if (!adventures.has(key)) continue;
    const engine::PlistValue& zone = adventures[key];
    engine::MenuItem* button = pageButton(z, true);
    if (!button) continue;
    addPageText(button, CGameData::string_format("Zone %d", z), 125, 128);
    if (zone.has("Name")) addPageText(button, zone["Name"].asString(), 125, 76);
    std::string stars;
    const int levels = zoneLevelCount(adventures, z);
    // A negative count means the number of levels is not known, and the star line stays empty. A
    // zone of 20 levels with 15 stars earned reads "15/60 Stars", as each level gives at most 3.
    if (levels >= 0) {
      int earned = 0;
      for (int l = 1; l <= levels; ++l)
        earned += GameData.Database->GetLevelStarCount(CGameData::string_format("%d.%d", z, l), mode);
      stars = CGameData::string_format("%d/%d Stars", earned, levels * 3);
    }
    addPageText(button, stars, 125, 23);
    pages.push_back(button);
  }
  if (engine::MenuItem* more = pageButton(kMoreLevelsTag, false)) {
    more->setOpacity(kMoreLevelsOpacity);
    addPageText(more, "More Levels", 125, 128);
    addPageText(more, "Coming Soon...", 125, 76);
    pages.push_back(more);
  }
  if (engine::MenuItem* credits = pageButton(kCreditsTag, true)) {
    addPageText(credits, "Credits", 125, 76);
    pages.push_back(credits);
  }

  grid = SlidingMenuGrid::menuWithArray(GameData.MenuGridStartPage, pages, zoneSlots + extraPages, 1,
                                        engine::Vec2(win.width / 2, 180 * s), engine::Vec2(300 * s, 60 * s),
                                        false, kZonePageWidthMode);
  // Without a grid the member stays null, which update checks before it asks for the page.
  if (!grid) return;
  grid->setPageCount(zoneSlots + extraPages);
  addChild(grid);
}

void WorldMenuScene::addTitle() { addScreenTitle(this, "Halcyra", ScreenTitlePlace::kAboveGrid); }

void WorldMenuScene::addPageDots() {
  const engine::Size win = window();
  // Six dots, with the remembered page marked from the start; pressing one goes to onDoNothing, so
  // the dots only show the position.
  pageDots = makePageDots(zoneSlots + extraPages, GameData.MenuGridStartPage,
                          [this](engine::MenuItem* b) { onDoNothing(b); });
  if (!pageDots) return;
  pageDots->setPosition(win.width / 2, 80 * GameData.Scale);
  addChild(pageDots);
}

void WorldMenuScene::addBottomMenu() {
  const engine::Size win = window();
  const float s = GameData.Scale;
  const std::pair<const char*, void (WorldMenuScene::*)(engine::Ref*)> row[] = {
      {"backArrow.png", &WorldMenuScene::onBack},   {"info.png", &WorldMenuScene::onInstructions},
      {"mail.png", &WorldMenuScene::onFeedback},    {"facebook.png", &WorldMenuScene::onFacebook},
      {"settings.png", &WorldMenuScene::onSettings},
  };
  std::vector<engine::MenuItem*> buttons;
  for (const auto& [picture, handler] : row) {
    // A structured binding cannot be captured by a lambda in C++17, so the handler is copied to a
    // plain variable first.
    auto press = handler;
    if (engine::MenuItem* button = imageButton(picture, [this, press](engine::MenuItem* b) { (this->*press)(b); }))
      buttons.push_back(button);
  }
  // A button whose picture is missing was left out above, and the row is aligned over those that
  // remain.
  engine::Menu* menu = engine::Menu::createWithArray(buttons);
  menu->alignItemsHorizontallyWithPadding(50 * s);
  menu->setPosition(win.width / 2, 35 * s);
  addChild(menu);
}

// Runs every frame and does nothing until the grid's page differs from the remembered one, so the
// dots are redrawn once per change.
void WorldMenuScene::update(float) {
  if (!grid) return;
  const int page = grid->getCurrentPage();
  if (GameData.MenuGridStartPage == page) return;
  GameData.MenuGridStartPage = page;
  markPageDot(pageDots, page);
}

void WorldMenuScene::keyBackClicked() { onBack(this); }

void WorldMenuScene::onPlay(engine::Ref* sender) {
  auto* button = dynamic_cast<engine::Node*>(sender);
  if (!button) return;
  const int tag = button->getTag();
  // Both special tags are handled before the assignment below, so -1 and 999 never end up in
  // CurrentWorld.
  if (tag == kMoreLevelsTag) return;
  if (tag == kCreditsTag) {
    showScreen(screenflow::creditsScreen());
    return;
  }
  // Set before the level menu is created, so the chosen zone is in place while that screen is
  // built.
  GameData.CurrentWorld = tag;
  showScreen(screenflow::levelMenuScreen());
}

void WorldMenuScene::onBack(engine::Ref*) { showScreen(screenflow::titleScreen()); }

void WorldMenuScene::onInstructions(engine::Ref*) { showScreen(screenflow::instructionsScreen()); }

void WorldMenuScene::onFeedback(engine::Ref*) { openFeedbackMail(); }

void WorldMenuScene::onFacebook(engine::Ref*) { openSocialPage(); }

void WorldMenuScene::onSettings(engine::Ref*) { showScreen(screenflow::settingsScreen()); }

void WorldMenuScene::onDoNothing(engine::Ref*) {}

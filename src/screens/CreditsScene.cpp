/*
 * Builds the credits screen and opens the page of the entry that is pressed. init puts the bands,
 * stars, title and back button over a sliding list made by loadCredits. Each entry carries its
 * index as its tag, and that number ties everything together: a press goes through onCredits and
 * openCredit to openCreditPage, which looks the address up by the same index.
 */
#include "screens/CreditsScene.h"

#include <vector>

#include "app/GameData.h"
#include "app/ScreenFlow.h"
#include "app/ScreenTransition.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/nodes/LayerGradient.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/Scene.h"
#include "engine/text/Label.h"
#include "screens/ExternalLinks.h"
#include "screens/MenuMusic.h"
#include "screens/ScreenButtons.h"
#include "screens/ScreenTitle.h"
#include "screens/SlidingMenuGrid.h"
#include "screens/StarField.h"

namespace {

// Where the last entry's centre stops above the window's bottom edge, in
// design points, once the list is pulled up to its end.
constexpr float kListEndMargin = 35;

const char* const kEntryNames[CreditsScene::kEntryCount] = {
    "Halcyra, by the Halcyra team",
    "Made with the Halcyra 2D engine",
    "Music by the Halcyra soundtrack's composer",
    "Open Clip Art Library",
};

engine::Size window() { return engine::Director::shared().getWinSize(); }

// The anchor (0, 0.5) makes x the left edge of the text and y its vertical middle, so lines of
// different length start at the same x. Null when the label cannot be made; loadCredits then
// leaves that line out.
engine::LabelBMFont* entryLine(const std::string& text, eFontSize font, float x, float y) {
  engine::LabelBMFont* label = engine::LabelBMFont::create(text, GameData.GetFontPath(font));
  if (!label) return nullptr;
  label->setAnchorPoint(engine::Vec2(0, 0.5f));
  label->setPosition(x, y);
  return label;
}

}  // namespace

engine::Scene* CreditsScene::scene() { return engine::sceneWith(create()); }

CreditsScene* CreditsScene::create() { return engine::createInitialised<CreditsScene>(); }

const char* CreditsScene::entryName(int index) {
  return index >= 0 && index < kEntryCount ? kEntryNames[index] : "";
}

std::string CreditsScene::entryAddressText(int index) {
  // Checked against kEntryCount but read from an array of ExternalLinks::kCreditCount. Both are 4
  // and must change together.
  return index >= 0 && index < kEntryCount ? ExternalLinks::shared().credits[index] : std::string();
}

bool CreditsScene::init() {
  playMenuMusic(kTrack);
  setKeypadEnabled(true);
  addBands();
  addStars();
  addTitleAndBack();
  loadCredits();
  return true;
}

void CreditsScene::addBands() {
  const engine::Size win = window();
  // The two bands meet at 0.9 of the window's height, where both use alpha 220. In a window 320
  // high the upper one covers 288 to 320 and the fade 272 to 288. Their z of 1 keeps them over the
  // list, which is at 0.
  if (engine::LayerGradient* top = engine::LayerGradient::create(engine::Color4B(0, 0, 0, 255),
                                                                 engine::Color4B(0, 0, 0, 220), win.width,
                                                                 win.height * 0.1f)) {
    top->setPosition(0, win.height * 0.9f);
    addChild(top, 1);
  }
  if (engine::LayerGradient* fade = engine::LayerGradient::create(engine::Color4B(0, 0, 0, 220),
                                                                  engine::Color4B(0, 0, 0, 0), win.width,
                                                                  win.height * 0.05f)) {
    fade->setPosition(0, win.height * 0.85f);
    addChild(fade, 1);
  }
}

// The leading :: picks the free function; without it the member of the same name would hide it.
void CreditsScene::addStars() { ::addStars(this, 1); }

void CreditsScene::addTitleAndBack() {
  const engine::Size win = window();
  const float s = GameData.Scale;
  addScreenTitle(this, "Credits", ScreenTitlePlace::kTop);
  if (engine::MenuItem* back = imageButton("backArrow.png", [this](engine::MenuItem* b) { onBack(b); })) {
    engine::Menu* menu = engine::Menu::create({back});
    menu->setPosition(30 * s, win.height - 28 * s);
    addChild(menu, 1);
  }
}

void CreditsScene::loadCredits() {
  const engine::Size win = window();
  const float s = GameData.Scale;
  std::vector<engine::MenuItem*> entries;
  for (int index = 0; index < kEntryCount; ++index) {
    // A blank text button: its lines are labels of their own beside it.
    engine::LabelBMFont* blank = engine::LabelBMFont::create(" ", GameData.GetFontPath(eFontMedium));
    // A skipped entry does not shift the others: the tag is the index in the tables, not the place
    // in the list.
    if (!blank) continue;
    engine::MenuItemLabel* entry =
        engine::MenuItemLabel::create(blank, [this](engine::MenuItem* b) { onCredits(b); });
    // The blank label is only a space wide, so the entry gets its size here, 700 by 60 design
    // points, to give the row room for its text.
    entry->setContentSize(engine::Size(700 * s, 60 * s));
    entry->setTag(index);
    // Children are placed from the entry's lower left corner, so this starts the text 15 points
    // right of the entry's centre: 350 + 15 = 365 at scale 1.
    const float x = entry->getContentSize().width / 2 + 15 * s;
    const std::string lines[3] = {entryName(index), entryAddressText(index), ""};
    const eFontSize fonts[3] = {eFontMedium, eFontSmall, eFontSmall};
    // The entry is 60 high with its centre at 30, so the name sits 10 above the centre and the
    // address 15 below it. The empty third line shares the address's height.
    const float ys[3] = {40 * s, 15 * s, 15 * s};
    for (int line = 0; line < 3; ++line)
      if (engine::LabelBMFont* label = entryLine(lines[line], fonts[line], x, ys[line])) entry->addChild(label);
    entries.push_back(entry);
  }
  // The count comes from the entries actually built, not from kEntryCount, so it still fits when a
  // label could not be made.
  grid = SlidingMenuGrid::menuWithArray(0, entries, 1, static_cast<int>(entries.size()),
                                        engine::Vec2(60 * s, win.height - 108 * s), engine::Vec2(220 * s, 70 * s),
                                        true, 1.0f);
  if (!grid) return;
  // Pulled up to its end, the list shows its last entry whole (its address
  // line, 15 points under the entry's centre, 20 points above the bottom)
  // and no further: the default end would slide the first entry under the
  // title.
  grid->setFreeScrollEnd(grid->getPageExtent() + kListEndMargin * s);
  addChild(grid, 0);
}

void CreditsScene::onCredits(engine::Ref* sender) {
  auto* entry = dynamic_cast<engine::Node*>(sender);
  // A sender that is null or not a node becomes tag -1, which openCredit logs and ignores.
  openCredit(entry ? entry->getTag() : -1);
}

void CreditsScene::openCredit(int tag) {
  if (tag < 0 || tag >= kEntryCount) {
    engine::log("Error: onCredits ID: %d is out of range.", tag);
    return;
  }
  openCreditPage(tag);
}

// The sender is not used, which lets keyBackClicked pass the layer itself.
void CreditsScene::onBack(engine::Ref*) { showScreen(screenflow::zoneMenuScreen()); }

void CreditsScene::keyBackClicked() { onBack(this); }

/*
 * Writes a title as two labels with the same text and font, a cyan one offset behind a white one.
 */
#include "screens/ScreenTitle.h"

#include "app/GameData.h"
#include "engine/director/Director.h"
#include "engine/text/Label.h"
#include "screens/ScreenButtons.h"

void addScreenTitle(engine::Node* screen, const std::string& text, ScreenTitlePlace place) {
  const engine::Size win = engine::Director::shared().getWinSize();
  const float s = GameData.Scale;
  const bool top = place == ScreenTitlePlace::kTop;
  // Each shadow height is its title height less 2 * s. With a window height of 640 and a scale of
  // 2, the top title is at 584 and its shadow at 580.
  const float titleY = top ? win.height - 28 * s : win.height / 2 + 130 * s;
  const float shadowY = top ? win.height - 30 * s : win.height / 2 + 128 * s;
  const std::string font = GameData.GetFontPath(eFontLarge);
  if (engine::LabelBMFont* shadow = engine::LabelBMFont::create(text, font)) {
    shadow->setColor(kScreenCyan);
    shadow->setPosition(win.width / 2 + 2 * s, shadowY);
    screen->addChild(shadow, 1);
  }
  // Created independently of the shadow, so either can appear if the other fails.
  if (engine::LabelBMFont* title = engine::LabelBMFont::create(text, font)) {
    title->setPosition(win.width / 2, titleY);
    screen->addChild(title, 1);
  }
}

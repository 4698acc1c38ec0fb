/*
 * Builds a row of page dots and moves the mark along it. The mark is the disabled state of a menu
 * item, so makePageDots() passes the "selected" picture as the disabled image and markPageDot()
 * merely switches items on and off.
 */
#include "screens/PageDots.h"

#include <vector>

#include "engine/nodes/Menu.h"
#include "engine/nodes/Sprite.h"
#include "screens/ScreenButtons.h"

engine::Menu* makePageDots(int count, int page, const engine::MenuItem::Callback& press) {
  std::vector<engine::MenuItem*> dots;
  float dotWidth = 0;
  for (int i = 0; i < count; ++i) {
    engine::Sprite* normal = tintedSprite("unselected_page.png", kScreenCyan);
    engine::Sprite* pressed = tintedSprite("unselected_page.png", kScreenCyan);
    engine::Sprite* selected = tintedSprite("selected_page.png", kScreenCyan);
    // One missing picture gives up the whole row, so callers must expect null.
    if (!normal || !pressed || !selected) return nullptr;
    dotWidth = normal->getContentSize().width;
    dots.push_back(engine::MenuItemSprite::create(normal, pressed, selected, press));
  }
  engine::Menu* menu = engine::Menu::createWithArray(dots);
  menu->alignItemsHorizontallyWithPadding(dotWidth);
  markPageDot(menu, page);
  return menu;
}

void markPageDot(engine::Menu* dots, int page) {
  if (!dots) return;
  const std::vector<engine::MenuItem*> items = dots->items();
  // Enabling all the dots first clears the old mark without having to know which page it was on. A
  // page outside the row, such as -1 or the count itself, then leaves no dot marked.
  for (engine::MenuItem* dot : items) dot->setEnabled(true);
  if (page >= 0 && page < static_cast<int>(items.size())) items[page]->setEnabled(false);
}

#pragma once
// A screen's title as every titled screen writes it: the large font in
// white over a cyan shadow two points to the right and below.
#include <string>

namespace engine {
class Node;
}

enum class ScreenTitlePlace {
  kTop,        // along the top edge, beside a back arrow (settings, credits)
  kAboveGrid,  // above the middle, over a menu grid (the zone and level menus)
};

// Adds the shadow, then the title, to `screen` at z 1.
void addScreenTitle(engine::Node* screen, const std::string& text, ScreenTitlePlace place);

#pragma once
// The row of dots under a paged menu: the dot of the page shown is disabled,
// so it shows the "selected" picture; the others show the plain one. All are
// tinted cyan, and pressing one does nothing but its call-back.
#include "engine/nodes/MenuItem.h"

namespace engine {
class Menu;
}

// `count` dots aligned in a row with one dot's width between them, the dot of
// `page` marked. Null when the pictures cannot be loaded.
engine::Menu* makePageDots(int count, int page, const engine::MenuItem::Callback& press);

// Marks the dot of `page` (none when it has no dot) and unmarks the others.
void markPageDot(engine::Menu* dots, int page);

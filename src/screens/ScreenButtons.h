#pragma once
// Pictures and image buttons as the screens build them: a picture of this
// screen class, tinted; a button whose pressed state is the same picture
// tinted (green unless told otherwise).
#include <string>

#include "engine/core/Geometry.h"
#include "engine/nodes/MenuItem.h"

namespace engine {
class Sprite;
}

constexpr engine::Color3B kPressedGreen{0, 255, 0};
constexpr engine::Color3B kScreenCyan{0, 240, 255};

// A sprite of ResourceDir + `picture` with colour `tint`; null when it cannot be loaded.
engine::Sprite* tintedSprite(const std::string& picture, engine::Color3B tint = engine::Color3B::white());

// Normal state untinted, pressed state tinted `pressedTint`. Null when the
// picture cannot be loaded.
engine::MenuItemSprite* imageButton(const std::string& picture, engine::MenuItem::Callback callback,
                                    engine::Color3B pressedTint = kPressedGreen);

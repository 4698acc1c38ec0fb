/*
 * Loads pictures through GameData's resource path and turns them into tinted sprites and two-state
 * buttons.
 */
#include "screens/ScreenButtons.h"

#include "app/GameData.h"
#include "engine/nodes/Sprite.h"

engine::Sprite* tintedSprite(const std::string& picture, engine::Color3B tint) {
  engine::Sprite* sprite = engine::Sprite::create(GameData.getResourcePath(picture));
  if (sprite) sprite->setColor(tint);
  return sprite;
}

engine::MenuItemSprite* imageButton(const std::string& picture, engine::MenuItem::Callback callback,
                                    engine::Color3B pressedTint) {
  // The two states are separate sprites, so tinting the pressed one leaves the normal one white.
  // If either fails to load, no button is made.
  engine::Sprite* normal = tintedSprite(picture);
  engine::Sprite* pressed = tintedSprite(picture, pressedTint);
  if (!normal || !pressed) return nullptr;
  return engine::MenuItemSprite::create(normal, pressed, std::move(callback));
}

// Image buttons drawn for real: the picture of the button's state is the one on screen.
#include <gtest/gtest.h>

#include "engine/RenderTestSupport.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Sprite.h"

using engine::Color4B;
using engine::MenuItem;
using engine::MenuItemImage;
using engine::MenuItemSprite;
using engine::Sprite;

namespace {

constexpr Color4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kGrey{150, 150, 150, 255},
    kWhite{255, 255, 255, 255};

class MenuItemImageTest : public rendertest::RenderTest {};

TEST_F(MenuItemImageTest, TheImageOfTheButtonsStateIsDrawn) {
  const std::string normal = solidPng("normal.png", 40, 20, kRed);
  const std::string pressed = solidPng("pressed.png", 40, 20, kGreen);
  const std::string disabled = solidPng("disabled.png", 40, 20, kGrey);
  int presses = 0;
  // The sprites take their size from the 40 x 20 pictures, and so does the button. The three solid
  // colours make a single pixel enough to tell which picture is drawn.
  MenuItemImage* item = MenuItemImage::create(normal, pressed, disabled, [&](MenuItem*) { ++presses; });
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->getContentSize(), engine::Size(40, 20));
  item->setPosition(100, 50);  // covers 80..120 x 40..60
  root_->addChild(item);

  drawFrame();
  EXPECT_TRUE(rendertest::near(pixelAtPoint(100, 50), kRed));
  // One point inside the lower left corner (80, 40), so the picture is shown to fill the area and
  // not just its middle. The next probe lies five points past the right edge at 120.
  EXPECT_TRUE(rendertest::near(pixelAtPoint(81, 41), kRed));
  EXPECT_TRUE(rendertest::near(pixelAtPoint(125, 50), rendertest::kBlack));
  item->selected();
  drawFrame();
  EXPECT_TRUE(rendertest::near(pixelAtPoint(100, 50), kGreen));
  item->unselected();
  item->setEnabled(false);
  drawFrame();
  EXPECT_TRUE(rendertest::near(pixelAtPoint(100, 50), kGrey));

  // Without a pressed picture the normal one shows while pressed.
  MenuItemImage* plain = MenuItemImage::create(normal, "", nullptr);
  ASSERT_NE(plain, nullptr);
  plain->setPosition(30, 50);
  root_->addChild(plain);
  // This button stands at x 30, clear of the first one, so the pixel read there can come from no
  // other picture.
  plain->selected();
  drawFrame();
  EXPECT_TRUE(rendertest::near(pixelAtPoint(30, 50), kRed));
}

TEST_F(MenuItemImageTest, APressedSpriteTintedByTheCallerAndAMenuFadeShowOnScreen) {
  const std::string white = solidPng("white.png", 40, 20, kWhite);
  Sprite* pressed = Sprite::create(white);
  ASSERT_NE(pressed, nullptr);
  // White tinted with (0, 255, 0) draws as kGreen. The normal sprite uses the same white file
  // untinted, so a green pixel proves both that the pressed sprite is shown and that its tint
  // survived being handed to the button.
  pressed->setColor({0, 255, 0});
  MenuItemSprite* item = MenuItemSprite::create(Sprite::create(white), pressed, nullptr);
  engine::Menu* menu = engine::Menu::create({item});
  // A menu starts at the window's centre; moving it to the origin lets the item's position be read
  // as screen coordinates.
  menu->setPosition(0, 0);
  item->setPosition(100, 50);
  root_->addChild(menu);

  item->selected();
  drawFrame();
  EXPECT_TRUE(rendertest::near(pixelAtPoint(100, 50), kGreen));

  // The fade is set on the menu, two levels above the sprite being drawn, and has to reach it for
  // the background to show through.
  menu->setOpacity(0);
  drawFrame();
  EXPECT_TRUE(rendertest::near(pixelAtPoint(100, 50), rendertest::kBlack));
}

TEST_F(MenuItemImageTest, AnImageButtonWithoutItsNormalPictureIsNotMade) {
  // The capture must exist before the call, since the message is logged during creation.
  enginetest::LogCapture log;
  EXPECT_EQ(MenuItemImage::create(scratch_.file("missing.png"), "", nullptr), nullptr);
  EXPECT_GE(log.countContaining("missing.png"), 1u);
}

}  // namespace

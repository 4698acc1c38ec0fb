// The renderer headless: what lands on which pixel (including the flip from
// engine points to SDL's rows), drawing order, blending, batching and PNG
// screenshots.
#include "engine/rendering/Renderer.h"

#include <gtest/gtest.h>

#include "engine/RenderTestSupport.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/LayerGradient.h"
#include "engine/nodes/Sprite.h"
#include "engine/rendering/Texture.h"

namespace {

using engine::Color4B;
using engine::LayerColor;
using engine::Sprite;
using engine::Vec2;
using rendertest::near;

constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kGreen{0, 255, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};

class RendererTest : public rendertest::RenderTest {
 protected:
  Sprite* addSprite(const std::string& png, float x, float y, int z = 0) {
    Sprite* s = Sprite::create(png);
    EXPECT_NE(s, nullptr);
    if (!s) return nullptr;
    s->setAnchorPoint(Vec2(0, 0));
    s->setPosition(x, y);
    root_->addChild(s, z);
    return s;
  }
};

TEST_F(RendererTest, ScreenshotShowsSpriteAndHalfTransparentLayerWhereTheyAre) {
  // A red 20×10 sprite near the bottom left; a half-transparent blue layer
  // over the right part of the window that also covers a second red sprite.
  const std::string red = solidPng("red.png", 20, 10, kRed);
  addSprite(red, 10, 5);
  addSprite(red, 150, 20);
  LayerColor* veil = LayerColor::create(Color4B(0, 0, 255, 128), 60, 50);
  ASSERT_NE(veil, nullptr);
  veil->setPosition(140, 0);
  root_->addChild(veil, 1);

  renderer_.beginFrame(rendertest::kBlack);
  root_->visit(renderer_, engine::AffineTransform::identity());
  const std::string shot = scratch_.file("shot.png");
  ASSERT_TRUE(renderer_.saveScreenshot(shot));
  renderer_.endFrame();

  SDL_Surface* loaded = IMG_Load(shot.c_str());
  ASSERT_NE(loaded, nullptr);
  SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  ASSERT_NE(image, nullptr);
  ASSERT_EQ(image->w, kWidth);
  ASSERT_EQ(image->h, kHeight);
  // In SDL rows: row 0 is the top of the window.
  auto at = [&](int x, int row) {
    const Uint32 p = static_cast<const Uint32*>(image->pixels)[row * (image->pitch / 4) + x];
    return Color4B(uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p), uint8_t(p >> 24));
  };
  // The sprite covers points x 10..30, y 5..15, i.e. rows 85..94.
  EXPECT_TRUE(near(at(10, 94), kRed));
  EXPECT_TRUE(near(at(29, 85), kRed));
  EXPECT_TRUE(near(at(20, 84), rendertest::kBlack));
  EXPECT_TRUE(near(at(20, 95), rendertest::kBlack));
  EXPECT_TRUE(near(at(20, 10), rendertest::kBlack)) << "drawn upside down";
  EXPECT_TRUE(near(at(9, 90), rendertest::kBlack));
  // The veil covers x 140..200, y 0..50: rows 50..99; half blue over black,
  // half blue over red where the second sprite is (points y 20..30: rows 70..79).
  EXPECT_TRUE(near(at(145, 99), {0, 0, 128, 255}));
  EXPECT_TRUE(near(at(199, 50), {0, 0, 128, 255}));
  EXPECT_TRUE(near(at(145, 49), rendertest::kBlack));
  EXPECT_TRUE(near(at(160, 75), {127, 0, 128, 255}));
  SDL_FreeSurface(image);
}

TEST_F(RendererTest, ChildrenDrawByZThenByInsertionOrder) {
  const std::string red = solidPng("r.png", 20, 20, kRed);
  const std::string green = solidPng("g.png", 20, 20, kGreen);
  const std::string blue = solidPng("b.png", 20, 20, kBlue);
  // Equal z: the later child is drawn on top.
  addSprite(red, 10, 10);
  addSprite(green, 15, 15);
  // A lower z is drawn first even when added later; a negative z goes below the parent.
  addSprite(blue, 60, 10, 2);
  addSprite(red, 65, 15, 1);
  Sprite* parent = addSprite(green, 110, 10);
  Sprite* below = Sprite::create(red);
  below->setAnchorPoint(Vec2(0, 0));
  below->setPosition(5, 5);  // in the parent's space
  parent->addChild(below, -1);
  drawFrame();
  EXPECT_TRUE(near(pixelAtPoint(20, 20), kGreen));
  EXPECT_TRUE(near(pixelAtPoint(12, 12), kRed));
  EXPECT_TRUE(near(pixelAtPoint(70, 20), kBlue));
  EXPECT_TRUE(near(pixelAtPoint(82, 32), kRed));
  EXPECT_TRUE(near(pixelAtPoint(120, 20), kGreen));
  EXPECT_TRUE(near(pixelAtPoint(132, 32), kRed));

  // Reordering takes effect in the next frame.
  root_->reorderChild(root_->getChildren().front(), 5);  // the first red square
  drawFrame();
  EXPECT_TRUE(near(pixelAtPoint(20, 20), kRed));
}

TEST_F(RendererTest, LayerOpacityAndColourDoNotReachItsChildren) {
  // An invisible holder (the orb's construction) whose children show as they are.
  LayerColor* holder = LayerColor::create(Color4B(0, 0, 0, 0), 100, 100);
  ASSERT_NE(holder, nullptr);
  holder->setColor(engine::Color3B(0, 0, 255));
  Sprite* child = Sprite::create(solidPng("w.png", 10, 10, {255, 255, 255, 255}));
  ASSERT_NE(child, nullptr);
  child->setPosition(50, 50);
  holder->addChild(child);
  root_->addChild(holder);
  drawFrame();
  EXPECT_TRUE(near(pixelAtPoint(50, 50), {255, 255, 255, 255}));
  EXPECT_TRUE(near(pixelAtPoint(20, 20), rendertest::kBlack));
  // The invisible layer costs no draw call of its own.
  EXPECT_EQ(renderer_.drawCalls(), 1);
}

TEST_F(RendererTest, TintAndOpacityModulateTheSprite) {
  Sprite* s = addSprite(solidPng("w.png", 20, 20, {255, 255, 255, 255}), 10, 10);
  s->setColor(engine::Color3B(255, 128, 0));
  s->setOpacity(128);
  drawFrame();
  EXPECT_TRUE(near(pixelAtPoint(20, 20), {128, 64, 0, 255}));
  s->setOpacity(0);
  drawFrame();
  EXPECT_TRUE(near(pixelAtPoint(20, 20), rendertest::kBlack));
  EXPECT_EQ(renderer_.drawCalls(), 0);
}

TEST_F(RendererTest, AdditiveSpritesAddUp) {
  const std::string dim = solidPng("dim.png", 20, 20, {100, 50, 0, 255});
  Sprite* a = addSprite(dim, 10, 10);
  Sprite* b = addSprite(dim, 10, 10);
  a->setBlendMode(engine::BlendMode::Additive);
  b->setBlendMode(engine::BlendMode::Additive);
  drawFrame();
  EXPECT_TRUE(near(pixelAtPoint(20, 20), {200, 100, 0, 255}));
}

TEST_F(RendererTest, GradientRunsFromStartAtTheTopToEndAtTheBottom) {
  auto* band = engine::LayerGradient::create(Color4B(255, 0, 0, 255), Color4B(0, 0, 255, 255), 100, 100);
  ASSERT_NE(band, nullptr);
  root_->addChild(band);
  drawFrame();
  const Color4B top = pixelAtPoint(50, 99), bottom = pixelAtPoint(50, 0), middle = pixelAtPoint(50, 50);
  EXPECT_GT(top.r, 245);
  EXPECT_LT(top.b, 10);
  EXPECT_GT(bottom.b, 245);
  EXPECT_LT(bottom.r, 10);
  EXPECT_NEAR(middle.r, 128, 6);
  EXPECT_NEAR(middle.b, 128, 6);

  // The node's opacity fades the whole band.
  band->setOpacity(0);
  drawFrame();
  EXPECT_TRUE(near(pixelAtPoint(50, 99), rendertest::kBlack));
}

TEST_F(RendererTest, WindowSizedColourLayerFillsTheWindow) {
  LayerColor* full = LayerColor::create(Color4B(0, 255, 0, 255));
  ASSERT_NE(full, nullptr);
  EXPECT_EQ(full->getContentSize(), engine::Size(kWidth, kHeight));
  root_->addChild(full);
  drawFrame();
  EXPECT_TRUE(near(pixelAtPoint(0, 0), kGreen));
  EXPECT_TRUE(near(pixelAtPoint(kWidth - 1, kHeight - 1), kGreen));
  EXPECT_EQ(LayerColor::create(Color4B(0, 0, 0, 0), -1, 10), nullptr);
}

TEST_F(RendererTest, SpritesOfOneTextureDrawInOneCall) {
  const std::string red = solidPng("red.png", 4, 4, kRed);
  const std::string blue = solidPng("blue.png", 4, 4, kBlue);
  constexpr int kCount = 300;  // more than one batch's worth of preset indices
  for (int i = 0; i < kCount; ++i) addSprite(red, float(i % 50) * 4, float(i / 50) * 4);
  // A transparent holder between them does not break the batch.
  root_->addChild(LayerColor::create(Color4B(0, 0, 0, 0), 10, 10));
  for (int i = 0; i < kCount; ++i) addSprite(red, float(i % 50) * 4, 50 + float(i / 50) * 4);
  drawFrame();
  EXPECT_EQ(renderer_.drawCalls(), 1);
  EXPECT_EQ(renderer_.verticesDrawn(), size_t(2 * kCount * 4));

  // Changing texture or blend mode starts a new batch.
  addSprite(blue, 0, 0);
  addSprite(red, 4, 0)->setBlendMode(engine::BlendMode::Additive);
  addSprite(red, 8, 0)->setBlendMode(engine::BlendMode::Additive);
  drawFrame();
  EXPECT_EQ(renderer_.drawCalls(), 3);
}

TEST_F(RendererTest, LargeBatchesAreDrawnCompletely) {
  // More quads than the renderer prepares up front: the last one still lands.
  const std::string red = solidPng("red.png", 1, 1, kRed);
  for (int i = 0; i < 3000; ++i) addSprite(red, float(i % 200), float(i / 200));
  drawFrame();
  EXPECT_EQ(renderer_.drawCalls(), 1);
  EXPECT_TRUE(near(pixelAtPoint(199, 14), kRed));
  EXPECT_TRUE(near(pixelAtPoint(0, 15), rendertest::kBlack));
}

TEST_F(RendererTest, PixelsPerPointScalesTheOutput) {
  engine::OffscreenTarget big(400, 200);
  ASSERT_TRUE(big.isValid());
  engine::Renderer hiDpi(big.sdlRenderer(), engine::Size(kWidth, kHeight), 2.0f);
  const Vec2 corners[4] = {{10, 10}, {20, 10}, {10, 20}, {20, 20}};
  const Color4B colors[4] = {kGreen, kGreen, kGreen, kGreen};
  hiDpi.beginFrame(rendertest::kBlack);
  hiDpi.drawSolidQuad(corners, colors);
  hiDpi.flush();
  // Points 10..20 are pixels 20..40 across, and rows 200 − 40 .. 200 − 20 down.
  EXPECT_TRUE(near(hiDpi.readPixel(21, 161), kGreen));
  EXPECT_TRUE(near(hiDpi.readPixel(38, 178), kGreen));
  EXPECT_TRUE(near(hiDpi.readPixel(18, 170), rendertest::kBlack));
  EXPECT_TRUE(near(hiDpi.readPixel(30, 181), rendertest::kBlack));
  hiDpi.endFrame();
}

TEST_F(RendererTest, TexturesOfADestroyedRendererDrawNothing) {
  auto* other = new engine::OffscreenTarget(50, 50);
  engine::TextureCache::shared().setRenderer(other->sdlRenderer());
  Sprite* s = Sprite::create(solidPng("x.png", 4, 4, kRed));
  ASSERT_NE(s, nullptr);
  s->retain();
  delete other;  // frees the pixels, not the texture the sprite holds
  EXPECT_EQ(engine::TextureCache::shared().getRenderer(), nullptr);
  EXPECT_EQ(s->getTexture()->sdlTexture(), nullptr);
  root_->addChild(s);
  drawFrame();
  EXPECT_EQ(renderer_.drawCalls(), 0);
  s->release();
}

TEST_F(RendererTest, ScreenshotToAnUnwritablePathFails) {
  enginetest::LogCapture log;
  renderer_.beginFrame(rendertest::kBlack);
  EXPECT_FALSE(renderer_.saveScreenshot(scratch_.file("no/such/folder/shot.png")));
  EXPECT_EQ(log.countContaining("shot.png"), 1u);
  renderer_.endFrame();
}

}  // namespace

// Sprites: size from the picture and the content scale factor, failure to
// load, and where they land under anchor, scale, rotation and flip.
#include "engine/nodes/Sprite.h"

#include <gtest/gtest.h>

#include "engine/RenderTestSupport.h"
#include "engine/rendering/Texture.h"

namespace {

using engine::Color4B;
using engine::Rect;
using engine::Size;
using engine::Sprite;
using engine::Vec2;

class SpriteTest : public rendertest::RenderTest {};

// Sizes are in points while texture rectangles are in pixels. At factor 2, a 64 x 32 picture gives
// a 32 x 16 sprite and its texture rectangle stays 64 x 32.
TEST_F(SpriteTest, ContentSizeIsPixelsDividedByContentScaleFactor) {
  const std::string png = solidPng("wide.png", 64, 32, {255, 255, 255, 255});
  engine::Director::shared().setContentScaleFactor(2);
  Sprite* sprite = Sprite::create(png);
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->getContentSize(), Size(32, 16));
  EXPECT_EQ(sprite->getTextureRect().size, Size(64, 32));
  EXPECT_EQ(sprite->getTexture()->getContentSize(), Size(32, 16));
  EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.5f, 0.5f));

  // A part of the picture counts the same way.
  sprite->setTextureRect(Rect(0, 0, 10, 8));
  // Setting the rectangle also resizes the sprite: 10 x 8 pixels become 5 x 4 points.
  EXPECT_EQ(sprite->getContentSize(), Size(5, 4));
}

TEST_F(SpriteTest, MissingOrBrokenPictureGivesNullAndNamesTheFile) {
  enginetest::LogCapture log;
  EXPECT_EQ(Sprite::create(scratch_.file("nowhere.png")), nullptr);
  EXPECT_EQ(log.countContaining("nowhere.png"), 1u);

  // The file exists but cannot be decoded, a different failure from the missing file above with
  // the same outcome for the caller.
  const std::string junk = scratch_.write("junk.png", "this is not a picture");
  EXPECT_EQ(Sprite::create(junk), nullptr);
  EXPECT_EQ(log.countContaining("junk.png"), 1u);
}

// The game's sprite classes derive from Sprite and initialise themselves.
class DerivedSprite : public Sprite {
 public:
  using Sprite::initWithFile;
  // Counts the call and passes it on. The using declaration above keeps the other initWithFile
  // overloads visible, which this override would otherwise hide.
  bool initWithFile(const std::string& name) override {
    initCalls++;
    return Sprite::initWithFile(name);
  }
  int initCalls = 0;
};

TEST_F(SpriteTest, SubclassInitialisesThroughInitWithFile) {
  const std::string png = solidPng("ok.png", 8, 8, {255, 255, 255, 255});
  // Made with plain new and not put in the autorelease pool, so the test owns the reference and
  // has to release it.
  auto* good = new DerivedSprite();
  EXPECT_TRUE(good->initWithFile(png));
  EXPECT_EQ(good->initCalls, 1);
  EXPECT_EQ(good->getContentSize(), Size(8, 8));
  good->release();

  enginetest::LogCapture log;
  auto* bad = new DerivedSprite();
  // A failed initialisation reports false but does not destroy the object. The caller still owns
  // it, and it can be asked for its missing texture before being released.
  EXPECT_FALSE(bad->initWithFile(scratch_.file("missing.png")));
  EXPECT_EQ(bad->getTexture(), nullptr);
  bad->release();
}

TEST_F(SpriteTest, TheCacheSharesOneTexturePerFile) {
  const std::string png = solidPng("shared.png", 4, 4, {255, 0, 0, 255});
  Sprite* a = Sprite::create(png);
  Sprite* b = Sprite::create(png);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->getTexture(), b->getTexture());
  // Both sprites asked for the same file, so the cache holds one entry and not two.
  EXPECT_EQ(engine::TextureCache::shared().count(), 1u);

  // Still used by the sprites: kept. Once they are gone: dropped.
  engine::TextureCache::shared().removeUnusedTextures();
  EXPECT_EQ(engine::TextureCache::shared().count(), 1u);
  // The sprites were never added to a scene, so the pool holds their only references. Draining it
  // destroys them and frees their hold on the texture.
  engine::AutoreleasePool::shared().drain();
  engine::TextureCache::shared().removeUnusedTextures();
  EXPECT_EQ(engine::TextureCache::shared().count(), 0u);
}

// One row of the bounding box table. Rotation is in degrees, clockwise, and expected is given as
// x, y, width and height in points.
struct BoxCase {
  const char* name;
  Vec2 anchor;
  float scaleX, scaleY, rotation;
  bool flipX, flipY;
  // For the quarter turn about the centre, 20 x 10 becomes 10 x 20 around (100, 50), so the box
  // starts at (95, 40). About the lower left corner, the long side points down from y 50 to 30.
  // Flipping mirrors the picture inside the box and leaves the box where it was.
  Rect expected;
};

// A 20×10 point sprite at (100, 50).
const BoxCase kBoxCases[] = {
    {"centred", {0.5f, 0.5f}, 1, 1, 0, false, false, {90, 45, 20, 10}},
    {"anchor at origin", {0, 0}, 1, 1, 0, false, false, {100, 50, 20, 10}},
    {"anchor at top right", {1, 1}, 1, 1, 0, false, false, {80, 40, 20, 10}},
    {"scaled twice", {0.5f, 0.5f}, 2, 2, 0, false, false, {80, 40, 40, 20}},
    {"scaled in x only", {0, 0}, 3, 1, 0, false, false, {100, 50, 60, 10}},
    {"turned a quarter", {0.5f, 0.5f}, 1, 1, 90, false, false, {95, 40, 10, 20}},
    // Clockwise about the bottom left: the sprite's top edge swings to the right.
    {"turned about its corner", {0, 0}, 1, 1, 90, false, false, {100, 30, 10, 20}},
    {"flipped both ways", {0.5f, 0.5f}, 1, 1, 0, true, true, {90, 45, 20, 10}},
    {"flipped and scaled", {0, 0}, 2, 1, 0, true, false, {100, 50, 40, 10}},
};

TEST_F(SpriteTest, BoundingBoxUnderAnchorScaleRotationAndFlip) {
  engine::Director::shared().setContentScaleFactor(2);
  // 40 x 20 pixels at factor 2 give the 20 x 10 points that the table is written for.
  const std::string png = solidPng("box.png", 40, 20, {255, 255, 255, 255});
  for (const BoxCase& c : kBoxCases) {
    // Adds the row's name to any failure below, as the checks themselves show just numbers.
    SCOPED_TRACE(c.name);
    Sprite* s = Sprite::create(png);
    ASSERT_NE(s, nullptr);
    s->setPosition(100, 50);
    s->setAnchorPoint(c.anchor);
    s->setScaleX(c.scaleX);
    s->setScaleY(c.scaleY);
    s->setRotation(c.rotation);
    s->setFlipX(c.flipX);
    s->setFlipY(c.flipY);
    const Rect box = s->boundingBox();
    EXPECT_NEAR(box.minX(), c.expected.minX(), 1e-3);
    EXPECT_NEAR(box.minY(), c.expected.minY(), 1e-3);
    EXPECT_NEAR(box.size.width, c.expected.size.width, 1e-3);
    EXPECT_NEAR(box.size.height, c.expected.size.height, 1e-3);
  }
}

TEST_F(SpriteTest, DrawnPixelsFillTheBoundingBox) {
  // A turned, scaled and flipped sprite lands exactly on its bounding box.
  const std::string png = solidPng("green.png", 20, 10, {0, 255, 0, 255});
  Sprite* s = Sprite::create(png);
  ASSERT_NE(s, nullptr);
  s->setAnchorPoint(Vec2(0, 0));
  s->setPosition(100, 60);
  s->setRotation(90);
  // The sprite measures 40 x 20 after scaling. Turned clockwise about its lower left corner at
  // (100, 60), it reaches down 40 and right 20, so it covers x 100..120 and y 20..60.
  s->setScale(2);
  s->setFlipX(true);
  root_->addChild(s);
  drawFrame();
  const Rect box = s->boundingBox();  // (100, 20, 20, 40)
  ASSERT_NEAR(box.minY(), 20, 1e-3);
  // Two probes just inside opposite corners and three just outside the left, top and bottom edges.
  // Together they catch a sprite that is drawn shifted or at the wrong size even though its
  // computed box is right.
  EXPECT_TRUE(rendertest::near(pixelAtPoint(box.minX() + 1, box.minY() + 1), {0, 255, 0, 255}));
  EXPECT_TRUE(rendertest::near(pixelAtPoint(box.maxX() - 2, box.maxY() - 2), {0, 255, 0, 255}));
  EXPECT_TRUE(rendertest::near(pixelAtPoint(box.minX() - 2, box.midY()), rendertest::kBlack));
  EXPECT_TRUE(rendertest::near(pixelAtPoint(box.midX(), box.maxY() + 2), rendertest::kBlack));
  EXPECT_TRUE(rendertest::near(pixelAtPoint(box.midX(), box.minY() - 2), rendertest::kBlack));
}

TEST_F(SpriteTest, FlipMirrorsThePicture) {
  // A picture whose left half is red and right half blue.
  SDL_Surface* pic = SDL_CreateRGBSurfaceWithFormat(0, 20, 20, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(pic, nullptr);
  // Rectangles in pixels that split the 20 x 20 picture exactly down the middle. Two different
  // halves are needed because a mirrored plain colour looks the same.
  SDL_Rect left{0, 0, 10, 20}, right{10, 0, 10, 20};
  SDL_FillRect(pic, &left, SDL_MapRGBA(pic->format, 255, 0, 0, 255));
  SDL_FillRect(pic, &right, SDL_MapRGBA(pic->format, 0, 0, 255, 255));
  const std::string png = scratch_.file("halves.png");
  ASSERT_EQ(IMG_SavePNG(pic, png.c_str()), 0);
  // The picture is now on disk and the sprites load it from there, so the surface is no longer
  // needed.
  SDL_FreeSurface(pic);

  Sprite* plain = Sprite::create(png);
  // Made from the same file as the plain sprite, so the two share a cached texture and the flip
  // has to be kept per sprite.
  Sprite* flipped = Sprite::create(png);
  ASSERT_TRUE(plain && flipped);
  plain->setAnchorPoint(Vec2(0, 0));
  flipped->setAnchorPoint(Vec2(0, 0));
  plain->setPosition(10, 10);
  flipped->setPosition(50, 10);
  flipped->setFlipX(true);
  EXPECT_TRUE(flipped->isFlipX());
  root_->addChild(plain);
  root_->addChild(flipped);
  drawFrame();
  // The plain sprite covers x 10..30 with the colours meeting at 20, and the flipped one covers
  // 50..70, meeting at 60. Each is probed two or three points inside its left and right edges, so
  // the colours must swap while the sprite stays in place.
  EXPECT_TRUE(rendertest::near(pixelAtPoint(12, 20), {255, 0, 0, 255}));
  EXPECT_TRUE(rendertest::near(pixelAtPoint(27, 20), {0, 0, 255, 255}));
  EXPECT_TRUE(rendertest::near(pixelAtPoint(52, 20), {0, 0, 255, 255}));
  EXPECT_TRUE(rendertest::near(pixelAtPoint(67, 20), {255, 0, 0, 255}));
}

}  // namespace

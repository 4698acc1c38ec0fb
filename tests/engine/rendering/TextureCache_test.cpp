// What the texture cache refuses to decode: pictures beyond the size limit,
// judged from the header alone, and files that are no PNG whatever their name.
#include "engine/rendering/TextureCache.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/RenderTestSupport.h"
#include "engine/TestFiles.h"
#include "engine/rendering/Texture.h"

namespace {

using engine::LogLevel;
using engine::TextureCache;

std::string bigEndian32(uint32_t value) {
  std::string bytes;
  for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>((value >> shift) & 0xff);
  return bytes;
}

class TextureCacheTest : public rendertest::RenderTest {};

TEST_F(TextureCacheTest, PicturesBeyondTheSizeLimitAreRefused) {
  const struct {
    const char* name;
    int width, height;
    bool loads;
  } cases[] = {
      {"wide.png", 8193, 1, false},
      {"tall.png", 1, 8193, false},
      {"widest.png", 8192, 2, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    enginetest::LogCapture log;
    const std::string path = solidPng(c.name, c.width, c.height, {255, 255, 255, 255});
    engine::Texture* texture = TextureCache::shared().addImage(path);
    EXPECT_EQ(texture != nullptr, c.loads);
    if (texture) {
      EXPECT_EQ(texture->getPixelsWide(), c.width);
    }
    const std::string said = std::to_string(c.width) + "x" + std::to_string(c.height) + " pixels, more than " +
                             std::to_string(TextureCache::kMaxPictureSide) + " on a side";
    EXPECT_EQ(log.countContaining(said, LogLevel::Warning), c.loads ? 0u : 1u);
  }
}

TEST_F(TextureCacheTest, AHeaderClaimingAHugePictureIsRefusedBeforeDecoding) {
  enginetest::LogCapture log;
  // Signature and IHDR of a 65535×65535 RGBA picture, and nothing behind them.
  const std::string header = std::string("\x89PNG\r\n\x1a\n", 8) + bigEndian32(13) + "IHDR" + bigEndian32(65535) +
                             bigEndian32(65535) + std::string("\x08\x06\x00\x00\x00", 5) + bigEndian32(0);
  const std::string path = scratch_.write("huge.png", header + std::string(20000, '\0'));
  EXPECT_EQ(TextureCache::shared().addImage(path), nullptr);
  EXPECT_EQ(log.countContaining("huge.png\": 65535x65535 pixels, more than 8192 on a side", LogLevel::Warning), 1u);
}

TEST_F(TextureCacheTest, OnlyPngPicturesAreDecoded) {
  enginetest::LogCapture log;
  // A BMP is a picture SDL_image would read, but its header is not checked here: it is refused.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(surface, nullptr);
  const std::string disguised = scratch_.file("disguised.png");
  ASSERT_EQ(SDL_SaveBMP(surface, disguised.c_str()), 0);
  SDL_FreeSurface(surface);
  EXPECT_EQ(TextureCache::shared().addImage(disguised), nullptr);
  EXPECT_EQ(log.countContaining("disguised.png\": not a PNG picture", LogLevel::Warning), 1u);
  // Failures are warnings, a missing file too.
  EXPECT_EQ(TextureCache::shared().addImage(scratch_.file("absent.png")), nullptr);
  EXPECT_EQ(log.countContaining("absent.png", LogLevel::Warning), 1u);
}

TEST_F(TextureCacheTest, APictureThatKeepsFailingIsLoggedOnceAndStillTried) {
  enginetest::LogCapture log;
  const std::string path = scratch_.file("later.png");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(TextureCache::shared().addImage(path), nullptr);
  EXPECT_EQ(log.countContaining("later.png\": no such file", LogLevel::Warning), 1u);
  // A new reason is news.
  scratch_.write("later.png", "not yet a picture");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(TextureCache::shared().addImage(path), nullptr);
  EXPECT_EQ(log.countContaining("later.png\": not a PNG picture", LogLevel::Warning), 1u);
  solidPng("later.png", 4, 4, {0, 0, 255, 255});
  EXPECT_NE(TextureCache::shared().addImage(path), nullptr);
  EXPECT_EQ(log.lines().size(), 2u);
}

}  // namespace

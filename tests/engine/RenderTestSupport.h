#pragma once
// Headless drawing for the rendering tests: an offscreen software target the
// texture cache loads into, a scratch folder for generated pictures and fonts,
// and a root node that is drawn and probed.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "TestFiles.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/nodes/Node.h"
#include "engine/rendering/Renderer.h"
#include "engine/rendering/TextureCache.h"
#include "engine/text/BMFont.h"

namespace rendertest {

// A w×h PNG filled with one colour.
inline bool writeSolidPng(const std::string& path, int w, int h, engine::Color4B c) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return false;
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
  const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
  SDL_FreeSurface(s);
  return ok;
}

inline ::testing::AssertionResult near(engine::Color4B actual, engine::Color4B expected, int tolerance = 2) {
  auto off = [&](int a, int b) { return std::abs(a - b) > tolerance; };
  if (off(actual.r, expected.r) || off(actual.g, expected.g) || off(actual.b, expected.b) ||
      off(actual.a, expected.a)) {
    return ::testing::AssertionFailure()
           << "pixel (" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b) << ", "
           << int(actual.a) << "), expected (" << int(expected.r) << ", " << int(expected.g) << ", "
           << int(expected.b) << ", " << int(expected.a) << ")";
  }
  return ::testing::AssertionSuccess();
}

constexpr engine::Color4B kBlack{0, 0, 0, 255};

class RenderTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 200, kHeight = 100;

  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_TRUE(target_.isValid());
    engine::TextureCache::shared().setRenderer(target_.sdlRenderer());
    engine::Director::shared().setWinSize(engine::Size(kWidth, kHeight));
    engine::Director::shared().setContentScaleFactor(1);
    root_ = new engine::Node();
  }

  void TearDown() override {
    engine::AutoreleasePool::shared().drain();
    root_->release();
    engine::BMFontConfiguration::purgeCache();
    engine::TextureCache::shared().setRenderer(nullptr);
    engine::Director::shared().setContentScaleFactor(1);
  }

  // Draws the root alone in one frame over black.
  void drawFrame() {
    renderer_.beginFrame(kBlack);
    root_->visit(renderer_, engine::AffineTransform::identity());
    renderer_.endFrame();
  }

  // A pixel in engine points (origin bottom left) at one pixel per point.
  engine::Color4B pixelAtPoint(float x, float y) {
    return renderer_.readPixel(static_cast<int>(x), static_cast<int>(kHeight - 1 - y));
  }

  std::string solidPng(const std::string& name, int w, int h, engine::Color4B c) {
    std::string path = scratch_.file(name);
    EXPECT_TRUE(writeSolidPng(path, w, h, c)) << path;
    return path;
  }

  enginetest::ScratchDirectory scratch_;
  engine::OffscreenTarget target_{kWidth, kHeight};
  engine::Renderer renderer_{target_.sdlRenderer(), engine::Size(kWidth, kHeight), 1.0f};
  engine::Node* root_ = nullptr;
};

}  // namespace rendertest

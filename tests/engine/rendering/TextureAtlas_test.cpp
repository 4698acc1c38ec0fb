// Pictures drawn through the atlas: the frame table, a player's own picture
// winning over its frame, one draw call for pictures of one page, the same
// pixels as from the pictures' own files at every resource class and scale,
// and large quads cut to the target drawing what the whole quad drew there.
#include "engine/rendering/TextureAtlas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/RenderTestSupport.h"
#include "engine/TestFiles.h"
#include "engine/files/FileUtils.h"
#include "engine/nodes/Sprite.h"
#include "engine/rendering/Texture.h"
#include "engine/rendering/TextureCache.h"

namespace {

using engine::Color4B;
using engine::Sprite;
using engine::TextureAtlas;
using engine::TextureCache;
using engine::Vec2;

// Blank lines, a comment line and a CRLF ending are mixed in on purpose, and none of them may stop
// the parse. Frame b.png runs from x 20 for 44 pixels, so it ends exactly at the page width of 64,
// and a frame touching the page's edge is still inside.
TEST(TextureAtlasTable, ReadsPagesAndFrames) {
  TextureAtlas atlas;
  std::string error;
  ASSERT_TRUE(atlas.parse("# comment\n\npage page0.png 64 32\r\nframe a.png 0 4 4 10 20\nframe b.png 0 20 0 44 32\n",
                          "/r/IPhone/Atlas/frames.txt", error))
      << error;
  EXPECT_EQ(atlas.pageCount(), 1u);
  // The page is named by file alone in the table; its path takes the folder of the table path
  // given to parse.
  EXPECT_EQ(atlas.page(0).path, "/r/IPhone/Atlas/page0.png");
  const TextureAtlas::Frame* b = atlas.frameFor("b.png");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->rectInPixels.origin, Vec2(20, 0));
  EXPECT_EQ(b->rectInPixels.size.width, 44);
  EXPECT_EQ(atlas.frameFor("c.png"), nullptr);
}

// Each table breaks one rule, and the message must carry the number of the offending line, counted
// from 1. In the first case the frame starts at 60 and is 10 wide, so it would end at 70 on a page
// 64 wide; in the second, page 1 is asked for when only page 0 exists.
TEST(TextureAtlasTable, RefusesWhatWouldDrawTheWrongPixels) {
  const struct {
    const char* table;
    // Only a part of the message, since it is looked for with find; whatever parse puts around it
    // is not checked.
    const char* says;
  } cases[] = {
      {"page p.png 64 32\nframe a.png 0 60 0 10 10\n", "line 2: frame \"a.png\" lies outside its page"},
      {"page p.png 64 32\nframe a.png 1 0 0 10 10\n", "line 2: frame \"a.png\" on no page"},
      {"page p.png 64 32\nframe a.png 0 0 0 1 1\nframe a.png 0 2 2 1 1\n", "line 3: picture \"a.png\" named twice"},
      {"page ../p.png 64 32\n", "line 1: expected: page FILE WIDTH HEIGHT"},
      {"page p.png 64 32\nframe a.png 0 0 0 10\n", "line 2: expected: frame PICTURE PAGE X Y WIDTH HEIGHT"},
      {"page p.png 64 32 extra\n", "line 1: expected: page FILE WIDTH HEIGHT"},
      {"sprite a.png\n", "line 1: unknown entry \"sprite\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.table);
    TextureAtlas atlas;
    std::string error;
    EXPECT_FALSE(atlas.parse(c.table, "t/frames.txt", error));
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    // A refused table leaves no frames at all, not even those read before the bad line: in the
    // "named twice" case the first a.png was well formed.
    EXPECT_EQ(atlas.frameCount(), 0u);
  }
}

constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kGreen{0, 255, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};

// A resource root with IPhone/ holding two pictures and their atlas: the
// page shows them in other colours than their files, so a probe tells which
// one was drawn.
class AtlasCacheTest : public rendertest::RenderTest {
 protected:
  // The base class is set up first, because the scratch folder is used right after it. The two
  // pictures are red on disk and never red on the page, which is what lets the tests below tell
  // the sources apart.
  void SetUp() override {
    RenderTest::SetUp();
    namespace fs = std::filesystem;
    rootDir_ = scratch_.file("root");
    fs::create_directories(fs::path(rootDir_) / "IPhone" / "Atlas");
    ASSERT_TRUE(rendertest::writeSolidPng(rootDir_ + "/IPhone/a.png", 10, 10, kRed));
    ASSERT_TRUE(rendertest::writeSolidPng(rootDir_ + "/IPhone/b.png", 10, 10, kRed));
    // Page: a.png green at (0, 0), b.png blue at (16, 0).
    SDL_Surface* page = SDL_CreateRGBSurfaceWithFormat(0, 32, 16, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(page, nullptr);
    // Frame a covers x 0 to 9 and frame b x 16 to 25, leaving six empty columns between them.
    // These rectangles must agree with the frame lines written to frames.txt below.
    SDL_Rect a{0, 0, 10, 10}, b{16, 0, 10, 10};
    SDL_FillRect(page, &a, SDL_MapRGBA(page->format, 0, 255, 0, 255));
    SDL_FillRect(page, &b, SDL_MapRGBA(page->format, 0, 0, 255, 255));
    ASSERT_EQ(IMG_SavePNG(page, (rootDir_ + "/IPhone/Atlas/page0.png").c_str()), 0);
    SDL_FreeSurface(page);
    scratch_.write("root/IPhone/Atlas/frames.txt",
                   "page page0.png 32 16\nframe a.png 0 0 0 10 10\nframe b.png 0 16 0 10 10\n");
    engine::FileUtils::shared().clearSearchPaths();
    // The old root is kept before it is replaced, so that TearDown can put it back for tests that
    // share this FileUtils.
    savedRoot_ = engine::FileUtils::shared().resourceRoot();
    engine::FileUtils::shared().setResourceRoot(rootDir_);
    // Emptied once the root has changed, so that no picture loaded under the former root can
    // answer for the same relative name.
    TextureCache::shared().removeAll();
  }
  // Undoes the shared state in FileUtils and the cache before the base class tears down, so
  // neither the search path added by a test nor its textures reach the next one.
  void TearDown() override {
    engine::FileUtils::shared().clearSearchPaths();
    engine::FileUtils::shared().setResourceRoot(savedRoot_);
    TextureCache::shared().removeAll();
    RenderTest::TearDown();
  }

  // Puts a sprite with its anchor at (0, 0) on y 10 and hands it to root_, so a 10 pixel picture
  // placed at x 10 covers 10 to 19. The tint is split, its alpha going to the opacity. EXPECT is
  // used with an explicit return because ASSERT only compiles in functions returning void.
  Sprite* place(const std::string& name, float x, Color4B tint = {255, 255, 255, 255}) {
    Sprite* s = Sprite::create(name);
    EXPECT_NE(s, nullptr) << name;
    if (!s) return nullptr;
    s->setAnchorPoint(Vec2(0, 0));
    s->setPosition(x, 10);
    s->setColor({tint.r, tint.g, tint.b});
    s->setOpacity(tint.a);
    root_->addChild(s);
    return s;
  }
  std::string rootDir_;
  std::string savedRoot_;
};

// The texture reports the size of its frame, 10 by 10, and not the 32 by 16 of the page, while
// sharing the page's SDL texture. The probes sit on the first and last pixels of each sprite and
// just past the first one, so a frame cut one pixel off would show.
TEST_F(AtlasCacheTest, APictureIsServedAsItsFrameAndDrawsFromThePage) {
  engine::Texture* a = TextureCache::shared().addImage("IPhone/a.png");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(a->getPage(), nullptr);
  EXPECT_EQ(a->getPixelsWide(), 10);
  EXPECT_EQ(a->getPixelsHigh(), 10);
  EXPECT_EQ(a->sdlTexture(), a->getPage()->sdlTexture());
  place("IPhone/a.png", 10);
  place("IPhone/b.png", 30);
  drawFrame();
  EXPECT_TRUE(rendertest::near(pixelAtPoint(10, 10), kGreen));
  EXPECT_TRUE(rendertest::near(pixelAtPoint(19, 19), kGreen));
  // x 20 is the first column after the sprite that covers 10 to 19; it must stay background.
  EXPECT_TRUE(rendertest::near(pixelAtPoint(20, 15), rendertest::kBlack));
  EXPECT_TRUE(rendertest::near(pixelAtPoint(30, 10), kBlue));
  EXPECT_TRUE(rendertest::near(pixelAtPoint(39, 19), kBlue));
}

TEST_F(AtlasCacheTest, APlayersOwnPictureInASearchPathWinsOverTheFrame) {
  const std::string own = scratch_.file("mine");
  std::filesystem::create_directories(own + "/IPhone");
  // Yellow is neither the red of the resource file nor the green of the frame, so the pixel probe
  // identifies this file alone.
  ASSERT_TRUE(rendertest::writeSolidPng(own + "/IPhone/a.png", 10, 10, {255, 255, 0, 255}));
  // Added before the first addImage, since the cache would otherwise already hold the frame under
  // this name.
  engine::FileUtils::shared().addSearchPath(own);
  engine::Texture* a = TextureCache::shared().addImage("IPhone/a.png");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->getPage(), nullptr);
  engine::Texture* b = TextureCache::shared().addImage("IPhone/b.png");
  ASSERT_NE(b, nullptr);
  EXPECT_NE(b->getPage(), nullptr) << "a picture the player did not replace still comes from the atlas";
  place("IPhone/a.png", 10);
  place("IPhone/b.png", 30);
  drawFrame();
  EXPECT_TRUE(rendertest::near(pixelAtPoint(15, 15), {255, 255, 0, 255}));
  EXPECT_TRUE(rendertest::near(pixelAtPoint(35, 15), kBlue));
}

// Eight sprites alternate between b.png and a.png at x 5, 17, 29 and so on to 89, with opacities
// from 100 to 240. One draw call for them all means that neither the change of frame nor the
// change of alpha ends a batch.
TEST_F(AtlasCacheTest, InterleavedPicturesOfOnePageDrawInOneCallWhateverTheirTint) {
  for (int i = 0; i < 8; ++i)
    place(i % 2 ? "IPhone/a.png" : "IPhone/b.png", 5.0f + 12 * i, {255, 255, 255, static_cast<uint8_t>(100 + 20 * i)});
  drawFrame();
  EXPECT_EQ(renderer_.drawCalls(), 1);
  // A picture from a folder without the atlas breaks the batch, as before.
  const std::string loose = solidPng("loose.png", 4, 4, kRed);
  place(loose, 150);
  // Back on the page after the loose picture, which makes three batches: the eight sprites, the
  // loose one and this one. Drawing order forbids joining the third to the first.
  place("IPhone/a.png", 170);
  drawFrame();
  EXPECT_EQ(renderer_.drawCalls(), 3);
}

TEST_F(AtlasCacheTest, WithoutTheAtlasEveryPictureComesFromItsFile) {
  // Must come before the picture is asked for, because the choice between frame and file is made
  // when addImage loads it.
  TextureCache::shared().setUsesAtlases(false);
  engine::Texture* a = TextureCache::shared().addImage("IPhone/a.png");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->getPage(), nullptr);
  // Switching back empties the cache, so `a` is not read after it.
  TextureCache::shared().setUsesAtlases(true);
}

// The rewritten frame starts at 30 and is 10 wide, past the page width of 32. The table as a whole
// is dropped with one warning, and the picture still loads from its own file.
TEST_F(AtlasCacheTest, AMalformedTableLeavesThePicturesFiles) {
  scratch_.write("root/IPhone/Atlas/frames.txt", "page page0.png 32 16\nframe a.png 0 30 0 10 10\n");
  // Opened before addImage, since that is the call during which the table is read and the warning
  // logged.
  enginetest::LogCapture log;
  engine::Texture* a = TextureCache::shared().addImage("IPhone/a.png");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->getPage(), nullptr);
  EXPECT_EQ(log.countContaining("ignoring atlas", engine::LogLevel::Warning), 1u);
}

// ---- the generated resources ----------------------------------------------

constexpr int kProbeSide = 128;

// Draws `picture` at `scale` with its bottom left corner (`corner` 0) or its
// top right one (1) just inside the target, at a fractional position so that
// filtering reaches across the edges, and returns the whole target.
std::vector<uint32_t> drawPicture(engine::Renderer& renderer, engine::OffscreenTarget& target,
                                  engine::Texture* picture, float scale, int corner) {
  // The root belongs to this function, from new to the release below; the sprite added to it is
  // held by the tree while it is drawn.
  engine::Node* root = new engine::Node();
  if (Sprite* s = Sprite::createWithTexture(picture)) {
    // The anchor is the same corner that is placed inside the target, so scaling grows the picture
    // inwards from there. A large picture is thus seen at two opposite corners in turn, even when
    // it does not fit in 128 pixels.
    s->setAnchorPoint(Vec2(float(corner), float(corner)));
    s->setPosition(corner ? Vec2(kProbeSide - 3.37f, kProbeSide - 2.61f) : Vec2(3.37f, 2.61f));
    s->setScale(scale);
    root->addChild(s);
  }
  // Cleared to transparent, so a difference in the alpha written at the edges shows up in the
  // comparison as well as one in colour.
  renderer.beginFrame({0, 0, 0, 0});
  root->visit(renderer, engine::AffineTransform::identity());
  // The visit only hands quads to the renderer; they have to be flushed before the target is read
  // back.
  renderer.flush();
  std::vector<uint32_t> pixels(static_cast<size_t>(target.width()) * target.height());
  SDL_RenderReadPixels(target.sdlRenderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), target.width() * 4);
  root->release();
  // Draining on each call keeps objects from piling up in the pool over the many draws of the loop
  // below.
  engine::AutoreleasePool::shared().drain();
  return pixels;
}

class GeneratedAtlasTest : public ::testing::TestWithParam<const char*> {};

// Draws each framed picture twice on the same target, once through the atlas and once from a
// texture made of its own file, and demands identical pixels. Both scale modes, four scales and
// two corners are tried, because filtering at a frame's edge could otherwise pull in texels of its
// neighbours on the page.
TEST_P(GeneratedAtlasTest, EveryPictureDrawsTheSameFromTheAtlasAsFromItsFile) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::path(HALCYRA_RESOURCES_DIR) / GetParam();
  // Without a frame table every picture would come from its file and there would be nothing to
  // compare, so this ends the test early with the folder's name.
  ASSERT_TRUE(fs::exists(folder / TextureAtlas::kFolder / TextureAtlas::kFrameTable)) << folder;
  std::vector<std::string> pictures;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().extension() == ".png") pictures.push_back(entry.path().string());
  // Directory order is unspecified; sorting makes runs and their failures repeatable.
  std::sort(pictures.begin(), pictures.end());
  ASSERT_GE(pictures.size(), 60u);

  // Set before the target is created, so that SDL needs no display.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  engine::Director::shared().setContentScaleFactor(1);
  engine::OffscreenTarget target(kProbeSide, kProbeSide);
  ASSERT_TRUE(target.isValid());
  engine::Renderer renderer(target.sdlRenderer(), engine::Size(kProbeSide, kProbeSide), 1.0f);
  engine::Director::shared().setWinSize(engine::Size(kProbeSide, kProbeSide));
  TextureCache& cache = TextureCache::shared();
  cache.setRenderer(target.sdlRenderer());
  int framed = 0;
  for (SDL_ScaleMode mode : {SDL_ScaleModeLinear, SDL_ScaleModeNearest}) {
    // Set before the textures of this round are asked for and made, as SDL keeps the scale mode
    // with each texture.
    cache.setScaleMode(mode);
    for (const std::string& picture : pictures) {
      engine::Texture* texture = cache.addImage(picture);
      ASSERT_NE(texture, nullptr) << picture;
      if (!texture->getPage()) continue;  // too large for a page: drawn from its file anyway
      ++framed;
      // The picture's own file, uploaded outside the cache.
      SDL_Surface* decoded = IMG_Load(picture.c_str());
      ASSERT_NE(decoded, nullptr) << picture;
      // Owned by this loop and given back with release below, unlike the cache's texture. The
      // decoded surface is freed straight away, as the upload has its own copy of the pixels.
      engine::Texture* own = engine::Texture::createFromSurface(target.sdlRenderer(), decoded, picture);
      SDL_FreeSurface(decoded);
      ASSERT_NE(own, nullptr) << picture;
      // 1, the tablet and the large tablet factors, and shrunk.
      for (float scale : {1.0f, 32.0f / 15.0f, 64.0f / 15.0f, 0.37f})
        for (int corner : {0, 1}) {
        const std::vector<uint32_t> fromAtlas = drawPicture(renderer, target, texture, scale, corner);
        const std::vector<uint32_t> fromFile = drawPicture(renderer, target, own, scale, corner);
        // The counter is tested before it is raised, so only the first mismatch stores its index;
        // the message turns that into a column and a row by remainder and division by 128.
        size_t differing = 0, first = 0;
        for (size_t i = 0; i < fromFile.size(); ++i)
          if (fromAtlas[i] != fromFile[i] && differing++ == 0) first = i;
        EXPECT_EQ(differing, 0u) << picture << " at scale " << scale << (mode == SDL_ScaleModeLinear ? " linear" : " nearest")
                                 << ", corner " << corner << ": first at (" << first % kProbeSide << ", "
                                 << first / kProbeSide << ")";
        }
      own->release();
    }
  }
  // Each picture counts once per scale mode, so 120 means at least 60 framed pictures. It guards
  // against the loop passing because nearly everything was skipped.
  EXPECT_GE(framed, 2 * 60);
  // The cache outlives this test's target. Its textures are dropped while their renderer still
  // exists, and only then is the renderer taken away.
  cache.removeAll();
  cache.setScaleMode(SDL_ScaleModeLinear);
  cache.setRenderer(nullptr);
}

INSTANTIATE_TEST_SUITE_P(EachResourceClass, GeneratedAtlasTest, ::testing::Values("IPhone", "IPad", "IPadHD"));

}  // namespace

namespace {

// A picture whose every texel has its own colour, so a texel drawn in the
// wrong place shows.
std::string writeTexelPattern(const std::string& path, int w, int h) {
  // Red rises with the column and green with the row, so the pair identifies a texel. At 40 by 30,
  // column 1 has red 6 and column 2 has 12, while row 1 has green 8. This holds only up to 255
  // texels a side, beyond which neighbours would share a value.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      static_cast<uint32_t*>(s->pixels)[y * (s->pitch / 4) + x] =
          SDL_MapRGBA(s->format, uint8_t(x * 255 / w), uint8_t(y * 255 / h), uint8_t((x * 7 + y * 13) % 256), 255);
  IMG_SavePNG(s, path.c_str());
  SDL_FreeSurface(s);
  return path;
}

class LargeQuadTest : public rendertest::RenderTest {
 protected:
  // Draws one sprite alone and returns the target's pixels. The two renderer switches are put back
  // to true before returning, and the sprite is removed, so that successive calls differ only in
  // their arguments.
  std::vector<uint32_t> draw(engine::Texture* texture, float scale, Vec2 at, float rotation, bool cut) {
    Sprite* s = Sprite::createWithTexture(texture);
    s->setPosition(at);
    s->setScale(scale);
    s->setRotation(rotation);
    root_->addChild(s);
    // The cut is made for SDL's renderers; ours draws every quad whole.
    renderer_.setDrawsInSoftware(false);
    renderer_.setCutsLargeQuads(cut);
    renderer_.beginFrame(rendertest::kBlack);
    root_->visit(renderer_, engine::AffineTransform::identity());
    // Flushed while the switches still have the values under test; restoring them earlier could
    // change how the waiting quads are drawn.
    renderer_.flush();
    renderer_.setCutsLargeQuads(true);
    renderer_.setDrawsInSoftware(true);
    std::vector<uint32_t> pixels(size_t(kWidth) * kHeight);
    SDL_RenderReadPixels(target_.sdlRenderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), kWidth * 4);
    root_->removeChild(s, true);
    return pixels;
  }
};

// Draws the same sprite whole and cut and compares pixel by pixel, with a tolerance that depends
// on the scale mode. At 23.7 the 40 by 30 pattern becomes 948 by 711.
TEST_F(LargeQuadTest, ACutQuadDrawsWhatTheWholeQuadDrewOnTheTarget) {
  const struct {
    const char* what;
    float scale;
    Vec2 at;
    float rotation;
    SDL_ScaleMode mode;
  } cases[] = {
      {"over every edge", 23.7f, {97.3f, 51.8f}, 0, SDL_ScaleModeNearest},
      {"over two edges", 7.5f, {12.6f, 90.2f}, 0, SDL_ScaleModeNearest},
      {"magnified 4.27", 64.0f / 15.0f, {40.1f, 20.7f}, 0, SDL_ScaleModeNearest},
      {"filtered", 23.7f, {97.3f, 51.8f}, 0, SDL_ScaleModeLinear},
      {"turned", 23.7f, {97.3f, 51.8f}, 30, SDL_ScaleModeNearest},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    engine::TextureCache::shared().setScaleMode(c.mode);
    // The file is named after the case, so the cache cannot answer with the texture of an earlier
    // case that had another scale mode.
    engine::Texture* texture = engine::TextureCache::shared().addImage(
        writeTexelPattern(scratch_.file(std::string(c.what) + ".png"), 40, 30));
    ASSERT_NE(texture, nullptr);
    const std::vector<uint32_t> whole = draw(texture, c.scale, c.at, c.rotation, false);
    const std::vector<uint32_t> cut = draw(texture, c.scale, c.at, c.rotation, true);
    // differing counts all unequal pixels, farther only those whose colour the whole drawing has
    // nowhere in the 3 by 3 block around them, and worst is the largest gap in a single channel.
    size_t differing = 0, first = 0, farther = 0;
    int worst = 0;
    // Compares the four bytes of two packed pixels and returns the largest gap, not the sum:
    // 0xff102030 against 0xff142030 gives 4.
    auto channelGap = [](uint32_t a, uint32_t b) {
      int gap = 0;
      for (int shift = 0; shift < 32; shift += 8)
        gap = std::max(gap, std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)));
      return gap;
    };
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const size_t i = size_t(y) * kWidth + x;
        if (whole[i] == cut[i]) continue;
        if (differing++ == 0) first = i;
        worst = std::max(worst, channelGap(whole[i], cut[i]));
        bool neighbour = false;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx, ny = y + dy;
            // Neighbours outside the target are left out, so a pixel in a corner has four
            // candidates instead of nine.
            if (nx >= 0 && ny >= 0 && nx < kWidth && ny < kHeight && whole[size_t(ny) * kWidth + nx] == cut[i])
              neighbour = true;
          }
        if (!neighbour) ++farther;
      }
    // SDL's software renderer steps through a scaled copy in fixed point from
    // the copy's own edges, so no cut reproduces the whole quad's steps
    // exactly: a texel edge may move by one pixel. Sampled nearest, every
    // pixel of the cut drawing is one the whole drawing has there or beside
    // it; filtered, the colours stay within a few levels.
    if (c.mode == SDL_ScaleModeNearest) {
      EXPECT_EQ(farther, 0u) << differing << " pixels differ, first at (" << first % kWidth << ", " << first / kWidth
                             << ")";
    } else {
      EXPECT_LE(worst, 12) << differing << " pixels differ, first at (" << first % kWidth << ", "
                           << first / kWidth << ")";
    }
  }
  // The cache is shared, so the mode the last case left behind is set back for other tests.
  engine::TextureCache::shared().setScaleMode(SDL_ScaleModeLinear);
}

// Headless, our rasteriser maps every quad from the whole of it: a sprite
// reaching past the target draws there exactly what it draws on a larger
// target where it lies whole (moved by whole pixels).
TEST_F(LargeQuadTest, HeadlessAClippedSpriteDrawsAsTheWholeOneWhereVisible) {
  // The comparison is about our own rasteriser; with SDL's drawing it would not hold exactly, as
  // the tolerance in the test above shows.
  ASSERT_TRUE(renderer_.drawsInSoftware());
  // A whole number, so the shifted sprite keeps its fraction of a pixel and samples the same
  // texels. Placed by its middle, the largest sprite reaches about 593 pixels, half its diagonal,
  // at any angle, which stays within 700.
  constexpr int kMargin = 700;
  engine::OffscreenTarget large(kWidth + 2 * kMargin, kHeight + 2 * kMargin);
  ASSERT_TRUE(large.isValid());
  engine::Renderer largeRenderer(large.sdlRenderer(), engine::Size(large.width(), large.height()), 1.0f);
  const struct {
    const char* what;
    float scale;
    Vec2 at;
    float rotation;
    bool flipped;
  } cases[] = {
      {"over every edge", 23.7f, {97.3f, 51.8f}, 0, false},
      {"over two edges", 7.5f, {12.6f, 90.2f}, 0, false},
      {"magnified 4.27, flipped", 64.0f / 15.0f, {40.1f, 20.7f}, 0, true},
      {"turned", 23.7f, {97.3f, 51.8f}, 30, false},
      {"turned and flipped", 9.1f, {150.4f, 10.2f}, 200, true},
  };
  const std::string png = writeTexelPattern(scratch_.file("pattern.png"), 40, 30);
  // Decoded once and uploaded twice, because an SDL texture can only be drawn by the renderer that
  // created it.
  SDL_Surface* decoded = IMG_Load(png.c_str());
  ASSERT_NE(decoded, nullptr);
  for (SDL_ScaleMode mode : {SDL_ScaleModeLinear, SDL_ScaleModeNearest}) {
    engine::TextureCache::shared().setScaleMode(mode);
    engine::Texture* small = engine::Texture::createFromSurface(target_.sdlRenderer(), decoded, "small");
    engine::Texture* whole = engine::Texture::createFromSurface(large.sdlRenderer(), decoded, "whole");
    ASSERT_NE(small, nullptr);
    ASSERT_NE(whole, nullptr);
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (mode == SDL_ScaleModeLinear ? ", linear" : ", nearest"));
      // Builds a fresh tree for each drawing, so both renderers get the same transform apart from
      // the shift, and releases it once the quads are flushed.
      auto drawOn = [&](engine::Renderer& renderer, engine::OffscreenTarget& target, engine::Texture* texture,
                        Vec2 shift) {
        Sprite* s = Sprite::createWithTexture(texture);
        s->setPosition(c.at + shift);
        s->setScale(c.scale);
        s->setRotation(c.rotation);
        s->setFlipX(c.flipped);
        engine::Node* root = new engine::Node();
        root->addChild(s);
        renderer.beginFrame(rendertest::kBlack);
        root->visit(renderer, engine::AffineTransform::identity());
        renderer.flush();
        root->release();
        std::vector<uint32_t> pixels(size_t(target.width()) * target.height());
        SDL_RenderReadPixels(target.sdlRenderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                             target.width() * 4);
        return pixels;
      };
      const std::vector<uint32_t> clipped = drawOn(renderer_, target_, small, Vec2(0, 0));
      const std::vector<uint32_t> unclipped = drawOn(largeRenderer, large, whole, Vec2(kMargin, kMargin));
      size_t differing = 0, drawn = 0;
      for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
          const uint32_t p = clipped[size_t(y) * kWidth + x];
          // Pixel (x, y) of the small target lies at (x + 700, y + 700) on the large one. The
          // margin is the same on opposite sides, so this holds for rows whichever way y is
          // counted.
          differing += p != unclipped[size_t(y + kMargin) * large.width() + x + kMargin];
          drawn += p != 0xff000000u;
        }
      EXPECT_EQ(differing, 0u);
      // Two empty drawings would also be equal; this demands that more than 1000 pixels differ
      // from the black background.
      EXPECT_GT(drawn, 1000u);
    }
    // Both textures are owned here and go before the large target and its renderer are destroyed
    // at the end of the test.
    small->release();
    whole->release();
  }
  SDL_FreeSurface(decoded);
  engine::AutoreleasePool::shared().drain();
  engine::TextureCache::shared().setScaleMode(SDL_ScaleModeLinear);
}

// A 10 pixel sprite at x -50 lies wholly left of the target. The vertex count shows that it is
// dropped before drawing and not merely clipped away.
TEST_F(LargeQuadTest, QuadsOffTheTargetAreNotDrawn) {
  engine::Texture* texture = engine::TextureCache::shared().addImage(solidPng("red.png", 10, 10, {255, 0, 0, 255}));
  ASSERT_NE(texture, nullptr);
  Sprite* gone = Sprite::createWithTexture(texture);
  gone->setPosition(-50, 50);
  root_->addChild(gone);
  drawFrame();
  EXPECT_EQ(renderer_.verticesDrawn(), 0u);
}

}  // namespace

// Our headless rasteriser on its own: which pixels a quad covers (shared
// edges drawn once, turned quads exactly where their centres lie), linear
// sampling kept inside a picture's frame on a page, blending and colour
// modulation to the documented formulas, and a quad reaching past the target
// drawing what it draws on a larger one.
#include "engine/core/Angles.h"
#include "engine/rendering/SoftwareRasterizer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using engine::BlendMode;
using engine::SoftwareRasterizer;

// An ARGB8888 surface that frees itself.
struct Surface {
  SDL_Surface* s;
  Surface(int w, int h, uint32_t fill = 0xff000000u)
      : s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)) {
    if (s) SDL_FillRect(s, nullptr, fill);
  }
  ~Surface() { SDL_FreeSurface(s); }
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;
  uint32_t at(int x, int y) const { return static_cast<const uint32_t*>(s->pixels)[y * (s->pitch / 4) + x]; }
};

// A picture in memory.
struct Texels {
  int width, height;
  std::vector<uint32_t> pixels;
  Texels(int w, int h, uint32_t fill) : width(w), height(h), pixels(size_t(w) * h, fill) {}
  uint32_t& at(int x, int y) { return pixels[size_t(y) * width + x]; }
  SoftwareRasterizer::Picture picture(bool linear) const {
    SoftwareRasterizer::Picture p;
    p.pixels = pixels.data(), p.pitchInPixels = width, p.width = width, p.height = height, p.linear = linear;
    return p;
  }
};

struct P {
  double x, y;
};

// A parallelogram in target pixels (y down): corner `origin` (the quad's
// bottom left), sides `across` and `up`, showing texels [u0, u1] x [v0, v1]
// of a `w` x `h` picture (v0 at the top edge).
struct Quad {
  P origin, across, up;
  SDL_Color colour{255, 255, 255, 255};
  double u0 = 0, v0 = 0, u1 = 1, v1 = 1;  // normalised

  void vertices(SDL_Vertex out[4]) const {
    const P corners[4] = {origin,
                          {origin.x + across.x, origin.y + across.y},
                          {origin.x + up.x, origin.y + up.y},
                          {origin.x + across.x + up.x, origin.y + across.y + up.y}};
    const double uv[4][2] = {{u0, v1}, {u1, v1}, {u0, v0}, {u1, v0}};
    for (int i = 0; i < 4; ++i)
      out[i] = {{float(corners[i].x), float(corners[i].y)}, colour, {float(uv[i][0]), float(uv[i][1])}};
  }
  Quad moved(double dx, double dy) const {
    Quad q = *this;
    q.origin = {origin.x + dx, origin.y + dy};
    return q;
  }
};

// An upright or turned square quad: centre, side, degrees.
Quad square(P centre, double side, double degrees) {
  const double r = degrees * engine::kPi / 180, c = std::cos(r) * side, s = std::sin(r) * side;
  const P across{c, -s}, up{-s, -c};  // turned counter-clockwise on screen
  return {{centre.x - (across.x + up.x) / 2, centre.y - (across.y + up.y) / 2}, across, up};
}

uint32_t argb(int a, int r, int g, int b) {
  return uint32_t(a) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
}

bool drawSolid(SoftwareRasterizer& r, const Quad& q) {
  SDL_Vertex v[4];
  q.vertices(v);
  return r.drawSolidQuad(v);
}

bool drawTextured(SoftwareRasterizer& r, const Texels& t, const Quad& q, BlendMode blend, bool linear) {
  SDL_Vertex v[4];
  q.vertices(v);
  return r.drawTexturedQuad(t.picture(linear), blend, v);
}

size_t differing(const Surface& a, const Surface& b, int* firstX = nullptr, int* firstY = nullptr) {
  size_t n = 0;
  for (int y = 0; y < a.s->h; ++y)
    for (int x = 0; x < a.s->w; ++x)
      if (a.at(x, y) != b.at(x, y) && n++ == 0 && firstX) *firstX = x, *firstY = y;
  return n;
}

// A quad cut in two along a line parallel to one side, each part drawn
// half-transparent: where both parts drew a pixel it would blend twice, where
// neither did it would stay black. Either way it would differ from the whole
// quad drawn once.
TEST(SoftwareRasterizerTest, QuadsSharingAnEdgeDrawEachPixelOnce) {
  const struct {
    const char* what;
    Quad whole;
    double cut;  // share of `across` in the first part
  } cases[] = {
      {"upright, cut through pixel centres", {{4.5, 40.5}, {30, 0}, {0, -30}}, 0.5},
      {"upright, cut on pixel edges", {{4, 40}, {30, 0}, {0, -30}}, 0.2},
      {"upright, fractional everywhere", {{4.3, 40.7}, {31.37, 0}, {0, -29.61}}, 0.413},
      {"turned 30 degrees", square({24.3, 22.1}, 28.4, 30), 0.37},
      {"turned 45 degrees, corners on centres", square({24.5, 24.5}, 28.2842712, 45), 0.5},
      {"sheared", {{6.2, 44.9}, {25.3, -3.1}, {7.7, -33.4}}, 0.61},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (bool textured : {false, true}) {
      SCOPED_TRACE(textured ? "textured" : "solid");
      Surface once(50, 50), twice(50, 50);
      SoftwareRasterizer a(once.s), b(twice.s);
      const Texels white(1, 1, 0xffffffffu);
      Quad whole = c.whole;
      whole.colour = {200, 180, 160, 128};
      Quad first = whole, second = whole;
      first.across = {whole.across.x * c.cut, whole.across.y * c.cut};
      second.origin = {whole.origin.x + first.across.x, whole.origin.y + first.across.y};
      second.across = {whole.across.x - first.across.x, whole.across.y - first.across.y};
      if (textured) {
        ASSERT_TRUE(drawTextured(a, white, whole, BlendMode::Alpha, true));
        ASSERT_TRUE(drawTextured(b, white, first, BlendMode::Alpha, true));
        ASSERT_TRUE(drawTextured(b, white, second, BlendMode::Alpha, true));
      } else {
        ASSERT_TRUE(drawSolid(a, whole));
        ASSERT_TRUE(drawSolid(b, first));
        ASSERT_TRUE(drawSolid(b, second));
      }
      int x = -1, y = -1;
      EXPECT_EQ(differing(once, twice, &x, &y), 0u) << "first at (" << x << ", " << y << ")";
    }
  }
}

// Every pixel whose centre lies inside the turned square is drawn and no
// other; centres within the corner snapping (1/256 pixel) of an edge may go
// either way.
TEST(SoftwareRasterizerTest, ATurnedQuadCoversThePixelsWhoseCentresLieInside) {
  for (double degrees : {0.0, 12.5, 30.0, 45.0, 90.0, 167.0, -71.3}) {
    SCOPED_TRACE(degrees);
    Surface target(64, 64);
    SoftwareRasterizer r(target.s);
    const Quad q = square({32.3, 31.7}, 23.9, degrees);
    ASSERT_TRUE(drawSolid(r, q));
    size_t wrong = 0, inside = 0;
    const double len = 23.9;
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        const double dx = x + 0.5 - q.origin.x, dy = y + 0.5 - q.origin.y;
        // Position along each side, in pixels.
        const double s = (dx * q.across.x + dy * q.across.y) / len, t = (dx * q.up.x + dy * q.up.y) / len;
        const double margin = std::min(std::min(s, len - s), std::min(t, len - t));
        if (std::fabs(margin) < 0.01) continue;
        const bool expected = margin > 0;
        inside += expected;
        if ((target.at(x, y) == 0xffffffffu) != expected) ++wrong;
      }
    EXPECT_EQ(wrong, 0u);
    EXPECT_GT(inside, 500u);
  }
}

// A picture's frame on a page whose neighbouring texels are another colour,
// without the padding the generated atlas has: linear sampling at the scales
// the game uses must never reach them, and the frame must draw as the same
// picture in its own texture does, pixel for pixel.
TEST(SoftwareRasterizerTest, LinearSamplingStaysInsideTheFrame) {
  constexpr int kFrame = 6, kPage = 16, kAt = 5;
  Texels own(kFrame, kFrame, 0);
  Texels page(kPage, kPage, argb(255, 0, 255, 0));  // green neighbours all around
  for (int y = 0; y < kFrame; ++y)
    for (int x = 0; x < kFrame; ++x) {
      const uint32_t texel = argb(255, 255, 40 * x, 40 * y);  // red, with a gradient to be mixed
      own.at(x, y) = texel;
      page.at(kAt + x, kAt + y) = texel;
    }
  const struct {
    double scale, degrees;
  } cases[] = {{32.0 / 15.0, 0}, {64.0 / 15.0, 0},  {0.37 * 4, 0},
               {7.5, 0},         {32.0 / 15.0, 30}, {64.0 / 15.0, 125}};
  for (const auto& c : cases) {
    for (bool linear : {true, false}) {
      SCOPED_TRACE(std::to_string(c.scale) + " x, " + std::to_string(c.degrees) + " degrees" +
                   (linear ? ", linear" : ", nearest"));
      Surface fromPage(64, 64, 0), fromOwn(64, 64, 0);
      SoftwareRasterizer a(fromPage.s), b(fromOwn.s);
      Quad q = square({31.37, 30.61}, kFrame * c.scale, c.degrees);
      ASSERT_TRUE(drawTextured(b, own, q, BlendMode::Alpha, linear));
      q.u0 = double(kAt) / kPage, q.v0 = double(kAt) / kPage;
      q.u1 = double(kAt + kFrame) / kPage, q.v1 = double(kAt + kFrame) / kPage;
      ASSERT_TRUE(drawTextured(a, page, q, BlendMode::Alpha, linear));
      size_t drawn = 0, green = 0;
      for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
          const uint32_t p = fromPage.at(x, y);
          if (p == 0) continue;
          ++drawn;
          if (((p >> 16) & 0xff) != 255) ++green;  // any green texel mixed in lowers the red
        }
      EXPECT_GT(drawn, 20u);
      EXPECT_EQ(green, 0u);
      int x = -1, y = -1;
      EXPECT_EQ(differing(fromPage, fromOwn, &x, &y), 0u) << "first at (" << x << ", " << y << ")";
    }
  }
}

// One texel drawn 1:1 onto one target pixel, against the documented formulas:
// modulation floor(c · m / 255); alpha dst = src·a + dst·(1 − a), alpha
// a + dstA·(1 − a); additive dst = src·a + dst, saturating, alpha kept; each
// blend rounded.
TEST(SoftwareRasterizerTest, BlendsAndModulatesAsDocumented) {
  auto round255 = [](int x) { return (x + 127) / 255; };
  const struct {
    const char* what;
    uint32_t texel, dst;
    SDL_Color tint;
    BlendMode blend;
  } cases[] = {
      {"opaque over", argb(255, 200, 100, 40), argb(255, 10, 20, 30), {255, 255, 255, 255}, BlendMode::Alpha},
      {"half over", argb(128, 200, 100, 40), argb(255, 100, 50, 20), {255, 255, 255, 255}, BlendMode::Alpha},
      {"faded over", argb(255, 200, 100, 40), argb(255, 100, 50, 20), {255, 255, 255, 77}, BlendMode::Alpha},
      {"tinted and faded",
       argb(200, 255, 200, 100),
       argb(255, 30, 60, 90),
       {128, 255, 64, 200},
       BlendMode::Alpha},
      {"over transparent", argb(100, 250, 0, 0), argb(0, 0, 0, 0), {255, 255, 255, 255}, BlendMode::Alpha},
      {"added", argb(128, 200, 100, 40), argb(255, 100, 50, 20), {255, 255, 255, 255}, BlendMode::Additive},
      {"added, saturating",
       argb(255, 200, 100, 240),
       argb(255, 100, 50, 20),
       {255, 255, 255, 255},
       BlendMode::Additive},
      {"added, tinted", argb(255, 255, 255, 255), argb(77, 0, 10, 0), {10, 20, 30, 128}, BlendMode::Additive},
      {"transparent", argb(0, 255, 255, 255), argb(255, 1, 2, 3), {255, 255, 255, 255}, BlendMode::Additive},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Texels texel(1, 1, c.texel);
    for (bool linear : {true, false}) {
      // Four pixels wide, so that the four-at-a-time path draws it too.
      Surface target(8, 3, c.dst);
      SoftwareRasterizer r(target.s);
      Quad q{{1, 2}, {6, 0}, {0, -1}};
      q.colour = c.tint;
      ASSERT_TRUE(drawTextured(r, texel, q, c.blend, linear));
      const int ch[4] = {int(c.texel >> 24), int((c.texel >> 16) & 0xff), int((c.texel >> 8) & 0xff),
                         int(c.texel & 0xff)};
      const int tint[4] = {c.tint.a, c.tint.r, c.tint.g, c.tint.b};
      const int d[4] = {int(c.dst >> 24), int((c.dst >> 16) & 0xff), int((c.dst >> 8) & 0xff),
                        int(c.dst & 0xff)};
      int s[4];
      for (int k = 0; k < 4; ++k) s[k] = ch[k] * tint[k] / 255;
      const int a = s[0];
      int out[4];
      if (c.blend == BlendMode::Alpha) {
        out[0] = a + round255(d[0] * (255 - a));
        for (int k = 1; k < 4; ++k) out[k] = round255(s[k] * a + d[k] * (255 - a));
      } else {
        out[0] = d[0];
        for (int k = 1; k < 4; ++k) out[k] = std::min(255, d[k] + round255(s[k] * a));
      }
      const uint32_t expected = argb(out[0], out[1], out[2], out[3]);
      for (int x = 1; x < 7; ++x) EXPECT_EQ(target.at(x, 1), expected) << std::hex << "pixel " << x;
      EXPECT_EQ(target.at(0, 1), c.dst);
      EXPECT_EQ(target.at(7, 1), c.dst);
      EXPECT_EQ(target.at(3, 0), c.dst);
    }
  }
}

// A quad reaching past a small target draws there exactly what it draws on a
// large target where it lies whole, moved by whole pixels.
TEST(SoftwareRasterizerTest, AClippedQuadDrawsAsTheWholeOneWhereVisible) {
  Texels pattern(40, 30, 0);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x)
      pattern.at(x, y) =
          argb(x % 7 == 0 ? 0 : 128 + (x * y) % 128, x * 255 / 40, y * 255 / 30, (x * 7 + y * 13) % 256);
  const struct {
    const char* what;
    double scale, degrees;
    P centre;
    bool flipped;
  } cases[] = {
      {"over every edge", 23.7, 0, {97.3, 51.8}, false},
      {"over two edges", 7.5, 0, {12.6, 90.2}, false},
      {"magnified 4.27, flipped", 64.0 / 15.0, 0, {40.1, 20.7}, true},
      {"turned", 23.7, 30, {97.3, 51.8}, false},
      {"turned and flipped", 9.1, 200, {150.4, 10.2}, true},
  };
  constexpr int kW = 200, kH = 100, kMargin = 1000;
  for (const auto& c : cases) {
    for (bool linear : {true, false}) {
      for (BlendMode blend : {BlendMode::Alpha, BlendMode::Additive}) {
        SCOPED_TRACE(std::string(c.what) + (linear ? ", linear" : ", nearest") +
                     (blend == BlendMode::Alpha ? ", alpha" : ", additive"));
        Surface small(kW, kH, argb(255, 20, 40, 60)),
            large(kW + 2 * kMargin, kH + 2 * kMargin, argb(255, 20, 40, 60));
        SoftwareRasterizer a(small.s), b(large.s);
        Quad q = square(c.centre, 40 * c.scale, c.degrees);
        q.up = {q.up.x * 30 / 40, q.up.y * 30 / 40};
        q.colour = {230, 255, 180, 220};
        if (c.flipped) q.u0 = 1, q.u1 = 0;
        ASSERT_TRUE(drawTextured(a, pattern, q, blend, linear));
        ASSERT_TRUE(drawTextured(b, pattern, q.moved(kMargin, kMargin), blend, linear));
        size_t wrong = 0, drawn = 0;
        for (int y = 0; y < kH; ++y)
          for (int x = 0; x < kW; ++x) {
            wrong += small.at(x, y) != large.at(x + kMargin, y + kMargin);
            drawn += small.at(x, y) != argb(255, 20, 40, 60);
          }
        EXPECT_EQ(wrong, 0u);
        EXPECT_GT(drawn, 1000u);
      }
    }
  }
}

TEST(SoftwareRasterizerTest, QuadsItCannotDrawExactlyAreRefusedWithNothingDrawn) {
  Surface target(16, 16);
  SoftwareRasterizer r(target.s);
  const Texels white(1, 1, 0xffffffffu);
  SDL_Vertex v[4];
  Quad{{2, 10}, {8, 0}, {0, -8}}.vertices(v);
  v[3].color = {255, 0, 0, 255};  // corners of a textured quad in different colours
  EXPECT_FALSE(r.drawTexturedQuad(white.picture(true), BlendMode::Alpha, v));
  Quad{{2, 10}, {8, 0}, {0, -8}}.vertices(v);
  v[1].position.x = 5e7f;  // far beyond any target
  EXPECT_FALSE(r.drawTexturedQuad(white.picture(true), BlendMode::Alpha, v));
  EXPECT_FALSE(r.drawSolidQuad(v));
  Quad{{2, 10}, {8, 0}, {0, -8}}.vertices(v);
  v[2].position.y = NAN;
  EXPECT_FALSE(r.drawSolidQuad(v));
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) ASSERT_EQ(target.at(x, y), 0xff000000u);
  // No area: nothing to draw, and nothing refused.
  Quad flat{{2, 10}, {8, 0}, {0, 0}};
  EXPECT_TRUE(drawSolid(r, flat));
}

TEST(SoftwareRasterizerTest, CornerColoursOfASolidQuadBlendAcrossIt) {
  Surface target(32, 8);
  SoftwareRasterizer r(target.s);
  SDL_Vertex v[4];
  Quad{{0, 8}, {32, 0}, {0, -8}}.vertices(v);
  v[0].color = v[2].color = {0, 0, 0, 255};       // left side black
  v[1].color = v[3].color = {255, 128, 64, 255};  // right side orange
  ASSERT_TRUE(r.drawSolidQuad(v));
  for (int x = 0; x < 32; ++x) {
    const double t = (x + 0.5) / 32;
    const uint32_t p = target.at(x, 4);
    EXPECT_EQ(int((p >> 16) & 0xff), int(std::floor(255 * t + 0.5))) << x;
    EXPECT_EQ(int((p >> 8) & 0xff), int(std::floor(128 * t + 0.5))) << x;
    EXPECT_EQ(int(p & 0xff), int(std::floor(64 * t + 0.5))) << x;
  }
  // Top to bottom, half transparent (one colour a row): blended as documented.
  {
    Surface faded(9, 16, argb(255, 40, 80, 120));
    SoftwareRasterizer f(faded.s);
    SDL_Vertex g[4];
    Quad{{0, 16}, {9, 0}, {0, -16}}.vertices(g);
    g[2].color = g[3].color = {0, 0, 0, 100};        // top
    g[0].color = g[1].color = {255, 255, 255, 100};  // bottom
    ASSERT_TRUE(f.drawSolidQuad(g));
    for (int y = 0; y < 16; ++y) {
      const int level = int(std::floor(255 * (y + 0.5) / 16 + 0.5));
      auto blended = [&](int d) { return (level * 100 + d * 155 + 127) / 255; };
      const uint32_t expected = argb(255, blended(40), blended(80), blended(120));
      for (int x = 0; x < 9; ++x) EXPECT_EQ(faded.at(x, y), expected) << x << ", " << y;
    }
  }
  // Corners that no one plane fits: two triangles, as SDL draws them. The
  // bottom left one (without the white corner) draws as before.
  const uint32_t bottomLeft = target.at(1, 7), topRight = target.at(31, 0);
  v[3].color = {255, 255, 255, 255};
  ASSERT_TRUE(r.drawSolidQuad(v));
  EXPECT_EQ(target.at(1, 7), bottomLeft);
  EXPECT_GT((target.at(31, 0) >> 8) & 0xff, (topRight >> 8) & 0xff);
  EXPECT_GT(target.at(31, 0) & 0xff, 200u);
}

}  // namespace

// The bitmap fonts: they parse as BMFont text, cover printable ASCII with white
// glyphs on their page, and read at the small / medium / large sizes of every
// screen class.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "resources/BMFontFile.h"
#include "resources/ResourceFiles.h"

namespace resources {
namespace {

// Small, medium and large labels read at about 12, 16 and 24 design points;
// each screen class's three font numbers and its design factor.
struct FontClass {
  const char* name;
  double factor;
  int small, medium, large;
};
const FontClass kClasses[] = {
    {"phone", 1.0, 1, 3, 4}, {"tablet", 2.1333333, 4, 5, 6}, {"large tablet", 4.2666667, 6, 7, 8}};
const int kFontNumbers[] = {1, 3, 4, 5, 6, 7, 8};

std::filesystem::path fontPath(int number) { return resourcesDir() / "Fonts" / (std::to_string(number) + ".fnt"); }

TEST(Fonts, EachParsesWithOnePageOfTheDeclaredSize) {
  for (int number : kFontNumbers) {
    BMFontFile font = readBMFont(fontPath(number));
    ASSERT_TRUE(font.ok) << font.error;
    EXPECT_FALSE(font.face.empty());
    EXPECT_EQ(font.pages, 1) << number;
    ASSERT_EQ(font.pageFiles.size(), 1u) << number;
    ASSERT_TRUE(font.pageFiles.count(0)) << number;
    EXPECT_EQ(font.declaredChars, static_cast<int>(font.chars.size())) << number;
    Image page = loadPng(resourcesDir() / "Fonts" / font.pageFiles[0]);
    ASSERT_TRUE(page.ok) << page.error;
    EXPECT_EQ(page.width, font.scaleW) << number;
    EXPECT_EQ(page.height, font.scaleH) << number;
    EXPECT_GT(font.base, 0);
    EXPECT_LE(font.base, font.lineHeight);
  }
}

TEST(Fonts, EachCoversPrintableAsciiWithWhiteGlyphsOnItsPage) {
  for (int number : kFontNumbers) {
    BMFontFile font = readBMFont(fontPath(number));
    ASSERT_TRUE(font.ok) << font.error;
    Image page = loadPng(resourcesDir() / "Fonts" / font.pageFiles[0]);
    ASSERT_TRUE(page.ok) << page.error;
    for (int id = 32; id <= 126; ++id) {
      SCOPED_TRACE("font " + std::to_string(number) + ", char " + std::to_string(id));
      ASSERT_TRUE(font.chars.count(id));
      const BMFontChar& c = font.chars[id];
      EXPECT_EQ(c.page, 0);
      EXPECT_GT(c.xadvance, 0);
      if (id == ' ') continue;
      ASSERT_GT(c.width, 0);
      ASSERT_GT(c.height, 0);
      ASSERT_GE(c.x, 0);
      ASSERT_GE(c.y, 0);
      ASSERT_LE(c.x + c.width, page.width);
      ASSERT_LE(c.y + c.height, page.height);
      double brightest = 0, darkestEdge = 1;
      for (int y = c.y; y < c.y + c.height; ++y)
        for (int x = c.x; x < c.x + c.width; ++x) {
          Colour p = page.at(x, y);
          double lo = std::min({p.r, p.g, p.b}), hi = std::max({p.r, p.g, p.b});
          if (p.a > 0.6) brightest = std::max(brightest, lo);
          if (p.a > 0.3) darkestEdge = std::min(darkestEdge, hi);
        }
      EXPECT_GE(brightest, 0.8) << "the glyph is not white";
      EXPECT_LE(darkestEdge, 0.35) << "the glyph has no dark edge";
    }
  }
}

TEST(Fonts, SizesReadAtTheSameDesignPointsInEveryScreenClass) {
  const double designSizes[3] = {12, 16, 24};
  for (const FontClass& cls : kClasses) {
    const int numbers[3] = {cls.small, cls.medium, cls.large};
    for (int i = 0; i < 3; ++i) {
      BMFontFile font = readBMFont(fontPath(numbers[i]));
      ASSERT_TRUE(font.ok) << font.error;
      double points = font.size / cls.factor;
      EXPECT_NEAR(points, designSizes[i], designSizes[i] * 0.12)
          << cls.name << " font " << numbers[i] << " (" << font.size << " px) reads at " << points << " points";
      // A capital H stands 0.6 to 0.85 of the em, and its box adds a thin
      // edge: the glyphs are drawn at the stated size.
      const BMFontChar& h = font.chars['H'];
      EXPECT_GE(h.height, font.size * 0.6) << numbers[i];
      EXPECT_LE(h.height, font.size + 4) << numbers[i];
      EXPECT_GE(font.lineHeight, font.size) << numbers[i];
      EXPECT_LE(font.lineHeight, font.size * 1.6) << numbers[i];
    }
  }
}

}  // namespace
}  // namespace resources

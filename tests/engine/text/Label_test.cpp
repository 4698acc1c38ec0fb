// Bitmap-font labels: layout of lines, alignment, kerning and missing
// characters, size under the content scale factor, run-time text changes and
// what they draw.
#include "engine/text/Label.h"

#include <gtest/gtest.h>

#include "engine/BMFontFixture.h"
#include "engine/RenderTestSupport.h"

namespace {

using engine::LabelBMFont;
using engine::Rect;
using engine::Size;
using engine::TextAlignment;

class LabelTest : public rendertest::RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    fnt_ = scratch_.write("sans.fnt", rendertest::fixtureFontText());
    solidPng("page.png", 64, 16, {255, 255, 255, 255});
  }

  std::vector<Rect> quads(const LabelBMFont* label) {
    std::vector<Rect> out;
    for (size_t i = 0; i < label->glyphQuadCount(); ++i) out.push_back(label->glyphQuadRect(i));
    return out;
  }

  std::string fnt_;
};

void expectRect(const Rect& actual, const Rect& expected) {
  EXPECT_FLOAT_EQ(actual.origin.x, expected.origin.x);
  EXPECT_FLOAT_EQ(actual.origin.y, expected.origin.y);
  EXPECT_FLOAT_EQ(actual.size.width, expected.size.width);
  EXPECT_FLOAT_EQ(actual.size.height, expected.size.height);
}

struct LayoutCase {
  const char* name;
  const char* text;
  TextAlignment alignment;
  float scaleFactor;
  Size size;
  std::vector<Rect> glyphs;  // node space, points, origin bottom left
};

const LayoutCase kLayouts[] = {
    // A at pen 0 (+1 offset); B kerned back 2 from 10; the width is the final pen.
    {"kerned pair", "AB", TextAlignment::Left, 1, {17, 16}, {{1, 2, 8, 12}, {8, 2, 8, 12}}},
    {"unkerned pair", "BA", TextAlignment::Left, 1, {19, 16}, {{0, 2, 8, 12}, {10, 2, 8, 12}}},
    {"space", "A A", TextAlignment::Left, 1, {26, 16}, {{1, 2, 8, 12}, {17, 2, 8, 12}}},
    // A character the font lacks advances like a space and breaks the kerning pair.
    {"missing char", "A?B", TextAlignment::Left, 1, {25, 16}, {{1, 2, 8, 12}, {16, 2, 8, 12}}},
    {"missing multibyte char", "A\xC3\xA9" "B", TextAlignment::Left, 1, {25, 16}, {{1, 2, 8, 12}, {16, 2, 8, 12}}},
    {"two lines left", "A\nAB", TextAlignment::Left, 1, {17, 32},
     {{1, 18, 8, 12}, {1, 2, 8, 12}, {8, 2, 8, 12}}},
    {"two lines centred", "A\nAB", TextAlignment::Center, 1, {17, 32},
     {{4, 18, 8, 12}, {1, 2, 8, 12}, {8, 2, 8, 12}}},
    {"two lines right", "A\nAB", TextAlignment::Right, 1, {17, 32},
     {{8, 18, 8, 12}, {1, 2, 8, 12}, {8, 2, 8, 12}}},
    {"empty line between", "A\n\nB", TextAlignment::Left, 1, {10, 48}, {{1, 34, 8, 12}, {0, 2, 8, 12}}},
    {"content scale factor 2", "AB", TextAlignment::Left, 2, {8.5f, 8}, {{0.5f, 1, 4, 6}, {4, 1, 4, 6}}},
    {"empty text", "", TextAlignment::Left, 1, {0, 0}, {}},
};

TEST_F(LabelTest, LaysOutLinesAlignmentKerningAndMissingChars) {
  for (const LayoutCase& c : kLayouts) {
    SCOPED_TRACE(c.name);
    engine::Director::shared().setContentScaleFactor(c.scaleFactor);
    LabelBMFont* label = LabelBMFont::create(c.text, fnt_, c.alignment);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getContentSize(), c.size);
    const std::vector<Rect> got = quads(label);
    ASSERT_EQ(got.size(), c.glyphs.size());
    for (size_t i = 0; i < got.size(); ++i) expectRect(got[i], c.glyphs[i]);
  }
}

TEST_F(LabelTest, SetStringRebuildsTheQuadsAndTheSize) {
  LabelBMFont* label = LabelBMFont::create("A", fnt_);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->getContentSize(), Size(10, 16));
  label->setString("AB\nB");
  EXPECT_EQ(label->getString(), "AB\nB");
  EXPECT_EQ(label->glyphQuadCount(), 3u);
  EXPECT_EQ(label->getContentSize(), Size(17, 32));
  label->setAlignment(TextAlignment::Right);
  expectRect(label->glyphQuadRect(2), {8, 2, 8, 12});
  label->setString("");
  EXPECT_EQ(label->glyphQuadCount(), 0u);
}

TEST_F(LabelTest, ALongTextOfWideCharactersLaysOutWithoutOverflow) {
  // Each "W" advances the pen by the most a font may: 300,000 of them take
  // 2.46 billion pixels, beyond the range of int.
  const std::string wide = scratch_.write(
      "wide.fnt", rendertest::fixtureFontText() + "char id=87 x=0 y=0 width=8 height=12 xadvance=8192 page=0\n");
  LabelBMFont* label = LabelBMFont::create(std::string(300000, 'W') + "\nW", wide, TextAlignment::Right);
  ASSERT_NE(label, nullptr);
  const double width = 300000.0 * 8192;
  EXPECT_FLOAT_EQ(label->getContentSize().width, static_cast<float>(width));
  EXPECT_FLOAT_EQ(label->getContentSize().height, 32);
  ASSERT_EQ(label->glyphQuadCount(), 300001u);
  // The last glyph of the long line, and the one of the short line moved right by the spare width.
  EXPECT_FLOAT_EQ(label->glyphQuadRect(299999).origin.x, static_cast<float>(299999.0 * 8192));
  EXPECT_FLOAT_EQ(label->glyphQuadRect(300000).origin.x, static_cast<float>(width - 8192));
}

TEST_F(LabelTest, MissingFontGivesNull) {
  enginetest::LogCapture log;
  EXPECT_EQ(LabelBMFont::create("A", scratch_.file("nope.fnt")), nullptr);
  EXPECT_EQ(log.countContaining("nope.fnt"), 1u);
  // A page file that is there but is no picture.
  scratch_.write("broken/sans.fnt", rendertest::fixtureFontText());
  scratch_.write("broken/page.png", "garbage");
  EXPECT_EQ(LabelBMFont::create("A", scratch_.file("broken/sans.fnt")), nullptr);
  EXPECT_GE(log.countContaining("page.png"), 1u);
}

TEST_F(LabelTest, DrawsTintedGlyphsAroundItsAnchorInOneCall) {
  LabelBMFont* label = LabelBMFont::create("AB\nAB", fnt_);
  ASSERT_NE(label, nullptr);
  // Centred on (100, 50): the label spans x 91.5..108.5, y 34..66.
  label->setPosition(100, 50);
  label->setColor(engine::Color3B(0, 255, 255));
  root_->addChild(label);
  drawFrame();
  EXPECT_EQ(renderer_.drawCalls(), 1);
  EXPECT_EQ(renderer_.verticesDrawn(), 16u);
  // The first A of the top line: x 92.5..100.5, y 52..64.
  EXPECT_TRUE(rendertest::near(pixelAtPoint(95, 60), {0, 255, 255, 255}));
  // Between the lines (y 46..52) and left of the text: background.
  EXPECT_TRUE(rendertest::near(pixelAtPoint(95, 49), rendertest::kBlack));
  EXPECT_TRUE(rendertest::near(pixelAtPoint(90, 60), rendertest::kBlack));

  label->setOpacity(0);
  drawFrame();
  EXPECT_EQ(renderer_.drawCalls(), 0);

  // Anchored at its top left instead.
  label->setOpacity(255);
  label->setAnchorPoint(engine::Vec2(0, 1));
  label->setPosition(10, 90);
  drawFrame();
  EXPECT_TRUE(rendertest::near(pixelAtPoint(13, 80), {0, 255, 255, 255}));
  EXPECT_TRUE(rendertest::near(pixelAtPoint(95, 60), rendertest::kBlack));
}

}  // namespace

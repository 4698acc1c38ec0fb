// The BMFont text format: a good file, lines that cannot be read, missing
// files and pages, and the cache.
#include "engine/BMFont.h"

#include <gtest/gtest.h>

#include "BMFontFixture.h"
#include "RenderTestSupport.h"
#include "TestFiles.h"

namespace {

using engine::BMFontConfiguration;

// The fixture text is followed by a line with an unknown tag and by a char with id -1. Both must
// be passed over without a log line, so the glyph count stays at the fixture's three: space, A and
// B. The fixture's lines end in CR LF and the added ones in LF, so both endings have to parse.
TEST(BMFontParse, ReadsMetricsPagesCharsAndKernings) {
  enginetest::LogCapture log;
  auto font = BMFontConfiguration::parse(
      rendertest::fixtureFontText() + "future tag=1\nchar id=-1 x=0 y=0 width=1 height=1 page=0\n",
      "/fonts/fixture/sans.fnt");
  ASSERT_NE(font, nullptr);
  EXPECT_TRUE(log.lines().empty());
  EXPECT_EQ(font->getFace(), "Fixture Sans");
  EXPECT_EQ(font->getSize(), 16);
  EXPECT_EQ(font->getLineHeight(), 16);
  EXPECT_EQ(font->getBase(), 12);
  ASSERT_EQ(font->getPages().size(), 1u);
  // The file names its page just "page.png"; parse puts the folder of the font path it was given
  // in front.
  EXPECT_EQ(font->getPages()[0], "/fonts/fixture/page.png");
  EXPECT_EQ(font->glyphCount(), 3u);

  const engine::BMFontGlyph* b = font->glyph('B');
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->x, 8);
  EXPECT_EQ(b->y, 0);
  EXPECT_EQ(b->width, 8);
  EXPECT_EQ(b->height, 12);
  EXPECT_EQ(b->xOffset, 0);
  EXPECT_EQ(b->yOffset, 2);
  EXPECT_EQ(b->xAdvance, 9);
  EXPECT_EQ(b->page, 0);
  // A character the font lacks gives null, not a substitute glyph, so callers must check before
  // using the result.
  EXPECT_EQ(font->glyph('?'), nullptr);

  // Kerning depends on the order of the pair. One that is not listed gives 0, which can be added
  // to an advance without a check.
  EXPECT_EQ(font->kerning('A', 'B'), -2);
  EXPECT_EQ(font->kerning('B', 'A'), 0);
}

// A space inside quotes must not split the value, and only a relative page name gets the font's
// folder; "/abs/p1.png" stays as it is. The char line leaves out its position, size and advance,
// so those fields are optional.
TEST(BMFontParse, PageNamesMayHoldSpacesAndFolders) {
  const std::string text =
      "common lineHeight=10\npage id=0 file=\"sub dir/page 0.png\"\npage id=1 file=\"/abs/p1.png\"\n"
      "char id=65 page=1\n";
  auto font = BMFontConfiguration::parse(text, "fonts/a.fnt");
  ASSERT_NE(font, nullptr);
  ASSERT_EQ(font->getPages().size(), 2u);
  EXPECT_EQ(font->getPages()[0], "fonts/sub dir/page 0.png");
  EXPECT_EQ(font->getPages()[1], "/abs/p1.png");
  EXPECT_EQ(font->glyph('A')->page, 1);
}

struct MalformedCase {
  const char* name;
  const char* text;
  const char* expectedInLog;
};

// Each text has one flaw, and the expected fragment shows where it is reported. Lines count from
// 1, so x=zero on the third line gives "bad.fnt:3:". Flaws of the whole file, such as a missing
// common line or an unnamed page 0, are matched without a line number.
const MalformedCase kMalformed[] = {
    {"number that is not one", "common lineHeight=16\npage id=0 file=\"p.png\"\nchar id=65 x=zero\n",
     "bad.fnt:3: \"x\" is not a whole number"},
    {"trailing junk after a number", "common lineHeight=16px\npage id=0 file=\"p.png\"\n", "bad.fnt:1:"},
    {"unterminated quote", "common lineHeight=16\npage id=0 file=\"p.png\n", "bad.fnt:2: unterminated"},
    {"word without a value", "common lineHeight=16\npage id=0 file=\"p.png\"\nchar id=65 x 0\n",
     "bad.fnt:3: expected key=value"},
    {"char on a page that does not exist", "common lineHeight=16\npage id=0 file=\"p.png\"\nchar id=65 page=1\n",
     "bad.fnt:3: char 65 is on page 1"},
    {"char without an id", "common lineHeight=16\npage id=0 file=\"p.png\"\nchar x=1\n", "bad.fnt:3:"},
    {"kerning without its pair", "common lineHeight=16\npage id=0 file=\"p.png\"\nkerning first=65 amount=1\n",
     "bad.fnt:3:"},
    {"zero line height", "common lineHeight=0\npage id=0 file=\"p.png\"\n", "bad.fnt:1: the line height"},
    {"no common line", "page id=0 file=\"p.png\"\nchar id=65\n", "no common line"},
    {"no page", "common lineHeight=16\nchar id=65\n", "no page"},
    {"page without a file", "common lineHeight=16\npage id=0\n", "bad.fnt:2: a page needs a file"},
    {"gap in the pages", "common lineHeight=16\npage id=1 file=\"p.png\"\n", "page 0 is not named"},
    {"empty file", "", "no common line"},
};

TEST(BMFontParse, UnreadableFilesGiveNullAndALogLineWithTheLine) {
  for (const MalformedCase& c : kMalformed) {
    SCOPED_TRACE(c.name);
    enginetest::LogCapture log;
    EXPECT_EQ(BMFontConfiguration::parse(c.text, "/fonts/bad.fnt"), nullptr);
    // Exactly one message means that parsing gives up at the first flaw without follow-up errors;
    // the assertion also guards the lines()[0] below.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find(c.expectedInLog), std::string::npos) << log.lines()[0];
  }
}

class BMFontFiles : public rendertest::RenderTest {};

TEST_F(BMFontFiles, LoadsOnceAndChecksPages) {
  scratch_.write("fonts/sans.fnt", rendertest::fixtureFontText());
  solidPng("fonts/page.png", 64, 16, {255, 255, 255, 255});
  const BMFontConfiguration* first = BMFontConfiguration::cached(scratch_.file("fonts/sans.fnt"));
  ASSERT_NE(first, nullptr);
  // The same pointer, not just an equal font, shows that the second call was answered from the
  // cache.
  EXPECT_EQ(BMFontConfiguration::cached(scratch_.file("fonts/sans.fnt")), first);
  EXPECT_EQ(first->getPages()[0], scratch_.file("fonts/page.png"));
}

TEST_F(BMFontFiles, MissingFileOrPageGivesNullAndNamesIt) {
  enginetest::LogCapture log;
  EXPECT_EQ(BMFontConfiguration::cached(scratch_.file("absent.fnt")), nullptr);
  EXPECT_EQ(log.countContaining("absent.fnt"), 1u);

  // This font's text is good and only its page picture is absent, so the null must come from the
  // check on page files, and the log must name the picture.
  scratch_.write("lonely.fnt", rendertest::fixtureFontText("lost_0.png"));
  EXPECT_EQ(BMFontConfiguration::cached(scratch_.file("lonely.fnt")), nullptr);
  EXPECT_EQ(log.countContaining("lost_0.png"), 1u);
  // Nothing broken is kept: once the page is there the font loads.
  solidPng("lost_0.png", 64, 16, {255, 255, 255, 255});
  EXPECT_NE(BMFontConfiguration::cached(scratch_.file("lonely.fnt")), nullptr);
}

}  // namespace

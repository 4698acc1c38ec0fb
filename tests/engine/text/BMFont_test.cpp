// The BMFont text format: a good file, lines that cannot be read, missing
// files and pages, and the cache.
#include "engine/text/BMFont.h"

#include <gtest/gtest.h>

#include "engine/BMFontFixture.h"
#include "engine/RenderTestSupport.h"
#include "engine/TestFiles.h"

namespace {

using engine::BMFontConfiguration;

// The two lines added to the fixture, an unknown tag and a char with id -1, must be passed over
// without a word in the log.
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
  // The page is named relative to the font file, so its path starts with that file's folder.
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
  EXPECT_EQ(font->glyph('?'), nullptr);

  // Kerning belongs to an ordered pair: A before B moves by -2, while the reverse pair is not
  // listed and gives 0.
  EXPECT_EQ(font->kerning('A', 'B'), -2);
  EXPECT_EQ(font->kerning('B', 'A'), 0);
}

// A quoted value keeps its spaces, a relative page name is joined to the font's folder and an
// absolute one is left as it is. The char line gives only id and page, so its other fields may be
// missing.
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
  // Part of the single log line. Faults tied to a line carry its number counted from 1; those
  // known only after the whole text is read, such as a missing common line, are matched without
  // one.
  const char* expectedInLog;
};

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
    // One log line per refused file, however much text follows the fault. It is an ASSERT because
    // the first line is read next.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find(c.expectedInLog), std::string::npos) << log.lines()[0];
  }
}

// Values may run from -8192 to 8192 inclusive: 8193 is refused here, and 8192 is accepted at the
// end. The offset of -2147483648 is still a valid 32-bit integer, so it has to be caught by the
// range and not by the number parser.
TEST(BMFontParse, MetricsBeyondWhatAPageHoldsAreRefused) {
  const struct {
    const char* name;
    const char* line;  // appended to the good fixture as its line 10
    const char* said;
  } cases[] = {
      {"line height", "common lineHeight=1500000000 base=12", "\"lineHeight\" 1500000000 is out of range"},
      {"advance", "char id=67 x=0 y=0 width=8 height=12 xadvance=8193 page=0", "\"xadvance\" 8193 is out of range"},
      {"offset", "char id=67 x=0 y=0 width=8 height=12 xoffset=-2147483648 page=0", "\"xoffset\" -2147483648"},
      {"width", "char id=67 x=0 y=0 width=100000 height=12 page=0", "\"width\" 100000"},
      {"kerning", "kerning first=65 second=65 amount=-9000", "\"amount\" -9000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    enginetest::LogCapture log;
    EXPECT_EQ(BMFontConfiguration::parse(rendertest::fixtureFontText() + c.line + "\n", "/fonts/big.fnt"), nullptr);
    EXPECT_EQ(log.countContaining("/fonts/big.fnt:10: " + std::string(c.said), engine::LogLevel::Warning), 1u)
        << (log.lines().empty() ? "" : log.lines()[0]);
  }
  // The edges of the range are fine.
  auto edges = BMFontConfiguration::parse(rendertest::fixtureFontText() +
                                              "char id=67 x=8192 y=0 width=8192 height=8192 xoffset=-8192 "
                                              "xadvance=8192 page=0\nkerning first=67 second=65 amount=-8192\n",
                                          "/fonts/edges.fnt");
  ASSERT_NE(edges, nullptr);
  EXPECT_EQ(edges->glyph('C')->xAdvance, 8192);
  EXPECT_EQ(edges->kerning('C', 'A'), -8192);
}

class BMFontFiles : public rendertest::RenderTest {};

// The second call must return the very same pointer, so callers share one configuration per path.
// The page picture is written first because a font whose page is missing is refused.
TEST_F(BMFontFiles, LoadsOnceAndChecksPages) {
  scratch_.write("fonts/sans.fnt", rendertest::fixtureFontText());
  solidPng("fonts/page.png", 64, 16, {255, 255, 255, 255});
  const BMFontConfiguration* first = BMFontConfiguration::cached(scratch_.file("fonts/sans.fnt"));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(BMFontConfiguration::cached(scratch_.file("fonts/sans.fnt")), first);
  EXPECT_EQ(first->getPages()[0], scratch_.file("fonts/page.png"));
}

// Failures are remembered for the log but not as a result: repeated calls return null quietly, and
// a later call succeeds once the missing page exists.
TEST_F(BMFontFiles, MissingFileOrPageGivesNullAndNamesIt) {
  enginetest::LogCapture log;
  EXPECT_EQ(BMFontConfiguration::cached(scratch_.file("absent.fnt")), nullptr);
  EXPECT_EQ(log.countContaining("absent.fnt"), 1u);

  // The font file itself is readable here; only the page it names is absent, and the log must name
  // that page.
  scratch_.write("lonely.fnt", rendertest::fixtureFontText("lost_0.png"));
  EXPECT_EQ(BMFontConfiguration::cached(scratch_.file("lonely.fnt")), nullptr);
  EXPECT_EQ(log.countContaining("lost_0.png"), 1u);
  // Each label asks again; the same failure is not logged again.
  EXPECT_EQ(BMFontConfiguration::cached(scratch_.file("absent.fnt")), nullptr);
  EXPECT_EQ(BMFontConfiguration::cached(scratch_.file("lonely.fnt")), nullptr);
  // The capture has been open since the start of the test, so a count of 1 after the second round
  // means the repeats logged nothing new.
  EXPECT_EQ(log.countContaining("absent.fnt", engine::LogLevel::Warning), 1u);
  EXPECT_EQ(log.countContaining("lost_0.png", engine::LogLevel::Warning), 1u);
  // Nothing broken is kept: once the page is there the font loads.
  solidPng("lost_0.png", 64, 16, {255, 255, 255, 255});
  EXPECT_NE(BMFontConfiguration::cached(scratch_.file("lonely.fnt")), nullptr);
}

}  // namespace

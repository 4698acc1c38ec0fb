// The level format's reader: what each attribute is read as, missing and
// unknown attributes, document order and lines, read errors and refusals,
// and the exactness the level checker reports from.
#include <gtest/gtest.h>

#include <string>

#include "levelformat/LevelAttributeValues.h"
#include "levelformat/PartFile.h"

namespace {

using levelfile::ElementKind;
using levelfile::PartElement;
using levelfile::PartFile;
using levelfile::readPartFile;

// The reader takes the bytes themselves, so each test can write its document inline and needs no
// file on disk.
PartFile read(const std::string& bytes) { return readPartFile(bytes, "test.xml"); }

// How the game has always read each attribute: whole numbers from the leading
// digits, or reals. "12.75" tells them apart (12 against 12.75).
TEST(LevelFormat, EachAttributeIsReadAsTheGameAlwaysReadIt) {
  // The rule belongs to the pair of element and attribute, not to the attribute's name: angle is
  // whole for key, wall and forcefield but real for galaxy and door, and id is whole except on
  // forcefield. Changing a row changes how existing levels load.
  struct Case {
    const char* element;
    const char* attribute;
    bool whole;
  } cases[] = {
      {"level", "width", true},    {"level", "height", true},
      {"player", "x", false},      {"player", "y", false},
      {"key", "x", true},          {"key", "y", true},
      {"key", "id", true},         {"key", "angle", true},
      {"atom", "x", true},         {"atom", "y", true},
      {"portal", "x", true},       {"portal", "y", true},
      {"portal", "id", true},      {"spaceObject", "x", true},
      {"spaceObject", "y", true},  {"spaceObject", "scale", false},
      {"galaxy", "x", true},       {"galaxy", "y", true},
      {"galaxy", "angle", false},  {"galaxy", "scale", false},
      {"wall", "x", false},        {"wall", "y", false},
      {"wall", "angle", true},     {"door", "x", false},
      {"door", "y", false},        {"door", "angle", false},
      {"door", "id", true},        {"forcefield", "x", true},
      {"forcefield", "y", true},   {"forcefield", "angle", true},
      {"forcefield", "id", false}, {"enemy", "x", true},
      {"enemy", "y", true},        {"enemy", "id", true},
      {"enemy", "speed", false},   {"point", "x", true},
      {"point", "y", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.element) + " " + c.attribute);
    // Each row becomes a document of one element, such as <key x="12.75"/>. A known element is
    // therefore listed in elements even when it is the root.
    const PartFile part = read(std::string("<") + c.element + " " + c.attribute + "=\"12.75\"/>");
    ASSERT_EQ(part.elements.size(), 1u);
    const PartElement& e = part.elements[0];
    EXPECT_STREQ(levelfile::elementName(e.kind), c.element);
    // number() serves both sorts of attribute. For a whole one it gives the value already cut, 12,
    // as a float.
    EXPECT_EQ(e.number(c.attribute), c.whole ? 12.0f : 12.75f);
    // integer() may be asked of whole attributes only; on a real one it aborts, as the death test
    // at the end shows.
    if (c.whole) {
      EXPECT_EQ(e.integer(c.attribute), 12);
    }
    // Exact means that the text as a whole fits the attribute's type. The whole-number reading
    // stops at the point and leaves .75 behind, so it yields 12 but is not exact.
    EXPECT_EQ(e.value(c.attribute).exact, !c.whole) << "12.75 is a real, no whole number";
  }
  const PartFile part = read(
      "<level><walls color=\"#ff8000\"/><wall flipX=\"true\" image=\"wall2.png\"/>"
      "<enemy flipX=\"yes\" patrol=\"Circular\" image=\"a.png\"/></level>");
  ASSERT_EQ(part.elements.size(), 4u);
  // The colour is packed with red in the highest byte: ff, 80, 00 becomes 0xFF8000. Index 1 is
  // walls, since level itself takes index 0.
  EXPECT_EQ(part.elements[1].colour("color"), 0xFF8000u);
  EXPECT_TRUE(part.elements[2].flag("flipX"));
  EXPECT_EQ(part.elements[2].text("image"), "wall2.png") << "as written; the drawing rule is the loader's";
  EXPECT_FALSE(part.elements[3].flag("flipX")) << "only \"true\" is true";
  EXPECT_EQ(part.elements[3].text("patrol"), "Circular");
}

TEST(LevelFormat, MissingAttributesReadAsEmptyTextAndOthersAreKeptAsWritten) {
  const PartFile part =
      read("<level><walls/><key x=\"5\" size=\"big\" a:x=\"9\" xmlns:a=\"urn:a\"/></level>");
  ASSERT_EQ(part.elements.size(), 3u);
  const PartElement& walls = part.elements[1];
  // present is what tells a missing attribute from one that is there with an empty or zero value;
  // the getters alone do not show the difference.
  EXPECT_FALSE(walls.value("color").present);
  EXPECT_EQ(walls.colour("color"), 0xFFFFFFu) << "no colour keeps white";
  const PartElement& key = part.elements[2];
  EXPECT_TRUE(key.value("x").present);
  EXPECT_EQ(key.integer("x"), 5) << "a:x is another attribute";
  for (const char* missing : {"y", "id", "angle", "image"}) {
    EXPECT_FALSE(key.value(missing).present) << missing;
    EXPECT_EQ(key.text(missing), "") << missing;
  }
  // Missing whole numbers read as 0, because the empty text has no leading digits.
  EXPECT_EQ(key.integer("y"), 0);
  // The attribute x is part of key's schema and so is not repeated here. The three left over are
  // the namespace declaration, the unknown size and the prefixed a:x.
  ASSERT_EQ(key.otherAttributes.size(), 3u);
  // The reader gives namespace declarations first.
  using Written = std::pair<std::string, std::string>;
  EXPECT_EQ(key.otherAttributes[0], Written("xmlns:a", "urn:a"));
  EXPECT_EQ(key.otherAttributes[1], Written("size", "big"));
  EXPECT_EQ(key.otherAttributes[2], Written("a:x", "9"));
}

TEST(LevelFormat, ElementsInDocumentOrderWithTheirLines) {
  // Group is unknown, yet the atom and the point inside it are still read. The prefixed a:wall
  // does not count as a wall and goes to the other elements.
  const PartFile part = read(
      "<?xml version=\"1.0\"?>\n<adventure>\n  <player x=\"1\" y=\"2\"/>\n  <lamp/>\n"
      "  <group>\n    <atom x=\"3\" y=\"4\" patrol=\"\"/><point x=\"5\" y=\"6\"/>\n  </group>\n"
      "  <a:wall xmlns:a=\"urn:a\"/>\n</adventure>\n");
  EXPECT_TRUE(part.opened);
  EXPECT_FALSE(part.stopped);
  EXPECT_TRUE(part.errors.empty());
  ASSERT_EQ(part.elements.size(), 3u);
  const ElementKind kinds[] = {ElementKind::Player, ElementKind::Atom, ElementKind::Point};
  const int lines[] = {3, 6, 6};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(part.elements[i].kind, kinds[i]) << i;
    EXPECT_EQ(part.elements[i].line, lines[i]) << i;
  }
  struct Other {
    const char* name;
    int line;
    bool isRoot;
    // How many known elements were read ahead of this one, which fixes its place among them: lamp
    // follows player alone and has 1, a:wall follows player, atom and point and has 3.
    size_t before;
  } others[] = {
      {"adventure", 2, true, 0}, {"lamp", 4, false, 1}, {"group", 5, false, 1}, {"a:wall", 8, false, 3}};
  ASSERT_EQ(part.otherElements.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(part.otherElements[i].name, others[i].name);
    EXPECT_EQ(part.otherElements[i].line, others[i].line) << others[i].name;
    EXPECT_EQ(part.otherElements[i].isRoot, others[i].isRoot) << others[i].name;
    EXPECT_EQ(part.otherElements[i].before, others[i].before) << others[i].name;
  }
}

TEST(LevelFormat, AReadErrorEndsThePartWithWhatStandsBeforeIt) {
  // The fourth line breaks off inside a tag. Player and atom were complete by then and are kept;
  // the broken wall is not.
  const PartFile part =
      read("<adventure>\n<player x=\"40\" y=\"40\"/>\n<atom x=\"1\" y=\"1\" patrol=\"\"/>\n<wall <<");
  EXPECT_TRUE(part.stopped);
  ASSERT_EQ(part.elements.size(), 2u);
  EXPECT_EQ(part.elements[1].kind, ElementKind::Atom);
  // An ASSERT, since the checks below go through the pointer.
  ASSERT_NE(part.firstError(), nullptr);
  EXPECT_EQ(part.firstError()->line, 4);
  EXPECT_FALSE(part.firstError()->message.empty());
  // The message carries no line break at its end, so it can be placed inside a longer line of
  // text.
  EXPECT_NE(part.firstError()->message.back(), '\n');

  // Empty input gives a part with no elements, and sawElement tells that not even a root was met.
  const PartFile empty = read("");
  EXPECT_FALSE(empty.sawElement);
  EXPECT_TRUE(empty.elements.empty());
}

TEST(LevelFormat, ARefusedFileYieldsNothing) {
  // The level and player would be readable on their own, but the DOCTYPE with its entity has the
  // file turned down before it is opened. Hence opened stays false and no element appears, not
  // even in part.
  const PartFile part =
      read("<!DOCTYPE level [<!ENTITY e \"x\">]>\n<level><player x=\"&e;\" y=\"1\"/></level>");
  EXPECT_TRUE(part.refused());
  EXPECT_NE(part.screening.reason.find("no DTD or entities"), std::string::npos) << part.screening.reason;
  EXPECT_FALSE(part.opened);
  EXPECT_TRUE(part.elements.empty());
}

TEST(LevelFormat, ExactnessTheCheckerReportsFrom) {
  // One text goes through all four parsers, and each column says whether that parser may call it
  // exact. 12abc still has leading digits but leaves text over. 1e39 is beyond a float's range and
  // 1e-400 vanishes to zero, while 1e-40 still fits as a very small float. A colour needs # and
  // exactly six hex digits, in either case.
  struct Case {
    const char* text;
    bool whole, real, flag, colour;
  } cases[] = {
      {"12", true, true, false, false},         {"+12", true, true, false, false},
      {"-0", true, true, false, false},         {"12.5", false, true, false, false},
      {"1e3", false, true, false, false},       {"12abc", false, false, false, false},
      {"", false, false, false, false},         {"-", false, false, false, false},
      {"nan", false, false, false, false},      {"inf", false, false, false, false},
      {"1e39", false, false, false, false},     {"1e-400", false, false, false, false},
      {"1e-40", false, true, false, false},     {"true", false, false, true, false},
      {"false", false, false, true, false},     {"#ff8000", false, false, false, true},
      {"#FF80aB", false, false, false, true},   {"#ff800", false, false, false, false},
      {"#ff80000", false, false, false, false}, {"#gg8000", false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The flag starts as the opposite of the expected answer, so a parser that forgets to set it
    // fails. The same is done before each of the next three calls.
    bool exact = !c.whole;
    levelfile::parseInt(c.text, exact);
    EXPECT_EQ(exact, c.whole);
    exact = !c.real;
    levelfile::parseReal(c.text, exact);
    EXPECT_EQ(exact, c.real);
    exact = !c.flag;
    levelfile::parseBool(c.text, exact);
    EXPECT_EQ(exact, c.flag);
    exact = !c.colour;
    levelfile::parseColour(c.text, exact);
    EXPECT_EQ(exact, c.colour);
    // The exact forms read the same value as the game's.
    EXPECT_EQ(levelfile::parseInt(c.text, exact), levelfile::parseInt(c.text));
    // NaN never equals itself, so for the text "nan" this passes only if neither form returns NaN.
    EXPECT_EQ(levelfile::parseReal(c.text, exact), levelfile::parseReal(c.text));
    EXPECT_EQ(levelfile::parseColour(c.text, exact), levelfile::parseColour(c.text));
  }
}

// Missing and unknown are treated differently: an attribute the schema gives but the file omits
// reads as empty or 0, while a question the schema has no answer for ends the program. Here x on a
// player is real, not whole, and image is no attribute of player at all.
TEST(LevelFormatDeathTest, AskingForAValueTheSchemaDoesNotGiveAborts) {
  const PartFile part = read("<player x=\"1\" y=\"2\"/>");
  ASSERT_EQ(part.elements.size(), 1u);
  const PartElement& player = part.elements[0];
  // EXPECT_DEATH runs the call in a child process and matches the text against what it writes to
  // stderr, so this test itself survives the abort.
  EXPECT_DEATH(player.integer("x"), "reads no whole number");
  EXPECT_DEATH(player.number("image"), "has no attribute");
}

}  // namespace

/*
 * Checks that property list XML becomes a tree of PlistValue, and that a bad document becomes an
 * empty dictionary with a log line saying why. Most tests hand text to parsePlistText and walk the
 * result with keys, indexes and conversions; the last one goes through readPlistFile and the
 * shared FileUtils lookup. Lookups that find nothing give a null value that can be asked further,
 * so callers can chain them without checking each step. LogCapture collects the log lines of its
 * scope, which lets a test demand silence or one exact complaint.
 */
#include "engine/files/Plist.h"

#include <algorithm>
#include <climits>

#include <gtest/gtest.h>

#include "engine/TestFiles.h"
#include "engine/files/FileUtils.h"

using engine::PlistValue;
using enginetest::LogCapture;
using enginetest::ScratchDirectory;

namespace {

// Shared by the test of nested values and the test that reads files. Key "2" is there twice with
// different contents, key "10" lacks "Levels", and "mixed" holds one element of each other kind,
// so changing an entry here changes what both tests expect.
const char* const kZoneTable = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
  <key>2</key>
  <dict><key>Name</key><string>Nebula &amp; Dust</string><key>Levels</key><string>12</string></dict>
  <key>1</key>
  <dict>
    <key>Name</key><string>First Light</string>
    <key>Levels</key><string> 20 </string>
  </dict>
  <!-- a zone still being drawn: no level count yet -->
  <key>10</key>
  <dict><key>Name</key><string><![CDATA[<unfinished>]]></string></dict>
  <key>mixed</key>
  <array>
    <integer>-42</integer>
    <real>2.5</real>
    <true/>
    <false/>
    <string></string>
    <array><integer>1</integer><array><string>deep</string></array></array>
    <dict/>
    <date>2013-05-01T12:00:00Z</date>
    <data>
      SGFsY3lyYQ==
    </data>
  </array>
  <key>2</key>
  <dict><key>Name</key><string>Nebula</string><key>Levels</key><string>15</string></dict>
</dict>
</plist>
)";

TEST(PlistTest, ReadsNestedValuesInDocumentOrder) {
  LogCapture log;
  PlistValue root = engine::parsePlistText(kZoneTable, "zones");
  EXPECT_TRUE(log.lines().empty());

  ASSERT_TRUE(root.isDictionary());
  // A repeated key keeps its first place and its last value.
  EXPECT_EQ(root.keys(), (std::vector<std::string>{"2", "1", "10", "mixed"}));
  // The second dictionary for "2" replaces the first as a whole: the name is no longer "Nebula &
  // Dust" and the count is 15, not 12.
  EXPECT_EQ(root["2"]["Name"].asString(), "Nebula");
  EXPECT_EQ(root["2"]["Levels"].asInt(), 15);
  // The text is " 20 " with blanks on both sides; the conversion to a number passes over them.
  EXPECT_EQ(root["1"]["Levels"].asInt(), 20);
  EXPECT_EQ(root["1"]["Name"].asString(), "First Light");
  // A CDATA section is taken as plain characters, so its angle brackets do not start an element.
  EXPECT_EQ(root["10"]["Name"].asString(), "<unfinished>");
  EXPECT_FALSE(root["10"].has("Levels"));
  EXPECT_TRUE(root["10"]["Levels"].isNull());
  EXPECT_EQ(root["10"]["Levels"].asInt(), 0);
  // Neither "7" nor anything under it exists. Each step yields a null value, and the null converts
  // to 0 at the end.
  EXPECT_EQ(root["7"]["Levels"]["deeper"].asInt(), 0);

  const PlistValue& mixed = root["mixed"];
  ASSERT_TRUE(mixed.isArray());
  ASSERT_EQ(mixed.size(), 9u);
  EXPECT_EQ(mixed.at(0).type(), PlistValue::Type::Integer);
  EXPECT_EQ(mixed.at(0).asInt(), -42);
  EXPECT_EQ(mixed.at(1).type(), PlistValue::Type::Real);
  EXPECT_DOUBLE_EQ(mixed.at(1).asDouble(), 2.5);
  EXPECT_TRUE(mixed.at(2).isBoolean() && mixed.at(2).asBool());
  EXPECT_TRUE(mixed.at(3).isBoolean() && !mixed.at(3).asBool());
  EXPECT_TRUE(mixed.at(4).isString());
  EXPECT_EQ(mixed.at(4).asString(), "");
  EXPECT_EQ(mixed.at(5).at(1).at(0).asString(), "deep");
  EXPECT_TRUE(mixed.at(6).isDictionary());
  EXPECT_EQ(mixed.at(6).size(), 0u);
  // Dates are kept as their text and not turned into a time.
  EXPECT_EQ(mixed.at(7).asString(), "2013-05-01T12:00:00Z");
  // Data also stays text, in its encoded form, but loses the line breaks and indentation around
  // it.
  EXPECT_EQ(mixed.at(8).asString(), "SGFsY3lyYQ==");
  // The array has 9 elements, so index 9 is the first one past the end. That gives null, as does
  // asking an array for a string key on the next line.
  EXPECT_TRUE(mixed.at(9).isNull());
  EXPECT_TRUE(mixed["key"].isNull());

  std::vector<std::string> order;
  // "mixed" is an array and has no "Name", so its entry ends in an empty string after the equals
  // sign.
  for (const auto& [key, value] : root.items()) order.push_back(key + "=" + value["Name"].asString());
  EXPECT_EQ(order, (std::vector<std::string>{"2=Nebula", "1=First Light", "10=<unfinished>", "mixed="}));
}

TEST(PlistTest, ALargeDictionaryKeepsOrderAndFindsEveryKey) {
  // 40,000 keys, every tenth written twice further down: first position, last value.
  constexpr int kKeys = 40000;
  std::string xml = "<plist><dict>\n";
  for (int i = 0; i < kKeys; ++i)
    xml += "<key>k" + std::to_string(i) + "</key><integer>" + std::to_string(i) + "</integer>\n";
  // Rewrites 4,000 of the keys with strings instead of integers, so a later check can tell from
  // the value which of the two entries was kept.
  for (int i = 0; i < kKeys; i += 10)
    xml += "<key>k" + std::to_string(i) + "</key><string>again " + std::to_string(i) + "</string>\n";
  xml += "</dict></plist>\n";
  const PlistValue root = engine::parsePlistText(xml, "many.plist");
  // The 4,000 repeats must not add entries.
  ASSERT_EQ(root.size(), static_cast<size_t>(kKeys));
  const std::vector<std::string> keys = root.keys();
  for (int i = 0; i < kKeys; ++i) {
    ASSERT_EQ(keys[i], "k" + std::to_string(i));
    const PlistValue& value = root["k" + std::to_string(i)];
    if (i % 10 == 0) {
      ASSERT_EQ(value.asString(), "again " + std::to_string(i));
    } else {
      ASSERT_EQ(value.asInt(), i);
    }
  }
  // Keys run from k0 to k39999, so k40000 is the first one that was never written.
  EXPECT_FALSE(root.has("k40000"));
  EXPECT_TRUE(root["k40000"].isNull());

  // A copy looks up in its own entries; setting an existing key keeps its place.
  PlistValue copy = root;
  // k5 is no multiple of ten, so it still holds the integer 5 in the original. Changing the copy
  // must leave that value alone, while "new" goes to the end of the copy and makes it one entry
  // longer.
  copy.set("k5", PlistValue::string("changed"));
  copy.set("new", PlistValue::integer(1));
  EXPECT_EQ(copy["k5"].asString(), "changed");
  EXPECT_EQ(root["k5"].asInt(), 5);
  EXPECT_EQ(copy.keys()[5], "k5");
  EXPECT_EQ(copy.keys().back(), "new");
  EXPECT_EQ(copy.size(), static_cast<size_t>(kKeys) + 1);
}

TEST(PlistTest, ConvertsBetweenTypes) {
  // One value and what each of the four conversions must make of it.
  struct Case {
    PlistValue value;
    int asInt;
    double asDouble;
    bool asBool;
    std::string asString;
  };
  // Strings give the number they start with, so "  7 levels" is 7, and 0 when there is none.
  // Fractions are cut toward zero: "2.75" gives 2 and -2.5 gives -2. Numbers too big for an int
  // stop at INT_MAX or INT_MIN, while the double and the text keep the full value. "yes" is true
  // though its number is 0; "abc", "0" and the empty string are false. Null and a dictionary
  // convert to 0, false and empty text.
  const Case cases[] = {
      {PlistValue::string("12"), 12, 12.0, true, "12"},
      {PlistValue::string("  7 levels"), 7, 7.0, true, "  7 levels"},
      {PlistValue::string("-3"), -3, -3.0, true, "-3"},
      {PlistValue::string("abc"), 0, 0.0, false, "abc"},
      {PlistValue::string(""), 0, 0.0, false, ""},
      {PlistValue::string("0"), 0, 0.0, false, "0"},
      {PlistValue::string("yes"), 0, 0.0, true, "yes"},
      {PlistValue::string("2.75"), 2, 2.75, true, "2.75"},
      {PlistValue::string("99999999999"), INT_MAX, 99999999999.0, true, "99999999999"},
      {PlistValue::integer(-99999999999), INT_MIN, -99999999999.0, true, "-99999999999"},
      {PlistValue::integer(5), 5, 5.0, true, "5"},
      {PlistValue::real(-2.5), -2, -2.5, true, "-2.5"},
      {PlistValue::boolean(true), 1, 1.0, true, "true"},
      {PlistValue(), 0, 0.0, false, ""},
      {PlistValue::dictionary(), 0, 0.0, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asString);
    EXPECT_EQ(c.value.asInt(), c.asInt);
    EXPECT_DOUBLE_EQ(c.value.asDouble(), c.asDouble);
    EXPECT_EQ(c.value.asBool(), c.asBool);
    EXPECT_EQ(c.value.asString(), c.asString);
  }
}

TEST(PlistTest, MalformedTextGivesEmptyDictionaryAndOneLogLine) {
  // `what` names the case in a failure message, and `text` is the document handed to the parser.
  struct Case {
    const char* what;
    const char* text;
    const char* problem;  // a fragment the log line must carry
  };
  const Case cases[] = {
      {"not XML at all", "Levels = 12", "line 1"},
      {"cut short", "<plist><dict><key>a</key><string>b</string>", "line 1"},
      {"empty", "", "empty"},
      {"wrong root", "<zones><dict/></zones>", "<zones>"},
      {"scalar root", "<plist><string>x</string></plist>", "exactly one"},
      {"two roots", "<plist><dict/><dict/></plist>", "exactly one"},
      {"key without value", "<plist><dict><key>a</key></dict></plist>", "<key>a</key> has no value"},
      {"two keys in a row", "<plist><dict><key>a</key><key>b</key><true/></dict></plist>", "has no value"},
      {"value without key", "<plist><dict><string>x</string></dict></plist>", "where a <key> belongs"},
      {"integer not a number", "<plist><array><integer>twelve</integer></array></plist>", "twelve"},
      {"integer too big", "<plist><array><integer>99999999999999999999</integer></array></plist>",
       "out of range"},
      {"real not a number", "<plist><array>\n<real>1.5x</real></array></plist>", "line 2"},
      {"unknown element", "<plist><array><float>1</float></array></plist>", "<float>"},
      {"stray text", "<plist><dict>oops<key>a</key><true/></dict></plist>", "unexpected text"},
      {"element in a string", "<plist><array><string>a<b/></string></array></plist>", "<b>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LogCapture log;
    // Captures what really reaches stderr, since LogCapture sees only the engine's own log lines.
    testing::internal::CaptureStderr();
    PlistValue value = engine::parsePlistText(c.text, "broken.plist");
    // The capture ends before any check, so an ASSERT that leaves the test early cannot leave
    // stderr redirected.
    const std::string stderrText = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(value.isDictionary());
    EXPECT_EQ(value.size(), 0u);
    const auto lines = log.lines();
    ASSERT_EQ(lines.size(), 1u) << stderrText;
    EXPECT_NE(lines[0].find("broken.plist"), std::string::npos) << lines[0];
    // Besides the document's name, the line must say what is wrong, so a generic message would not
    // pass.
    EXPECT_NE(lines[0].find(c.problem), std::string::npos) << lines[0];
    // libxml2's own report is not printed beside ours.
    EXPECT_EQ(std::count(stderrText.begin(), stderrText.end(), '\n'), 1) << stderrText;
  }
}

// An entity declared in a property list is refused before it is expanded:
// an external one would read another file into the game, and one internal
// entity referenced a few thousand times costs gigabytes. Apple's own
// document type, which declares nothing, still reads.
TEST(PlistTest, EntityDeclarationsAreRefusedBeforeTheyExpand) {
  ScratchDirectory dir;
  const std::string secret = dir.write("secret.txt", "TOP-SECRET");
  // One entity is 51,200 characters; with the 4,000 references below, expanding it would make
  // 204,800,000 characters from a document of well under 100 KB.
  const std::string big(50 * 1024, 'A');
  std::string references;
  for (int i = 0; i < 4000; ++i) references += "&e;";
  // The entity is tried in an attribute as well as in text, because a parser may expand attribute
  // values at another point than element content.
  struct Case {
    const char* what;
    std::string text;
  } cases[] = {
      {"external entity", "<?xml version=\"1.0\"?>\n<!DOCTYPE plist [<!ENTITY leak SYSTEM \"file://" +
                              secret +
                              "\">]>\n<plist><dict><key>a</key><string>x&leak;y</string></dict></plist>"},
      {"internal entity in an attribute", "<!DOCTYPE plist [<!ENTITY e \"" + big + "\">]><plist a=\"" +
                                              references +
                                              "\"><dict><key>a</key><string>x</string></dict></plist>"},
      {"internal entity in text", "<!DOCTYPE plist [<!ENTITY e \"" + big +
                                      "\">]><plist><dict><key>a</key><string>" + references +
                                      "</string></dict></plist>"},
  };
  for (const Case& c : cases) {
    LogCapture log;
    PlistValue root = engine::parsePlistText(c.text, "hostile.plist");
    // No "a" means that nothing of the document was kept, not even the string around the
    // reference.
    EXPECT_FALSE(root.has("a")) << c.what;
    EXPECT_EQ(log.countContaining("property lists take none"), 1u) << c.what;
    // The file's contents must not get out through an error message either.
    for (const std::string& line : log.lines())
      EXPECT_EQ(line.find("TOP-SECRET"), std::string::npos) << c.what;
  }
  // This document type names a public identifier and an address but has no bracketed declarations,
  // so it is accepted.
  const PlistValue apple = engine::parsePlistText(
      "<?xml version=\"1.0\"?>\n<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
      "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n<plist><dict><key>a</key><string>x</string></"
      "dict></plist>",
      "apple.plist");
  EXPECT_EQ(apple["a"].asString(), "x");
}

TEST(PlistTest, ReadsFilesThroughTheResourceLookup) {
  ScratchDirectory dir;
  engine::FileUtils& files = engine::FileUtils::shared();
  // No fixture guards the shared lookup here, so the test notes the old root and paths itself for
  // the lines at its end.
  const std::string oldRoot = files.resourceRoot();
  const std::vector<std::string> oldPaths = files.searchPaths();
  files.setResourceRoot(dir.file("resources"));
  files.clearSearchPaths();
  files.addSearchPath(dir.file("mine"));
  dir.write("resources/Adventures.plist", kZoneTable);
  dir.write("mine/Adventures.plist",
            "<plist><dict><key>1</key><dict><key>Levels</key><string>3</string></dict></dict></plist>");

  {
    LogCapture log;
    // Both folders hold an Adventures.plist. The bare name finds the one in the search path, with
    // 3 levels; the full path on the next line goes past the search and gets the root's, with 20.
    EXPECT_EQ(engine::readPlistFile("Adventures.plist")["1"]["Levels"].asInt(), 3);
    EXPECT_EQ(engine::readPlistFile(dir.file("resources/Adventures.plist"))["1"]["Levels"].asInt(), 20);
    EXPECT_TRUE(log.lines().empty());
  }
  {
    LogCapture log;
    PlistValue missing = engine::readPlistFile("Zones.plist");
    EXPECT_TRUE(missing.isDictionary());
    EXPECT_EQ(missing.size(), 0u);
    const auto lines = log.lines();
    ASSERT_EQ(lines.size(), 1u);
    // The name in the log is the full path under the resource root, which is what the lookup
    // returns for a file found nowhere.
    EXPECT_NE(lines[0].find(dir.file("resources/Zones.plist")), std::string::npos) << lines[0];
    // The system's own reason must be in the same line, so that a missing file can be told from
    // one that is there but cannot be read.
    EXPECT_NE(lines[0].find("No such file"), std::string::npos) << lines[0];
  }

  files.setResourceRoot(oldRoot);
  files.clearSearchPaths();
  for (const std::string& path : oldPaths) files.addSearchPath(path);
}

}  // namespace

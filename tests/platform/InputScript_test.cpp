/*
 * Checks the text format for recorded input in both directions. Parsing turns lines of the form
 * "frame event arguments" into a list of events or into an error tied to one line; the recorder
 * writes events to a file in the same format. The tests build their expected events with two small
 * helpers and compare whole lists. The parser also follows state from line to line, namely the
 * frame order, which touches are down and whether the app is in the background, so a line can be
 * wrong only because of those before it.
 */
#include "platform/InputScript.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/TestFiles.h"

namespace {

using platform::InputEvent;
using platform::parseInputScript;
using Kind = InputEvent::Kind;

// The id defaults to 0 because a script line without an ID means touch 0.
InputEvent touch(uint64_t frame, Kind kind, float x, float y, int id = 0) {
  InputEvent e;
  e.frame = frame;
  e.kind = kind;
  e.x = x;
  e.y = y;
  e.id = id;
  return e;
}

// For events without a position; the name is used by answers alone and stays empty otherwise.
InputEvent plain(uint64_t frame, Kind kind, std::string name = {}) {
  InputEvent e;
  e.frame = frame;
  e.kind = kind;
  e.name = std::move(name);
  return e;
}

// Turns events back into script lines, so that a failed comparison prints readable text.
std::string describe(const std::vector<InputEvent>& events) {
  std::string text;
  for (const InputEvent& e : events) text += platform::formatInputEvent(e) + "\n";
  return text;
}

// The input mixes runs of spaces, a tab, a trailing comment, an empty line and a Windows line
// ending, none of which may change the events. Two events may share a frame, and two touches with
// different IDs may be down together.
TEST(InputScript, ParsesEveryEventWithCommentsAndOptionalIds) {
  const auto result = parseInputScript(
      "# a tap, a two-finger drag and the rest\n"
      "\n"
      "1 down 10 20\n"
      "1   up\t10 20   # same frame, tabs and spaces\n"
      "5 down 100.5 200.25 3\n"
      "5 down 7 8 1\n"
      "6 move -4 1e2 3\n"
      "7 up 101 201 3\n"
      "7 up 7 8 1\r\n"
      "30 back\n"
      "40 background\n"
      "41 foreground\n"
      "50 answer event_message_reset_yes\n"
      "60 quit\n");
  ASSERT_TRUE(result.ok) << result.error;
  // Coordinates are read as floating point numbers: "1e2" on frame 6 becomes 100, and negative
  // values are allowed.
  const std::vector<InputEvent> expected{
      touch(1, Kind::Down, 10, 20),        touch(1, Kind::Up, 10, 20),
      touch(5, Kind::Down, 100.5f, 200.25f, 3), touch(5, Kind::Down, 7, 8, 1),
      touch(6, Kind::Move, -4, 100, 3),    touch(7, Kind::Up, 101, 201, 3),
      touch(7, Kind::Up, 7, 8, 1),         plain(30, Kind::Back),
      plain(40, Kind::Background),         plain(41, Kind::Foreground),
      plain(50, Kind::Answer, "event_message_reset_yes"), plain(60, Kind::Quit),
  };
  // The text comparison comes first for its readable difference; the one after it compares the
  // events themselves, which also catches differences that the text would not show.
  EXPECT_EQ(describe(result.script.events), describe(expected));
  EXPECT_EQ(result.script.events, expected);
}

TEST(InputScript, MalformedLinesNameTheirLine) {
  struct Case {
    const char* text;
    int line;
    const char* expected;  // part of the message
  };
  const Case cases[] = {
      {"1 down 1 2\nx up 1 2\n", 2, "bad frame 'x'"},
      {"0 back\n", 1, "bad frame '0'"},
      {"-3 back\n", 1, "bad frame '-3'"},
      {"# fine\n\n12\n", 3, "frame 12 has no event"},
      {"3 jump\n", 1, "unknown event 'jump'"},
      {"3 DOWN 1 2\n", 1, "unknown event 'DOWN'"},
      {"3 down 1\n", 1, "down needs X Y [ID]"},
      {"3 down a 2\n", 1, "bad X 'a'"},
      {"3 down 1 2y\n", 1, "bad Y '2y'"},
      {"3 down 1 nan\n", 1, "bad Y 'nan'"},
      {"3 down 1 2 -1\n", 1, "bad touch ID '-1'"},
      {"3 down 1 2 1.5\n", 1, "bad touch ID '1.5'"},
      {"3 down 1 2 0 9\n", 1, "unexpected '9' after the down event"},
      {"3 back now\n", 1, "unexpected 'now'"},
      {"3 answer\n", 1, "answer needs a NAME"},
      {"5 back\n# later\n4 back\n", 3, "frame 4 on this line comes after frame 5 on line 1; frames must not go back"},
      {"1000000000001 back\n", 1, "bad frame '1000000000001': expected a whole number from 1 (the first frame) to "
                                  "1000000000000"},
      {"18446744073709551615 back\n", 1, "bad frame '18446744073709551615'"},
      {"3 answer yes\n\xEF\xBB\xBF" "4 back\n", 2, "bad frame '\\xef\\xbb\\xbf4'"},
      {"3 move 1 2\n", 1, "touch 0 moves but is not down"},
      {"3 down 1 2 4\n4 up 1 2\n", 2, "touch 0 ends but is not down"},
      {"3 down 1 2\n4 down 5 6\n", 2, "touch 0 is already down"},
      {"3 down 1 2\n4 background\n5 up 1 2\n", 3, "touch 0 ends but is not down"},
      {"3 foreground\n", 1, "foreground, but the app is not in the background"},
      {"3 background\n4 background\n", 2, "in the background already"},
  };
  for (const Case& c : cases) {
    const auto result = parseInputScript(c.text);
    EXPECT_FALSE(result.ok) << c.text;
    EXPECT_EQ(result.errorLine, c.line) << c.text;
    // rfind with position 0 can match only at the start, so this checks that the message begins
    // with the line number.
    EXPECT_EQ(result.error.rfind("line " + std::to_string(c.line) + ": ", 0), 0u) << result.error;
    EXPECT_NE(result.error.find(c.expected), std::string::npos)
        << "wanted \"" << c.expected << "\" in \"" << result.error << "\"";
    EXPECT_TRUE(result.script.events.empty()) << "nothing of a bad script runs";
  }
}

TEST(InputScript, AByteOrderMarkStartsAScriptUnseen) {
  // The literal is split after the mark because a hexadecimal escape takes in as many hex digits
  // as follow, and would otherwise swallow the 12.
  const auto result = parseInputScript("\xEF\xBB\xBF" "12 back\n1000000000000 quit\n");
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(result.script.events,
            (std::vector<InputEvent>{plain(12, Kind::Back), plain(platform::kMaxFrame, Kind::Quit)}));
}

// Script text is repeated in errors, so it is cut to 32 characters plus "..." and its control and
// non-ASCII bytes are written as escapes.
TEST(InputScript, ErrorsQuoteAShortEscapedExcerpt) {
  struct Case {
    std::string text;
    std::string quoted;  // what the message holds between the quotes
  };
  // The first word is 10 MiB long (10 shifted left by 20 bits), yet 32 letters of it are quoted.
  // In the second row the backslash is itself doubled, so it cannot be confused with the start of
  // an escape.
  const Case cases[] = {
      {"1 " + std::string(10u << 20, 'k') + "\n", std::string(32, 'k') + "..."},
      {std::string("1 down \x1b[31m\x01\\ 2\n"), "\\x1b[31m\\x01\\\\"},
      {"1 up 1 2 caf\xC3\xA9\n", "caf\\xc3\\xa9"},
  };
  for (const Case& c : cases) {
    const auto result = parseInputScript(c.text);
    ASSERT_FALSE(result.ok);
    // Printing at most 200 characters keeps a failure from flooding the log with the 10 MiB word.
    EXPECT_NE(result.error.find("'" + c.quoted + "'"), std::string::npos) << result.error.substr(0, 200);
    EXPECT_LT(result.error.size(), 200u);
  }
}

TEST(InputScript, WhatTheRecorderWritesParsesBackToTheSameEvents) {
  // Values such as 0.1f and 1.0f / 3 have no exact short decimal form, so the recorder must write
  // enough digits to get the same float back. The list itself must also obey the parser's order
  // rules: touch 12 goes down before it goes up, and the foreground follows the background.
  const std::vector<InputEvent> events{
      touch(1, Kind::Down, 0.1f, 1.0f / 3), touch(2, Kind::Move, 959.999f, 12345.678f),
      touch(2, Kind::Down, 3e-5f, 640, 12), touch(3, Kind::Up, -0.5f, 7, 12),
      touch(3, Kind::Up, 960, 640),         plain(4, Kind::Back),
      plain(9, Kind::Background),           plain(9, Kind::Foreground),
      plain(10, Kind::Answer, "event_message_reset_no"), plain(1000000000000ull, Kind::Quit),
  };
  enginetest::ScratchDirectory scratch;
  const std::string path = scratch.file("recorded.txt");
  {
    // The inner block destroys the recorder before the file is read, so nothing it still held can
    // be missing from the text.
    platform::InputRecorder recorder;
    std::string error;
    ASSERT_TRUE(recorder.open(path, error)) << error;
    for (const InputEvent& e : events) recorder.record(e);
  }
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  const auto result = parseInputScript(text.str());
  ASSERT_TRUE(result.ok) << result.error << "\n" << text.str();
  EXPECT_EQ(result.script.events, events) << text.str();

  platform::InputRecorder recorder;
  std::string error;
  // The parent folder does not exist; open has to report this through its return value and the
  // error text.
  EXPECT_FALSE(recorder.open(scratch.file("no/such/folder/x.txt"), error));
  EXPECT_FALSE(error.empty());
}

}  // namespace

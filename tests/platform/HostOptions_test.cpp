/*
 * Checks how command-line arguments become host options. Each test hands parseHostOptions a list
 * of arguments without a program name and reads back a result holding an outcome, the options and
 * an error text. The options are looked at after the outcome has proved to be Run; refused
 * arguments are judged by their message, and a help request by its outcome alone. No state is
 * shared between the tests, so they can run in any order.
 */
#include "platform/HostOptions.h"

#include <gtest/gtest.h>

#include "platform/DataDirectory.h"

namespace {

using platform::HostOptions;
using platform::HostOptionsResult;
using platform::parseHostOptions;
using Outcome = HostOptionsResult::Outcome;

TEST(HostOptions, DefaultsWithoutFlags) {
  const HostOptionsResult result = parseHostOptions({});
  // An assertion rather than an expectation: after a refusal the option values below would mean
  // nothing, and the error text is printed instead.
  ASSERT_EQ(result.outcome, Outcome::Run) << result.error;
  const HostOptions& o = result.options;
  EXPECT_EQ(o.width, 960);
  EXPECT_EQ(o.height, 640);
  EXPECT_EQ(o.resourcesDir, HALCYRA_DEFAULT_RESOURCES);
  // Compared with the function's own answer rather than a fixed path, so the test holds wherever
  // that function puts the folder.
  EXPECT_EQ(o.dataDir, defaultDataDirectory());
  EXPECT_FALSE(o.headless);
  EXPECT_FALSE(o.usesFixedStep());
  // With no --frames the count is 0, a value the flag itself refuses, so 0 can only mean that no
  // limit was given.
  EXPECT_EQ(o.frames, 0u);
  EXPECT_FALSE(o.seed.has_value());
  EXPECT_FALSE(o.start.has_value());
  EXPECT_TRUE(o.screenshots.empty());
  EXPECT_TRUE(o.searchPaths.empty());
}

// Passes the flags in one call and in both spellings, "--flag value" and "--flag=value".
// --search-path and --screenshot appear twice, once in each spelling, because they add to a list
// in the order given instead of replacing the earlier value.
TEST(HostOptions, EveryFlagReachesItsOption) {
  const HostOptionsResult result = parseHostOptions(
      {"--size", "1024x700", "--data-dir", "/tmp/d", "--resources", "/tmp/r", "--search-path", "/tmp/a",
       "--search-path=/tmp/b", "--headless", "--frames", "120", "--seed", "4294967295", "--script", "in.txt",
       "--record", "out.txt", "--screenshot", "60:/tmp/a.png", "--screenshot=120:/tmp/b:c.png", "--log", "l.txt",
       "--start", "2.7", "--mode", "hard"});
  ASSERT_EQ(result.outcome, Outcome::Run) << result.error;
  const HostOptions& o = result.options;
  EXPECT_EQ(o.width, 1024);
  EXPECT_EQ(o.height, 700);
  EXPECT_EQ(o.dataDir, "/tmp/d");
  EXPECT_EQ(o.resourcesDir, "/tmp/r");
  EXPECT_EQ(o.searchPaths, (std::vector<std::string>{"/tmp/a", "/tmp/b"}));
  EXPECT_TRUE(o.headless);
  EXPECT_TRUE(o.usesFixedStep()) << "headless runs advance by fixed steps";
  // The field records the --fixed-step flag alone, while usesFixedStep() also answers true for a
  // headless run. Code that needs the stepping mode must therefore ask the method, not the field.
  EXPECT_FALSE(o.fixedStep);
  EXPECT_EQ(o.frames, 120u);
  // 4294967295 is the largest 32-bit unsigned number and must arrive whole; one more, 4294967296,
  // is refused in the bad flag test below.
  EXPECT_EQ(o.seed, 4294967295u);
  EXPECT_EQ(o.scriptPath, "in.txt");
  EXPECT_EQ(o.recordPath, "out.txt");
  ASSERT_EQ(o.screenshots.size(), 2u);
  EXPECT_EQ(o.screenshots[0].frame, 60u);
  EXPECT_EQ(o.screenshots[0].path, "/tmp/a.png");
  EXPECT_EQ(o.screenshots[1].frame, 120u);
  EXPECT_EQ(o.screenshots[1].path, "/tmp/b:c.png") << "only the first colon separates the frame";
  EXPECT_EQ(o.logPath, "l.txt");
  ASSERT_TRUE(o.start.has_value());
  EXPECT_EQ(o.start->zone, 2);
  EXPECT_EQ(o.start->level, 7);
  EXPECT_EQ(o.mode, "hard");
}

// --device is shorthand for a fixed size and writes the same width and height as --size, so
// whichever comes later on the command line decides. "--device phone --size 800x600" gives
// 800x600, while "--size 800x600 --device tablet" gives 1024x768.
TEST(HostOptions, DevicesAndTheLastSizeWins) {
  struct Case {
    std::vector<std::string> args;
    int width, height;
  };
  const Case cases[] = {
      {{"--device", "phone"}, 480, 320},
      {{"--device", "phone-wide"}, 568, 320},
      {{"--device", "tablet"}, 1024, 768},
      {{"--device", "tablet-wide"}, 1280, 800},
      {{"--device=tablet-hd"}, 2048, 1536},
      {{"--device", "phone", "--size", "800x600"}, 800, 600},
      {{"--size", "800x600", "--device", "tablet"}, 1024, 768},
  };
  for (const Case& c : cases) {
    const HostOptionsResult result = parseHostOptions(c.args);
    // Printing args[0] requires every row of the table to have at least one argument.
    ASSERT_EQ(result.outcome, Outcome::Run) << c.args[0] << ": " << result.error;
    EXPECT_EQ(result.options.width, c.width) << c.args.back();
    EXPECT_EQ(result.options.height, c.height) << c.args.back();
  }
  // The flag by itself, without --headless, is enough to turn on fixed steps.
  EXPECT_TRUE(parseHostOptions({"--fixed-step"}).options.usesFixedStep());
}

// Each row is refused with a message that names the flag and usually repeats the value, so a user
// can see what to correct.
TEST(HostOptions, BadFlagsGiveOneLineNamingTheProblem) {
  struct Case {
    std::vector<std::string> args;
    const char* expected;  // part of the message
  };
  // Several rows sit just past a limit: frame 0 lies below the first frame, and 1000000000001 is
  // one more than the largest count. 18446744073709551615 is the largest 64-bit unsigned number,
  // so it fits the type and has to be stopped by the range check. The row with --frames 100 and a
  // screenshot at 101 has two flags that are valid alone and only clash together.
  const Case cases[] = {
      {{"--bogus"}, "unknown flag --bogus"},
      {{"stray"}, "unexpected argument stray"},
      {{"--size"}, "--size needs a value"},
      {{"--size", "960"}, "--size 960: expected WxH"},
      {{"--size", "0x640"}, "--size 0x640"},
      {{"--size", "960x-1"}, "--size 960x-1"},
      {{"--size", "99999x10"}, "--size 99999x10"},
      {{"--size", "960x640x2"}, "--size 960x640x2"},
      {{"--device", "watch"}, "--device watch: unknown device; expected phone|phone-wide|tablet|tablet-wide|tablet-hd"},
      {{"--frames", "0"}, "--frames 0"},
      {{"--frames", "ten"}, "--frames ten"},
      {{"--frames", "+5"}, "--frames +5"},
      {{"--frames", "1000000000001"}, "--frames 1000000000001: expected a whole number of frames from 1 to 1000000000000"},
      {{"--screenshot", "18446744073709551615:a.png"}, "FRAME from 1 (the first frame) to 1000000000000"},
      {{"--seed", "4294967296"}, "--seed 4294967296"},
      {{"--seed", "-1"}, "--seed -1"},
      {{"--screenshot", "60"}, "--screenshot 60: expected FRAME:FILE"},
      {{"--screenshot", "0:a.png"}, "--screenshot 0:a.png"},
      {{"--screenshot", "60:"}, "--screenshot 60:"},
      {{"--frames", "100", "--screenshot", "101:a.png"}, "frame 101 comes after the last frame (--frames 100)"},
      {{"--start", "1"}, "--start 1: expected ZONE.LEVEL"},
      {{"--start", "0.3"}, "--start 0.3"},
      {{"--start", "1.x"}, "--start 1.x"},
      {{"--mode", "nightmare"}, "--mode nightmare: expected easy, medium or hard"},
      {{"--data-dir", ""}, "--data-dir needs a folder"},
      {{"--script"}, "--script needs a file"},
      {{"--headless=yes"}, "--headless takes no value"},
  };
  for (const Case& c : cases) {
    const HostOptionsResult result = parseHostOptions(c.args);
    EXPECT_EQ(result.outcome, Outcome::Error) << c.expected;
    // Searching for a part lets the message carry more text around it, so rows such as "--size
    // 0x640" pin down the flag and value but not the explanation.
    EXPECT_NE(result.error.find(c.expected), std::string::npos)
        << "wanted \"" << c.expected << "\" in \"" << result.error << "\"";
    // This rules out a line break at the end too; whoever prints the message has to add one.
    EXPECT_EQ(result.error.find('\n'), std::string::npos) << result.error;
  }
}

TEST(HostOptions, HelpListsEveryFlag) {
  // Help wins even when a valid flag comes before it, so the outcome is not Run.
  EXPECT_EQ(parseHostOptions({"--frames", "3", "--help"}).outcome, Outcome::ShowHelp);
  EXPECT_EQ(parseHostOptions({"-h"}).outcome, Outcome::ShowHelp);
  const std::string usage = platform::hostUsage();
  // Some entries include the value's form or a device name, so the usage text has to show those as
  // well as the bare flags. A new flag needs an entry here, as nothing links this list to the
  // parser.
  for (const char* flag : {"--size WxH", "--device", "phone-wide", "tablet-hd", "--data-dir", "--resources",
                           "--search-path", "--headless", "--frames", "--fixed-step", "--seed", "--script",
                           "--record", "--screenshot FRAME:FILE", "--log", "--start ZONE.LEVEL",
                           "--mode easy|medium|hard", "--help"})
    EXPECT_NE(usage.find(flag), std::string::npos) << flag;
}

}  // namespace

// levelc compiles zone sources into the files the game reads. Its zone table
// and part folders are the game's whole view of the levels, so what it
// writes must never drop a zone or leave a level behind that no source gives.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "content/ScratchFolder.h"
#include "platform/HostProcess.h"

namespace {

namespace fs = std::filesystem;

const char* const kZoneOne = R"(zone 1 "First"
level 1 "A key and the exit"
colour #30C8FF
frame
player 60 140
key 330 70 crystal1
atom 140 220
atom 240 236
atom 330 200
door 404 140 90 0
)";

const char* const kZoneTwo = R"(zone 2 "Second"
level 1 "Another key"
colour #B070FF
frame
player 60 140
key 300 70 crystal1
atom 140 220
atom 240 236
atom 330 200
door 404 140 90 0
)";

class Levelc : public ::testing::Test {
 protected:
  Levelc() : scratch_("levelc") {
    std::ofstream(source("zone1.lvl")) << kZoneOne;
    std::ofstream(source("zone2.lvl")) << kZoneTwo;
  }

  std::string source(const std::string& name) const { return scratch_.file(name); }
  fs::path content() const { return fs::path(scratch_.path()) / "content"; }

  // Runs levelc on the content folder with the sources of `zones` (e.g.
  // "12"); the status and what it printed.
  std::pair<int, std::string> compile(const std::string& flag, const std::string& zones) const {
    std::vector<std::string> args;
    if (!flag.empty()) args.push_back(flag);
    args.push_back(content().string());
    for (char zone : zones) args.push_back(source(std::string("zone") + zone + ".lvl"));
    const hosttest::HostExit exit = hosttest::runHostBinary(args, scratch_.path(), HALCYRA_LEVELC_BINARY);
    return {exit.status, exit.out + exit.err};
  }

 private:
  contenttest::ScratchFolder scratch_;
};

TEST_F(Levelc, OneZoneAloneIsRefusedWhileTheTableListsAnother) {
  ASSERT_EQ(compile("", "12").first, 0);
  const std::string table = hosttest::slurp((content() / "Adventures.plist").string());
  ASSERT_NE(table.find("<key>2</key>"), std::string::npos) << table;

  for (const std::string flags : {"", "--check"}) {
    const auto [status, out] = compile(flags, "1");
    EXPECT_EQ(status, 1) << flags << "\n" << out;
    EXPECT_NE(out.find("also lists zone(s) 2"), std::string::npos) << flags << "\n" << out;
  }
  EXPECT_EQ(hosttest::slurp((content() / "Adventures.plist").string()), table);
}

TEST_F(Levelc, APartFileNoSourceGivesIsReportedThenRemoved) {
  ASSERT_EQ(compile("", "12").first, 0);
  const fs::path stale = content() / "Adventures" / "1" / "2.1.xml";  // a level since taken out
  fs::copy_file(content() / "Adventures" / "1" / "1.1.xml", stale);
  const fs::path notAPart = content() / "Adventures" / "1" / "notes.txt";
  std::ofstream(notAPart) << "kept";

  const auto [checkStatus, checkOut] = compile("--check", "12");
  EXPECT_EQ(checkStatus, 1) << checkOut;
  EXPECT_NE(checkOut.find(stale.string() + " is not given by the sources"), std::string::npos) << checkOut;
  EXPECT_TRUE(fs::exists(stale));

  const auto [status, out] = compile("", "12");
  EXPECT_EQ(status, 0) << out;
  EXPECT_FALSE(fs::exists(stale)) << out;
  EXPECT_TRUE(fs::exists(notAPart));
  EXPECT_TRUE(fs::exists(content() / "Adventures" / "2" / "1.1.xml"));
  EXPECT_EQ(compile("--check", "12").first, 0);
}

}  // namespace

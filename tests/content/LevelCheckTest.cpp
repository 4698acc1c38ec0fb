// The level checker on crafted level parts: a sound part passes, and each
// fault is reported with its file, line, element and a message that names it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "LevelChecker.h"
#include "content/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;

// A small sound part: the player, one wall, a key opening the exit, three atoms.
const char* const kSound = R"(<?xml version="1.0" encoding="UTF-8"?>
<level width="480" height="320">
  <walls color="#30C8FF"/>
  <player x="60" y="140"/>
  <wall x="240" y="140" angle="90" flipX="false" image="wall_long.png"/>
  <key x="300" y="200" image="crystal1.png" id="0" angle="0"/>
  <atom x="100" y="60" patrol=""/>
  <atom x="200" y="60" patrol=""/>
  <atom x="300" y="60" patrol=""/>
  <door x="400" y="140" angle="90" id="0"/>
</level>
)";

// Four walls closing a 52-point room around (150, 220).
const char* const kClosedRoom = R"(
  <wall x="150" y="252" angle="0" flipX="false" image="wall.png"/>
  <wall x="150" y="188" angle="0" flipX="false" image="wall.png"/>
  <wall x="118" y="220" angle="90" flipX="false" image="wall.png"/>
  <wall x="182" y="220" angle="90" flipX="false" image="wall.png"/>)";

// Level files written for one test.
struct Scratch : contenttest::ScratchFolder {
  Scratch() : ScratchFolder("levelcheck") {}
};

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  if (at == std::string::npos)
    ADD_FAILURE() << "the sound part has no \"" << from << "\"";
  else
    text.replace(at, from.size(), to);
  return text;
}

std::string added(const std::string& elements) {
  return replaced(kSound, "</level>", elements + "\n</level>");
}

// Gives the 1-based line on which the first occurrence of part begins, by counting the newlines
// before it. In kSound five newlines come before "<key", so the answer is 6.
int lineOf(const std::string& text, const std::string& part) {
  const size_t at = text.find(part);
  // A marker that is absent gives -1, which differs from the 0 used for a case that has no marker.
  if (at == std::string::npos) return -1;
  int line = 1;
  for (size_t i = 0; i < at; ++i) line += text[i] == '\n';
  return line;
}

// Checks one file as a whole level, so a text passed here must hold all three atoms itself. A
// level of several parts has to hand all its files to checkLevelFiles in one call.
std::vector<levels::Diagnostic> check(const std::string& path) {
  return levels::checkLevelFiles({path}, levels::Pictures(HALCYRA_RESOURCES_DIR));
}

// Formats the problems for a failure message, each on its own indented line. The " (none)" for an
// empty list makes it plain that the checker reported nothing, rather than that the output was
// lost.
std::string listed(const std::vector<levels::Diagnostic>& problems) {
  std::string all;
  for (const auto& d : problems) all += "\n  " + levels::describe(d);
  return all.empty() ? " (none)" : all;
}

// The baseline for the fault cases below: they are edits of kSound, so a problem already present
// in it could be mistaken for the one a case means to cause.
TEST(LevelCheck, ASoundPartHasNoProblems) {
  Scratch scratch;
  const auto problems = check(scratch.writeLevel("1.1.xml", kSound));
  EXPECT_TRUE(problems.empty()) << listed(problems);
}

struct BadCase {
  const char* name;
  std::string text;
  const char* element;  // the element the problem is reported on ("" for the file)
  const char* marker;   // text on the reported line, to find its number (nullptr: no line)
  const char* message;  // part of the message
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the same namespace as BadCase. It shows the short name in place of the whole level text.
void PrintTo(const BadCase& c, std::ostream* out) { *out << c.name; }

class LevelCheckFault : public ::testing::TestWithParam<BadCase> {};

// Passes when at least one problem matches in message, element, file and, where a marker is given,
// line. Further problems are allowed, because one edit can break several rules: KeysOpeningNoDoor
// and NoWayOut use the same text, with the exit door removed, and each looks for its own message.
TEST_P(LevelCheckFault, IsReportedOnItsElementAndLine) {
  const BadCase& c = GetParam();
  Scratch scratch;
  const std::string path = scratch.writeLevel("1.1.xml", c.text);
  const auto problems = check(path);
  const int line = c.marker ? lineOf(c.text, c.marker) : 0;
  bool found = false;
  // All the conditions must hold for the same problem; a right message on one and a right line on
  // another do not add up to a match.
  for (const auto& d : problems)
    found = found || (d.message.find(c.message) != std::string::npos && d.element == c.element &&
                      (!c.marker || d.line == line) && d.file == path);
  EXPECT_TRUE(found) << "wanted <" << c.element << "> at line " << line << ": \"" << c.message << "\"; got"
                     << listed(problems);
}

// The door that InnerGroupCountingASwitch needs for its id -1. It is a std::string because it is
// joined with + to a raw literal, which two literals would not allow.
const std::string kSwitchDoor = R"(<door x="300" y="250" angle="0" id="-1"/>)";

INSTANTIATE_TEST_SUITE_P(
    Rules, LevelCheckFault,
    ::testing::Values(
        BadCase{"UnknownElement", added(R"(<lamp x="1"/>)"), "lamp", "<lamp", "unknown element <lamp>"},
        BadCase{"UnknownAttribute", replaced(kSound, R"(id="0" angle)", R"(id="0" colour="red" angle)"),
                "key", "<key", "unknown attribute 'colour'"},
        BadCase{"MissingAttribute",
                replaced(kSound, R"(<atom x="100" y="60" patrol=""/>)", R"(<atom x="100" y="60"/>)"), "atom",
                R"(<atom x="100" y="60"/>)", "missing attribute 'patrol'"},
        BadCase{"WholeNumberWithAFraction", replaced(kSound, R"(<key x="300")", R"(<key x="300.5")"), "key",
                "<key", "x=\"300.5\" is not a whole number (the game would read 300)"},
        BadCase{"NumberThatDoesNotParse", replaced(kSound, R"(<wall x="240")", R"(<wall x="2x0")"), "wall",
                "<wall x", "x=\"2x0\" is not a number"},
        BadCase{"Boolean", replaced(kSound, R"(flipX="false")", R"(flipX="yes")"), "wall", "<wall x",
                "flipX=\"yes\" is neither true nor false"},
        BadCase{"Colour", replaced(kSound, "#30C8FF", "30C8FF"), "walls", "<walls",
                "is not a colour written #RRGGBB"},
        BadCase{"XmlError", replaced(kSound, "</level>", "<atom x=\"1\""), "", nullptr, "XML error"},
        BadCase{"OutsideTheDesign", replaced(kSound, R"(<atom x="200" y="60")", R"(<atom x="200" y="5")"),
                "atom", R"(<atom x="200" y="5")", "reaches outside the 480 x 320 design"},
        BadCase{"UnderTheHud", replaced(kSound, R"(<key x="300" y="200")", R"(<key x="450" y="300")"), "key",
                "<key", "overlaps the HUD corner of the atom counter and the pause button (top right)"},
        BadCase{
            "UnderThePowerUpButton",
            added(
                R"(<enemy x="450" y="30" id="4" speed="1" image="crystalStar.png" flipX="false" patrol=""/>)"),
            "enemy", "<enemy", "overlaps the HUD corner of the power-up button (bottom right)"},
        BadCase{"MissingPicture", replaced(kSound, "wall_long.png", "wall_round.png"), "wall", "<wall x",
                "picture \"wall_round.png\" does not exist in IPhone, IPad, IPadHD"},
        BadCase{"UnpairedPortal", added(R"(<portal x="200" y="250" image="orbDot.png" id="3"/>)"), "portal",
                "<portal", "portal id 3 has no twin"},
        BadCase{"ThreePortals", added(R"(<portal x="200" y="250" image="orbDot.png" id="2"/>
  <portal x="300" y="250" image="orbDot.png" id="2"/>
  <portal x="360" y="250" image="orbDot.png" id="2"/>)"),
                "portal", R"(<portal x="360")", "portal id 2 has 3 portals"},
        BadCase{"PartDoorWithoutItsFile", added(R"(<door x="150" y="250" angle="0" id="2"/>)"), "door",
                R"(id="2"/>)", "leads to part 2, but"},
        BadCase{"InnerGroupCountingASwitch",
                added(R"(<key x="150" y="250" image="crystal2.png" id="-1" angle="0"/>
  <key x="200" y="250" image="crystal3.png" id="-1" angle="0"/>
  )" + kSwitchDoor),
                "key", R"(<key x="150")",
                "the inner key group never opens: its total is 2 but only 1 key(s) count when collected; the "
                "total also "
                "counts 1 switch(es) of a non-zero id"},
        BadCase{"FirstGroupCountingASwitchOfIdZero",
                added(R"(<key x="200" y="250" image="crystal3.png" id="0" angle="0"/>
  <key x="150" y="250" image="crystal4.png" id="0" angle="0"/>)"),
                "key", "<key x=\"300\"", "the total also counts 1 switch(es) of id 0"},
        BadCase{"FirstKindKeyWithoutAFirstTotal", replaced(kSound, R"(id="0" angle)", R"(id="4" angle)"),
                "key", "<key", "has 1 key(s) but a total of 0"},
        BadCase{"InnerKeysOfTwoIds", added(R"(<key x="150" y="250" image="crystal2.png" id="-1" angle="0"/>
  <key x="200" y="250" image="crystal4.png" id="-2" angle="0"/>
  <door x="300" y="250" angle="0" id="-1"/>
  <door x="360" y="250" angle="0" id="-2"/>)"),
                "key", R"(<key x="150")", "depends on the key collected last"},
        BadCase{"DoorThatNeverOpens", added(R"(<door x="150" y="250" angle="0" id="-2"/>)"), "door",
                R"(id="-2")", "door id -2 never opens"},
        BadCase{"SwitchWithoutADoor",
                added(R"(<key x="150" y="250" image="crystal3.png" id="-3" angle="0"/>)"), "key",
                R"(id="-3")", "switch id -3 toggles no door"},
        BadCase{"KeysOpeningNoDoor", replaced(kSound, R"(<door x="400" y="140" angle="90" id="0"/>)", ""),
                "key", "<key", "opens id 0, but no door has that id"},
        BadCase{"NoWayOut", replaced(kSound, R"(<door x="400" y="140" angle="90" id="0"/>)", ""), "", nullptr,
                "no exit door (id 0) and no door to another part"},
        BadCase{"AtomInAClosedRoom",
                replaced(replaced(kSound, R"(<atom x="300" y="60" patrol=""/>)",
                                  R"(<atom x="150" y="220" patrol=""/>)"),
                         "</level>", std::string(kClosedRoom) + "\n</level>"),
                "atom", R"(<atom x="150")", "atom at (150, 220) cannot be reached from the player's start"},
        BadCase{"KeyInAClosedRoomKeepsTheExitShut",
                replaced(replaced(kSound, R"(<key x="300" y="200")", R"(<key x="150" y="220")"), "</level>",
                         std::string(kClosedRoom) + "\n</level>"),
                "door", R"(<door x="400")", "exit door at (400, 140) cannot be reached open"},
        BadCase{"SwitchBehindTheDoorItOpens",
                added(R"(<wall x="300" y="280" angle="0" flipX="false" image="wall_long.png"/>
  <wall x="236" y="250" angle="90" flipX="false" image="wall.png"/>
  <wall x="364" y="250" angle="90" flipX="false" image="wall.png"/>
  <door x="300" y="218" angle="0" id="-1"/>
  <wall x="250" y="218" angle="0" flipX="false" image="wall_half.png"/>
  <wall x="350" y="218" angle="0" flipX="false" image="wall_half.png"/>
  <key x="300" y="250" image="crystal3.png" id="-1" angle="0"/>)"),
                "key", R"(image="crystal3.png")", "switch at (300, 250) cannot be reached"},
        BadCase{"PlayerInsideAWall", replaced(kSound, R"(<player x="60")", R"(<player x="240")"), "player",
                "<player", "the player starts inside a wall"},
        BadCase{"TwoAtoms", replaced(kSound, R"(<atom x="300" y="60" patrol=""/>)", ""), "", nullptr,
                "level 1.1 holds 2 atom(s) over its parts; a level holds 3"},
        BadCase{
            "EnemyKind",
            added(
                R"(<enemy x="150" y="250" id="7" speed="1" image="crystalStar.png" flipX="false" patrol=""/>)"),
            "enemy", "<enemy", "enemy kind id=7 does not exist"},
        BadCase{"OnePointBackAndForth",
                replaced(kSound, R"(<atom x="100" y="60" patrol=""/>)",
                         R"(<atom x="100" y="60" patrol=""><point x="150" y="60"/></atom>)"),
                "atom", R"(<atom x="100")", "a back-and-forth patrol of one point"},
        BadCase{"PatrolTypo",
                replaced(kSound, R"(<atom x="100" y="60" patrol=""/>)",
                         R"(<atom x="100" y="60" patrol="circular"/>)"),
                "atom", R"(<atom x="100")", "patrol \"circular\" is neither Circular nor Linear"},
        BadCase{"PointWithoutOwner", replaced(kSound, R"(<walls)", R"(<point x="1" y="1"/><walls)"), "point",
                "<point", "point before any atom or enemy"},
        BadCase{"WallBeforeTheColour",
                replaced(replaced(kSound, R"(<walls color="#30C8FF"/>)", ""), "</level>",
                         R"(<walls color="#30C8FF"/></level>)"),
                "wall", "<wall x", "wall before the <walls> colour"},
        BadCase{"DoorOnAWall", replaced(kSound, R"(<door x="400" y="140")", R"(<door x="240" y="140")"),
                "door", "<door", "door at (240, 140) lies on a wall"},
        BadCase{"PlanetOverAKey", added(R"(<spaceObject x="300" y="200" scale="0.6" image="planet1.png"/>)"),
                "spaceObject", "<spaceObject", "covers the key at (300, 200)"},
        BadCase{
            "EnemyWatchingTheStart",
            added(
                R"(<enemy x="60" y="250" id="3" speed="1" image="crystalStar.png" flipX="false" patrol=""/>)"),
            "enemy", "<enemy", "enemy at (60, 250) sees the player's start (60, 140)"},
        BadCase{"NoPlayer", replaced(kSound, R"(<player x="60" y="140"/>)", ""), "", nullptr, "no <player>"}),
    [](const ::testing::TestParamInfo<BadCase>& param) { return std::string(param.param.name); });

// Things that look closed but are not: a portal pair, an atom patrolling
// out of a closed room, and an inner door a collected key opens.
TEST(LevelCheck, PortalsPatrolsAndKeyDoorsOpenTheWay) {
  Scratch scratch;
  const std::string viaPortal = replaced(
      replaced(kSound, R"(<atom x="300" y="60" patrol=""/>)", R"(<atom x="150" y="220" patrol=""/>)"),
      "</level>", std::string(kClosedRoom) + R"(
  <portal x="140" y="200" image="orbDot.png" id="1"/>
  <portal x="60" y="250" image="orbDot.png" id="1"/>
</level>)");
  const std::string viaPatrol = replaced(
      replaced(
          kSound, R"(<atom x="300" y="60" patrol=""/>)",
          R"(<atom x="150" y="220" patrol="Linear"><point x="150" y="220"/><point x="150" y="120"/></atom>)"),
      "</level>", std::string(kClosedRoom) + "\n</level>");
  const std::string viaKeyDoor =
      added(R"(<wall x="300" y="280" angle="0" flipX="false" image="wall_long.png"/>
  <wall x="236" y="250" angle="90" flipX="false" image="wall.png"/>
  <wall x="364" y="250" angle="90" flipX="false" image="wall.png"/>
  <door x="300" y="218" angle="0" id="-1"/>
  <wall x="250" y="218" angle="0" flipX="false" image="wall_half.png"/>
  <wall x="350" y="218" angle="0" flipX="false" image="wall_half.png"/>
  <key x="300" y="250" image="crystal4.png" id="0" angle="0"/>
  <key x="100" y="250" image="crystal2.png" id="-1" angle="0"/>)");
  for (const std::string& text : {viaPortal, viaPatrol, viaKeyDoor}) {
    const auto problems = check(scratch.writeLevel("1.1.xml", text));
    EXPECT_TRUE(problems.empty()) << listed(problems);
  }
}

TEST(LevelCheck, APartDoorCountsTheAtomsOfEveryPart) {
  Scratch scratch;
  const std::string first = replaced(replaced(kSound, R"(<atom x="300" y="60" patrol=""/>)", ""),
                                     R"(angle="90" id="0"/>)", R"(angle="90" id="2"/>)");
  const std::string part1Fixed = scratch.writeLevel(
      "1.1.xml", replaced(first, R"(image="crystal1.png" id="0")", R"(image="crystal2.png" id="2")"));
  const std::string part2 =
      scratch.writeLevel("1.2.xml", replaced(replaced(kSound, R"(<atom x="100" y="60" patrol=""/>)", ""),
                                             R"(<atom x="200" y="60" patrol=""/>)", ""));
  const auto problems = levels::checkLevelFiles({part1Fixed, part2}, levels::Pictures(HALCYRA_RESOURCES_DIR));
  EXPECT_TRUE(problems.empty()) << listed(problems);
}

TEST(LevelCheck, TheToolPrintsEachProblemAndFailsWithStatusOne) {
  Scratch scratch;
  const std::string good = scratch.writeLevel("1.1.xml", kSound);
  const std::string bad =
      scratch.writeLevel("2.1.xml", replaced(kSound, R"(<key x="300")", R"(<key x="300.5")"));
  const std::string out = good + ".out";
  auto run = [&](const std::string& files) {
    const std::string command = std::string("'") + HALCYRA_LEVELCHECK_BINARY + "' --resources '" +
                                HALCYRA_RESOURCES_DIR + "' " + files + " >'" + out + "' 2>&1";
    const int raw = std::system(command.c_str());
    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    return std::make_pair(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, text.str());
  };
  const auto [goodStatus, goodOut] = run("'" + good + "'");
  EXPECT_EQ(goodStatus, 0) << goodOut;
  const auto [badStatus, badOut] = run("'" + good + "' '" + bad + "'");
  EXPECT_EQ(badStatus, 1);
  EXPECT_NE(badOut.find(bad + ":6: <key>: x=\"300.5\" is not a whole number"), std::string::npos) << badOut;
  EXPECT_NE(badOut.find("1 problem(s) in 2 file(s)"), std::string::npos) << badOut;
}

}  // namespace

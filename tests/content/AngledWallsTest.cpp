// Walls at any angle: a room of four slanted pieces closes as an upright one
// does (the checker finds the atom inside unreachable), the same room with a
// side left out lets the orb in, and the planner finds its way into it.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "LevelChecker.h"
#include "RoutePlanner.h"
#include "content/ScratchFolder.h"
#include "engine/core/Angles.h"

namespace {

// The player, the exit's key and two atoms outside; the third atom at
// (150, 200) inside a 64-point room of four pieces turned by `angle`.
std::string partWithRoom(double angle, bool closed) {
  const double a = angle * engine::kPi / 180;
  auto piece = [&](double dx, double dy, double turn) {
    std::ostringstream out;
    out << "  <wall x=\"" << 150 + dx * std::cos(a) - dy * std::sin(a) << "\" y=\""
        << 200 + dx * std::sin(a) + dy * std::cos(a) << "\" angle=\"" << angle + turn
        << "\" flipX=\"false\" image=\"wall.png\"/>\n";
    return out.str();
  };
  std::string walls = piece(0, 32, 0) + piece(0, -32, 0) + piece(-32, 0, 90);
  if (closed) walls += piece(32, 0, 90);
  return R"(<?xml version="1.0" encoding="UTF-8"?>
<level width="480" height="320">
  <walls color="#30C8FF"/>
  <player x="330" y="200"/>
)" + walls +
         R"(  <key x="300" y="90" image="crystal1.png" id="0" angle="0"/>
  <atom x="150" y="200" patrol=""/>
  <atom x="260" y="60" patrol=""/>
  <atom x="380" y="120" patrol=""/>
  <door x="400" y="250" angle="90" id="0"/>
</level>
)";
}

bool reportsTheRoomAtom(const std::vector<levels::Diagnostic>& problems) {
  for (const auto& d : problems)
    if (d.message.find("atom at (150, 200) cannot be reached") != std::string::npos) return true;
  return false;
}

class AngledRoom : public ::testing::TestWithParam<double> {};

TEST_P(AngledRoom, ClosesAndOpensAsAnUprightOne) {
  contenttest::ScratchFolder scratch("angled-walls");
  const levels::Pictures pictures(HALCYRA_RESOURCES_DIR);
  const std::string closed = scratch.writeLevel("1.1.xml", partWithRoom(GetParam(), true));
  EXPECT_TRUE(reportsTheRoomAtom(levels::checkLevelFiles({closed}, pictures))) << "turned " << GetParam();

  const std::string open = scratch.writeLevel("1.1.xml", partWithRoom(GetParam(), false));
  const auto problems = levels::checkLevelFiles({open}, pictures);
  EXPECT_FALSE(reportsTheRoomAtom(problems)) << "turned " << GetParam();
  // The planner walks into the open room for its atom and out to the exit.
  const levels::Plan plan = levels::planLevel(scratch.path() + "/Adventures", 1, 1, pictures);
  EXPECT_TRUE(plan.ok) << plan.problem;
  EXPECT_NE(plan.script.find("atom at (150, 200) taken"), std::string::npos) << plan.script.substr(0, 400);
}

INSTANTIATE_TEST_SUITE_P(Turned, AngledRoom, ::testing::Values(0.0, 30.0, 45.0, 60.0, 135.0),
                         [](const ::testing::TestParamInfo<double>& p) {
                           return "By" + std::to_string(static_cast<int>(p.param)) + "Degrees";
                         });

}  // namespace

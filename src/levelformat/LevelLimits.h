#pragma once
// How much one level part may hold. The game refuses a part beyond these
// (the "Failed to load level" screen, with a log line naming the count) and
// the level checker reports the same, so both read them from here.
//
// The shipped parts hold at most 73 elements, 40 walls, 10 portals, 6 force
// fields, 5 keys, 4 enemies and 3 atoms; a 1,000-wall part already costs
// about 11 ms of a 16.7 ms frame, and tens of thousands of bodies at one point
// overflow the physics world's pair buffer. docs/LEVELS.md gives the
// measurements at these bounds.
#include <cstddef>

namespace levelfile {

// Every element the loader acts on (player, walls, keys, doors, atoms,
// portals, fields, enemies, their points, the space pictures, `level` and
// `walls`).
constexpr int kMaxElementsPerPart = 400;

// Kinds whose objects cost far more than a wall each frame, or that there is
// only one of in play.
struct ElementBound {
  const char* element;
  int most;
};
constexpr ElementBound kElementBounds[] = {
    {"player", 4}, {"enemy", 12}, {"portal", 16}, {"forcefield", 16}, {"atom", 32}, {"key", 32}, {"door", 16},
};

// Positions (x, y) are design points of a 480 x 320 design; a level reaches a
// little past its edges. Far beyond this a body is lost to the physics world.
constexpr double kMaxCoordinate = 10000.0;

// The largest shipped part is 4 KB; a part at the element bound is under 64 KB.
constexpr std::size_t kMaxLevelFileBytes = 1024 * 1024;

}  // namespace levelfile

#pragma once
// What an orb of the player's size can reach from the player's start on the
// static geometry: walls always block, doors block until their keys or
// switches have been reached, force fields switch off in turn so they never
// block for good, enemies are left out, portals carry the orb to their twin.
// Atoms on a patrol can be met anywhere along their path.
#include <set>
#include <vector>

#include "Geometry.h"
#include "KeyGroups.h"
#include "LevelFile.h"

namespace levels {

class ReachGrid {
 public:
  static constexpr double kCell = 2.0;  // points
  static constexpr int kColumns = static_cast<int>(kDesignWidth / kCell);
  static constexpr int kRows = static_cast<int>(kDesignHeight / kCell);

  static Vec centreOf(int cell) { return {(cell % kColumns + 0.5) * kCell, (cell / kColumns + 0.5) * kCell}; }
  static int cellAt(Vec p);  // -1 outside the design
};

struct Reach {
  bool startBlocked = false;
  std::set<const Element*> reached;       // atoms, keys, switches and portals the orb can touch
  std::set<const Element*> doorsOpened;   // doors some reached key group or switch opens
  std::set<const Element*> doorsEntered;  // open exit or part doors the orb can touch
  std::vector<char> reachable;            // per grid cell: the orb's centre can get there
};

// The grid cells whose centre lies within `reach` of the box.
std::vector<int> cellsWithin(const Box& box, double reach);
// The cell nearest to p that `blocked` leaves free, within `within` points; -1 when none.
int nearestFreeCell(Vec p, const std::vector<char>& blocked, double within);

Reach explore(const LevelFile& file, const Pictures& pictures, const KeyGroups& groups);

// The positions an atom passes: its start, then its patrol path.
std::vector<Vec> atomPathSamples(const Element& atom, double step = 4.0);

}  // namespace levels

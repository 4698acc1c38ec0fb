/*
 * Finds what the orb can reach by flooding a grid of cells with its centre, starting from the
 * player. Obstacles are widened by the orb's radius beforehand, so the flood can treat the orb as
 * a point. explore repeats the flood: the keys and switches reached decide which doors open, open
 * doors may free more cells, and it ends when a round opens no new door. The result holds pointers
 * into the LevelFile, which must outlive it.
 */
#include "Reachability.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>

namespace levels {

namespace {

// A cell is closed to the orb's centre when the orb would overlap an obstacle;
// a little slack keeps corridors exactly one orb wide honest.
constexpr double kBlockSlack = 0.5;
// An object counts as touched when the orb comes within this of its body.
constexpr double kTouchSlack = 1.0;

// The grid column or row of a coordinate in cells; values far off the grid
// (hostile files, not a number) clamp to just outside it, so the conversion
// to int stays defined.
int gridIndex(double cells) {
  constexpr double kFarOff = 1 << 20;
  // Written as a negated test so that a value that is not a number ends up here as well. Values
  // between -1 and 0 are cut to 0 by the conversion below.
  if (!(cells > -1.0)) return -1;
  return cells > kFarOff ? static_cast<int>(kFarOff) : static_cast<int>(cells);
}

// The box's bounds, widened by reach, pick the candidate cells; the exact distance to the body
// then keeps those strictly nearer than reach. A box wholly off the grid leaves an empty range and
// no cells.
std::vector<int> cellsNear(const Box& box, double reach) {
  double l, b, r, t;
  box.bounds(l, b, r, t);
  std::vector<int> cells;
  const int c0 = std::max(0, gridIndex((l - reach) / ReachGrid::kCell));
  const int c1 = std::min(ReachGrid::kColumns - 1, gridIndex((r + reach) / ReachGrid::kCell));
  const int r0 = std::max(0, gridIndex((b - reach) / ReachGrid::kCell));
  const int r1 = std::min(ReachGrid::kRows - 1, gridIndex((t + reach) / ReachGrid::kCell));
  for (int row = r0; row <= r1; ++row)
    for (int col = c0; col <= c1; ++col) {
      const int cell = row * ReachGrid::kColumns + col;
      if (box.distanceTo(ReachGrid::centreOf(cell)) < reach) cells.push_back(cell);
    }
  return cells;
}

bool anyReachable(const std::vector<int>& cells, const std::vector<char>& reachable) {
  for (int cell : cells)
    if (reachable[static_cast<size_t>(cell)]) return true;
  return false;
}

// The free cell nearest to p, within a few orb sizes; -1 when there is none.
int nearestFree(Vec p, const std::vector<char>& blocked, double within) {
  int best = -1;
  // Starting from the limit means a cell must be strictly nearer than `within` to count; among
  // equals the first one scanned stays.
  double bestDistance = within;
  const int c = gridIndex(p.x / ReachGrid::kCell), r = gridIndex(p.y / ReachGrid::kCell);
  // Capped at the grid's width, so a huge `within` cannot stretch the loops.
  const int span = std::min(gridIndex(within / ReachGrid::kCell), ReachGrid::kColumns) + 1;
  for (int row = r - span; row <= r + span; ++row)
    for (int col = c - span; col <= c + span; ++col) {
      if (row < 0 || col < 0 || row >= ReachGrid::kRows || col >= ReachGrid::kColumns) continue;
      const int cell = row * ReachGrid::kColumns + col;
      if (blocked[static_cast<size_t>(cell)]) continue;
      const double d = distance(ReachGrid::centreOf(cell), p);
      if (d < bestDistance) bestDistance = d, best = cell;
    }
  return best;
}

}  // namespace

std::vector<int> cellsWithin(const Box& box, double reach) { return cellsNear(box, reach); }
int nearestFreeCell(Vec p, const std::vector<char>& blocked, double within) {
  return nearestFree(p, blocked, within);
}

int ReachGrid::cellAt(Vec p) {
  // The test is negated so that a coordinate that is not a number also gives -1, before the
  // conversions to int.
  if (!(p.x >= 0 && p.y >= 0 && p.x < kDesignWidth && p.y < kDesignHeight)) return -1;
  return static_cast<int>(p.y / kCell) * kColumns + static_cast<int>(p.x / kCell);
}

// The start, then points along each leg no more than `step` apart unless the cap applies. From
// (0,0) to (10,0) with step 4 the leg is cut in ceil(2.5) = 3, giving x = 0, 3.33, 6.67 and 10. A
// circular patrol closes at its first point, not at the start position.
std::vector<Vec> atomPathSamples(const Element& atom, double step) {
  std::vector<Vec> stops;
  stops.push_back({atom.x, atom.y});
  for (const Vec& p : atom.points) stops.push_back(p);
  if (atom.patrol == "Circular" && atom.points.size() > 1) stops.push_back(atom.points.front());
  std::vector<Vec> samples;
  samples.push_back(stops.front());
  for (size_t i = 1; i < stops.size(); ++i) {
    const Vec a = stops[i - 1], b = stops[i];
    // The cap is applied while the count is still a double, so the conversion to int stays in
    // range. Stops on the same spot give 0 and are raised to one sample.
    const double steps = std::min(std::ceil(distance(a, b) / step), kMostSamplesPerSegment);
    const int n = steps >= 1 ? static_cast<int>(steps) : 1;
    for (int k = 1; k <= n; ++k) samples.push_back({a.x + (b.x - a.x) * k / n, a.y + (b.y - a.y) * k / n});
  }
  return samples;
}

Reach explore(const LevelFile& file, const Pictures& pictures, const KeyGroups& groups) {
  Reach reach;
  const size_t cellCount = static_cast<size_t>(ReachGrid::kColumns * ReachGrid::kRows);
  const double radius = orbRadius(pictures);
  reach.reachable.assign(cellCount, 0);

  std::vector<char> walls(cellCount, 0);
  for (const Element* wall : file.all(ElementKind::Wall))
    if (auto box = bodyBox(*wall, pictures))
      for (int cell : cellsNear(*box, radius + kBlockSlack)) walls[static_cast<size_t>(cell)] = 1;

  // `blocks` are the cells a door closes. `touches` reaches kTouchSlack further, which takes in a
  // rim of cells outside the blocked ones from which the orb can touch a door that still stops it.
  struct Door {
    const Element* element;
    std::vector<int> blocks, touches;
  };
  std::vector<Door> doors;
  for (const Element* door : file.all(ElementKind::Door))
    if (auto box = bodyBox(*door, pictures))
      doors.push_back(
          {door, cellsNear(*box, radius + kBlockSlack), cellsNear(*box, radius + kBlockSlack + kTouchSlack)});

  // Everything the orb can touch, by the cells from which it touches it.
  std::map<const Element*, std::vector<int>> touchCells;
  for (const Element& e : file.elements) {
    if (e.kind == ElementKind::Atom) {
      auto box = bodyBox(e, pictures);
      if (!box) continue;
      std::vector<int> cells;
      // An atom can be met anywhere on its way, so its box is set down at each sample and the
      // cells of all of them are gathered.
      for (const Vec& at : atomPathSamples(e)) {
        Box moved = *box;
        moved.centre = at;
        for (int cell : cellsNear(moved, radius + kTouchSlack)) cells.push_back(cell);
      }
      // Neighbouring samples share many cells; sorting first lets unique drop the repeats.
      std::sort(cells.begin(), cells.end());
      cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
      touchCells[&e] = std::move(cells);
    } else if (e.kind == ElementKind::Key || e.kind == ElementKind::Portal) {
      if (auto box = bodyBox(e, pictures)) touchCells[&e] = cellsNear(*box, radius + kTouchSlack);
    }
  }
  const std::vector<const Element*> portals = file.all(ElementKind::Portal);
  // The first other portal with the same id at a different position; one lying on the same spot
  // does not count. Gives nullptr for a portal without a partner.
  auto twinOf = [&](const Element* portal) -> const Element* {
    for (const Element* other : portals)
      if (other != portal && other->id == portal->id && (other->x != portal->x || other->y != portal->y))
        return other;
    return nullptr;
  };

  const Element* player = file.first(ElementKind::Player);
  // Without a player nothing is flooded: no cell is reachable and the sets stay empty.
  if (!player) return reach;
  const Vec start{player->x, std::max(0.0, player->y)};

  std::set<const Element*> open;
  // Each round floods afresh with the doors opened so far. Say a switch opens a door with id -1:
  // round one reaches the switch, round two floods through the doorway, and if that opens nothing
  // more the loop ends. It must end, since `open` grows by at least one door in every round that
  // continues.
  for (;;) {
    std::vector<char> blocked = walls;
    for (const Door& door : doors)
      if (!open.count(door.element) || door.element->id >= 0)  // open exit and part doors still stop the orb
        for (int cell : door.blocks) blocked[static_cast<size_t>(cell)] = 1;

    std::vector<char>& seen = reach.reachable;
    std::fill(seen.begin(), seen.end(), 0);
    std::deque<int> queue;
    // Puts p's cell in the queue, or the nearest free one within an orb radius when p is blocked
    // or off the grid. It returns true for a cell already seen too; false means no free cell was
    // found.
    auto seed = [&](Vec p) {
      const int cell = ReachGrid::cellAt(p);
      const int from =
          (cell >= 0 && !blocked[static_cast<size_t>(cell)]) ? cell : nearestFree(p, blocked, radius);
      if (from >= 0 && !seen[static_cast<size_t>(from)]) {
        seen[static_cast<size_t>(from)] = 1;
        queue.push_back(from);
      }
      return from >= 0;
    };
    reach.startBlocked = !seed(start);
    std::set<const Element*> portalsTaken;
    // Alternates between flooding and portals: the queue must run dry before the portals are
    // tested, and a portal's exit may bring further portals within reach. Each portal is taken
    // once a round, which bounds the loop.
    for (;;) {
      while (!queue.empty()) {
        const int cell = queue.front();
        queue.pop_front();
        const int col = cell % ReachGrid::kColumns, row = cell / ReachGrid::kColumns;
        const int next[4][2] = {{col + 1, row}, {col - 1, row}, {col, row + 1}, {col, row - 1}};
        for (const auto& n : next) {
          if (n[0] < 0 || n[1] < 0 || n[0] >= ReachGrid::kColumns || n[1] >= ReachGrid::kRows) continue;
          const size_t to = static_cast<size_t>(n[1] * ReachGrid::kColumns + n[0]);
          if (blocked[to] || seen[to]) continue;
          seen[to] = 1;
          queue.push_back(static_cast<int>(to));
        }
      }
      bool teleported = false;
      for (const Element* portal : portals) {
        if (portalsTaken.count(portal) || !anyReachable(touchCells[portal], seen)) continue;
        portalsTaken.insert(portal);
        // seed stands left of the || so that it runs even after another portal has already set
        // teleported.
        if (const Element* twin = twinOf(portal)) teleported = seed({twin->x, twin->y}) || teleported;
      }
      if (!teleported) break;
    }

    // Rebuilt from this round's flood, before the doors are judged by it.
    reach.reached.clear();
    for (const auto& [element, cells] : touchCells)
      if (anyReachable(cells, seen)) reach.reached.insert(element);

    // Which doors the reached keys and switches open.
    std::set<int> openIds;
    // An unbalanced group opens nothing. The first group is complete once the keys reached make up
    // the needed number, the inner group when all of its collected keys are reached.
    auto groupOpens = [&](const KeyGroup& group, bool needsAll) {
      if (!group.balances()) return;
      int got = 0;
      for (const Element* key : group.collected) got += reach.reached.count(key) ? 1 : 0;
      const bool complete =
          needsAll ? got == static_cast<int>(group.collected.size()) : got >= group.needed();
      if (complete)
        for (int id : group.idsOpened()) openIds.insert(id);
    };
    groupOpens(groups.first, false);
    groupOpens(groups.inner, true);
    // Switches need no group: each one reached opens the doors with its own id.
    for (const Element* sw : groups.switches)
      if (reach.reached.count(sw)) openIds.insert(sw->id);

    bool changed = false;
    for (const Door& door : doors)
      if (openIds.count(door.element->id) && !open.count(door.element)) {
        open.insert(door.element);
        changed = true;
      }
    if (!changed) break;
  }

  // A door with an id of 0 or more counts as entered when it is open and the orb can stand in one
  // of its touch cells, as its own cells stay blocked.
  reach.doorsOpened = open;
  for (const Door& door : doors)
    if (door.element->id >= 0 && open.count(door.element) && anyReachable(door.touches, reach.reachable))
      reach.doorsEntered.insert(door.element);
  return reach;
}

}  // namespace levels

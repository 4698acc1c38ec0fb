/*
 * Plans a script of touches that clears a level and leaves it. planLevel() follows the parts by
 * the door each one is left through and gives every part its own PartPlanner. The planner
 * repeatedly picks the cheapest target with route(), smooths and times the way in walk() and
 * followLeg(), and books what was picked up in collect(), which opens doors for the next search.
 * Frame number and currency run on from part to part, so a part can only be planned once the one
 * before it is finished.
 */
#include "RoutePlanner.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <queue>
#include <set>
#include <sstream>

#include "Geometry.h"
#include "KeyGroups.h"
#include "LevelFile.h"
#include "Reachability.h"

namespace levels {

namespace {

constexpr int kColumns = ReachGrid::kColumns;
constexpr int kRows = ReachGrid::kRows;
constexpr size_t kCells = static_cast<size_t>(kColumns * kRows);

// The orb follows the marker's trail this many frames behind the touch (range).
constexpr int kLagMin = 8, kLagMax = 40;
// Frames the touch rests at a turn of the path and at its end.
constexpr int kCornerHold = 6, kArrivalHold = 24;
// An atom drifts 1.92 m/s; an enemy patrols at half of 3.2 m/s x its kind's factor.
constexpr double kAtomStep = 1.92 * 32 / 60;
// Touch points of the HUD buttons in a 480 x 320 window.
const char* const kPowerUpButton = "455 295";
const char* const kFreezeButton = "240 190";
constexpr int kFreezeFrames = 600;
// At 60 frames a second these are the 4 seconds off that fieldOn() gives each 9-second cycle.
constexpr int kFieldOffFrames = 240;
// The starting currency pays for three freezes; after that 50 collected atoms, at 2 each, buy one
// more.
constexpr int kAtomCurrency = 300, kPowerUpCost = 100, kAtomWorthMedium = 2;

// Whether a force field with start delay `delay` is on `t` seconds after its part began.
bool fieldOn(double delay, double t) {
  // With delay 0 the field is on until 3.025 s, off until 7.025 s, on until 12.025 s, and so on.
  // Times before the delay has passed count as on too, so a crossing is never planned there.
  const double first = delay + 0.025;
  if (t < first + 3) return true;
  return std::fmod(t - (first + 3), 9.0) >= 4.0;
}

// Positions frame by frame of something following a patrol (an atom, or an
// enemy until it is frozen), from its start.
std::vector<Vec> patrolTrack(const Element& e, double step, int frames) {
  // track[f] is the position f frames after the start. The target changes once it is less than 10
  // points away, so corners are cut rather than reached. Without patrol points the track repeats
  // the start for each frame.
  std::vector<Vec> track;
  Vec at{e.x, e.y};
  int index = 0, direction = 1;
  const auto& points = e.points;
  for (int f = 0; f < frames; ++f) {
    track.push_back(at);
    if (points.empty()) continue;
    if (distance(at, points[static_cast<size_t>(index)]) < 10) {
      index += direction;
      if (index < 0 || index >= static_cast<int>(points.size())) {
        if (e.patrol == "Circular") index = 0;
        else {
          // Turns back at either end. With three points, index 3 becomes 3 - 2 = 1 and index -1
          // becomes 1. With a single point the result falls outside again, and the clamp returns
          // it to 0.
          direction = -direction;
          index += 2 * direction;
          index = std::clamp(index, 0, static_cast<int>(points.size()) - 1);
        }
      }
    }
    const Vec to = points[static_cast<size_t>(index)];
    const double d = distance(at, to);
    // Standing exactly on the point would divide by zero.
    if (d > 1e-9) {
      at.x += (to.x - at.x) / d * step;
      at.y += (to.y - at.y) / d * step;
    }
  }
  return track;
}

// Points per frame: 1.6 x 32 / 60 is about 0.85, and about 1.11 for kind 2.
double enemyPatrolStep(int kind) { return 0.5 * 3.2 * (kind == 2 ? 1.3 : 1.0) * 32 / 60; }

// Script coordinates count y from the opposite edge to the level's, so each point written to the
// script has to go through this flip. Fixed notation keeps exponents out of the text.
std::string pt(Vec p) {
  std::ostringstream out;
  out.setf(std::ios::fixed);
  out.precision(1);
  out << p.x << " " << (kDesignHeight - p.y);
  return out.str();
}

// Plans one part, for a single run(): doors opened, things collected and the last freeze stay in
// the object, so another attempt needs a new planner. It keeps references to its arguments and
// pointers into the file's elements, which must outlive it.
class PartPlanner {
 public:
  PartPlanner(const LevelFile& file, const Pictures& pictures, const PlanOptions& options, int startFrame,
              int& currency, std::ostringstream& script, std::vector<std::string>& notes)
      : file_(file), pictures_(pictures), options_(options), frame_(startFrame), currency_(currency),
        script_(script), notes_(notes) {
    radius_ = orbRadius(pictures);
    groups_ = countKeys(file);
    // The frame at which this part's clock reads zero, taken to lie as far before its start frame
    // as clockOrigin lies before firstFrame. For the first part it equals clockOrigin.
    origin_ = startFrame - (options.firstFrame - options.clockOrigin);
    build();
  }

  // Plans and writes the part; false with `problem` set when it cannot.
  bool run(bool blockEnemies, std::string& problem, int& leaveThrough) {
    blockEnemies_ = blockEnemies;
    if (blockEnemies_) markEnemies();
    const Element* player = file_.first(ElementKind::Player);
    if (!player) return fail(problem, "no player");
    at_ = {player->x, std::max(0.0, player->y)};
    std::vector<char> blocked = blockedNow();
    int cell = nearestFreeCell(at_, blocked, radius_);
    if (cell < 0) return fail(problem, "the player starts in a wall");

    // The freeze comes before the first touch, because its taps move frame_ on and the orb's touch
    // must be written after them.
    if (!file_.all(ElementKind::Enemy).empty() && options_.freezeEnemies) freeze(false);
    say(frame_, "down " + pt(at_));
    touching_ = true;

    // Each round collects one target or touches one switch. The list is rebuilt every time since a
    // walk also picks up what it passes, and the bound ends a run in which switches keep toggling.
    for (int guard = 0; guard < 64; ++guard) {
      std::vector<const Element*> remaining;
      for (const Element& e : file_.elements)
        if ((e.kind == ElementKind::Atom || (e.kind == ElementKind::Key && !isSwitchImage(e.image))) &&
            !collected_.count(&e))
          remaining.push_back(&e);
      if (remaining.empty()) break;
      // The nearest target the orb can get to now.
      const Element* best = nullptr;
      std::vector<Step> bestPath;
      double bestCost = 1e18;
      for (const Element* target : remaining) {
        double cost = 0;
        auto path = route(goalCellsOf(*target), cost);
        // A failed route leaves cost at 0, so the empty path has to be ruled out or it would win
        // as the cheapest.
        if (!path.empty() && cost < bestCost) best = target, bestPath = path, bestCost = cost;
      }
      if (best) {
        script_ << "# to the " << elementName(best->kind) << " at (" << best->x << ", " << best->y << ")\n";
        walk(bestPath);
        // The walk ends somewhere on the patrol path, not necessarily where the atom is, so the
        // orb rests there until it drifts by.
        if (best->kind == ElementKind::Atom && !best->points.empty()) waitForAtom(*best);
        collect(best);
        continue;
      }
      // Counts with the doors as they stand at the call; useASwitch() calls it while a switch is
      // toggled on trial.
      auto reachableTargets = [&] {
        int gain = 0;
        for (const Element* t : remaining) {
          double c = 0;
          gain += route(goalCellsOf(*t), c).empty() ? 0 : 1;
        }
        return gain;
      };
      if (!useASwitch(reachableTargets)) {
        std::ostringstream why;
        why << "cannot get to the " << elementName(remaining.front()->kind) << " at (" << remaining.front()->x << ", "
            << remaining.front()->y << ") from (" << at_.x << ", " << at_.y << ")";
        return fail(problem, why.str());
      }
    }
    // Leave: the exit, else the door to the next part; switches open the way.
    const Element* way = nullptr;
    std::vector<Step> path;
    for (int guard = 0; guard < 8; ++guard) {
      way = nullptr;
      // An open exit, id 0, wins over a part door whatever their order; otherwise the first open
      // part door is taken.
      for (const Element* d : file_.all(ElementKind::Door))
        if (d->id >= 0 && open_.count(d) && (!way || d->id == 0)) way = d;
      double cost = 0;
      if (way) path = route(doorTouchCells(*way), cost);
      if (way && !path.empty()) break;
      auto openWaysOut = [&] {
        int gain = 0;
        for (const Element* d : file_.all(ElementKind::Door)) {
          double c = 0;
          gain += (d->id >= 0 && open_.count(d) && !route(doorTouchCells(*d), c).empty()) ? 1 : 0;
        }
        return gain;
      };
      // Breaking off keeps the last `way` and `path`, from which the checks below choose the
      // message.
      if (!useASwitch(openWaysOut)) break;
    }
    if (!way) return fail(problem, "no exit or part door opens");
    if (path.empty()) return fail(problem, "cannot get to the open door");
    // The path ends beside the door, as its own cells stay blocked even when it is open. The last
    // stretch therefore goes straight to its centre with moveTo(), which ignores the grid.
    walk(path);
    // Into the door itself.
    // The orb stands at the door (the last leg ended with a hold): in now.
    moveTo({way->x, way->y}, 12);
    frame_ += 2;
    say(frame_, "up " + pt(touch_));
    touching_ = false;
    // 0 ends the level; another id is the number of the part to plan next.
    leaveThrough = way->id;
    return true;
  }

  int frame() const { return frame_; }

 private:
  struct Step {
    Vec at;
    bool teleported = false;  // the orb arrives here through a portal
  };

  bool fail(std::string& problem, const std::string& why) {
    problem = why;
    return false;
  }

  void say(int frame, const std::string& event) { script_ << frame << " " << event << "\n"; }

  // Prepares the per-cell maps once, so that route() and lineClear() need only lookups. Doors keep
  // separate cell lists because they open and close during planning, while walls_ stays fixed.
  void build() {
    walls_.assign(kCells, 0);
    comfort_.assign(kCells, 0);
    for (const Element* w : file_.all(ElementKind::Wall))
      if (auto box = bodyBox(*w, pictures_)) {
        for (int c : cellsWithin(*box, radius_ + 0.5)) walls_[static_cast<size_t>(c)] = 1;
        // A wider ring of 7 points that stays open but costs more in route(), which draws paths to
        // the middle of corridors.
        for (int c : cellsWithin(*box, radius_ + 7)) comfort_[static_cast<size_t>(c)] = 1;
      }
    enemies_.assign(kCells, 0);
    // Both maps hold an index, into portals_ and fields_ respectively, with -1 for none. Where two
    // zones overlap, the later element in the file wins.
    avoid_.assign(kCells, -1);
    fieldOf_.assign(kCells, -1);
    for (const Element& e : file_.elements) {
      auto box = bodyBox(e, pictures_);
      if (!box) continue;
      if (e.kind == ElementKind::Door) {
        doors_.push_back(&e);
        doorCells_[&e] = cellsWithin(*box, radius_ + 0.5);
        for (int c : cellsWithin(*box, radius_ + 7)) comfort_[static_cast<size_t>(c)] = 1;
      } else if (e.kind == ElementKind::Portal) {
        portals_.push_back(&e);
        for (int c : cellsWithin(*box, radius_ + 3)) avoid_[static_cast<size_t>(c)] = static_cast<int>(portals_.size()) - 1;
      } else if (e.kind == ElementKind::Key && isSwitchImage(e.image)) {
        switchCells_[&e] = cellsWithin(*box, radius_ + 1);
      } else if (e.kind == ElementKind::ForceField) {
        fields_.push_back(&e);
        for (int c : cellsWithin(*box, radius_ + 4)) fieldOf_[static_cast<size_t>(c)] = static_cast<int>(fields_.size()) - 1;
      }
    }
    // The same cells looked up the other way round, from cell to switch.
    for (const auto& [sw, cells] : switchCells_)
      for (int c : cells) switchAt_[c] = sw;
  }

  // Closes each spot an enemy may hold when the first freeze takes effect. The exact moment is
  // uncertain, so the whole patrol from the clock's origin up to that time, with the slack added,
  // is swept.
  void markEnemies() {
    const int frames = options_.firstFrame - options_.clockOrigin + options_.clockSlack + 10;
    for (const Element* e : file_.all(ElementKind::Enemy))
      for (const Vec& p : patrolTrack(*e, enemyPatrolStep(e->id), frames)) {
        // A box without size makes the distance count from the enemy's centre; the second radius
        // in the reach stands for its body.
        Box around{p, 0, 0, 0};
        for (int c : cellsWithin(around, radius_ * 2 + options_.enemyMargin)) enemies_[static_cast<size_t>(c)] = 1;
      }
  }

  // Built anew at each call, as open_ changes with keys, with switches and during the trials in
  // useASwitch(). Doors with an id of 0 or more block even when open: the orb touches them but
  // does not pass.
  std::vector<char> blockedNow() const {
    std::vector<char> blocked = walls_;
    for (const Element* d : doors_)
      if (d->id >= 0 || !open_.count(d))
        for (int c : doorCells_.at(d)) blocked[static_cast<size_t>(c)] = 1;
    if (blockEnemies_)
      for (size_t c = 0; c < kCells; ++c) blocked[c] = blocked[c] || enemies_[c];
    return blocked;
  }

  std::set<int> goalCellsOf(const Element& target) const {
    std::set<int> goals;
    auto box = bodyBox(target, pictures_);
    if (!box) return goals;
    // The orb comes to rest a few points short of the touch, so the touch
    // aims inside the object's body where it can, else as deep as the walls allow.
    const std::vector<char> blocked = blockedNow();
    auto addInside = [&](const Box& b) {
      // Tries the deepest reach first and stops at the first that leaves a free cell. For a radius
      // of 9.6 the steps are 0.5, 3 and 4.6 points, so an object partly behind a wall is still
      // approached as closely as possible.
      for (double reach : {0.5, 3.0, radius_ - 5}) {
        bool any = false;
        for (int c : cellsWithin(b, reach))
          if (!blocked[static_cast<size_t>(c)]) goals.insert(c), any = true;
        if (any) return;
      }
    };
    if (target.kind == ElementKind::Atom && !target.points.empty()) {
      // Each sample of the path adds its own goals, so the route may end wherever the patrol is
      // cheapest to meet.
      for (const Vec& p : atomPathSamples(target, 8)) {
        Box moved = *box;
        moved.centre = p;
        moved.halfWidth = moved.halfHeight = 4;  // near the path itself
        addInside(moved);
      }
      return goals;
    }
    addInside(*box);
    return goals;
  }

  std::set<int> doorTouchCells(const Element& door) const {
    std::set<int> goals;
    // The set includes cells the door itself blocks; route() accepts only unblocked goals, which
    // leaves the rim around it.
    if (auto box = bodyBox(door, pictures_))
      for (int c : cellsWithin(*box, radius_ + 2.5)) goals.insert(c);
    return goals;
  }

  // Cheapest way from the orb to any goal cell, over the grid and through portals.
  std::vector<Step> route(const std::set<int>& goals, double& cost, const Element* allowSwitch = nullptr) const {
    // A Dijkstra search over the eight neighbours, with costs counted in cells. `cost` is written
    // only on success. The steps returned leave out the start cell, and a portal jump shows up as
    // the entry cell followed by a step marked teleported.
    const std::vector<char> blocked = blockedNow();
    const int start = nearestFreeCell(at_, blocked, radius_ * 1.5);
    if (start < 0 || goals.empty()) return {};
    std::vector<double> best(kCells, 1e18);
    std::vector<int> previous(kCells, -1);
    std::vector<char> viaPortal(kCells, 0);
    using Item = std::pair<double, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<Item>> open;
    best[static_cast<size_t>(start)] = 0;
    open.push({0, start});
    int reached = -1;
    while (!open.empty()) {
      const auto [d, cell] = open.top();
      open.pop();
      // An improved cell is pushed again rather than updated in the queue, so older and dearer
      // entries are dropped here.
      if (d > best[static_cast<size_t>(cell)]) continue;
      // Cells leave the queue in order of cost, so the first goal taken out is the cheapest one.
      if (goals.count(cell) && !blocked[static_cast<size_t>(cell)]) {
        reached = cell;
        break;
      }
      const int col = cell % kColumns, row = cell / kColumns;
      const int inPortal = avoid_[static_cast<size_t>(cell)];
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          if (!dx && !dy) continue;
          const int nc = col + dx, nr = row + dy;
          if (nc < 0 || nr < 0 || nc >= kColumns || nr >= kRows) continue;
          const int next = nr * kColumns + nc;
          if (blocked[static_cast<size_t>(next)]) continue;
          // A diagonal needs both cells beside it free, or the orb would clip a corner.
          if (dx && dy && (blocked[static_cast<size_t>(row * kColumns + nc)] || blocked[static_cast<size_t>(nr * kColumns + col)]))
            continue;
          // Other switches act as walls, because running over one would toggle doors the plan
          // takes as fixed.
          auto sw = switchAt_.find(next);
          if (sw != switchAt_.end() && sw->second != allowSwitch && !goals.count(next)) {
            // Stepping off a switch the orb stands on is fine; stepping onto one is not.
            auto here = switchAt_.find(cell);
            if (here == switchAt_.end() || here->second != sw->second) continue;
          }
          // A diagonal step near a wall costs 1.4142 x 2.5, about 3.5, so a detour through open
          // space is often cheaper.
          double step = (dx && dy ? 1.4142 : 1.0) * (comfort_[static_cast<size_t>(next)] ? 2.5 : 1.0);
          const int portal = avoid_[static_cast<size_t>(next)];
          int to = next;
          bool teleport = false;
          // Only entering a zone from outside teleports. Moving on within the same zone does not,
          // which lets the orb walk away from the twin where it has just arrived.
          if (portal >= 0 && portal != inPortal && !goals.count(next)) {
            const Element* twin = twinOf(portals_[static_cast<size_t>(portal)]);
            if (!twin) continue;
            to = nearestFreeCell({twin->x, twin->y}, blocked, radius_);
            if (to < 0) continue;
            teleport = true;
            // A jump costs as much as 40 straight cells, so it is taken only when it saves more
            // than that or is the only way.
            step += 40;
          }
          const double nd = d + step;
          if (nd < best[static_cast<size_t>(to)]) {
            best[static_cast<size_t>(to)] = nd;
            // Entry cell 5 is stored as -7 and read back as -2 - (-7) = 5. The offset keeps even
            // cell 0 apart from the -1 that means no predecessor.
            previous[static_cast<size_t>(to)] = teleport ? -2 - next : cell;  // a teleport remembers the entry cell
            viaPortal[static_cast<size_t>(to)] = teleport;
            open.push({nd, to});
          }
        }
    }
    if (reached < 0) return {};
    cost = best[static_cast<size_t>(reached)];
    // Walk back; a teleport step is stored as the entry cell, then the cell before it.
    std::vector<Step> steps;
    int cell = reached;
    std::map<int, int> entryBefore;  // entry cell -> the cell the orb came from
    while (cell != start && cell >= 0) {
      steps.push_back({ReachGrid::centreOf(cell), viaPortal[static_cast<size_t>(cell)] != 0});
      const int p = previous[static_cast<size_t>(cell)];
      if (p <= -2) {
        const int entry = -2 - p;
        steps.push_back({ReachGrid::centreOf(entry), false});
        // The entry cell was reached from a neighbour with a known best.
        int from = -1;
        double fromBest = 1e18;
        const int col = entry % kColumns, row = entry / kColumns;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            const int nc = col + dx, nr = row + dy;
            if (nc < 0 || nr < 0 || nc >= kColumns || nr >= kRows || (!dx && !dy)) continue;
            const int n = nr * kColumns + nc;
            if (avoid_[static_cast<size_t>(n)] == avoid_[static_cast<size_t>(entry)]) continue;
            if (best[static_cast<size_t>(n)] < fromBest) fromBest = best[static_cast<size_t>(n)], from = n;
          }
        cell = from;
      } else {
        cell = p;
      }
    }
    std::reverse(steps.begin(), steps.end());
    return steps;
  }

  const Element* twinOf(const Element* portal) const {
    for (const Element* other : portals_)
      if (other != portal && other->id == portal->id && (other->x != portal->x || other->y != portal->y)) return other;
    return nullptr;
  }

  // Free for a straight touch line: no wall, no closed door, nothing to avoid.
  bool lineClear(Vec a, Vec b) const {
    // Reads the copy that smooth() made, because many lines are tested per leg; smooth() must have
    // refreshed it first.
    const std::vector<char>& blocked = cachedBlocked_;
    const double n = std::max(1.0, std::ceil(distance(a, b)));
    // -2 stands for no cell seen yet, since -1 already means a cell without a field.
    int field = -2;
    for (int i = 0; i <= n; ++i) {
      const Vec p{a.x + (b.x - a.x) * i / n, a.y + (b.y - a.y) * i / n};
      const int c = ReachGrid::cellAt(p);
      if (c < 0 || blocked[static_cast<size_t>(c)] || avoid_[static_cast<size_t>(c)] >= 0 || switchAt_.count(c))
        return false;
      const int f = fieldOf_[static_cast<size_t>(c)];
      if (field != -2 && f != field) return false;  // keep field crossings on the planned cells
      field = f;
    }
    return true;
  }

  // Greedy shortening: from each kept point it jumps to the farthest one in clear line, or else to
  // the next. That next point needs no test, as the route already joins the two. The first and
  // last points are kept.
  std::vector<Vec> smooth(const std::vector<Vec>& points) {
    if (points.size() < 3) return points;
    cachedBlocked_ = blockedNow();
    std::vector<Vec> out{points.front()};
    size_t i = 0;
    while (i + 1 < points.size()) {
      size_t j = i + 1;
      for (size_t k = points.size() - 1; k > i + 1; --k)
        if (lineClear(points[i], points[k])) {
          j = k;
          break;
        }
      out.push_back(points[j]);
      i = j;
    }
    return out;
  }

  // Cuts the steps into legs at each teleport. It relies on route() placing the entry cell right
  // before the teleported step, so the last point of the leg identifies the portal.
  void walk(const std::vector<Step>& steps) {
    std::vector<Vec> leg;
    for (size_t i = 0; i < steps.size(); ++i) {
      if (steps[i].teleported) {
        // Into the portal (the last point of the leg), then out of its twin.
        followLeg(smooth(leg));
        const Vec entry = leg.empty() ? at_ : leg.back();
        const Element* portal = nullptr;
        const int c = ReachGrid::cellAt(entry);
        if (c >= 0 && avoid_[static_cast<size_t>(c)] >= 0) portal = portals_[static_cast<size_t>(avoid_[static_cast<size_t>(c)])];
        if (portal) moveTo({portal->x, portal->y}, 6);
        // The orb trails by up to 40 frames, so the touch rests for 70 before it is lifted and set
        // down again at the twin.
        frame_ += kLagMax + 30;
        say(frame_, "up " + pt(touch_));
        const Element* twin = portal ? twinOf(portal) : nullptr;
        at_ = twin ? Vec{twin->x, twin->y} : steps[i].at;
        touch_ = at_;
        frame_ += 10;
        say(frame_, "down " + pt(at_));
        leg.clear();
        leg.push_back(at_);
        leg.push_back(steps[i].at);
        continue;
      }
      leg.push_back(steps[i].at);
    }
    followLeg(smooth(leg));
  }

  // The touch moves along the points at touch speed, one move a frame,
  // waiting before force fields until they are off for the whole crossing.
  void followLeg(const std::vector<Vec>& points) {
    // Works in two passes: first it lays out one position per frame, holds included, then it
    // writes them as moves. The full track is needed in advance to know how long a field crossing
    // lasts.
    if (points.empty()) return;
    if (!touching_) {
      say(frame_, "down " + pt(at_));
      touching_ = true;
    }
    touch_ = at_;
    // Points a frame apart along the leg.
    // The marker flies straight at the touch, so a turn is held for a few
    // frames to let it (and the trail it lays) reach the corner first; the
    // end of a leg is held until the orb itself has arrived.
    std::vector<Vec> track;
    Vec from = at_;
    for (size_t v = 0; v < points.size(); ++v) {
      const Vec to = points[v];
      const double d = distance(from, to);
      // At a speed of 4, a distance of 25 points takes 7 frames. A point equal to the last one
      // gives 0 and gets no hold either.
      const int n = static_cast<int>(std::ceil(d / options_.touchSpeed));
      for (int k = 1; k <= n; ++k) track.push_back({from.x + (to.x - from.x) * k / n, from.y + (to.y - from.y) * k / n});
      int hold = kArrivalHold;
      if (v + 1 < points.size()) {
        const Vec next = points[v + 1];
        // The remainder wraps the angle into half a turn each way: from 170 to -170 degrees is a
        // turn of 20, not 340. Turns above 0.45 radians, about 26 degrees, are held.
        const double turn = std::fabs(std::remainder(std::atan2(next.y - to.y, next.x - to.x) -
                                                         std::atan2(to.y - from.y, to.x - from.x),
                                                     2 * 3.14159265358979323846));
        hold = turn > 0.45 ? kCornerHold : 0;
      }
      if (n > 0)
        for (int k = 0; k < hold; ++k) track.push_back(to);
      from = to;
    }
    for (size_t i = 0; i < track.size(); ++i) {
      const int c = ReachGrid::cellAt(track[i]);
      const int field = c >= 0 ? fieldOf_[static_cast<size_t>(c)] : -1;
      // A leg that begins inside a field counts as entering it, because the first point has no
      // predecessor. The clamp keeps the index valid when the previous point lay off the grid.
      const int before = i > 0 ? fieldOf_[static_cast<size_t>(std::max(0, ReachGrid::cellAt(track[i - 1])))] : -1;
      if (field >= 0 && field != before) {
        size_t j = i;
        while (j < track.size() && ReachGrid::cellAt(track[j]) >= 0 &&
               fieldOf_[static_cast<size_t>(ReachGrid::cellAt(track[j]))] == field)
          ++j;
        // A target just behind a field (an alcove) means coming back through
        // it: wait for an off time long enough for the way in and out at once.
        const int crossing = static_cast<int>(j - i);
        // The rest of the leg plus the way back through the field. With a slack of 10 the limit is
        // 240 - 20 - 40 = 180 frames; a longer trip waits for the single crossing only.
        const int inAndOut = static_cast<int>(track.size() - i) + crossing;
        waitForField(*fields_[static_cast<size_t>(field)], inAndOut <= kFieldOffFrames - 2 * options_.clockSlack - kLagMax
                                                              ? inAndOut
                                                              : crossing);
      }
      // Comes before the frame advances, so the freeze taps fall between two moves and the
      // script's frames stay in order.
      refreezeIfDue();
      ++frame_;
      touch_ = track[i];
      say(frame_, "move " + pt(touch_));
      // Anything the orb passes over is picked up on the way.
      if (c >= 0) passOver(c);
    }
    at_ = touch_;
  }

  // Moves the touch in a straight line with no look at walls, fields or pickups, and leaves at_
  // alone, so the caller has to set that when it matters.
  void moveTo(Vec target, int frames) {
    const Vec from = touch_;
    for (int k = 1; k <= frames; ++k) {
      ++frame_;
      touch_ = {from.x + (target.x - from.x) * k / frames, from.y + (target.y - from.y) * k / frames};
      say(frame_, "move " + pt(touch_));
    }
  }

  void waitForField(const Element& field, int crossing) {
    // The orb may follow anywhere from 8 to 40 frames behind. With a crossing of 20 and a slack of
    // 10, the field must be off from start - 2 to start + 70.
    auto clear = [&](int start) {
      for (int f = start + kLagMin - options_.clockSlack; f <= start + crossing + kLagMax + options_.clockSlack; f += 2)
        if (fieldOn(field.delay, (f - origin_) / 60.0)) return false;
      return true;
    };
    // The search covers 1200 frames, more than two full cycles of 540, and the bound ends it when
    // the crossing fits no off time.
    int start = frame_;
    while (!clear(start) && start < frame_ + 1200) ++start;
    if (start > frame_) waitUntil(start);
  }

  // Simulates the patrol for several clock errors within the slack and waits for the latest of the
  // first meetings, so that the atom has come by whichever error holds.
  void waitForAtom(const Element& atom) {
    auto box = bodyBox(atom, pictures_);
    if (!box) return;
    const auto track = patrolTrack(atom, kAtomStep, 6000);
    int until = frame_ + kLagMax;
    for (int offset = -options_.clockSlack; offset <= options_.clockSlack; offset += 5) {
      int met = -1;
      // Meetings start to count only after the longest lag, when the orb has caught up with the
      // resting touch.
      for (int f = frame_ + kLagMax; f < frame_ + 3000 && met < 0; ++f) {
        const int t = f - origin_ - offset;
        if (t < 0 || t >= static_cast<int>(track.size())) continue;
        Box moved = *box;
        moved.centre = track[static_cast<size_t>(t)];
        if (moved.distanceTo(touch_) < radius_ - 3) met = f;
      }
      if (met < 0) {
        notes_.push_back("the drifting atom at (" + std::to_string(static_cast<int>(atom.x)) + ", " +
                         std::to_string(static_cast<int>(atom.y)) + ") may not come by");
        met = frame_ + 600;
      }
      until = std::max(until, met + 6);
    }
    waitUntil(until);
  }

  void waitUntil(int frame) {
    // A refreeze inside the loop can carry frame_ past the wanted frame, hence the comparison with
    // less than.
    while (frame_ < frame) {
      refreezeIfDue();
      ++frame_;
    }
  }

  // Writes the taps for one freeze and moves frame_ behind them. Midway it first lifts the orb's
  // touch and puts it back afterwards. After a freeze at frame 100, the next is due at 656, taps
  // from 715 to 724, and play goes on at 727.
  void freeze(bool midway) {
    if (currency_ < kPowerUpCost) {
      if (midway && !notedNoFreeze_) notes_.push_back("no atoms left for another freeze");
      notedNoFreeze_ = true;
      return;
    }
    int f = frame_;
    if (midway && touching_) {
      say(f, "up " + pt(touch_));
      f += kLagMax;  // the orb catches up with the trail
    }
    f = std::max(f, lastFreeze_ + kFreezeFrames + 14);
    // With no freeze yet, lastFreeze_ is -1 and the line above would wait until frame 613 for
    // nothing.
    if (lastFreeze_ < 0) f = frame_;
    say(f + 1, std::string("down ") + kPowerUpButton + " 1");
    say(f + 2, std::string("up ") + kPowerUpButton + " 1");
    say(f + 9, std::string("down ") + kFreezeButton + " 1");
    say(f + 10, std::string("up ") + kFreezeButton + " 1");
    lastFreeze_ = f + 10;
    currency_ -= kPowerUpCost;
    frame_ = f + 13;
    if (midway && touching_) say(frame_, "down " + pt(touch_));
  }

  void refreezeIfDue() {
    // Due 556 frames after the last freeze, early enough for the orb to catch up before it ends.
    // Without a first freeze this never fires.
    if (lastFreeze_ >= 0 && frame_ >= lastFreeze_ + kFreezeFrames - kLagMax - 4 && currency_ >= kPowerUpCost) freeze(true);
  }

  // Patrolling atoms are left out because they may be elsewhere on their path, and switches
  // because they are toggled only on purpose.
  void passOver(int cell) {
    for (const Element& e : file_.elements) {
      if (collected_.count(&e)) continue;
      if (e.kind == ElementKind::Atom && !e.points.empty()) continue;
      if (e.kind != ElementKind::Atom && !(e.kind == ElementKind::Key && !isSwitchImage(e.image))) continue;
      auto box = bodyBox(e, pictures_);
      if (box && box->distanceTo(ReachGrid::centreOf(cell)) < radius_ - 3) collect(&e);
    }
  }

  // Ignores repeats, since run() also collects a target that passOver() may already have taken on
  // the way there.
  void collect(const Element* e) {
    if (collected_.count(e)) return;
    collected_.insert(e);
    script_ << "# " << elementName(e->kind) << " at (" << e->x << ", " << e->y << ") taken by frame " << frame_ << "\n";
    if (e->kind == ElementKind::Atom) {
      currency_ += kAtomWorthMedium;
      return;
    }
    // Key counting as the game does it.
    const bool firstKind = isFirstGroupImage(e->image) || e->id == 0;
    if (firstKind) {
      // The key that completes the count opens the doors bearing its own id; the earlier ones only
      // add to it.
      if (++firstCount_ == groups_.first.total) openId(e->id);
    } else if (++innerCount_ == groups_.inner.total) {
      openId(e->id);
    }
  }

  void openId(int id) {
    for (const Element* d : doors_)
      if (d->id == id) open_.insert(d);
  }

  // Touches the switch that makes the most of the goals reachable; when
  // none does by itself, the nearest switch not touched yet (it may open
  // the way to another).
  bool useASwitch(const std::function<int()>& gainAfterToggle) {
    const Element* bestSwitch = nullptr;
    std::vector<Step> bestPath;
    int bestGain = 0;
    double bestCost = 1e18;
    const Element* fallback = nullptr;
    std::vector<Step> fallbackPath;
    double fallbackCost = 1e18;
    for (const auto& entry : switchCells_) {
      const Element* sw = entry.first;
      double cost = 0;
      // Passing sw lets the route step onto this one switch while the others stay closed.
      auto path = route(goalCellsOf(*sw), cost, sw);
      if (path.empty()) continue;
      // A trial run: the doors are toggled, the gain is counted from where the orb stands now, and
      // the doors are put back.
      const auto saved = open_;
      toggle(sw->id);
      const int gain = gainAfterToggle();
      open_ = saved;
      if (gain > bestGain || (gain == bestGain && gain > 0 && cost < bestCost))
        bestSwitch = sw, bestPath = path, bestGain = gain, bestCost = cost;
      // Only unused switches qualify as a fallback, so the planner does not shuttle between
      // switches that gain nothing.
      if (!switchesUsed_.count(sw) && cost < fallbackCost) fallback = sw, fallbackPath = path, fallbackCost = cost;
    }
    if (!bestSwitch) bestSwitch = fallback, bestPath = fallbackPath;
    if (!bestSwitch) return false;
    script_ << "# to the switch at (" << bestSwitch->x << ", " << bestSwitch->y << ")\n";
    walk(bestPath);
    // Toggled after the walk, because the path was planned and smoothed with the doors in their
    // earlier state.
    toggle(bestSwitch->id);
    switchesUsed_.insert(bestSwitch);
    return true;
  }

  // Flips each door with this id, so a second touch shuts it again, whereas openId() only opens.
  void toggle(int id) {
    for (const Element* d : doors_)
      if (d->id == id) {
        if (open_.count(d)) open_.erase(d);
        else open_.insert(d);
      }
  }

  const LevelFile& file_;
  const Pictures& pictures_;
  const PlanOptions& options_;
  int frame_;
  int& currency_;
  std::ostringstream& script_;
  std::vector<std::string>& notes_;
  double radius_ = 9.6;
  KeyGroups groups_;
  int origin_ = 0;
  bool blockEnemies_ = false;
  std::vector<char> walls_, comfort_, enemies_, cachedBlocked_;
  std::vector<int> avoid_, fieldOf_;
  std::vector<const Element*> doors_, portals_, fields_;
  std::map<const Element*, std::vector<int>> doorCells_, switchCells_;
  std::map<int, const Element*> switchAt_;
  std::set<const Element*> open_, collected_, switchesUsed_;
  int firstCount_ = 0, innerCount_ = 0;
  // The frame of the last freeze tap, or -1 before the first.
  int lastFreeze_ = -1;
  bool notedNoFreeze_ = false;
  bool touching_ = false;
  // at_ is where the orb is taken to rest between legs, and the point routes start from; touch_ is
  // the last position written to the script and runs ahead during a leg.
  Vec at_, touch_;
};

}  // namespace

// Chains the parts, starting with part 1. Zone 2, level 5, part 1 is read from 2/5.1.xml below
// `adventures`. A failure returns early with `problem` set and before the script is stored.
Plan planLevel(const std::string& adventures, int zone, int level, const Pictures& pictures, const PlanOptions& options) {
  Plan plan;
  std::ostringstream script;
  script << "# Level " << zone << "." << level << ", medium mode, a 480x320 window: planned by levelplan"
         << " (enemy margin " << options.enemyMargin << ")\n";
  int frame = options.firstFrame;
  int part = 1;
  int currency = kAtomCurrency;
  std::set<int> visited;
  for (;;) {
    // Collected things are not remembered between parts, so coming back to one could repeat
    // forever.
    if (visited.count(part)) {
      plan.problem = "part " + std::to_string(part) + " is entered twice";
      return plan;
    }
    visited.insert(part);
    const std::string path = (std::filesystem::path(adventures) / std::to_string(zone) /
                              (std::to_string(level) + "." + std::to_string(part) + ".xml")).string();
    const LevelFile file = readLevelFile(path);
    if (!file.parsed) {
      plan.problem = path + " cannot be read";
      return plan;
    }
    // First around the frozen enemies; if they stand in the only way, through where they stood.
    std::string problem;
    int leave = -1;
    // The attempt works on its own script, notes and copy of the currency, so a failed one can be
    // dropped without a trace in the plan.
    std::ostringstream partScript;
    int partCurrency = currency;
    std::vector<std::string> notes;
    PartPlanner planner(file, pictures, options, frame, partCurrency, partScript, notes);
    bool ok = planner.run(options.freezeEnemies && !file.all(ElementKind::Enemy).empty(), problem, leave);
    int endFrame = planner.frame();
    if (!ok && options.freezeEnemies && !file.all(ElementKind::Enemy).empty()) {
      partScript.str("");
      partCurrency = currency;
      notes.clear();
      // Starts again from the same frame with a fresh planner, as the first has already marked
      // enemies and opened doors.
      PartPlanner again(file, pictures, options, frame, partCurrency, partScript, notes);
      ok = again.run(false, problem, leave);
      endFrame = again.frame();
      if (ok) notes.push_back("part " + std::to_string(part) + ": the route passes where enemies stand");
    }
    if (!ok) {
      plan.problem = "part " + std::to_string(part) + ": " + problem;
      return plan;
    }
    script << "# part " << part << "\n" << partScript.str();
    plan.notes.insert(plan.notes.end(), notes.begin(), notes.end());
    // Currency and frame are carried over only from the attempt that succeeded.
    currency = partCurrency;
    frame = endFrame;
    if (leave == 0) break;
    part = leave;
    frame += options.partChange;
  }
  // Leaves 150 frames, 2.5 seconds at 60 a second, after the last planned frame.
  plan.frames = frame + 150;
  plan.script = script.str();
  plan.ok = true;
  return plan;
}

}  // namespace levels

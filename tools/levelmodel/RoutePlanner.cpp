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
#include "Patrols.h"
#include "Reachability.h"
#include "app/DesignMetres.h"
#include "app/GameMode.h"
#include "app/LevelAtoms.h"
#include "engine/core/Angles.h"

namespace levels {

const char* modeName(Mode mode) {
  switch (mode) {
    case Mode::Easy:
      return "easy";
    case Mode::Hard:
      return "hard";
    case Mode::Medium:
      break;
  }
  return "medium";
}

bool modeFromName(const std::string& name, Mode& mode) {
  for (Mode m : {Mode::Easy, Mode::Medium, Mode::Hard})
    if (name == modeName(m)) {
      mode = m;
      return true;
    }
  return false;
}

std::string scriptFile(const Plan& plan) {
  return "# frames " + std::to_string(plan.frames) + "\n" + plan.script;
}

namespace {

constexpr int kColumns = ReachGrid::kColumns;
constexpr int kRows = ReachGrid::kRows;
constexpr size_t kCells = static_cast<size_t>(kColumns * kRows);

// The robot's orb follows the marker's trail this many frames behind the touch (range).
constexpr int kLagMin = 8, kLagMax = 40;
// Frames the robot's touch rests at a turn of the path and at its end.
constexpr int kCornerHold = 6, kArrivalHold = 24;
// The orb runs along its trail at 1.2 x 3.2 m/s, 32 points a metre.
constexpr double kOrbStep = kOrbStepPerFrame;
// A drawn stroke's first trail dot is laid, and the orb sets off, this many frames after the touch.
constexpr int kStrokeStartLag = 4;
// A teleport takes the orb about this long from touching the portal to standing on its twin.
constexpr int kTeleportFrames = 36;
// An atom drifts 1.92 m/s.
constexpr double kAtomStep = 1.92 * kDesignPointsPerMetre / 60;
// Touch points of the HUD buttons in a 480 x 320 window.
const char* const kPowerUpButton = "455 295";
const char* const kFreezeButton = "240 190";
// A freeze holds the enemies for 10 s; the power-up menu pauses the level while it is open.
constexpr int kFreezeFrames = 600;
constexpr int kFieldOffFrames = 240;
constexpr int kAtomCurrency = 300, kPowerUpCost = 100;
// Frames of an enemy's patrol the planner looks ahead.
constexpr int kTrackFrames = 20000;

// Whether a force field with start delay `delay` is on `t` seconds after its part began.
bool fieldOn(double delay, double t) {
  // With delay 0 the field is on until 3.025 s, off until 7.025 s, on until 12.025 s, and so on.
  // Times before the delay has passed count as on too, so a crossing is never planned there.
  const double first = delay + 0.025;
  if (t < first + 3) return true;
  return std::fmod(t - (first + 3), 9.0) >= 4.0;
}

// An enemy patrols at half its speed: 3.2 m/s x its kind's factor x the mode's.
double enemyPatrolStep(int kind, Mode mode) { return levels::enemyPatrolStep(kind, static_cast<int>(mode)); }

// Script coordinates count y from the opposite edge to the level's, so each point written to the
// script has to go through this flip. Fixed notation keeps exponents out of the text.
std::string pt(Vec p) {
  std::ostringstream out;
  out.setf(std::ios::fixed);
  out.precision(1);
  out << p.x << " " << (kDesignHeight - p.y);
  return out.str();
}

// Frames of [from, to) that lie in the spans.
int overlap(const std::vector<std::pair<int, int>>& spans, int from, int to) {
  int n = 0;
  for (const auto& [a, b] : spans) n += std::max(0, std::min(b, to) - std::max(a, from));
  return n;
}

// What a run through the level has spent and drawn so far.
struct RunTally {
  int currency = kAtomCurrency;
  int powerUps = 0;
  int strokes = 0;
};

class PartPlanner {
 public:
  PartPlanner(const LevelFile& file, const Pictures& pictures, const PlanOptions& options, int startFrame,
              RunTally& tally, std::ostringstream& script, std::vector<std::string>& notes,
              const std::map<int, int>& visits, int atomsBefore)
      : file_(file),
        pictures_(pictures),
        options_(options),
        frame_(startFrame),
        tally_(tally),
        script_(script),
        notes_(notes),
        visits_(visits),
        atomsBefore_(atomsBefore) {
    radius_ = orbRadius(pictures);
    groups_ = countKeys(file);
    origin_ = startFrame - (options.firstFrame - options.clockOrigin);
    enemyOrigin_ = startFrame - (options.firstFrame - options.enemyClockOrigin);
    build();
  }

  // Plans and writes the part; false with `problem` set when it cannot.
  bool run(bool blockEnemies, std::string& problem, int& leaveThrough) {
    blockEnemies_ = blockEnemies;
    const Element* player = file_.first(ElementKind::Player);
    if (!player) return fail(problem, "no player");
    at_ = {player->x, std::max(0.0, player->y)};
    touch_ = at_;
    std::vector<char> blocked = blockedNow();
    int cell = nearestFreeCell(at_, blocked, radius_);
    if (cell < 0) return fail(problem, "the player starts in a wall");

    if (!enemies_.empty() && options_.freezeAtStart) freeze();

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
      std::vector<std::pair<const Element*, double>> near;
      for (const Element* target : remaining) {
        double cost = 0;
        auto path = route(goalCellsOf(*target), cost);
        if (path.empty()) continue;
        near.push_back({target, cost});
        if (cost < bestCost) best = target, bestPath = path, bestCost = cost;
      }
      if (options_.orderSeed > 0 && near.size() > 1) {
        // Another order: now and then a target not much farther than the nearest.
        std::vector<const Element*> others;
        for (const auto& [target, cost] : near)
          if (target != best && cost < bestCost * 1.6 + 40) others.push_back(target);
        const unsigned draw = (static_cast<unsigned>(options_.orderSeed) * 2654435761u +
                               static_cast<unsigned>(guard) * 40503u) >>
                              7;
        if (!others.empty() && draw % 3 == 0) {
          best = others[draw / 3 % others.size()];
          double cost = 0;
          bestPath = route(goalCellsOf(*best), cost);
        }
      }
      if (best) {
        script_ << "# to the " << elementName(best->kind) << " at (" << best->x << ", " << best->y << ")\n";
        if (!walk(bestPath)) continue;  // enemies were frozen on the way: route again around them
        if (best->kind == ElementKind::Atom && !best->points.empty()) waitForAtom(*best);
        collect(best);
        continue;
      }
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
        why << "cannot get to the " << elementName(remaining.front()->kind) << " at (" << remaining.front()->x
            << ", " << remaining.front()->y << ") from (" << at_.x << ", " << at_.y << ")";
        return fail(problem, why.str());
      }
    }
    // Leave: the exit, else the door to the next part; switches open the way.
    const Element* way = nullptr;
    std::vector<Step> path;
    for (int guard = 0; guard < 8; ++guard) {
      // The open door ranked first that the orb can get to, else the first open one.
      way = nullptr;
      const Element* firstOpen = nullptr;
      int wayRank = 1 << 30, openRank = 1 << 30;
      for (const Element* d : file_.all(ElementKind::Door)) {
        if (d->id < 0 || !open_.count(d)) continue;
        const int rank = doorRank(d->id);
        if (rank < openRank) firstOpen = d, openRank = rank;
        double c = 0;
        if (rank < wayRank && !route(doorTouchCells(*d), c).empty()) way = d, wayRank = rank;
      }
      if (!way) way = firstOpen;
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
      if (!useASwitch(openWaysOut)) break;
    }
    if (!way) return fail(problem, "no exit or part door opens");
    if (path.empty()) return fail(problem, "cannot get to the open door");
    while (!walk(path)) {
      double cost = 0;
      path = route(doorTouchCells(*way), cost);
      if (path.empty()) return fail(problem, "cannot get to the open door past the frozen enemies");
    }
    // Into the door itself, then the finger lifts.
    if (options_.drawn) {
      while (!followLeg({touch_, {way->x, way->y}})) {
      }
      liftFinger();
    } else {
      moveTo({way->x, way->y}, 12);
      frame_ += 2;
      liftFinger();
    }
    leaveThrough = way->id;
    return true;
  }

  int frame() const { return frame_; }
  int atomsTaken() const {
    int n = 0;
    for (const Element* e : collected_) n += e->kind == ElementKind::Atom ? 1 : 0;
    return n;
  }

 private:
  struct Step {
    Vec at;
    bool teleported = false;  // the orb arrives here through a portal
  };

  // Which way out first: while the level still lacks atoms, a part door not
  // taken twice (the fewer times the better), then the exit; with 3 atoms
  // the exit first. A part is entered at most twice.
  int doorRank(int id) const {
    const bool needMore = atomsBefore_ + atomsTaken() < kAtomsPerLevel;
    if (id == 0) return needMore ? 100 : 0;
    const auto seen = visits_.find(id);
    const int times = seen == visits_.end() ? 0 : seen->second;
    if (times >= 2) return 1000;
    return needMore ? times : 10 + times;
  }

  bool fail(std::string& problem, const std::string& why) {
    problem = why;
    return false;
  }

  void say(int frame, const std::string& event) { script_ << frame << " " << event << "\n"; }

  void build() {
    walls_.assign(kCells, 0);
    comfort_.assign(kCells, 0);
    for (const Element* w : file_.all(ElementKind::Wall))
      if (auto box = bodyBox(*w, pictures_)) {
        for (int c : cellsWithin(*box, radius_ + 0.5)) walls_[static_cast<size_t>(c)] = 1;
        for (int c : cellsWithin(*box, radius_ + 7)) comfort_[static_cast<size_t>(c)] = 1;
      }
    sightWalls_.assign(kCells, 0);
    for (const Element* w : file_.all(ElementKind::Wall))
      if (auto box = bodyBox(*w, pictures_))
        for (int c : cellsWithin(*box, 1)) sightWalls_[static_cast<size_t>(c)] = 1;
    for (const Element* e : file_.all(ElementKind::Enemy)) {
      enemies_.push_back(e);
      tracks_.push_back(patrolTrack(*e, enemyPatrolStep(e->id, options_.mode), kTrackFrames));
    }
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
        for (int c : cellsWithin(*box, radius_ + 3))
          avoid_[static_cast<size_t>(c)] = static_cast<int>(portals_.size()) - 1;
      } else if (e.kind == ElementKind::Key && isSwitchImage(e.image)) {
        switchCells_[&e] = cellsWithin(*box, radius_ + 1);
      } else if (e.kind == ElementKind::ForceField) {
        fields_.push_back(&e);
        for (int c : cellsWithin(*box, radius_ + 4))
          fieldOf_[static_cast<size_t>(c)] = static_cast<int>(fields_.size()) - 1;
      }
    }
    for (const auto& [sw, cells] : switchCells_)
      for (int c : cells) switchAt_[c] = sw;
  }

  // Enemies that stand (no patrol, or frozen now) are walked around; patrolling
  // ones are passed by timing (see `conflict`).
  std::vector<char> blockedNow() const {
    std::vector<char> blocked = walls_;
    for (const Element* d : doors_)
      if (d->id >= 0 || !open_.count(d))
        for (int c : doorCells_.at(d)) blocked[static_cast<size_t>(c)] = 1;
    if (blockEnemies_)
      for (size_t k = 0; k < enemies_.size(); ++k) {
        if (!enemies_[k]->points.empty() && !frozenAt(frame_)) continue;
        Box around{enemyAt(k, frame_), 0, 0, 0};
        for (int c : cellsWithin(around, radius_ * 2 + options_.enemyMargin))
          blocked[static_cast<size_t>(c)] = 1;
      }
    return blocked;
  }

  bool frozenAt(int frame) const {
    for (const auto& [a, b] : freezes_)
      if (frame >= a && frame < b) return true;
    return false;
  }

  // Frames of the part's clock (LevelTime) at script frame f: the power-up menu stops it.
  int clockFrames(int f) const { return f - origin_ - overlap(pauses_, origin_, f); }

  // Where enemy k is at script frame f, if it has kept to its patrol.
  Vec enemyAt(size_t k, int f) const {
    const std::vector<Vec>& track = tracks_[k];
    const int moved =
        f - enemyOrigin_ - overlap(pauses_, enemyOrigin_, f) - overlap(freezes_, enemyOrigin_, f);
    return track[static_cast<size_t>(std::clamp(moved, 0, static_cast<int>(track.size()) - 1))];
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
  std::vector<Step> route(const std::set<int>& goals, double& cost,
                          const Element* allowSwitch = nullptr) const {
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
      if (d > best[static_cast<size_t>(cell)]) continue;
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
          if (dx && dy &&
              (blocked[static_cast<size_t>(row * kColumns + nc)] ||
               blocked[static_cast<size_t>(nr * kColumns + col)]))
            continue;
          auto sw = switchAt_.find(next);
          if (sw != switchAt_.end() && sw->second != allowSwitch && !goals.count(next)) {
            // Stepping off a switch the orb stands on is fine; stepping onto one is not.
            auto here = switchAt_.find(cell);
            if (here == switchAt_.end() || here->second != sw->second) continue;
          }
          double step = (dx && dy ? 1.4142 : 1.0) * (comfort_[static_cast<size_t>(next)] ? 2.5 : 1.0);
          const int portal = avoid_[static_cast<size_t>(next)];
          int to = next;
          bool teleport = false;
          if (portal >= 0 && portal != inPortal && !goals.count(next)) {
            const Element* twin = twinOf(portals_[static_cast<size_t>(portal)]);
            if (!twin) continue;
            to = nearestFreeCell({twin->x, twin->y}, blocked, radius_);
            if (to < 0) continue;
            teleport = true;
            step += 40;
          }
          const double nd = d + step;
          if (nd < best[static_cast<size_t>(to)]) {
            best[static_cast<size_t>(to)] = nd;
            previous[static_cast<size_t>(to)] =
                teleport ? -2 - next : cell;  // a teleport remembers the entry cell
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
      if (other != portal && other->id == portal->id && (other->x != portal->x || other->y != portal->y))
        return other;
    return nullptr;
  }

  // Free for a straight touch line: no wall, no closed door, nothing to avoid.
  bool lineClear(Vec a, Vec b) const {
    const std::vector<char>& blocked = cachedBlocked_;
    const double n = std::max(1.0, std::ceil(distance(a, b)));
    int field = -2;
    for (int i = 0; i <= n; ++i) {
      const Vec p{a.x + (b.x - a.x) * i / n, a.y + (b.y - a.y) * i / n};
      const int c = ReachGrid::cellAt(p);
      if (c < 0 || blocked[static_cast<size_t>(c)] || avoid_[static_cast<size_t>(c)] >= 0 ||
          switchAt_.count(c))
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

  // Walks the route; false when it stopped to freeze the enemies, which
  // stand in new places then (the rest of the route is to be planned again).
  bool walk(const std::vector<Step>& steps) {
    std::vector<Vec> leg;
    for (size_t i = 0; i < steps.size(); ++i) {
      if (steps[i].teleported) {
        // Into the portal (the last point of the leg), then out of its twin.
        if (!followLeg(smooth(leg))) return false;
        const Vec entry = leg.empty() ? at_ : leg.back();
        const Element* portal = nullptr;
        const int c = ReachGrid::cellAt(entry);
        if (c >= 0 && avoid_[static_cast<size_t>(c)] >= 0)
          portal = portals_[static_cast<size_t>(avoid_[static_cast<size_t>(c)])];
        if (options_.drawn) {
          if (portal)
            while (!followLeg({touch_, {portal->x, portal->y}}, false)) {
            }
          const int arrived = orbArrival();
          liftFinger();
          frame_ = std::max(frame_, arrived + kTeleportFrames);
        } else {
          if (portal) moveTo({portal->x, portal->y}, 6);
          frame_ += kLagMax + 30;
          liftFinger();
          frame_ += 10;
        }
        const Element* twin = portal ? twinOf(portal) : nullptr;
        at_ = twin ? Vec{twin->x, twin->y} : steps[i].at;
        touch_ = at_;
        leg.clear();
        leg.push_back(at_);
        leg.push_back(steps[i].at);
        continue;
      }
      leg.push_back(steps[i].at);
    }
    return followLeg(smooth(leg));
  }

  // ---- drawing a leg -----------------------------------------------------------

  // One touch point of a leg: the frame the touch gets there, and the frames
  // between which the orb passes it.
  struct Mark {
    Vec at;
    int frame = 0;
    int orbFirst = 0, orbLast = 0;
  };
  // The finger lifts after the touch `up` and touches again at frame `down`
  // where the orb then stands, before mark `before`.
  struct Pause {
    size_t before = 0;
    int up = -1;  // -1: the finger was not down
    int down = 0;
    Vec at;
  };
  struct Drawing {
    std::vector<Mark> marks;
    std::vector<Pause> pauses;
    int end = 0;  // the frame after the last touch point
    int strokeStart = 0;
    double strokeArc = 0;
  };

  // The touch points of a leg: for the robot one a frame at its touch speed,
  // held at turns and at the end; for a drawn stroke evenly at the drawing speed.
  std::vector<Vec> touchTrack(const std::vector<Vec>& points, bool arrive) const {
    std::vector<Vec> track;
    Vec from = touch_;
    if (options_.drawn) {
      // Evenly along the whole line, one step a frame; what is left short of
      // a step at the end is drawn by the next leg.
      const double step = options_.drawSpeed / 60;
      double carried = 0;  // points of the line behind the last touch point
      for (const Vec& to : points) {
        const double d = distance(from, to);
        double at = step - carried;
        for (; at <= d + 1e-9; at += step)
          track.push_back({from.x + (to.x - from.x) * at / d, from.y + (to.y - from.y) * at / d});
        carried = d - (at - step);
        from = to;
      }
      if (!arrive && carried > 0.5) track.push_back(from);  // a stroke that ends here goes all the way
      return track;
    }
    const double step = options_.touchSpeed;
    for (size_t v = 0; v < points.size(); ++v) {
      const Vec to = points[v];
      const double d = distance(from, to);
      const int n = static_cast<int>(std::ceil(d / step));
      for (int k = 1; k <= n; ++k)
        track.push_back({from.x + (to.x - from.x) * k / n, from.y + (to.y - from.y) * k / n});
      if (!options_.drawn) {
        // The marker flies straight at the touch, so a turn is held for a few
        // frames to let it (and the trail it lays) reach the corner first; the
        // end of a leg is held until the orb itself has arrived.
        int hold = arrive ? kArrivalHold : 0;
        if (v + 1 < points.size()) {
          const Vec next = points[v + 1];
          const double turn = std::fabs(std::remainder(
              std::atan2(next.y - to.y, next.x - to.x) - std::atan2(to.y - from.y, to.x - from.x),
              2 * engine::kPi));
          hold = turn > 0.45 ? kCornerHold : 0;
        }
        if (n > 0)
          for (int k = 0; k < hold; ++k) track.push_back(to);
      }
      from = to;
    }
    return track;
  }

  int fieldAt(Vec p) const {
    const int c = ReachGrid::cellAt(p);
    return c >= 0 ? fieldOf_[static_cast<size_t>(c)] : -1;
  }

  bool fieldClear(const Element& field, int from, int to) const {
    for (int f = from - options_.clockSlack; f <= to + options_.clockSlack; f += 2)
      if (fieldOn(field.delay, clockFrames(f) / 60.0)) return false;
    return true;
  }

  // When the drawn orb passes a point `arc` points into the stroke begun at `start`.
  std::pair<int, int> strokeOrb(int start, double arc, int touchFrame) const {
    const double at = start + kStrokeStartLag + arc / kOrbStep;
    const double spread = 3 + 0.05 * (at - start);
    const int first = std::max(touchFrame + 1, static_cast<int>(at - spread));
    return {first, std::max(first, static_cast<int>(at + spread + 2))};
  }

  // The leg drawn from frame `start` on, the finger first lifted for `delay`
  // frames when delay > 0; waits before force fields until they are off for
  // the whole crossing.
  Drawing draw(const std::vector<Vec>& track, int start, int delay) const {
    Drawing d;
    int f = start;
    bool down = touching_;
    d.strokeStart = strokeStart_;
    d.strokeArc = strokeArc_;
    Vec last = touch_;
    int lastOrb = orbArrival();
    auto pause = [&](size_t before, int wait, auto&& readyAt) {
      Pause p;
      p.before = before;
      p.up = down ? f : -1;
      p.at = last;
      const int from = std::max(down ? f + 2 : f, options_.drawn ? lastOrb + 2 : f) + wait;
      p.down = readyAt(from);
      d.pauses.push_back(p);
      f = p.down;
      d.strokeStart = f;
      d.strokeArc = 0;
      down = true;
    };
    auto now = [](int from) { return from; };
    if (delay > 0) {
      if (options_.drawn)
        pause(0, delay, now);
      else
        f += delay;
    }
    if (!down) {
      // A new stroke starts at the orb.
      d.strokeStart = f;
      d.strokeArc = 0;
      down = true;
    }
    for (size_t i = 0; i < track.size(); ++i) {
      const int field = fieldAt(track[i]);
      const int before = i > 0 ? fieldAt(track[i - 1]) : fieldAt(touch_);
      if (field >= 0 && field != before) {
        size_t j = i;
        while (j < track.size() && fieldAt(track[j]) == field) ++j;
        const Element& F = *fields_[static_cast<size_t>(field)];
        // A target just behind a field (an alcove) means coming back through
        // it: wait for an off time long enough for the way in and out at once.
        const int crossing = static_cast<int>(j - i);
        const int inAndOut = static_cast<int>(track.size() - i) + crossing;
        const int span =
            inAndOut <= kFieldOffFrames - 2 * options_.clockSlack - kLagMax ? inAndOut : crossing;
        if (!options_.drawn) {
          int s = f;
          while (!fieldClear(F, s + kLagMin, s + span + kLagMax) && s < f + 1200) ++s;
          f = s;
        } else {
          // Go on drawing if the orb crosses while the field is off, else lift the finger before it.
          const double arcIn = d.strokeArc + distance(last, track[i]);
          const double spanArc = span * options_.drawSpeed / 60;
          const auto orbIn = strokeOrb(d.strokeStart, arcIn, f);
          const auto orbOut = strokeOrb(d.strokeStart, arcIn + spanArc, f + span);
          if (!down || !fieldClear(F, orbIn.first, orbOut.second)) {
            const int crossFrames = static_cast<int>(spanArc / kOrbStep) + kStrokeStartLag + 8;
            pause(i, 0, [&](int from) {
              int s = from;
              while (!fieldClear(F, s, s + crossFrames) && s < from + 1200) ++s;
              return s;
            });
          }
        }
      }
      ++f;
      Mark m;
      m.at = track[i];
      m.frame = f;
      if (options_.drawn) {
        d.strokeArc += distance(last, track[i]);
        const auto orb = strokeOrb(d.strokeStart, d.strokeArc, f);
        m.orbFirst = orb.first;
        m.orbLast = orb.second;
      } else {
        m.orbFirst = f + kLagMin;
        m.orbLast = f + kLagMax;
      }
      lastOrb = m.orbLast;
      last = track[i];
      d.marks.push_back(m);
    }
    d.end = f;
    return d;
  }

  // The first frame at which the orb would run into a patrolling enemy
  // along the drawing (or while it waits); -1 when it never does.
  int conflict(const Drawing& d, int start) const {
    if (enemies_.empty()) return -1;
    const double near = 2 * radius_ + options_.passMargin;
    auto meets = [&](Vec p, int from, int to) {
      for (int f = from; f <= to; f += 2)
        for (size_t k = 0; k < enemies_.size(); ++k) {
          if (distance(enemyAt(k, f), p) < near) return f;
          if (options_.avoidSight && (f - from) % 4 == 0 && sees(k, p, f)) return f;
        }
      return -1;
    };
    // Standing where the last leg ended until the first touch point.
    const int firstMove = d.marks.empty() ? d.end : d.marks.front().orbFirst;
    if (int f = meets(at_, start, firstMove); f >= 0) return f;
    for (const Pause& p : d.pauses)
      if (int f = meets(p.at, p.up >= 0 ? p.up : start, p.down + kStrokeStartLag); f >= 0) return f;
    for (const Mark& m : d.marks)
      if (int f = meets(m.at, m.orbFirst, m.orbLast); f >= 0) return f;
    return -1;
  }

  // Whether enemy k, on its patrol, would see the orb at p at frame f: within
  // its field of view (every way before it has moved; kind 4 only near, where
  // it fires) and with no wall or closed door between. A frozen enemy does not look.
  bool sees(size_t k, Vec p, int f) const {
    if (frozenAt(f)) return false;
    const Element& e = *enemies_[k];
    const Vec at = enemyAt(k, f);
    if (e.id == 4) return distance(at, p) < 75 + radius_ + options_.passMargin && lineOfSight(at, p);
    const Vec before = enemyAt(k, f - 2);
    if (distance(before, at) > 1e-3) {
      const double heading = std::atan2(at.x - before.x, at.y - before.y);
      const double toOrb = std::atan2(p.x - at.x, p.y - at.y);
      const double off = std::fabs(std::remainder(toOrb - heading, 2 * engine::kPi)) * 180 / engine::kPi;
      const double fieldOfView = (e.id == 3 || e.id == 5) ? 90 : 75;
      if (off >= fieldOfView) return false;
    } else if (!e.points.empty() && clockFrames(f) > 2) {
      // A patrolling enemy standing at a turn still looks the way it came.
      return false;
    }
    return lineOfSight(at, p);
  }

  bool lineOfSight(Vec a, Vec b) const {
    const double n = std::ceil(distance(a, b) / 2);
    for (int i = 1; i < n; ++i) {
      const int c = ReachGrid::cellAt({a.x + (b.x - a.x) * i / n, a.y + (b.y - a.y) * i / n});
      if (c >= 0 && sightWalls_[static_cast<size_t>(c)]) return false;
    }
    return true;
  }

  // The touch moves along the points; the leg starts when no patrolling enemy
  // is in the way, after a freeze if waiting does not help.
  bool followLeg(const std::vector<Vec>& given, bool arrive = true) {
    if (given.empty()) return true;
    std::vector<Vec> points = given;
    bool endHere = false;
    if (options_.drawn && arrive) {
      const Vec past = overshoot(points);
      // With no room to run on (a target in a corner), the stroke ends on the target instead.
      endHere = distance(past, points.back()) < 6;
      points.push_back(past);
    }
    const std::vector<Vec> track = touchTrack(points, arrive);
    if (options_.keepFrozen && !enemies_.empty() && tally_.powerUps < options_.powerUps &&
        tally_.currency >= kPowerUpCost) {
      // Keep the enemies frozen: freeze as they would thaw on the way.
      const int thaw = thawAt(frame_);
      if (thaw < 0 || thaw < frame_ + static_cast<int>(track.size()) + kLagMax) {
        if (thaw >= 0) {
          liftFinger();
          frame_ = std::max(frame_, thaw - 9);
        }
        freeze();
        return false;
      }
    }
    Drawing chosen;
    bool found = false;
    for (int delay = 0; delay <= options_.longestWait && !found; delay += delay < 30 ? 5 : 15) {
      Drawing d = draw(track, frame_, delay);
      if (conflict(d, frame_) < 0) {
        chosen = std::move(d);
        found = true;
      }
    }
    if (!found && canFreeze()) {
      freeze();
      return false;
    }
    if (!found) {
      chosen = draw(track, frame_, 0);
      const Vec to = points.back();
      notes_.push_back("an enemy may meet the orb on the way to (" + std::to_string(static_cast<int>(to.x)) +
                       ", " + std::to_string(static_cast<int>(to.y)) + ")");
    }
    emit(chosen);
    if (endHere) liftFinger();
    return true;
  }

  // A drawn stroke's marker runs a little behind the finger and the orb eats
  // its trail dots from a distance, so both cut a turn short; a stroke goes on
  // past a target, as far as the way is free, before it turns.
  Vec overshoot(const std::vector<Vec>& points) {
    const Vec end = points.back();
    const Vec from = points.size() > 1 ? points[points.size() - 2] : touch_;
    const double length = distance(from, end);
    if (length < 1e-6) return end;
    cachedBlocked_ = blockedNow();
    Vec best = end;
    for (double reach = 2; reach <= options_.overshoot; reach += 2) {
      const Vec p{end.x + (end.x - from.x) / length * reach, end.y + (end.y - from.y) / length * reach};
      if (!lineClear(end, p)) break;
      best = p;
    }
    return best;
  }

  void emit(const Drawing& d) {
    size_t pause = 0;
    for (size_t i = 0; i <= d.marks.size(); ++i) {
      while (pause < d.pauses.size() && d.pauses[pause].before == i) {
        const Pause& p = d.pauses[pause++];
        if (p.up >= 0 && touching_) say(p.up, "up " + pt(p.at));
        touching_ = false;
        frame_ = p.down;
        touch_ = p.at;
        startStroke();
      }
      if (i == d.marks.size()) break;
      if (!touching_) startStroke();
      const Mark& m = d.marks[i];
      strokeArc_ += distance(touch_, m.at);
      touch_ = m.at;
      frame_ = m.frame;
      say(frame_, "move " + pt(touch_));
      // Anything the orb passes over is picked up on the way.
      if (const int c = ReachGrid::cellAt(touch_); c >= 0) passOver(c);
    }
    frame_ = std::max(frame_, d.end);
    at_ = touch_;
  }

  void startStroke() {
    say(frame_, "down " + pt(touch_));
    touching_ = true;
    strokeStart_ = frame_;
    strokeArc_ = 0;
    ++tally_.strokes;
  }

  // The frame by which the orb has come to the end of what was drawn.
  int orbArrival() const {
    if (!options_.drawn) return frame_ + kLagMax;
    if (!touching_) return frame_;
    return strokeOrb(strokeStart_, strokeArc_, frame_).second;
  }

  void liftFinger() {
    if (!touching_) return;
    const int arrived = orbArrival();
    say(frame_, "up " + pt(touch_));
    touching_ = false;
    frame_ = std::max(frame_ + 1, options_.drawn ? arrived : frame_ + 1);
  }

  void moveTo(Vec target, int frames) {
    if (!touching_) startStroke();
    const Vec from = touch_;
    for (int k = 1; k <= frames; ++k) {
      ++frame_;
      touch_ = {from.x + (target.x - from.x) * k / frames, from.y + (target.y - from.y) * k / frames};
      say(frame_, "move " + pt(touch_));
    }
  }

  void waitForAtom(const Element& atom) {
    auto box = bodyBox(atom, pictures_);
    if (!box) return;
    // A drawn stroke ends where the atom will come by; the orb waits there.
    if (options_.drawn) liftFinger();
    const Vec orbAt = touch_;
    const auto track = patrolTrack(atom, kAtomStep, 6000);
    int until = options_.drawn ? frame_ : frame_ + kLagMax;
    for (int offset = -options_.clockSlack; offset <= options_.clockSlack; offset += 5) {
      int met = -1;
      for (int f = frame_ + (options_.drawn ? 0 : kLagMax); f < frame_ + 3000 && met < 0; ++f) {
        const int t = clockFrames(f) - offset;
        if (t < 0 || t >= static_cast<int>(track.size())) continue;
        Box moved = *box;
        moved.centre = track[static_cast<size_t>(t)];
        if (moved.distanceTo(orbAt) < radius_ - 3) met = f;
      }
      if (met < 0) {
        notes_.push_back("the drifting atom at (" + std::to_string(static_cast<int>(atom.x)) + ", " +
                         std::to_string(static_cast<int>(atom.y)) + ") may not come by");
        met = frame_ + 600;
      }
      until = std::max(until, met + 6);
    }
    frame_ = std::max(frame_, until);
  }

  // A freeze while the enemies are frozen is lost: they thaw when the first one ends.
  bool canFreeze() const {
    return tally_.powerUps < options_.powerUps && tally_.currency >= kPowerUpCost && !frozenAt(frame_ + 10);
  }

  // The frame the freeze running at `frame` ends; -1 when none runs.
  int thawAt(int frame) const {
    for (const auto& [a, b] : freezes_)
      if (frame >= a && frame < b) return b;
    return -1;
  }

  // The power-up menu, then the enemy freeze; the finger is lifted first so
  // the orb has caught up with its trail.
  void freeze() {
    if (!canFreeze()) return;
    int f = frame_;
    if (touching_) {
      liftFinger();
      f = std::max(frame_, f + kLagMax);
    }
    say(f + 1, std::string("down ") + kPowerUpButton + " 1");
    say(f + 2, std::string("up ") + kPowerUpButton + " 1");
    say(f + 9, std::string("down ") + kFreezeButton + " 1");
    say(f + 10, std::string("up ") + kFreezeButton + " 1");
    pauses_.push_back({f + 2, f + 10});
    freezes_.push_back({f + 10, f + 10 + kFreezeFrames});
    tally_.currency -= kPowerUpCost;
    ++tally_.powerUps;
    frame_ = f + 13;
    script_ << "# enemies frozen until frame " << f + 10 + kFreezeFrames << "\n";
  }
  void passOver(int cell) {
    for (const Element& e : file_.elements) {
      if (collected_.count(&e)) continue;
      if (e.kind == ElementKind::Atom && !e.points.empty()) continue;
      if (e.kind != ElementKind::Atom && !(e.kind == ElementKind::Key && !isSwitchImage(e.image))) continue;
      auto box = bodyBox(e, pictures_);
      if (box && box->distanceTo(ReachGrid::centreOf(cell)) < radius_ - 3) collect(&e);
    }
  }

  void collect(const Element* e) {
    if (collected_.count(e)) return;
    collected_.insert(e);
    script_ << "# " << elementName(e->kind) << " at (" << e->x << ", " << e->y << ") taken by frame "
            << frame_ << "\n";
    if (e->kind == ElementKind::Atom) {
      tally_.currency += atomWorth(static_cast<int>(options_.mode));
      return;
    }
    // Key counting as the game does it.
    const bool firstKind = isFirstGroupImage(e->image) || e->id == 0;
    if (firstKind) {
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
      auto path = route(goalCellsOf(*sw), cost, sw);
      if (path.empty()) continue;
      const auto saved = open_;
      toggle(sw->id);
      const int gain = gainAfterToggle();
      open_ = saved;
      if (gain > bestGain || (gain == bestGain && gain > 0 && cost < bestCost))
        bestSwitch = sw, bestPath = path, bestGain = gain, bestCost = cost;
      if (!switchesUsed_.count(sw) && cost < fallbackCost)
        fallback = sw, fallbackPath = path, fallbackCost = cost;
    }
    if (!bestSwitch) bestSwitch = fallback, bestPath = fallbackPath;
    if (!bestSwitch) return false;
    script_ << "# to the switch at (" << bestSwitch->x << ", " << bestSwitch->y << ")\n";
    while (!walk(bestPath)) {
      double cost = 0;
      bestPath = route(goalCellsOf(*bestSwitch), cost, bestSwitch);
      if (bestPath.empty()) return false;
    }
    // A drawn stroke ends on a switch: the marker goes all the way to where the
    // finger lifted, so the orb touches it once, and the next stroke leaves it.
    if (options_.drawn) liftFinger();
    toggle(bestSwitch->id);
    switchesUsed_.insert(bestSwitch);
    return true;
  }

  void toggle(int id) {
    for (const Element* d : doors_)
      if (d->id == id) {
        if (open_.count(d))
          open_.erase(d);
        else
          open_.insert(d);
      }
  }

  const LevelFile& file_;
  const Pictures& pictures_;
  const PlanOptions& options_;
  int frame_;
  RunTally& tally_;
  std::ostringstream& script_;
  std::vector<std::string>& notes_;
  const std::map<int, int>& visits_;  // part -> times entered so far in this run
  int atomsBefore_ = 0;               // atoms of the level taken in earlier parts
  double radius_ = 9.6;
  KeyGroups groups_;
  int origin_ = 0;
  int enemyOrigin_ = 0;  // the frame enemies set off on their patrols
  bool blockEnemies_ = false;
  std::vector<char> walls_, comfort_, cachedBlocked_;
  std::vector<char> sightWalls_;  // cells an enemy cannot see through (doors left out: they open)
  std::vector<const Element*> enemies_;
  std::vector<std::vector<Vec>> tracks_;  // each enemy's patrol, frame by frame
  std::vector<std::pair<int, int>> freezes_,
      pauses_;  // script frames [from, to) enemies stand / the level is paused
  std::vector<int> avoid_, fieldOf_;
  std::vector<const Element*> doors_, portals_, fields_;
  std::map<const Element*, std::vector<int>> doorCells_, switchCells_;
  std::map<int, const Element*> switchAt_;
  std::set<const Element*> open_, collected_, switchesUsed_;
  int firstCount_ = 0, innerCount_ = 0;
  bool touching_ = false;
  int strokeStart_ = 0;   // frame the current touch went down
  double strokeArc_ = 0;  // points drawn since
  Vec at_, touch_;
};

}  // namespace
Plan planLevel(const std::string& adventures, int zone, int level, const Pictures& pictures,
               const PlanOptions& options) {
  Plan plan;
  std::ostringstream script;
  script << "# Level " << zone << "." << level << ", " << modeName(options.mode)
         << " mode, a 480x320 window: " << (options.drawn ? "drawn strokes" : "planned path")
         << " by levelplan (at most " << options.powerUps << " power-ups"
         << (options.drawn ? ", " + std::to_string(static_cast<int>(options.drawSpeed)) + " points/s" : "")
         << ")\n";
  int frame = options.firstFrame;
  int part = 1;
  RunTally tally;
  std::map<int, int> visits;
  int atoms = 0;
  for (;;) {
    if (++visits[part] > 2) {
      plan.problem = "part " + std::to_string(part) + " is entered a third time";
      return plan;
    }
    const std::string path = (std::filesystem::path(adventures) / std::to_string(zone) /
                              (std::to_string(level) + "." + std::to_string(part) + ".xml"))
                                 .string();
    const LevelFile file = readLevelFile(path);
    if (!file.parsed) {
      plan.problem = path + " cannot be read";
      return plan;
    }
    // First around the enemies that stand; if they stand in the only way, through where they stood.
    std::string problem;
    int leave = -1;
    std::ostringstream partScript;
    RunTally partTally = tally;
    std::vector<std::string> notes;
    const bool anyEnemy = !file.all(ElementKind::Enemy).empty();
    PartPlanner planner(file, pictures, options, frame, partTally, partScript, notes, visits, atoms);
    bool ok = planner.run(anyEnemy, problem, leave);
    int endFrame = planner.frame();
    int taken = planner.atomsTaken();
    if (!ok && anyEnemy) {
      partScript.str("");
      partTally = tally;
      notes.clear();
      PartPlanner again(file, pictures, options, frame, partTally, partScript, notes, visits, atoms);
      ok = again.run(false, problem, leave);
      endFrame = again.frame();
      taken = again.atomsTaken();
      if (ok) notes.push_back("part " + std::to_string(part) + ": the route passes where enemies stand");
    }
    if (!ok) {
      plan.problem = "part " + std::to_string(part) + ": " + problem;
      return plan;
    }
    script << "# part " << part << "\n" << partScript.str();
    plan.notes.insert(plan.notes.end(), notes.begin(), notes.end());
    tally = partTally;
    frame = endFrame;
    atoms += taken;
    if (leave == 0) {
      if (atoms < kAtomsPerLevel) plan.notes.push_back("leaves with " + std::to_string(atoms) + " atoms");
      break;
    }
    // Entering part 1 again starts the level's count afresh.
    if (leave == 1) atoms = 0;
    part = leave;
    frame += options.partChange;
  }
  plan.frames = frame + 150;
  plan.powerUps = tally.powerUps;
  plan.strokes = tally.strokes;
  plan.script = "# mode " + std::string(modeName(options.mode)) + "\n# powerups " +
                std::to_string(tally.powerUps) + "\n# strokes " + std::to_string(tally.strokes) + "\n" +
                script.str();
  plan.ok = true;
  return plan;
}

}  // namespace levels

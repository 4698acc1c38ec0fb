/*
 * Checks level parts against the rules of play and collects every break found as a Diagnostic,
 * carrying on after a failed rule. FileCheck runs the rules over one parsed part, starting from
 * the parser's own problems. Their order matters in one place: keysAndDoors fills groups_, which
 * reachability then hands to explore. For part 1 a second pass follows the part doors and counts
 * the atoms of the whole level.
 */
#include "LevelChecker.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

#include "Geometry.h"
#include "KeyGroups.h"
#include "Reachability.h"
#include "app/LevelAtoms.h"
#include "engine/core/Angles.h"
#include "levelformat/LevelAttributeValues.h"

namespace levels {

namespace {

// Stream formatting keeps messages short: 480 prints as "480", where std::to_string would give
// "480.000000".
std::string number(double v) {
  std::ostringstream out;
  out << v;
  return out.str();
}

std::string at(Vec p) { return "(" + number(p.x) + ", " + number(p.y) + ")"; }

// Keeps references to the file and the pictures, so both must outlive the object. The rules share
// problems_, which they append to through problem().
class FileCheck {
 public:
  FileCheck(const LevelFile& file, const Pictures& pictures) : file_(file), pictures_(pictures) {}

  std::vector<Diagnostic> run() {
    problems_ = file_.problems;
    // Without a parsed file the rules could report elements as absent merely because parsing
    // failed, so the parser's problems stand alone.
    if (!file_.parsed) return problems_;
    structure();
    placement();
    barriersClearOfWalls();
    decorationKeepsObjectsVisible();
    picturesExist();
    kindsAndPatrols();
    portalsPaired();
    partDoors();
    keysAndDoors();
    enemiesFairAtStart();
    reachability();
    return problems_;
  }

 private:
  void problem(const Element* e, const std::string& message) {
    problems_.push_back({file_.path, e ? e->line : 0, e ? elementName(e->kind) : "", message});
  }

  void structure() {
    const auto levels = file_.all(ElementKind::Level);
    if (levels.empty()) problem(nullptr, "no <level> element: the part would play no music");
    // Starting at index 1 spares the first element and reports each further one at its own line.
    for (size_t i = 1; i < levels.size(); ++i) problem(levels[i], "a second <level> element");
    const auto players = file_.all(ElementKind::Player);
    if (players.empty()) problem(nullptr, "no <player>: the part cannot be played");
    for (size_t i = 1; i < players.size(); ++i)
      problem(players[i], "a second <player>: the scene keeps only the last");
    const auto walls = file_.all(ElementKind::Walls);
    if (walls.size() > 1) problem(walls[1], "a second <walls> colour: walls would not share one colour");
    // Stops at the first <walls> or at the first wall before it, so many early walls give one
    // report. With no <walls> at all, the first wall is reported.
    for (const Element& e : file_.elements) {
      if (e.kind == ElementKind::Walls) break;
      if (e.kind == ElementKind::Wall) {
        problem(&e, "wall before the <walls> colour: it would be drawn untinted");
        break;
      }
    }
  }

  // Takes the object's upright bounds. An object can be reported once for leaving the design and
  // once more for the HUD, but for no more than one corner.
  void inside(const Element& e, double l, double b, double r, double t, bool hud) {
    constexpr double kSlack = 1e-6;  // rounding of turned boxes
    if (l < -kSlack || b < -kSlack || r > kDesignWidth + kSlack || t > kDesignHeight + kSlack)
      problem(&e, "reaches outside the 480 x 320 design: spans x " + number(l) + ".." + number(r) + ", y " +
                      number(b) + ".." + number(t));
    if (!hud) return;
    for (const Rect& corner : hudCorners())
      if (corner.overlaps(l, b, r, t)) {
        problem(&e, std::string("overlaps the HUD corner of ") + corner.name + " at " + at({e.x, e.y}));
        return;
      }
  }

  void placement() {
    const double radius = orbRadius(pictures_);
    for (const Element& e : file_.elements) {
      switch (e.kind) {
        case ElementKind::Player:
        case ElementKind::Enemy:
          // A y below 0 is raised to 0 before the radius is applied, as enemiesFairAtStart does
          // too. With a radius of 9.6, y = -30 is judged as spanning -9.6 to 9.6 and still
          // reported.
          inside(e, e.x - radius, std::max(0.0, e.y) - radius, e.x + radius, std::max(0.0, e.y) + radius,
                 true);
          break;
        case ElementKind::SpaceObject:
        case ElementKind::Galaxy:
          if (e.scale <= 0) problem(&e, "scale " + number(e.scale) + " draws nothing");
          // For decorations the centre alone must lie in the design; the picture may hang over the
          // edge or lie under the HUD.
          if (e.x < 0 || e.y < 0 || e.x > kDesignWidth || e.y > kDesignHeight)
            problem(&e, "its centre " + at({e.x, e.y}) + " lies outside the 480 x 320 design");
          break;
        default:
          // Kinds without a body, such as <level> or <walls>, give no box and are passed over.
          if (auto box = bodyBox(e, pictures_)) {
            double l, b, r, t;
            box->bounds(l, b, r, t);
            inside(e, l, b, r, t, true);
          }
      }
      // Points of any element must lie in the design, but the HUD test with the body radius is for
      // enemies alone.
      for (const Vec& p : e.points) {
        if (p.x < 0 || p.y < 0 || p.x > kDesignWidth || p.y > kDesignHeight)
          problem(&e, "patrol point " + at(p) + " lies outside the 480 x 320 design");
        if (e.kind == ElementKind::Enemy)
          for (const Rect& corner : hudCorners())
            if (corner.overlaps(p.x - radius, p.y - radius, p.x + radius, p.y + radius))
              problem(&e, "patrol point " + at(p) + " brings it under the HUD corner of " + corner.name);
      }
    }
  }

  // A door or force field laid over a wall would glow on top of it and be
  // touched through it.
  void barriersClearOfWalls() {
    std::vector<Box> walls;
    for (const Element* w : file_.all(ElementKind::Wall))
      if (auto box = bodyBox(*w, pictures_)) walls.push_back(*box);
    for (const Element& e : file_.elements) {
      if (e.kind != ElementKind::Door && e.kind != ElementKind::ForceField) continue;
      auto box = bodyBox(e, pictures_);
      if (!box) continue;
      const double c = std::cos(box->angle * engine::kPi / 180), s = std::sin(box->angle * engine::kPi / 180);
      bool covered = false;
      // Samples the centre line of the barrier every 2 points, leaving out 10 points at both ends
      // so that they may run into the walls beside the opening. A half-width of 30 is sampled from
      // -20 to 20; below 10 there are no samples and nothing is reported. distanceTo returns
      // exactly 0 inside a box, so the comparison with 0 is sound.
      for (double t = -box->halfWidth + 10; t <= box->halfWidth - 10 && !covered; t += 2)
        for (const Box& w : walls) covered = covered || w.distanceTo({e.x + t * c, e.y + t * s}) == 0;
      if (covered)
        problem(&e, std::string(e.kind == ElementKind::Door ? "door" : "force field") + " at " +
                        at({e.x, e.y}) + " lies on a wall: leave its opening free");
    }
  }

  // Planets are opaque; one drawn over an object hides it.
  void decorationKeepsObjectsVisible() {
    const double radius = orbRadius(pictures_);
    for (const Element* planet : file_.all(ElementKind::SpaceObject)) {
      const Box cover = decorationBox(*planet, pictures_);
      for (const Element& e : file_.elements) {
        double l, b, r, t;
        if (e.kind == ElementKind::Player || e.kind == ElementKind::Enemy) {
          // Players and enemies have no bodyBox, so the square around their round body stands for
          // them.
          l = e.x - radius, b = e.y - radius, r = e.x + radius, t = e.y + radius;
        } else if (auto box = bodyBox(e, pictures_); box && e.kind != ElementKind::Wall) {
          box->bounds(l, b, r, t);
        } else {
          // Walls may be covered. Planets and galaxies have no body box and also end here, which
          // keeps a planet from being tested against itself.
          continue;
        }
        double cl, cb, cr, ct;
        cover.bounds(cl, cb, cr, ct);
        // The picture's round body: its inner 70 %.
        const double shrinkX = (cr - cl) * 0.15, shrinkY = (ct - cb) * 0.15;
        // A cover from 0 to 100 counts as 15 to 85 on that axis. The comparisons are strict, so an
        // object that just touches the edge at 85 is not covered.
        if (l < cr - shrinkX && r > cl + shrinkX && b < ct - shrinkY && t > cb + shrinkY)
          problem(planet, std::string("covers the ") + elementName(e.kind) + " at " + at({e.x, e.y}) +
                              ": move the planet clear of play");
      }
    }
  }

  void picturesExist() {
    // When the resources are not known, no picture can be called missing, so the rule is skipped.
    if (!pictures_.knowsResources()) return;
    for (const Element& e : file_.elements) {
      if (!e.attributes.count("image")) continue;
      // A wall's image passes through wallPicture, as in bodyBox, so the name looked up is the one
      // drawn.
      const std::string drawn = e.kind == ElementKind::Wall ? levelfile::wallPicture(e.image) : e.image;
      const auto missing = pictures_.missingFrom(drawn);
      if (missing.empty()) continue;
      std::string folders;
      for (const std::string& f : missing) folders += (folders.empty() ? "" : ", ") + f;
      problem(&e, "picture \"" + drawn + "\" does not exist in " + folders);
    }
  }

  void kindsAndPatrols() {
    for (const Element& e : file_.elements) {
      if (e.kind == ElementKind::Enemy && (e.id < 1 || e.id > 6))
        problem(&e, "enemy kind id=" + std::to_string(e.id) + " does not exist (kinds are 1 to 6)");
      if (e.kind != ElementKind::Enemy && e.kind != ElementKind::Atom) continue;
      // An empty patrol passes here, but counts as back and forth in the next test, so with a
      // single point it is reported there.
      if (!e.patrol.empty() && e.patrol != "Circular" && e.patrol != "Linear")
        problem(&e,
                "patrol \"" + e.patrol + "\" is neither Circular nor Linear (it would run back and forth)");
      if (e.points.size() == 1 && e.patrol != "Circular")
        problem(
            &e,
            "a back-and-forth patrol of one point runs off its path: give two points or make it Circular");
    }
    // A force field's id attribute gives its start delay, hence the "id=" in the message.
    for (const Element* f : file_.all(ElementKind::ForceField))
      if (f->delay < 0) problem(f, "negative start delay id=" + number(f->delay));
  }

  void portalsPaired() {
    // Grouping by id lets each id be judged once, with its portals in the order all() returns
    // them.
    std::map<int, std::vector<const Element*>> byId;
    for (const Element* p : file_.all(ElementKind::Portal)) byId[p->id].push_back(p);
    for (const auto& [id, list] : byId) {
      // One report per id at most: three portals of id 2 give one, at the third. The places are
      // compared last, where the list is known to hold exactly two.
      if (list.size() == 1)
        problem(list[0], "portal id " + std::to_string(id) + " has no twin");
      else if (list.size() > 2)
        problem(list[2], "portal id " + std::to_string(id) + " has " + std::to_string(list.size()) +
                             " portals: a pair is two, the others all lead to the first one found");
      else if (list[0]->x == list[1]->x && list[0]->y == list[1]->y)
        problem(list[1], "both portals of id " + std::to_string(id) + " stand at the same place");
    }
  }

  void partDoors() {
    for (const Element* d : file_.all(ElementKind::Door)) {
      // Id 0 is the exit and negative ids lead to no part, so positive ids alone name a file.
      if (d->id <= 0) continue;
      const std::string part = partFilePath(file_, d->id);
      // The error-code overload does not throw; a path that cannot be examined counts as absent.
      std::error_code ec;
      if (!std::filesystem::is_regular_file(part, ec))
        problem(d, "door id " + std::to_string(d->id) + " leads to part " + std::to_string(d->id) + ", but " +
                       part + " does not exist");
      if (file_.part > 0 && d->id == file_.part)
        problem(d, "door id " + std::to_string(d->id) + " leads back into this same part");
    }
  }

  // Compares two sets both ways: ids that keys or switches open but no door has, and doors whose
  // id nothing opens. Group problems are reported at the group's first collected key.
  void keysAndDoors() {
    groups_ = countKeys(file_);
    std::set<int> doorIds, opened;
    for (const Element* d : file_.all(ElementKind::Door)) doorIds.insert(d->id);
    for (const KeyGroup* group : {&groups_.first, &groups_.inner}) {
      if (!group->used()) continue;
      const Element* anyKey = group->collected.empty() ? nullptr : group->collected.front();
      const std::string why = whyGroupNeverOpens(*group);
      // A group that cannot complete adds no ids to opened, so its doors may be reported below as
      // well. Take a crystal1 key and an ordinary key, both of id 2: the inner total is 2 with one
      // key counted, the first total is 0 with one counted. Both groups are reported, and so is a
      // door of id 2 unless a switch shares that id.
      if (!why.empty() && !group->collected.empty()) {
        problem(anyKey, why);
        continue;
      }
      if (group->collected.empty()) continue;  // only switches: no group to complete
      const auto ids = group->idsOpened();
      if (ids.size() > 1) {
        std::string list;
        for (int id : ids) list += (list.empty() ? "" : ", ") + std::to_string(id);
        problem(anyKey, std::string("the ") + group->name + " key group holds keys of ids " + list +
                            ": which doors open depends on the key collected last");
      }
      // With mixed ids the last key decides, so any of them may open; all are recorded and each
      // needs a door.
      for (int id : ids) {
        opened.insert(id);
        if (!doorIds.count(id))
          problem(anyKey, std::string("the ") + group->name + " key group opens id " + std::to_string(id) +
                              ", but no door has that id");
      }
    }
    // A switch works without a group, so its id counts as opened even when the key groups fail.
    for (const Element* sw : groups_.switches) {
      opened.insert(sw->id);
      if (!doorIds.count(sw->id)) problem(sw, "switch id " + std::to_string(sw->id) + " toggles no door");
    }
    for (const Element* d : file_.all(ElementKind::Door))
      if (!opened.count(d->id))
        problem(d, "door id " + std::to_string(d->id) + " never opens: no key group completes on id " +
                       std::to_string(d->id) + " and no switch has that id");
    // One door of id 0 or above is enough to leave the part; doors with negative ids do not count.
    bool leaves = false;
    for (int id : doorIds) leaves = leaves || id >= 0;
    if (!leaves)
      problem(nullptr, "no exit door (id 0) and no door to another part: the part cannot be finished");
  }

  // An enemy that has the player's start in view attacks before the player
  // has had a chance to move. At the start every door is closed and every
  // force field is on; both block the view, like walls.
  void enemiesFairAtStart() {
    const Element* player = file_.first(ElementKind::Player);
    if (!player) return;
    // Gathered once before the loop, since the same boxes screen every enemy.
    std::vector<Box> screens;
    for (const Element& e : file_.elements)
      if (e.kind == ElementKind::Wall || e.kind == ElementKind::Door || e.kind == ElementKind::ForceField)
        if (auto box = bodyBox(e, pictures_)) screens.push_back(*box);
    const Vec start{player->x, std::max(0.0, player->y)};
    for (const Element* enemy : file_.all(ElementKind::Enemy)) {
      const Vec from{enemy->x, std::max(0.0, enemy->y)};
      const double length = distance(from, start);
      // At 110 points or nearer, an enemy of kind 4 must be screened like the others.
      if (enemy->id == 4 && length > 110) continue;  // its shock wave reaches 75 points
      bool hidden = false;
      // Normally samples every 1.5 points, so a sight line of 300 takes 201 samples. Beyond 6144
      // points (1.5 x 4096) the step grows instead, keeping the count near 4096 for far-off
      // coordinates.
      const double step = std::max(1.5, length / kMostSamplesPerSegment);
      for (double t = 0; t <= length && !hidden; t += step) {
        const Vec p{from.x + (start.x - from.x) * t / length, from.y + (start.y - from.y) * t / length};
        // A single sample inside any screen hides the enemy, and the loop then ends.
        for (const Box& b : screens) hidden = hidden || b.distanceTo(p) == 0;
      }
      if (!hidden)
        problem(enemy, "enemy at " + at(from) + " sees the player's start " + at(start) +
                           ": it would attack before the player can move");
    }
  }

  void reachability() {
    const Element* player = file_.first(ElementKind::Player);
    // structure() has already reported the absent player.
    if (!player) return;
    const Reach reach = explore(file_, pictures_, groups_);
    // Stops here, because from a blocked start the atoms, keys and doors would be reported too and
    // bury the real cause.
    if (reach.startBlocked) {
      problem(player, "the player starts inside a wall or a closed door at " + at({player->x, player->y}));
      return;
    }
    // The reach sets hold element addresses, so explore and this loop must work on the same file_
    // object; a copy would match nothing.
    for (const Element& e : file_.elements) {
      if (e.kind == ElementKind::Atom && !reach.reached.count(&e))
        problem(&e, "atom at " + at({e.x, e.y}) + " cannot be reached from the player's start");
      if (e.kind == ElementKind::Key && !reach.reached.count(&e))
        problem(&e, std::string(isSwitchImage(e.image) ? "switch" : "key") + " at " + at({e.x, e.y}) +
                        " cannot be reached from the player's start");
      // A door must be entered, not just opened, and the message tells the two failures apart.
      // Doors with negative ids are exempt.
      if (e.kind == ElementKind::Door && e.id >= 0 && !reach.doorsEntered.count(&e))
        problem(&e, std::string(e.id == 0 ? "exit door" : "part door") + " at " + at({e.x, e.y}) +
                        (reach.doorsOpened.count(&e)
                             ? " opens but cannot be reached"
                             : " cannot be reached open: its keys or switches are out of reach"));
    }
  }

  const LevelFile& file_;
  const Pictures& pictures_;
  KeyGroups groups_;
  std::vector<Diagnostic> problems_;
};

// Every part of a level, from its first part along its part doors.
void levelAtoms(const LevelFile& first, std::vector<Diagnostic>& problems) {
  // Ids are marked as visited when first seen, so doors that lead back to an earlier part neither
  // loop nor count its atoms twice.
  std::set<int> visited{first.part};
  std::vector<int> queue{first.part};
  int atoms = 0;
  std::map<int, LevelFile> parts;
  parts.emplace(first.part, first);
  while (!queue.empty()) {
    const int part = queue.back();
    queue.pop_back();
    // This reference stays valid while parts are added below, because std::map does not move its
    // entries; a vector of parts would break it.
    const LevelFile& file = parts.at(part);
    atoms += static_cast<int>(file.all(ElementKind::Atom).size());
    for (const Element* d : file.all(ElementKind::Door)) {
      if (d->id <= 0 || visited.count(d->id)) continue;
      visited.insert(d->id);
      const std::string path = partFilePath(first, d->id);
      std::error_code ec;
      // A part without a file is left out of the sum; partDoors reports the door that leads to it.
      if (!std::filesystem::is_regular_file(path, ec)) continue;
      parts.emplace(d->id, readLevelFile(path));
      queue.push_back(d->id);
    }
  }
  // The sum over the parts is what counts: parts with 2 and 1 atoms hold 3 together, so a single
  // part may have fewer.
  if (atoms != kAtomsPerLevel)
    problems.push_back({first.path, 0, "",
                        "level " + std::to_string(first.zone) + "." + std::to_string(first.level) +
                            " holds " + std::to_string(atoms) +
                            " atom(s) over its parts; a level holds 3, its stars"});
}

}  // namespace

std::vector<Diagnostic> checkLevelFile(const LevelFile& file, const Pictures& pictures) {
  auto problems = FileCheck(file, pictures).run();
  // Tied to part 1 so that checking all parts of a level reports a wrong total once, not once per
  // part.
  if (file.parsed && file.part == 1) levelAtoms(file, problems);
  return problems;
}

std::vector<Diagnostic> checkLevelFiles(const std::vector<std::string>& paths, const Pictures& pictures) {
  std::vector<Diagnostic> all;
  for (const std::string& path : paths) {
    // The temporary LevelFile lives until checkLevelFile returns, which covers the references
    // FileCheck keeps.
    auto problems = checkLevelFile(readLevelFile(path), pictures);
    all.insert(all.end(), problems.begin(), problems.end());
  }
  return all;
}

std::string describe(const Diagnostic& d) {
  std::string text = d.file;
  if (d.line > 0) text += ":" + std::to_string(d.line);
  text += ": ";
  if (!d.element.empty()) text += "<" + d.element + ">: ";
  return text + d.message;
}

}  // namespace levels

/*
 * Turns a replay's file name into level, mode and drawn flag and back, and its text into touches
 * that can be measured and judged. readReplayScript groups the down, move and up lines into one
 * Touch per finger contact. The counting methods and notDrawnAsAPlayer then work on those touches.
 * Callers look at ok first, since a failed read returns early with problem set and the touches
 * gathered so far.
 */
#include "ReplayScript.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "Geometry.h"

namespace levels {

namespace {

// The power-up button sits 25 points in from the bottom right corner of the
// 480 x 320 window; its touch area is about twice its picture.
constexpr double kPowerUpX = 455, kPowerUpY = 295, kPowerUpReach = 25;

}  // namespace

ReplayName parseReplayName(const std::string& fileName) {
  ReplayName name;
  std::string rest = fileName;
  const auto slash = rest.find_last_of('/');
  if (slash != std::string::npos) rest = rest.substr(slash + 1);
  int zone = 0, level = 0, used = 0;
  // %n does not count towards sscanf's result, so 2 means both numbers were read; used then marks
  // where the tail begins.
  if (std::sscanf(rest.c_str(), "%d.%d%n", &zone, &level, &used) != 2 || zone < 1 || level < 1) return name;
  const std::string tail = rest.substr(static_cast<size_t>(used));
  name.zone = zone;
  name.level = level;
  if (tail == ".txt")
    name.mode = "medium";
  else if (tail == ".easy.txt")
    name.mode = "easy";
  else if (tail == ".hard.txt")
    name.mode = "hard";
  else if (tail == ".drawn.txt")
    name.mode = "medium", name.drawn = true;
  else
    return name;
  // Rebuilding the name rejects spellings sscanf tolerates: "01.2.txt" parses as 1 and 2 but
  // rebuilds as "1.2.txt", so ok stays false.
  name.ok = std::to_string(zone) + "." + std::to_string(level) + tail == rest;
  return name;
}

// drawn outranks mode, so the name of a drawn replay reads back as medium.
std::string replayFileName(int zone, int level, const std::string& mode, bool drawn) {
  const std::string id = std::to_string(zone) + "." + std::to_string(level);
  if (drawn) return id + ".drawn.txt";
  return mode == "medium" ? id + ".txt" : id + "." + mode + ".txt";
}

double Touch::length() const {
  double total = 0;
  for (size_t i = 1; i < events.size(); ++i) total += distance(events[i - 1].at, events[i].at);
  return total;
}

// Besides power-up touches, this drops short taps with a non-zero id, such as a down and up on
// another HUD button. The pointers go into touches and die if that vector changes.
std::vector<const Touch*> ReplayScript::strokes() const {
  std::vector<const Touch*> out;
  for (const Touch& t : touches)
    if (!t.onPowerUpButton && !(t.events.size() <= 2 && t.events.front().id != 0)) out.push_back(&t);
  return out;
}

int ReplayScript::powerUps() const {
  int n = 0;
  for (const Touch& t : touches) n += t.onPowerUpButton ? 1 : 0;
  return n;
}

// Touches may overlap, so the one begun last need not end last. Within a touch the last event
// counts, which relies on lines being in frame order.
int ReplayScript::lastFrame() const {
  int last = 0;
  for (const Touch& t : touches)
    if (!t.events.empty()) last = std::max(last, t.events.back().frame);
  return last;
}

ReplayScript readReplayScript(const std::string& path) {
  ReplayScript script;
  std::ifstream in(path);
  if (!in) {
    script.problem = path + " cannot be read";
    return script;
  }
  std::map<int, size_t> open;  // touch id -> index in touches
  int lineNumber = 0;
  for (std::string line; std::getline(in, line);) {
    ++lineNumber;
    int frames = 0;
    // Must run before the comment is cut off below, as the frame count itself sits in a comment.
    // The first non-zero count wins.
    if (std::sscanf(line.c_str(), "# frames %d", &frames) == 1 && script.frames == 0) script.frames = frames;
    const auto hash = line.find('#');
    if (hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    TouchEvent e;
    std::string kind;
    if (!(words >> e.frame >> kind)) continue;
    if (kind != "down" && kind != "move" && kind != "up") continue;
    if (!(words >> e.at.x >> e.at.y)) {
      script.problem = path + ":" + std::to_string(lineNumber) + ": a touch without its point";
      return script;
    }
    if (!(words >> e.id)) e.id = 0;
    e.kind = kind == "down" ? TouchEvent::Down : kind == "move" ? TouchEvent::Move : TouchEvent::Up;
    auto it = open.find(e.id);
    if (e.kind == TouchEvent::Down) {
      if (it != open.end()) {
        script.problem =
            path + ":" + std::to_string(lineNumber) + ": touch " + std::to_string(e.id) + " is already down";
        return script;
      }
      Touch t;
      // Only the down point decides; sliding onto or off the button later changes nothing.
      t.onPowerUpButton = std::hypot(e.at.x - kPowerUpX, e.at.y - kPowerUpY) <= kPowerUpReach;
      t.events.push_back(e);
      // An index, because push_back may move the touches and leave a pointer dangling.
      open[e.id] = script.touches.size();
      script.touches.push_back(t);
      continue;
    }
    if (it == open.end()) {
      script.problem =
          path + ":" + std::to_string(lineNumber) + ": touch " + std::to_string(e.id) + " is not down";
      return script;
    }
    script.touches[it->second].events.push_back(e);
    // Frees the id, so a later down with it begins a new touch.
    if (e.kind == TouchEvent::Up) open.erase(it);
  }
  script.ok = script.frames > 0;
  if (!script.ok) script.problem = path + " does not start with \"# frames N\"";
  return script;
}

std::vector<std::string> notDrawnAsAPlayer(const ReplayScript& script, double slowest, double fastest,
                                           int mostStrokes) {
  std::vector<std::string> problems;
  const auto strokes = script.strokes();
  if (static_cast<int>(strokes.size()) > mostStrokes)
    problems.push_back(std::to_string(strokes.size()) + " strokes, more than " + std::to_string(mostStrokes));
  // A few hundredths of slack for the rounding of the written points.
  const double low = slowest / 60 * 0.97, high = fastest / 60 * 1.03;
  for (size_t s = 0; s < strokes.size(); ++s) {
    const auto& ev = strokes[s]->events;
    std::vector<const TouchEvent*> moves;
    for (const TouchEvent& e : ev)
      if (e.kind == TouchEvent::Move) moves.push_back(&e);
    const std::string where =
        "stroke " + std::to_string(s + 1) + " (frame " + std::to_string(ev.front().frame) + ")";
    // Only moves are compared, so a wait between the down and the first move is allowed. Each
    // stroke reports its first problem only.
    for (size_t i = 1; i < moves.size(); ++i) {
      const int gap = moves[i]->frame - moves[i - 1]->frame;
      const double step = distance(moves[i - 1]->at, moves[i]->at);
      if (gap != 1) {
        // Moves at frames 10 and 13 give a gap of 3, reported as 2 frames still at frame 10.
        problems.push_back(where + " holds still for " + std::to_string(gap - 1) + " frames at frame " +
                           std::to_string(moves[i - 1]->frame));
        break;
      }
      const bool last = i + 1 == moves.size();
      // With the defaults a step must lie between 2.425 and 6.867 points a frame; the last may be
      // shorter but not longer.
      if (step > high || (step < low && !last)) {
        std::ostringstream why;
        why << where << " moves " << std::round(step * 60) << " points a second at frame " << moves[i]->frame;
        problems.push_back(why.str());
        break;
      }
    }
  }
  return problems;
}

}  // namespace levels

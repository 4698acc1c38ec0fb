/*
 * Replays a recorded run against the enemies' patrols and boils it down to one difficulty figure
 * per level. measureLevel loads up to four replays, takes times, strokes and power-ups from them,
 * has measureApproach find how near the enemies came, and calls difficultyOf last because that
 * reads the fields filled before. difficultyProblems and difficultyTable work on the finished
 * measures of a zone, which must come in level order. Time is counted in frames, 60 to the second.
 */
#include "LevelStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "Geometry.h"
#include "LevelFile.h"
#include "Patrols.h"

namespace levels {

namespace {

namespace fs = std::filesystem;

// The planner's measured relation: enemies set off this many frames before a part's first touch.
constexpr int kEnemiesLead = 31;
// Frames between a touch and the orb's first movement along that stroke.
constexpr int kStrokeStartLag = 4;
// After a power-up touch the patrols stand still for the menu frames and then for up to
// kFreezeFrames more, 10 seconds at 60 frames a second.
constexpr int kFreezeFrames = 600, kMenuFrames = 9;

// The first frame of every part, from the planner's "# part N" comments.
std::vector<std::pair<int, int>> partStarts(const std::string& path) {
  std::vector<std::pair<int, int>> starts;  // (frame, part)
  std::ifstream in(path);
  // Holds the part number of the last marker until a line with a frame and a word follows; that
  // line's frame starts the part. Lines of another form in between are passed over, and a second
  // marker before such a line replaces the first.
  int pending = -1;
  for (std::string line; std::getline(in, line);) {
    int part = 0, frame = 0;
    char word[16] = {};
    if (std::sscanf(line.c_str(), "# part %d", &part) == 1) {
      pending = part;
    } else if (pending > 0 && std::sscanf(line.c_str(), "%d %15s", &frame, word) == 2) {
      starts.push_back({frame, pending});
      pending = -1;
    }
  }
  return starts;
}

}  // namespace

Approach measureApproach(const ReplayScript& script, const std::string& replayPath,
                         const std::string& adventures, int zone, int level, int gameMode,
                         const Pictures& pictures) {
  Approach result;
  auto starts = partStarts(replayPath);
  const auto strokes = script.strokes();
  if (strokes.empty()) return result;
  // A replay without part markers is taken as part 1 from its first touch on.
  if (starts.empty()) starts.push_back({strokes.front()->events.front().frame, 1});
  const double radius = orbRadius(pictures);
  // The orb along each stroke: it sets off a few frames after the touch and
  // runs the drawn line at its own speed, never ahead of the finger.
  struct Leg {
    int start;
    std::vector<std::pair<int, Vec>> touch;  // (frame, point in design coordinates)
    std::vector<double> arc;
  };
  std::vector<Leg> legs;
  for (const Touch* t : strokes) {
    Leg leg;
    leg.start = t->events.front().frame;
    double arc = 0;
    for (const TouchEvent& e : t->events) {
      // Touch heights run the other way from level coordinates, so y is turned over before it is
      // compared with patrol positions.
      const Vec p{e.at.x, kDesignHeight - e.at.y};
      if (!leg.touch.empty()) arc += distance(leg.touch.back().second, p);
      leg.touch.push_back({e.frame, p});
      // The length drawn up to this event: touches at (0,0), (3,4) and (3,10) give 0, 5 and 11.
      leg.arc.push_back(arc);
    }
    legs.push_back(leg);
  }
  std::vector<int> freezes;
  for (const Touch& t : script.touches)
    if (t.onPowerUpButton) freezes.push_back(t.events.front().frame);
  // Takes the latest stroke begun by frame f, or the first stroke when none has begun yet. It
  // works out how far the orb has run along it and turns that length into a point.
  auto orbAt = [&](int f) -> Vec {
    const Leg* leg = &legs.front();
    for (const Leg& l : legs)
      if (l.start <= f) leg = &l;
    double drawn = 0;
    for (size_t i = 0; i < leg->touch.size() && leg->touch[i].first <= f; ++i) drawn = leg->arc[i];
    // Speed times the frames since the start lag, not below 0 and not beyond what the finger has
    // drawn by frame f. From the last touch event on, the whole line is open to the orb.
    const double run = std::min(std::max(0.0, kOrbStepPerFrame * (f - leg->start - kStrokeStartLag)),
                                f >= leg->touch.back().first ? leg->arc.back() : drawn);
    // Finds the first segment whose end lies at or past `run` and goes the remaining share of it.
    // With lengths 0, 5, 11 and a run of 8, that is the second segment, k = (8 - 5) / 6 = 0.5.
    for (size_t i = 1; i < leg->touch.size(); ++i)
      if (leg->arc[i] >= run) {
        const double span = leg->arc[i] - leg->arc[i - 1];
        // Two touches on the same spot make a segment of no length; k = 1 avoids dividing by zero.
        const double k = span > 1e-9 ? (run - leg->arc[i - 1]) / span : 1;
        const Vec a = leg->touch[i - 1].second, b = leg->touch[i].second;
        return {a.x + (b.x - a.x) * k, a.y + (b.y - a.y) * k};
      }
    // A stroke of a single touch has no segments, so the orb stays on that point.
    return leg->touch.back().second;
  };
  const int last = script.lastFrame();
  for (size_t s = 0; s < starts.size(); ++s) {
    // The frame on which the next part starts is counted in both parts; the last part runs to the
    // end of the script.
    const int from = starts[s].first, to = s + 1 < starts.size() ? starts[s + 1].first : last;
    const LevelFile file =
        readLevelFile((fs::path(adventures) / std::to_string(zone) /
                       (std::to_string(level) + "." + std::to_string(starts[s].second) + ".xml"))
                          .string());
    const auto enemies = file.all(ElementKind::Enemy);
    std::vector<std::vector<Vec>> tracks;
    // The patrols are already kEnemiesLead frames along when the part starts, so the track needs
    // entries beyond to - from; 64 covers that lead.
    for (const Element* e : enemies)
      tracks.push_back(patrolTrack(*e, enemyPatrolStep(e->id, gameMode), to - from + 64));
    std::vector<double> nearest(enemies.size(), 1e9);
    const int origin = from - kEnemiesLead;
    for (int f = from; f <= to; ++f) {
      // Frames the patrols have really moved. For a freeze at frame 100, frame 105 loses 5, frame
      // 200 loses 91 + 9 = 100, and frame 1000 loses the full 600 + 9 = 609.
      int moved = f - origin;
      for (int z : freezes)
        if (z + kMenuFrames <= f)
          moved -= std::min(f - z - kMenuFrames, kFreezeFrames) + kMenuFrames;
        else if (z <= f)
          moved -= f - z;
      const Vec orb = orbAt(f);
      for (size_t k = 0; k < enemies.size(); ++k) {
        const auto& track = tracks[k];
        const Vec at = track[static_cast<size_t>(std::clamp(moved, 0, static_cast<int>(track.size()) - 1))];
        // The gap between two bodies, both taken with the orb's radius; it is negative while they
        // overlap.
        nearest[k] = std::min(nearest[k], distance(orb, at) - 2 * radius);
      }
    }
    for (double gap : nearest) {
      result.enemiesPassed += gap < kPassDistance ? 1 : 0;
      // A closest value below 0 means no enemy so far, so overlaps are raised to 0 to keep them
      // from reading as that.
      result.closest = result.closest < 0 ? std::max(0.0, gap) : std::min(result.closest, std::max(0.0, gap));
    }
  }
  return result;
}

LevelMeasure measureLevel(const std::string& content, int zone, int level, const Pictures& pictures) {
  LevelMeasure m;
  m.zone = zone;
  m.level = level;
  const fs::path replays = fs::path(content) / "replays";
  const std::string adventures = (fs::path(content) / "Adventures").string();
  const char* modes[4] = {"easy", "medium", "hard", "medium"};
  ReplayScript scripts[4];
  // Slot 3 is the drawn variant of the medium replay. A replay that is absent or fails to read
  // leaves its power-up count at -1.
  for (int k = 0; k < 4; ++k) {
    const fs::path path = replays / replayFileName(zone, level, modes[k], k == 3);
    if (!fs::exists(path)) continue;
    scripts[k] = readReplayScript(path.string());
    if (scripts[k].ok) m.powerUps[k] = scripts[k].powerUps();
  }
  // The figures need both the medium and the drawn replay. Easy and hard add nothing but their
  // power-up counts, which are kept even when the measure stops here.
  if (!scripts[1].ok || !scripts[3].ok) return m;
  m.measured = true;
  const auto medium = scripts[1].strokes();
  if (!medium.empty()) m.seconds = (scripts[1].lastFrame() - medium.front()->events.front().frame) / 60.0;
  for (const Touch* t : scripts[3].strokes()) m.pathLength += t->length();
  m.strokes = static_cast<int>(scripts[3].strokes().size());
  // The replay's path goes along with the parsed script because the part markers are read from the
  // file's text.
  const Approach a =
      measureApproach(scripts[3], (replays / replayFileName(zone, level, "medium", true)).string(),
                      adventures, zone, level, 14, pictures);
  m.enemiesPassed = a.enemiesPassed;
  m.closest = a.closest;
  m.difficulty = difficultyOf(m);
  return m;
}

// For 30 seconds, 2 enemies passed, 3 strokes, a closest gap of 12 and 1 medium power-up: 30 + 8 +
// 4 + 6 + 3 = 51. The -1 of a missing enemy or power-up count adds nothing, and the sum is rounded
// to one decimal.
double difficultyOf(const LevelMeasure& m) {
  double d = m.seconds + 4.0 * m.enemiesPassed + 2.0 * std::max(0, m.strokes - 1);
  if (m.closest >= 0 && m.closest < 30) d += (30 - m.closest) / 3;
  if (m.powerUps[1] > 0) d += 3.0 * m.powerUps[1];
  return std::round(d * 10) / 10;
}

std::vector<std::string> difficultyProblems(const std::vector<LevelMeasure>& zone) {
  std::vector<std::string> problems;
  std::vector<const LevelMeasure*> levels;
  // Unmeasured levels drop out, so "before" further down is the previous measured level, which
  // need not be the direct neighbour.
  for (const LevelMeasure& m : zone)
    if (m.measured) levels.push_back(&m);
  if (levels.size() < 3) return problems;
  auto name = [](const LevelMeasure& m) { return std::to_string(m.zone) + "." + std::to_string(m.level); };
  auto figure = [](double d) {
    std::ostringstream out;
    out << std::round(d * 10) / 10;
    return out.str();
  };
  // Overall it rises: the last third of the zone asks clearly more than the first.
  const size_t third = std::max<size_t>(1, levels.size() / 3);
  double first = 0, lastThird = 0;
  for (size_t i = 0; i < third; ++i)
    first += levels[i]->difficulty, lastThird += levels[levels.size() - 1 - i]->difficulty;
  first /= static_cast<double>(third);
  lastThird /= static_cast<double>(third);
  // A first average of 20 asks for at least 25 at the end.
  if (lastThird < first * 1.25)
    problems.push_back("zone " + std::to_string(levels.front()->zone) + " is flat: its last levels average " +
                       figure(lastThird) + ", its first " + figure(first) +
                       " (at least 1.25 times is asked)");
  // Step by step: no cliff up, no deep fall below what came before.
  double hardest = levels.front()->difficulty;
  for (size_t i = 1; i < levels.size(); ++i) {
    const double before = levels[i - 1]->difficulty, now = levels[i]->difficulty;
    // The fixed 15 governs easy levels and the 0.8 hard ones: after 10 a level may reach 25, after
    // 50 it may reach 90.
    if (now - before > std::max(15.0, 0.8 * before))
      problems.push_back(name(*levels[i]) + " is a cliff: " + figure(now) + " after " + figure(before));
    // Measured against the hardest level so far, not the previous one, so a slow slide is caught
    // too. With a hardest of 40 the floor is 18.
    if (now < 0.45 * hardest)
      problems.push_back(name(*levels[i]) + " falls to " + figure(now) + ", under half of the " +
                         figure(hardest) + " met before");
    // Raised after the check, so a level is compared with those before it.
    hardest = std::max(hardest, now);
  }
  return problems;
}

std::string difficultyTable(const std::vector<LevelMeasure>& zone) {
  std::ostringstream out;
  out << "| Level | Time (s) | Path (points) | Strokes | Enemies passed | Closest (points) | Power-ups "
         "e/m/h/d | "
         "Difficulty |\n";
  out << "|---|---|---|---|---|---|---|---|\n";
  auto count = [](int n) { return n < 0 ? std::string("-") : std::to_string(n); };
  for (const LevelMeasure& m : zone) {
    out << "| " << m.zone << "." << m.level << " | ";
    // An unmeasured level keeps its row, with dashes for the figures and whatever power-up counts
    // were found.
    if (!m.measured) {
      out << "- | - | - | - | - | ";
    } else {
      char line[160];
      // The temporary string behind c_str() lives until the whole call ends, so the pointer is
      // good while snprintf formats the row.
      std::snprintf(line, sizeof line, "%.1f | %.0f | %d | %d | %s | ", m.seconds, m.pathLength, m.strokes,
                    m.enemiesPassed,
                    m.closest < 0 ? "-" : std::to_string(static_cast<int>(std::round(m.closest))).c_str());
      out << line;
    }
    out << count(m.powerUps[0]) << "/" << count(m.powerUps[1]) << "/" << count(m.powerUps[2]) << "/"
        << count(m.powerUps[3]) << " | ";
    if (m.measured) {
      char d[32];
      std::snprintf(d, sizeof d, "%.1f", m.difficulty);
      out << d;
    } else {
      out << "-";
    }
    out << " |\n";
  }
  return out.str();
}

}  // namespace levels

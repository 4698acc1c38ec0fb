// levelplan [options] ADVENTURES_DIR ZONE.LEVEL...
// Plans a run through each level and writes it as an input script for a
// 480x320 window, named as content/replays/ names them:
//   Z.L.txt (medium), Z.L.easy.txt, Z.L.hard.txt, Z.L.drawn.txt (medium, drawn strokes).
// With --game the plan is played in the real game, and other ways of planning
// are tried until one finishes the level with 3 atoms.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "GameRun.h"
#include "RoutePlanner.h"
#include "app/LevelAtoms.h"

namespace {

const char* const kUsage =
    "usage: levelplan [--resources DIR] [--out DIR] [--mode easy|medium|hard] [--drawn] [--all] [--missing]\n"
    "                 [--powerups N] [--draw-speed POINTS_PER_S] [--enemy-margin POINTS] [--pass-margin "
    "POINTS]\n"
    "                 [--game HALCYRA [--tries N]] [--jobs N] ADVENTURES_DIR ZONE.LEVEL...\n";

// One way a level is to be planned; every level named on the command line gets one output file per
// kind.
struct Kind {
  levels::Mode mode;
  bool drawn;
};

// Drawn is tested first because it is a medium plan too and would otherwise take the plain name.
// Level 2.5 gives 2.5.drawn.txt, 2.5.txt or, in another mode, 2.5. followed by the mode's name and
// .txt.
std::string fileName(const std::string& id, const Kind& kind) {
  if (kind.drawn) return id + ".drawn.txt";
  if (kind.mode == levels::Mode::Medium) return id + ".txt";
  return id + "." + levels::modeName(kind.mode) + ".txt";
}

// The ways of planning tried in turn, fewest power-ups first: a budget the
// planner spends only where waiting does not help, then (easy and hard)
// enemies kept frozen all the way.
std::vector<levels::PlanOptions> variants(const levels::PlanOptions& base, const Kind& kind,
                                          bool powerUpsGiven) {
  std::vector<levels::PlanOptions> out;
  // A number given with --powerups is the ceiling for every kind; without it medium may use 1 and
  // the other modes 3.
  const int most = powerUpsGiven ? base.powerUps : kind.mode == levels::Mode::Medium ? 1 : 3;
  std::vector<std::pair<int, bool>> budgets;  // power-ups, kept frozen
  // With a ceiling of 3 the order is 0, 1, 3 kept frozen, 2, 3; with a ceiling of 1 it is 0, 1.
  for (int n = 0; n <= std::min(most, 1); ++n) budgets.push_back({n, false});
  if (most > 1) budgets.push_back({most, true});
  for (int n = 2; n <= most; ++n) budgets.push_back({n, false});
  // Speed and overshoot vary for drawn strokes only. Four speeds and two overshoots make eight
  // times as many variants as for the same budgets without drawing.
  const std::vector<double> speeds =
      kind.drawn ? std::vector<double>{base.drawSpeed, 160, 260, 340} : std::vector<double>{base.drawSpeed};
  const std::vector<double> overshoots = kind.drawn ? std::vector<double>{base.overshoot, base.overshoot + 18}
                                                    : std::vector<double>{base.overshoot};
  // The innermost loops change fastest, so speeds and margins are tried before the order seed, the
  // sight rule and the budget change. One budget without power-ups gives 2 * 4 * 3 * 3 = 72
  // variants when strokes are not drawn. The caller stops after a number of played tries, so this
  // order decides what gets played at all.
  for (const auto& [powerUps, keepFrozen] : budgets)
    for (bool sight : {true, false})
      for (int seed = 0; seed < 4; ++seed)
        for (bool atStart : {false, true}) {
          // Freezing at the start needs a power-up to spend, and the kept-frozen budget is not
          // combined with it.
          if (atStart && (powerUps == 0 || keepFrozen)) continue;
          for (double pass : {base.passMargin, base.passMargin + 10, base.passMargin - 8})
            for (double margin : {base.enemyMargin, base.enemyMargin + 5, base.enemyMargin + 11})
              for (double speed : speeds)
                for (double overshoot : overshoots) {
                  // Starting from a copy of base keeps the options that are not varied here.
                  levels::PlanOptions o = base;
                  o.mode = kind.mode;
                  o.drawn = kind.drawn;
                  o.powerUps = powerUps;
                  o.keepFrozen = keepFrozen;
                  o.freezeAtStart = atStart;
                  o.avoidSight = sight;
                  o.orderSeed = seed;
                  o.passMargin = pass;
                  o.enemyMargin = margin;
                  o.drawSpeed = speed;
                  o.overshoot = overshoot;
                  out.push_back(o);
                }
        }
  return out;
}

// One level in one kind, the unit of work a thread takes; id is the normalised ZONE.LEVEL text
// used for file names and for the game.
struct Job {
  std::string id;
  int zone = 0, level = 0;
  Kind kind;
};

}  // namespace

// Checks all arguments before any planning, then lets the threads share one list of jobs. Returns
// 2 for bad arguments, 1 when at least one job failed and 0 otherwise.
int main(int argc, char** argv) {
  std::string resources, out = ".", adventures, game;
  std::vector<std::string> ids;
  levels::PlanOptions options;
  bool all = false, drawn = false, powerUpsGiven = false, missing = false, verbose = false;
  levels::Mode mode = levels::Mode::Medium;
  int tries = 60, jobs = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // An option that takes a value matches only when another argument follows; as the last
    // argument it falls through to the test for a leading dash and is refused.
    const bool more = i + 1 < argc;
    // The number conversions throw on text that is no number or is out of range, and the branches
    // below throw for an unknown mode or option, so all of them end in the one message.
    try {
      if (a == "--resources" && more)
        resources = argv[++i];
      else if (a == "--out" && more)
        out = argv[++i];
      else if (a == "--game" && more)
        game = argv[++i];
      else if (a == "--mode" && more) {
        if (!levels::modeFromName(argv[++i], mode)) throw std::invalid_argument(argv[i]);
      } else if (a == "--drawn")
        drawn = true;
      else if (a == "--missing")
        missing = true;
      else if (a == "--verbose")
        verbose = true;
      else if (a == "--all")
        all = true;
      else if (a == "--powerups" && more)
        options.powerUps = std::stoi(argv[++i]), powerUpsGiven = true;
      else if (a == "--draw-speed" && more)
        options.drawSpeed = std::stod(argv[++i]);
      else if (a == "--enemy-margin" && more)
        options.enemyMargin = std::stod(argv[++i]);
      else if (a == "--pass-margin" && more)
        options.passMargin = std::stod(argv[++i]);
      else if (a == "--tries" && more)
        tries = std::stoi(argv[++i]);
      else if (a == "--jobs" && more)
        jobs = std::max(1, std::stoi(argv[++i]));
      else if (!a.empty() && a[0] == '-')
        throw std::invalid_argument(a);
      else if (adventures.empty())
        adventures = a;
      else
        ids.push_back(a);
    } catch (const std::exception&) {
      // The name printed is the option itself, since a was copied before i moved on to the value.
      std::cerr << "levelplan: bad argument " << a << "\n" << kUsage;
      return 2;
    }
  }
  if (adventures.empty() || ids.empty()) {
    std::cerr << kUsage;
    return 2;
  }
  // The game finds a level as "Adventures/Z/L.P.xml" in a search path, so
  // the folder planned on is played only when it has that name.
  std::filesystem::path planned = std::filesystem::absolute(adventures).lexically_normal();
  // A path written with a slash at its end has an empty last name; "x/Adventures/" becomes
  // "x/Adventures" here, so the name test below sees Adventures.
  if (planned.filename().empty()) planned = planned.parent_path();
  if (!game.empty() && planned.filename() != "Adventures") {
    std::cerr << "levelplan: with --game, ADVENTURES_DIR must be a folder named Adventures (got " << adventures
              << "), so the game plays the level files planned on\n";
    return 2;
  }
  // The search path is the parent, because the game adds "Adventures/" itself.
  const std::string levelFolder = planned.parent_path().string();
  if (drawn && mode != levels::Mode::Medium) {
    std::cerr << "levelplan: drawn strokes are planned in medium mode\n";
    return 2;
  }
  std::vector<Kind> kinds;
  // With --all, the --mode and --drawn choices are not used: each level gets medium, easy, hard
  // and drawn medium.
  if (all) {
    for (levels::Mode m : {levels::Mode::Medium, levels::Mode::Easy, levels::Mode::Hard})
      kinds.push_back({m, false});
    kinds.push_back({levels::Mode::Medium, true});
  } else {
    kinds.push_back({mode, drawn});
  }
  std::vector<Job> work;
  for (const std::string& id : ids) {
    Job job;
    // Both numbers must be read. Text after the second number is ignored, and building the id
    // again from the numbers turns "03.4" into "3.4".
    if (std::sscanf(id.c_str(), "%d.%d", &job.zone, &job.level) != 2) {
      std::cerr << "levelplan: " << id << " is not ZONE.LEVEL\n";
      return 2;
    }
    job.id = std::to_string(job.zone) + "." + std::to_string(job.level);
    for (const Kind& k : kinds) {
      job.kind = k;
      work.push_back(job);
    }
  }
  std::filesystem::create_directories(out);
  // The process id keeps the scratch folders of two runs of this tool apart.
  const std::string scratchRoot =
      (std::filesystem::temp_directory_path() / ("levelplan-" + std::to_string(getpid()))).string();

  // Shared by the threads: printing guards std::cout, next hands out jobs and failed counts the
  // jobs without a good plan.
  std::mutex printing;
  std::atomic<size_t> next{0};
  std::atomic<int> failed{0};
  // Each thread builds its own Pictures, and its index names its own scratch folder, so two games
  // running at once never share a log, a trial script or a data folder.
  auto worker = [&](int index) {
    const levels::Pictures pictures(resources);
    // The atomic increment gives each index to one thread only; a thread ends when it draws an
    // index past the list.
    for (size_t w = next++; w < work.size(); w = next++) {
      const Job& job = work[w];
      const std::string file = (std::filesystem::path(out) / fileName(job.id, job.kind)).string();
      const std::string label = job.id + " " + (job.kind.drawn ? "drawn" : levels::modeName(job.kind.mode));
      // A script kept as ".failed" has another name, so such a level is planned again.
      if (missing && std::filesystem::exists(file)) continue;
      std::ostringstream report;
      // Without a game there is nothing to prove a plan with, so the first plan is written as it
      // is.
      if (game.empty()) {
        levels::PlanOptions o = options;
        o.mode = job.kind.mode;
        o.drawn = job.kind.drawn;
        // The same ceilings as in variants, here given to the planner in a single attempt.
        if (!powerUpsGiven) o.powerUps = job.kind.mode == levels::Mode::Medium ? 1 : 3;
        const levels::Plan plan = levels::planLevel(adventures, job.zone, job.level, pictures, o);
        if (!plan.ok) {
          report << label << ": no plan: " << plan.problem;
          ++failed;
        } else {
          std::ofstream(file) << levels::scriptFile(plan);
          report << label << ": planned (not played), " << plan.frames << " frames, " << plan.powerUps
                 << " power-ups, " << plan.strokes << " strokes -> " << file;
          for (const std::string& note : plan.notes) report << "; " << note;
        }
      } else {
        const std::string scratch = scratchRoot + "/" + std::to_string(index);
        // Scripts already played for this job. Different options often lead to the same plan, and
        // playing it again would cost a whole game run.
        std::set<std::string> seen;
        int played = 0, bestAtoms = -1;
        std::string bestScript, problem;
        bool passed = false;
        for (const levels::PlanOptions& o : variants(options, job.kind, powerUpsGiven)) {
          // Only played scripts count towards the limit; failed plans and repeats do not. With 60
          // tries, a medium level whose 72 variants without power-ups all gave different scripts
          // would never reach a power-up.
          if (played >= tries) break;
          const levels::Plan plan = levels::planLevel(adventures, job.zone, job.level, pictures, o);
          if (!plan.ok) {
            // Overwritten by each failure, so the report shows the last problem, and only if no
            // plan was ever played.
            problem = plan.problem;
            continue;
          }
          const std::string text = levels::scriptFile(plan);
          if (!seen.insert(plan.script).second) continue;
          ++played;
          const std::string trial = scratch + "/trial.txt";
          std::filesystem::create_directories(scratch);
          // The temporary stream closes at the end of this statement, so the script is complete on
          // disk before the game starts.
          std::ofstream(trial) << text;
          const levels::GameRunResult run = levels::runInGame(
              game, resources, levelFolder, job.id, levels::modeName(o.mode), plan.frames, trial, scratch);
          if (verbose) {
            std::lock_guard<std::mutex> lock(printing);
            std::cout << "  " << label << " try " << played << " (" << o.powerUps << " power-ups"
                      << (o.freezeAtStart ? " from the start" : "") << (o.keepFrozen ? " kept frozen" : "")
                      << ", sight " << o.avoidSight << ", order " << o.orderSeed << ", margins "
                      << o.passMargin << "/" << o.enemyMargin
                      << (o.drawn ? ", " + std::to_string(static_cast<int>(o.drawSpeed)) + " points/s" : "")
                      << "): "
                      << (run.finished   ? "finished with " + std::to_string(run.atoms) + " atoms"
                          : run.restarts ? "orb lost after " + std::to_string(run.atoms) + " atoms"
                                         : "not finished, " + std::to_string(run.atoms) + " atoms")
                      << std::endl;
          }
          // Finishing is not enough: the run must also have collected all the atoms. The first
          // such script is written to the output, and the remaining variants are not planned.
          if (run.finished && run.atoms == kAtomsPerLevel) {
            std::ofstream(file) << text;
            report << label << ": finished with 3 atoms in the game (" << run.seconds << " s, try " << played
                   << "), " << plan.frames << " frames, " << plan.powerUps << " power-ups, " << plan.strokes
                   << " strokes -> " << file;
            passed = true;
            break;
          }
          const int got = run.finished ? run.atoms : -1;
          // An unfinished run counts as -1 whatever it collected. The first script played is kept
          // because bestScript is empty, and a later one replaces it only by finishing with more
          // atoms: after runs worth -1, 1, 1 and 2, the fourth is kept.
          if (got > bestAtoms || bestScript.empty()) bestAtoms = got, bestScript = text;
        }
        if (!passed) {
          ++failed;
          if (!bestScript.empty()) {
            std::ofstream(file + ".failed") << bestScript;
            report << label << ": not finished in the game after " << played << " tries; the last kept as "
                   << file << ".failed";
          } else {
            report << label << ": no plan: " << problem;
          }
        }
      }
      // The report is gathered first and printed under the lock, so lines from different threads
      // do not mix.
      std::lock_guard<std::mutex> lock(printing);
      std::cout << report.str() << std::endl;
    }
  };
  std::vector<std::thread> threads;
  // More threads than jobs would have nothing to do, so the smaller number is started.
  for (int t = 0; t < std::min<int>(jobs, static_cast<int>(work.size())); ++t)
    threads.emplace_back(worker, t);
  // The threads use main's local variables by reference, so all must end before the scratch folder
  // goes and main returns.
  for (std::thread& t : threads) t.join();
  std::error_code ec;
  std::filesystem::remove_all(scratchRoot, ec);
  return failed ? 1 : 0;
}

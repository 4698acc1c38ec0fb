// Replays read back: their names, whether their strokes are drawn as a
// player draws, and the rule that difficulty rises within a zone.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "LevelStats.h"
#include "ReplayScript.h"
#include "content/ScratchFolder.h"

namespace {

// Runs tables of made-up cases through the replay and difficulty checks, so no shipped content is
// read. File names are parsed and then rebuilt. Scripts made by stroke() go through a scratch file
// and the script reader before they are judged, and lists of numbers become a zone through
// zoneOf() for the rise rule. The judging functions return lists of problems, and the tests look
// only at whether a list is empty, not at which problem it names.
TEST(ReplayName, TellsTheLevelAndTheWayItPlays) {
  struct Case {
    const char* file;
    bool ok;
    const char* id;
    const char* mode;
    bool drawn;
  };
  for (const Case& c : std::vector<Case>{{"1.2.txt", true, "1.2", "medium", false},
                                         {"content/replays/3.17.easy.txt", true, "3.17", "easy", false},
                                         {"4.30.hard.txt", true, "4.30", "hard", false},
                                         {"2.9.drawn.txt", true, "2.9", "medium", true},
                                         {"2.9.slow.txt", false, "", "", false},
                                         {"2.09.txt", false, "", "", false},
                                         {"notes.txt", false, "", "", false}}) {
    const levels::ReplayName name = levels::parseReplayName(c.file);
    EXPECT_EQ(name.ok, c.ok) << c.file;
    // A refused name has no further promises: its other fields are not compared, so the empty
    // strings in those rows are only fillers.
    if (!c.ok) continue;
    EXPECT_EQ(name.id(), c.id) << c.file;
    EXPECT_EQ(name.mode, c.mode) << c.file;
    EXPECT_EQ(name.drawn, c.drawn) << c.file;
    // The parts must build the same file name again, without its folder. With no slash
    // find_last_of gives npos, and npos + 1 wraps to 0, so the whole name is kept.
    EXPECT_EQ(levels::replayFileName(name.zone, name.level, name.mode, name.drawn),
              std::string(c.file).substr(std::string(c.file).find_last_of('/') + 1));
  }
}

// A script of one stroke from (100, 100) moving `step` points a frame for `moves` frames, held `hold` frames
// midway.
std::string stroke(double step, int moves, int hold) {
  std::string text = "# frames 400\n40 down 100 100\n";
  int frame = 40;
  double x = 100;
  for (int i = 0; i < moves; ++i) {
    // The rest is a gap in frame numbers, not extra moves: with 60 moves and a hold of 20, move 30
    // jumps from frame 70 to 91 and the stroke ends at frame 120 instead of 100.
    frame += (i == moves / 2) ? hold + 1 : 1;
    x += step;
    text += std::to_string(frame) + " move " + std::to_string(x) + " 100\n";
  }
  // Lifts in the frame and at the place of the last move, so the end adds no rest of its own.
  text += std::to_string(frame) + " up " + std::to_string(x) + " 100\n";
  // A power-up bought with a second finger is no stroke.
  text += std::to_string(frame + 5) + " down 455 295 1\n" + std::to_string(frame + 6) + " up 455 295 1\n";
  return text;
}

TEST(DrawnReplay, IsASteadyStrokeWithoutRests) {
  contenttest::ScratchFolder scratch("replay-script");
  struct Case {
    const char* name;
    double step;  // points a frame
    int hold;
    bool drawnAsAPlayer;
  };
  // Speeds are divided by 60 frames a second: 200 / 60 is about 3.33 points a frame, and 2.0 a
  // frame is 120 a second. The rows bracket the accepted range without pinning its exact limits.
  for (const Case& c : std::vector<Case>{{"steady 200 points a second", 200.0 / 60, 0, true},
                                         {"steady 390 points a second", 390.0 / 60, 0, true},
                                         {"too slow, 120 points a second", 2.0, 0, false},
                                         {"too fast, 480 points a second", 8.0, 0, false},
                                         {"holds still midway", 200.0 / 60, 20, false}}) {
    const std::string path = scratch.file("1.1.drawn.txt");
    // The temporary stream closes at the end of this statement, so the text is on disk before it
    // is read; opening it also empties the previous case's file.
    std::ofstream(path) << stroke(c.step, 60, c.hold);
    const levels::ReplayScript script = levels::readReplayScript(path);
    ASSERT_TRUE(script.ok) << script.problem;
    // The script has two touches, yet the second-finger tap must count as a power-up and not as a
    // stroke.
    EXPECT_EQ(script.strokes().size(), 1u) << c.name;
    EXPECT_EQ(script.powerUps(), 1) << c.name;
    EXPECT_EQ(levels::notDrawnAsAPlayer(script).empty(), c.drawnAsAPlayer) << c.name;
  }
}

std::vector<levels::LevelMeasure> zoneOf(const std::vector<double>& difficulty) {
  std::vector<levels::LevelMeasure> zone;
  for (size_t i = 0; i < difficulty.size(); ++i) {
    levels::LevelMeasure m;
    m.zone = 1;
    // Levels count from 1 in list order, so the order of the numbers is the order of play.
    m.level = static_cast<int>(i) + 1;
    m.measured = true;
    m.difficulty = difficulty[i];
    zone.push_back(m);
  }
  return zone;
}

TEST(DifficultyRule, AsksForARiseWithoutCliffsOrResets) {
  struct Case {
    const char* name;
    std::vector<double> difficulty;
    bool rises;
  };
  // Small dips are allowed: the sawtooth falls by 2 or 3 and still climbs from 8 to 21. The cliff
  // leaps from 11 to 40, and the reset drops from 26 to 8, below its first level.
  for (const Case& c :
       std::vector<Case>{{"a steady rise", {8, 10, 12, 14, 16, 18, 20, 22, 24}, true},
                         {"a gentle sawtooth", {8, 12, 10, 15, 13, 19, 17, 24, 21}, true},
                         {"a flat line", {15, 16, 14, 15, 16, 15, 14, 16, 15}, false},
                         {"a cliff", {8, 9, 10, 11, 40, 41, 42, 43, 44}, false},
                         {"a reset to the start", {10, 14, 18, 22, 26, 8, 30, 34, 38}, false}}) {
    EXPECT_EQ(levels::difficultyProblems(zoneOf(c.difficulty)).empty(), c.rises) << c.name;
  }
}

}  // namespace

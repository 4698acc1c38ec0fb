// Level files with values no shipped level has (found by fuzzing the level
// checker's reader): numbers beyond a float, coordinates far off the design.
// The checker reads them as the game does and its grid stays bounded.
#include <unistd.h>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include "LevelChecker.h"
#include "LevelFile.h"
#include "Reachability.h"

namespace {

namespace fs = std::filesystem;

const std::string kRegressions =
    std::string(HALCYRA_CONTENT_DIR) + "/../tests/fuzz/regressions/levelcheck_reader";

std::string writeLevel(const std::string& elements) {
  const fs::path dir =
      fs::temp_directory_path() / ("levelmodel-hostile-" + std::to_string(::getpid())) / "Adventures" / "1";
  fs::create_directories(dir);
  const fs::path file = dir / "2.1.xml";
  std::ofstream(file) << "<?xml version=\"1.0\"?>\n<adventure>\n" << elements << "\n</adventure>\n";
  return file.string();
}

TEST(LevelModelHostileValues, NumbersNoFloatHoldsReadAsZeroAndAreReported) {
  for (const char* text : {"3601e38", "1e39", "-1e39", "inf", "nan"}) {
    SCOPED_TRACE(text);
    const levels::LevelFile file = levels::readLevelFile(
        writeLevel(std::string("<wall x=\"") + text + "\" y=\"40\" angle=\"0\" image=\"wall.png\"/>"));
    const levels::Element* wall = file.first(levels::ElementKind::Wall);
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->x, 0.0);
    bool reported = false;
    for (const levels::Diagnostic& d : file.problems)
      reported = reported || d.message.find("not a number") != std::string::npos;
    EXPECT_TRUE(reported);
  }
}

TEST(LevelModelHostileValues, TheGridStaysBoundedFarOffTheDesign) {
  const double huge = 1e300, nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(levels::ReachGrid::cellAt({nan, 10}), -1);
  EXPECT_EQ(levels::ReachGrid::cellAt({10, huge}), -1);
  levels::Box everywhere;
  everywhere.halfWidth = everywhere.halfHeight = huge;
  const size_t cells = static_cast<size_t>(levels::ReachGrid::kColumns) * levels::ReachGrid::kRows;
  EXPECT_LE(levels::cellsWithin(everywhere, 1.0).size(), cells);
  levels::Box faraway;
  faraway.centre = {-huge, huge};
  EXPECT_TRUE(levels::cellsWithin(faraway, 1.0).empty());
  const std::vector<char> blocked(cells, 0);
  EXPECT_EQ(levels::nearestFreeCell({huge, -huge}, blocked, 20), -1);

  levels::Element atom;
  atom.kind = levels::ElementKind::Atom;
  atom.points = {{2147483647.0, -2147483648.0}};
  EXPECT_LE(levels::atomPathSamples(atom).size(), 4097u)
      << "a patrol far off the design is sampled, not walked";
}

TEST(LevelModelHostileValues, FuzzFindingsCheckWithoutFault) {
  ASSERT_TRUE(fs::is_directory(kRegressions)) << kRegressions;
  const levels::Pictures pictures;
  for (const auto& entry : fs::directory_iterator(kRegressions)) {
    SCOPED_TRACE(entry.path().filename().string());
    // The empty level is written only for its path: the finding then replaces it, under a folder
    // and name shaped like a level's.
    const std::string copy = writeLevel("");
    fs::copy_file(entry.path(), copy, fs::copy_options::overwrite_existing);
    const auto problems = levels::checkLevelFile(levels::readLevelFile(copy), pictures);
    for (const levels::Diagnostic& d : problems) EXPECT_FALSE(d.file.empty());
  }
}

}  // namespace

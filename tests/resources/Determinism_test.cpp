// Generating the resources again gives the same bytes as the build's run, so
// builds are reproducible and nothing depends on time, threads or chance.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "resources/ResourceFiles.h"

namespace resources {
namespace {

std::string contents(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(Determinism, RegeneratingGivesByteIdenticalFiles) {
  namespace fs = std::filesystem;
  fs::path again = fs::temp_directory_path() / ("halcyra-assetgen-" + std::to_string(::getpid()));
  fs::remove_all(again);
  std::string command = std::string("\"") + HALCYRA_ASSETGEN_BINARY + "\" \"" + again.string() + "\" > /dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  size_t compared = 0;
  for (const auto& entry : fs::recursive_directory_iterator(again)) {
    if (!entry.is_regular_file()) continue;
    fs::path rel = fs::relative(entry.path(), again);
    fs::path built = resourcesDir() / rel;
    ASSERT_TRUE(fs::exists(built)) << rel << " is made now but not by the build";
    EXPECT_TRUE(contents(entry.path()) == contents(built)) << rel << " differs between two runs";
    ++compared;
  }
  fs::remove_all(again);
  EXPECT_GT(compared, 100u);
}

}  // namespace
}  // namespace resources

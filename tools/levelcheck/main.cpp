// levelcheck FILE... : checks level part files the way the game will read
// them and prints one line per problem; exit status 1 when there is any.
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "LevelChecker.h"

namespace {

void usage(std::ostream& out) {
  out << "usage: levelcheck [--resources DIR] FILE...\n"
         "  Checks level part files (Adventures/Z/L.P.xml): elements and attributes, numbers,\n"
         "  placement inside the 480 x 320 design and clear of the HUD, pictures (with --resources,\n"
         "  the generated resources folder), portals, part doors, key groups and reachability.\n";
}

}  // namespace

// Exits with 0 when there are no problems or help was asked for, 1 when a file has problems, and 2
// for wrong arguments. Arguments are handled left to right, so an unknown option before --help
// still ends in 2.
int main(int argc, char** argv) {
  std::string resources;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      usage(std::cout);
      return 0;
    }
    if (arg == "--resources") {
      if (i + 1 >= argc) {
        std::cerr << "levelcheck: --resources needs a folder\n";
        return 2;
      }
      // Steps over the folder name so the loop does not take it for a level file.
      resources = argv[++i];
      continue;
    }
    // rfind from position 0 tests for a prefix only. A name with a single dash, other than -h, is
    // taken as a file.
    if (arg.rfind("--", 0) == 0) {
      std::cerr << "levelcheck: unknown option " << arg << "\n";
      usage(std::cerr);
      return 2;
    }
    files.push_back(arg);
  }
  if (files.empty()) {
    usage(std::cerr);
    return 2;
  }
  // Built once and shared by the checks of all files.
  const levels::Pictures pictures(resources);
  const auto problems = levels::checkLevelFiles(files, pictures);
  for (const levels::Diagnostic& d : problems) std::cout << levels::describe(d) << "\n";
  if (!problems.empty()) {
    std::cout << problems.size() << " problem(s) in " << files.size() << " file(s)\n";
    return 1;
  }
  std::cout << files.size() << " level file(s) checked, no problems\n";
  return 0;
}

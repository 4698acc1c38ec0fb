// levelplan [--resources DIR] [--out DIR] [--enemy-margin POINTS] ADVENTURES_DIR ZONE.LEVEL...
// Plans a run through each level and writes it as an input script
// (OUT/Z.L.txt, for a 480x320 window, medium mode). The first line after the
// header comment says how many frames the run needs: "# frames N".
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "RoutePlanner.h"

int main(int argc, char** argv) {
  std::string resources, out = ".", adventures;
  std::vector<std::string> levels;
  levels::PlanOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--resources" && i + 1 < argc) resources = argv[++i];
    else if (a == "--out" && i + 1 < argc) out = argv[++i];
    else if (a == "--enemy-margin" && i + 1 < argc) options.enemyMargin = std::stod(argv[++i]);
    else if (adventures.empty()) adventures = a;
    else levels.push_back(a);
  }
  if (adventures.empty() || levels.empty()) {
    std::cerr << "usage: levelplan [--resources DIR] [--out DIR] [--enemy-margin POINTS] ADVENTURES_DIR ZONE.LEVEL...\n";
    return 2;
  }
  const levels::Pictures pictures(resources);
  std::filesystem::create_directories(out);
  int failed = 0;
  for (const std::string& id : levels) {
    int zone = 0, level = 0;
    if (std::sscanf(id.c_str(), "%d.%d", &zone, &level) != 2) {
      std::cerr << "levelplan: " << id << " is not ZONE.LEVEL\n";
      return 2;
    }
    const levels::Plan plan = levels::planLevel(adventures, zone, level, pictures, options);
    if (!plan.ok) {
      std::cout << id << ": no plan: " << plan.problem << "\n";
      ++failed;
      continue;
    }
    const std::string file = (std::filesystem::path(out) / (id + ".txt")).string();
    std::ofstream(file) << "# frames " << plan.frames << "\n" << plan.script;
    std::cout << id << ": " << plan.frames << " frames -> " << file;
    for (const std::string& note : plan.notes) std::cout << "; " << note;
    std::cout << "\n";
  }
  return failed ? 1 : 0;
}

// levelc [--check] CONTENT_DIR ZONE_SOURCE...
// Compiles the zone sources into CONTENT_DIR/Adventures/Z/L.P.xml and
// CONTENT_DIR/Adventures.plist. With --check it writes nothing and fails when
// a shipped file differs from what the sources give.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "LevelSource.h"

namespace fs = std::filesystem;

namespace {

// Binary mode keeps line endings as they are, so --check compares exact bytes. A file that cannot
// be opened reads as empty text.
std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

int main(int argc, char** argv) {
  bool check = false;
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // The flag may stand anywhere among the arguments; the rest keep their order.
    if (a == "--check") check = true;
    else args.push_back(a);
  }
  if (args.size() < 2) {
    std::cerr << "usage: levelc [--check] CONTENT_DIR ZONE_SOURCE...\n";
    // Status 2 means wrong usage; 1 means a bad source or, with --check, stale files.
    return 2;
  }
  const fs::path content = args[0];
  // All sources are parsed before anything is written, so an error in the last one leaves the
  // content folder untouched.
  std::vector<levels::SourceZone> zones;
  for (size_t i = 1; i < args.size(); ++i) {
    levels::SourceZone zone;
    std::string error;
    if (!levels::parseZoneSource(args[i], zone, error)) {
      std::cerr << "levelc: " << error << "\n";
      return 1;
    }
    zones.push_back(zone);
  }
  std::vector<std::pair<fs::path, std::string>> outputs;
  for (const auto& zone : zones)
    for (const auto& level : zone.levels)
      for (const auto& part : level.parts)
        outputs.push_back({content / "Adventures" / std::to_string(zone.number) /
                               (std::to_string(level.number) + "." + std::to_string(part.part) + ".xml"),
                           levels::partXml(part)});
  // The table lists just the zones of this run, so pass every zone source together or the others
  // drop out of it.
  outputs.push_back({content / "Adventures.plist", levels::zoneTablePlist(zones)});

  int stale = 0;
  for (const auto& [path, text] : outputs) {
    if (check) {
      if (!fs::exists(path) || readAll(path) != text) {
        std::cerr << "levelc: " << path.string() << " is not what the sources give (run levelc)\n";
        ++stale;
      }
      // Checking goes on after a mismatch, so one run names each stale file.
      continue;
    }
    fs::create_directories(path.parent_path());
    // The temporary stream is flushed and closed at the end of this statement.
    std::ofstream(path, std::ios::binary) << text;
  }
  if (stale) return 1;
  std::cout << (check ? "checked " : "wrote ") << outputs.size() << " file(s)\n";
  return 0;
}

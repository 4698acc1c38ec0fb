// levelc [--check] CONTENT_DIR ZONE_SOURCE...
// Compiles the zone sources into CONTENT_DIR/Adventures/Z/L.P.xml and
// CONTENT_DIR/Adventures.plist. With --check it writes nothing and fails when
// a shipped file differs from what the sources give.
//
// The zone table is written whole, so every zone it lists must be among the
// sources: compiling one zone alone would drop the others from the game. A
// part file of a compiled zone that its source no longer gives (a level
// renumbered or taken out) would still be loaded by the game, so it is
// removed, or with --check reported.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "LevelSource.h"
#include "ZoneTable.h"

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

// Zones the table lists that no source gives, as "1, 3".
std::string zonesLeftOut(const fs::path& content, const std::vector<levels::SourceZone>& zones) {
  std::set<int> given;
  for (const auto& zone : zones) given.insert(zone.number);
  std::string missing;
  for (const auto& listed : levels::readZoneTable(content))
    if (!given.count(listed.first)) missing += (missing.empty() ? "" : ", ") + std::to_string(listed.first);
  return missing;
}

// Part files (L.P.xml) in the folders of the compiled zones that are not
// among `outputs`.
std::vector<fs::path> staleParts(const fs::path& content, const std::vector<levels::SourceZone>& zones,
                                 const std::set<fs::path>& outputs) {
  static const std::regex partName(R"(\d+\.\d+\.xml)");
  std::vector<fs::path> stale;
  for (const auto& zone : zones) {
    const fs::path folder = content / "Adventures" / std::to_string(zone.number);
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
      const fs::path path = entry.path();
      if (std::regex_match(path.filename().string(), partName) && !outputs.count(path)) stale.push_back(path);
    }
  }
  std::sort(stale.begin(), stale.end());
  return stale;
}

}  // namespace

int main(int argc, char** argv) {
  bool check = false;
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--check") check = true;
    else args.push_back(a);
  }
  if (args.size() < 2) {
    std::cerr << "usage: levelc [--check] CONTENT_DIR ZONE_SOURCE...\n";
    return 2;
  }
  const fs::path content = args[0];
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
  outputs.push_back({content / "Adventures.plist", levels::zoneTablePlist(zones)});

  const std::string leftOut = zonesLeftOut(content, zones);
  if (!leftOut.empty()) {
    std::cerr << "levelc: " << (content / "Adventures.plist").string() << " also lists zone(s) " << leftOut
              << ", whose sources are not given: give every zone's source (content/levels/zone*.lvl), or the "
                 "zone table would lose them\n";
    return 1;
  }
  std::set<fs::path> written;
  for (const auto& output : outputs) written.insert(output.first);
  const std::vector<fs::path> strays = staleParts(content, zones, written);

  int stale = 0;
  for (const fs::path& path : strays) {
    if (check) {
      std::cerr << "levelc: " << path.string() << " is not given by the sources (run levelc to remove it)\n";
      ++stale;
    } else {
      fs::remove(path);
      std::cout << "removed " << path.string() << ": the sources no longer give it\n";
    }
  }
  for (const auto& [path, text] : outputs) {
    if (check) {
      if (!fs::exists(path) || readAll(path) != text) {
        std::cerr << "levelc: " << path.string() << " is not what the sources give (run levelc)\n";
        ++stale;
      }
      continue;
    }
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }
  if (stale) return 1;
  std::cout << (check ? "checked " : "wrote ") << outputs.size() << " file(s)\n";
  return 0;
}

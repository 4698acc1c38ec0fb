/*
 * Reads the plist as plain text and picks out, with two regular expressions, the numbered
 * dictionaries that hold a level count.
 */
#include "ZoneTable.h"

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace levels {

std::map<int, int> readZoneTable(const std::filesystem::path& contentDir) {
  std::ifstream in(contentDir / "Adventures.plist", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  const std::string plist = text.str();
  // The shortest match ends a zone's body at the first closing dict tag; [^] also matches line
  // breaks.
  static const std::regex zone(R"(<key>(\d+)</key>\s*<dict>([^]*?)</dict>)");
  static const std::regex levelsEntry(R"(<key>Levels</key>\s*<string>(\d+)</string>)");
  std::map<int, int> zones;
  for (auto it = std::sregex_iterator(plist.begin(), plist.end(), zone); it != std::sregex_iterator(); ++it) {
    const std::string body = (*it)[2];
    std::smatch count;
    // A zone without a Levels entry is left out.
    if (std::regex_search(body, count, levelsEntry)) zones[std::stoi((*it)[1])] = std::stoi(count[1]);
  }
  return zones;
}

}  // namespace levels

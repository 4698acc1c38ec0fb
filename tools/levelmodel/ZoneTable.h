#pragma once
// The zone table the game reads, CONTENT_DIR/Adventures.plist, as the level
// tools need it: each zone's number and its count of levels.
#include <filesystem>
#include <map>

namespace levels {

// Zone number -> number of levels. Empty when the file is missing or lists
// no zone.
std::map<int, int> readZoneTable(const std::filesystem::path& contentDir);

}  // namespace levels

/*
 * Reads a zone's level count from the table, keeping a missing entry (-1) apart from a written 0,
 * and logs a count it had to clamp, such as 45 read as 30.
 */
#include "app/ZoneLevels.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/files/Plist.h"

int zoneLevelCount(const engine::PlistValue& zones, int zone) {
  const std::string key = std::to_string(zone);
  if (!zones.has(key) || !zones[key].has("Levels")) return -1;
  const int written = zones[key]["Levels"].asInt();
  const int levels = std::clamp(written, 0, kMaxLevelsPerZone);
  if (levels != written)
    engine::logAt(engine::LogLevel::Warning, "Adventures.plist: zone %d has %d levels; read as %d", zone,
                  written, levels);
  return levels;
}

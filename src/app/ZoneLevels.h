#pragma once
// How many levels a zone of the zone table (Adventures.plist) has. The level
// menu shows at most 30, so a zone never has more: a count beyond that (or
// one of 2147483647, or "1e300", on a player's search path) would otherwise
// have the menus ask the store once for every level.
#include <string>

namespace engine {
class PlistValue;
}

constexpr int kMaxLevelsPerZone = 30;

// The `Levels` of zone `zone`, clamped to 0..kMaxLevelsPerZone; -1 when the
// table has no such zone or the zone no `Levels`.
int zoneLevelCount(const engine::PlistValue& zones, int zone);

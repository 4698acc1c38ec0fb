#pragma once
// Where a level part's file lives under the resources, without ".xml":
// "Adventures/<zone>/<level>.<part>", e.g. "Adventures/2/5.1".
#include <string>

inline std::string levelPartPath(int zone, int level, int part) {
  return "Adventures/" + std::to_string(zone) + "/" + std::to_string(level) + "." + std::to_string(part);
}

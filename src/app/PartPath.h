#pragma once
// Where a level part's file lives under the resources, without ".xml":
// "Adventures/<zone>/<level>.<part>", e.g. "Adventures/2/5.1".
#include <string>

#include "app/StringFormat.h"

inline std::string levelPartPath(int zone, int level, int part) {
  return string_format("Adventures/%d/%d.%d", zone, level, part);
}

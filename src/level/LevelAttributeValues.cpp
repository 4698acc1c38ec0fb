#include "level/LevelAttributeValues.h"

#include <climits>
#include <cmath>
#include <cstdlib>

namespace levelfile {

int parseInt(const std::string& text) {
  const long value = std::strtol(text.c_str(), nullptr, 10);
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

float parseReal(const std::string& text) {
  const float value = std::strtof(text.c_str(), nullptr);
  return std::isfinite(value) ? value : 0.0f;
}

bool parseBool(const std::string& text) { return text == "true"; }

}  // namespace levelfile

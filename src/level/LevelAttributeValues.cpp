/*
 * Turns attribute text into numbers, flags, picture names and key codes without ever reporting an
 * error: unreadable numbers become 0 and unmatched names take a fallback.
 */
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
  // Text too large for a float, such as "1e999", comes back as infinity and so also reads as 0.
  const float value = std::strtof(text.c_str(), nullptr);
  return std::isfinite(value) ? value : 0.0f;
}

bool parseBool(const std::string& text) { return text == "true"; }

std::string wallPicture(const std::string& image) {
  // A match returns the bare file name, so any folder in front of it is dropped: "a/wall2.png"
  // gives "wall.png".
  if (image.find("wall2.png") != std::string::npos) return "wall.png";
  if (image.find("wall_long2.png") != std::string::npos) return "wall_long.png";
  if (image.find("wall_half2.png") != std::string::npos) return "wall_half.png";
  return image;
}

int keyKind(const std::string& picture) {
  if (picture.find("crystal1") != std::string::npos) return 16;
  if (picture.find("crystal2") != std::string::npos) return 19;
  if (picture.find("crystal3") != std::string::npos) return 15;
  if (picture.find("crystal4") != std::string::npos) return 18;
  return 1;
}

}  // namespace levelfile

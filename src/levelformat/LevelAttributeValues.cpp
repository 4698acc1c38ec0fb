/*
 * Reads attribute text as numbers, flags, colours and picture names, giving a default or a clamped
 * value where the text does not fit. The forms with `exact` judge the text strictly but take their
 * result from the plain form, so both give the same value for the same text. Nothing here keeps
 * state or reports an error itself.
 */
#include "levelformat/LevelAttributeValues.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace levelfile {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHexDigit(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

}  // namespace

int parseInt(const std::string& text) {
  const long value = std::strtol(text.c_str(), nullptr, 10);
  // Where long has 64 bits, "3000000000" is cut to 2147483647 here; where it has 32 bits, strtol
  // has already stopped at that limit.
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

int parseInt(const std::string& text, bool& exact) {
  // Checked by hand: the standard regex matcher recurses once per character,
  // and a long run of digits overflowed the stack.
  std::size_t i = !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
  // False for empty text and for a lone sign.
  exact = i < text.size();
  for (; exact && i < text.size(); ++i) exact = isDigit(text[i]);
  return parseInt(text);
}

float parseReal(const std::string& text) {
  const float value = std::strtof(text.c_str(), nullptr);
  // "1e40" overflows to infinity and so becomes 0.
  return std::isfinite(value) ? value : 0.0f;
}

float parseReal(const std::string& text, bool& exact) {
  // Judged in double precision: text no double holds ("1e-400") is no
  // number, one a float only rounds ("1e-40") is.
  const char* begin = text.c_str();
  char* end = nullptr;
  // strtod sets errno on a range error but does not clear it on success.
  errno = 0;
  const double value = std::strtod(begin, &end);
  exact =
      !text.empty() && end == begin + text.size() && errno == 0 && std::isfinite(static_cast<float>(value));
  return parseReal(text);
}

bool parseBool(const std::string& text) { return text == "true"; }

bool parseBool(const std::string& text, bool& exact) {
  exact = text == "true" || text == "false";
  return parseBool(text);
}

std::uint32_t parseColour(const std::string& text) {
  if (text.size() < 7) return 0xFFFFFFu;
  // The first character is skipped whatever it is. The mask below keeps the low 24 bits, so
  // "#11223344" gives 0x223344.
  const unsigned long value = std::strtoul(text.c_str() + 1, nullptr, 16);
  return static_cast<std::uint32_t>(value & 0xFFFFFFu);
}

std::uint32_t parseColour(const std::string& text, bool& exact) {
  exact = text.size() == 7 && text[0] == '#';
  for (std::size_t i = 1; exact && i < text.size(); ++i) exact = isHexDigit(text[i]);
  return parseColour(text);
}

// The whole text is replaced, not just the matching end, so "a/wall2.png" becomes "wall.png"
// without its folder.
std::string wallPicture(const std::string& image) {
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

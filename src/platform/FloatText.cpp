#include "platform/FloatText.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The general-format grammar: -? digits [. digits] [(e|E) [+-] digits], with
// at least one digit before the exponent.
bool looksLikeNumber(const std::string& text) {
  size_t i = 0;
  const size_t n = text.size();
  if (i < n && text[i] == '-') ++i;
  size_t mantissaDigits = 0;
  while (i < n && isDigit(text[i])) ++i, ++mantissaDigits;
  if (i < n && text[i] == '.') {
    ++i;
    while (i < n && isDigit(text[i])) ++i, ++mantissaDigits;
  }
  if (mantissaDigits == 0) return false;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    size_t exponentDigits = 0;
    while (i < n && isDigit(text[i])) ++i, ++exponentDigits;
    if (exponentDigits == 0) return false;
  }
  return i == n;
}

}  // namespace

bool parseFloatText(const std::string& text, float& out) {
  if (!looksLikeNumber(text)) return false;
  errno = 0;
  char* end = nullptr;
  const float value = std::strtof(text.c_str(), &end);
  if (end != text.c_str() + text.size()) return false;
  // Like from_chars, a value beyond the float range is an error, and so is
  // one so small that it rounds to zero; a subnormal one is not.
  if (errno == ERANGE && (std::isinf(value) || value == 0.0f)) return false;
  out = value;
  return true;
}

std::string formatFloatText(float value) {
  if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  if (value == 0.0f) return std::signbit(value) ? "-0" : "0";

  // The fewest significant digits that read back as the same float (at most
  // 9 for any float), each count tried as the correctly rounded decimal.
  char scientific[32];
  int digitsWanted = 1;
  for (; digitsWanted < 9; ++digitsWanted) {
    std::snprintf(scientific, sizeof scientific, "%.*e", digitsWanted - 1, static_cast<double>(value));
    if (std::strtof(scientific, nullptr) == value) break;
  }
  if (digitsWanted == 9)
    std::snprintf(scientific, sizeof scientific, "%.*e", digitsWanted - 1, static_cast<double>(value));

  // Split "-d.ddde+XX" into its sign, digits and exponent.
  const char* p = scientific;
  const bool negative = *p == '-';
  if (negative) ++p;
  std::string digits;
  for (; *p && *p != 'e'; ++p)
    if (isDigit(*p)) digits += *p;
  const int exponent = std::atoi(p + 1);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  const int count = static_cast<int>(digits.size());

  std::string fixed;
  if (exponent >= count - 1) {
    // A whole number in fixed notation is written with all of its digits,
    // not padded with zeros: the float's exact value.
    char whole[48];
    std::snprintf(whole, sizeof whole, "%.0f", std::fabs(static_cast<double>(value)));
    fixed = whole;
  } else if (exponent >= 0) {
    fixed = digits.substr(0, static_cast<size_t>(exponent + 1)) + "." +
            digits.substr(static_cast<size_t>(exponent + 1));
  } else {
    fixed = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
  }

  std::string sci = digits.substr(0, 1);
  if (count > 1) sci += "." + digits.substr(1);
  char exponentText[16];
  std::snprintf(exponentText, sizeof exponentText, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
  sci += exponentText;

  const std::string& shorter = fixed.size() <= sci.size() ? fixed : sci;
  return negative ? "-" + shorter : shorter;
}

}  // namespace platform

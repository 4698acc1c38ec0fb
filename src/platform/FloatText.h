#pragma once
// Floats as input scripts write them, without the float overloads of
// std::from_chars / std::to_chars, which not every standard library we build
// against has. The text is the same as theirs: the shortest that reads back to
// the same float, fixed or scientific, whichever is shorter (fixed on a tie).
#include <string>

namespace platform {

// The whole of `text` as a float in std::from_chars' general format (no
// leading blanks or '+', no hexadecimal), rounded to nearest. False, `out`
// untouched, when `text` is not such a number, is beyond the float range or
// so small it rounds to zero. Unlike from_chars it reads no "inf" or "nan":
// no script may hold them.
bool parseFloatText(const std::string& text, float& out);

// The shortest text that parseFloatText reads back as exactly `value`
// (finite values; "inf", "-inf" and "nan" otherwise).
std::string formatFloatText(float value);

}  // namespace platform

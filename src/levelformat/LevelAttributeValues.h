#pragma once
// How the text of a level-file attribute is read as a value (a missing
// attribute arrives here as empty text and reads as 0 / false), and the
// picture-name rules of the level file. The `exact` forms also say whether
// the text is exactly such a value, for the level checker's reports.
#include <cstdint>
#include <string>

namespace levelfile {

// A decimal integer from the leading digits (an optional sign first); 0 for
// text that does not start with one. Out-of-range values are clamped.
int parseInt(const std::string& text);
// `exact`: the text is a sign and digits and nothing else.
int parseInt(const std::string& text, bool& exact);
// A decimal number; 0 for text that is not one and for "nan" or "inf":
// positions and angles go straight into the physics world.
float parseReal(const std::string& text);
// `exact`: the whole text is a number within a float's range.
float parseReal(const std::string& text, bool& exact);
// True only for exactly "true".
bool parseBool(const std::string& text);
// `exact`: "true" or "false".
bool parseBool(const std::string& text, bool& exact);
// 0xRRGGBB from "#rrggbb"; anything shorter cannot name a colour and is
// white (0xFFFFFF). Longer text is read from its leading hex digits.
std::uint32_t parseColour(const std::string& text);
// `exact`: '#' and six hex digits.
std::uint32_t parseColour(const std::string& text, bool& exact);

// The picture a `wall` element's image is drawn with: the "2" variants of the
// three wall pictures are drawn as the plain ones.
std::string wallPicture(const std::string& image);
// A key's kind code from its picture's name: "crystal1" 16, "crystal2" 19,
// "crystal3" 15, "crystal4" 18, anything else 1 (first match in that order,
// so crystal13.png is a 16).
int keyKind(const std::string& picture);

}  // namespace levelfile

#pragma once
// How the text of a level-file attribute is read as a value. A missing
// attribute arrives here as empty text and reads as 0 / false.
#include <string>

namespace levelfile {

// A decimal integer from the leading digits (an optional sign first); 0 for
// text that does not start with one. Out-of-range values are clamped.
int parseInt(const std::string& text);
// A decimal number; 0 for text that is not one and for "nan" or "inf":
// positions and angles go straight into the physics world.
float parseReal(const std::string& text);
// True only for exactly "true".
bool parseBool(const std::string& text);

}  // namespace levelfile

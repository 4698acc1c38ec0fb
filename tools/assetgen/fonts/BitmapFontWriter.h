#pragma once

#include "core/Typeface.h"

#include <string>
#include <vector>

namespace assetgen {

// One of the game's bitmap fonts: its number (the N of "Fonts/N.fnt") and its
// em size in pixels.
struct BitmapFontPlan {
    int number;
    double pixelSize;
};

// The fonts the three screen classes use: phone 1 / 3 / 4, tablet 4 / 5 / 6,
// large tablet 6 / 7 / 8 for small / medium / large, which read at about 12, 16
// and 24 design points. Font 4 (25 px) serves as the phone's large (24) and the
// tablet's small (25.6); font 6 (51 px) as the tablet's large and the large
// tablet's small.
const std::vector<BitmapFontPlan>& bitmapFonts();

// Prints the fonts as a Markdown table (number, pixel size, the classes using it).
void printFontTable();

// Writes <dir>/N.fnt (BMFont text format) and its page <dir>/N.png: white glyphs
// with a thin dark edge for all of printable ASCII (32..126).
bool writeBitmapFont(const std::string& dir, const BitmapFontPlan& plan, const Typeface& type);

}  // namespace assetgen

#pragma once

#include "core/Canvas.h"
#include "core/Typeface.h"

#include <vector>

namespace assetgen {

struct PaintContext {
    const Typeface& type;
};

using Painter = void (*)(Canvas&, const PaintContext&);

// One picture of the resource directories: its file name, its size in design
// points of the 480 x 320 layout, what it is for, and the function that draws it.
struct PictureEntry {
    const char* file;
    double width;
    double height;
    const char* purpose;
    Painter paint;
};

// Every picture the tool makes, in the order of the docs' size table.
const std::vector<PictureEntry>& pictureTable();

}  // namespace assetgen

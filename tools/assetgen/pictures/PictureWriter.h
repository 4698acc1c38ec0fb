#pragma once

#include "pictures/PictureEntry.h"

#include <string>

namespace assetgen {

// Draws every picture of the table into <root>/IPhone, <root>/IPad and
// <root>/IPadHD. Returns false (after printing why) if any picture fails.
bool writePictures(const std::string& root, const PaintContext& ctx);

// Prints the size table as Markdown, the form docs/ASSETS.md carries.
void printSizeTable();

}  // namespace assetgen

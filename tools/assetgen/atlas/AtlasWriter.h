#pragma once

#include <string>
#include <vector>

namespace assetgen {

// The atlas of one resource directory lives in its "Atlas" folder: pages
// "page0.png", "page1.png", ... and the frame table "frames.txt":
//
//   # comment
//   page page0.png 2048 1024            file, width, height
//   frame orbA.png 0 4 4 30 30          picture, page index, x, y, width, height
//
// Each frame's edge pixels are repeated kAtlasExtrude pixels outward and
// kAtlasGap transparent pixels keep it from its neighbours, so filtering at a
// frame's edge reads its own colours at any scale.
constexpr const char* kAtlasFolder = "Atlas";
constexpr const char* kAtlasFrameTable = "frames.txt";
// Pages are at most this many pixels on a side. A page is loaded whole by
// the first picture of it a screen shows; in the large tablet class a page
// of 2048 x 2048 (16 MiB in the software renderer, as much again while it
// is decoded) would cost more than the rest of the game, so its pages are
// 1024 x 1024 and the pictures wider than that stay out of the atlas.
inline int atlasMaxSide(double classFactor) { return classFactor > 4 ? 1024 : 2048; }
constexpr int kAtlasExtrude = 2;
constexpr int kAtlasGap = 2;

// Packs the named pictures of `directory` (already written there) into its
// atlas. False, after printing why, when a picture cannot be read or placed.
bool writeAtlas(const std::string& directory, const std::vector<std::string>& pictureFiles, int maxSide);

}  // namespace assetgen

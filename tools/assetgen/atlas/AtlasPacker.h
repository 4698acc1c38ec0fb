#pragma once

#include <string>
#include <vector>

namespace assetgen {

// Where one picture went: its page and the top left of its pixels there.
struct AtlasPlacement {
    int page = -1;  // -1: not in the atlas
    int x = 0, y = 0;
};

struct AtlasPage {
    int width = 0, height = 0;
};

struct AtlasLayout {
    std::vector<AtlasPage> pages;
    std::vector<AtlasPlacement> placements;  // in the order of the sizes given
};

struct PictureSize {
    int width = 0, height = 0;
};

// Packs pictures into pages of at most maxSide x maxSide pixels, each picture
// with `border` pixels around it that belong to nobody else (its extruded
// edge and a transparent gap). Pages are as small as holds their pictures.
// A picture too large for a page gets page -1: it stays out of the atlas.
// Deterministic: the same sizes give the same layout. False, with the
// reason, for a picture without pixels.
bool packAtlas(const std::vector<PictureSize>& sizes, int maxSide, int border, AtlasLayout& layout,
               std::string& problem);

}  // namespace assetgen

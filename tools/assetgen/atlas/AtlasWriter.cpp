/*
 * Builds the atlas of one resource directory from PNG files already on disk. It loads the
 * pictures, has packAtlas() place them, draws and saves each page, and writes the frame table
 * last. Pictures, sizes and placements share one index throughout. After a failure, `ok` skips the
 * remaining steps but still lets control reach the common clean-up of the loaded surfaces.
 */
#include "atlas/AtlasWriter.h"

#include "atlas/AtlasPacker.h"

#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace assetgen {
namespace {

// Holds a cairo reference without releasing it itself; writeAtlas() destroys each image once at
// its end.
struct Picture {
    std::string name;
    cairo_surface_t* image = nullptr;
};

// Copies `image` to (x, y) of the page and repeats its outermost rows and
// columns kAtlasExtrude pixels outward (the corners take the corner pixels).
void blitExtruded(cairo_surface_t* page, cairo_surface_t* image, int x, int y) {
    const int w = cairo_image_surface_get_width(image), h = cairo_image_surface_get_height(image);
    // Strides are in bytes; divided by 4 they count 32-bit pixels. Rows are stepped by stride, not
    // by width, since cairo decides how long a row is in memory.
    const int srcStride = cairo_image_surface_get_stride(image) / 4;
    const int dstStride = cairo_image_surface_get_stride(page) / 4;
    const auto* src = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(image));
    auto* dst = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(page));
    // For a picture 30 pixels high the rows run from -2 to 31 and are clamped to 0 to 29, so rows
    // -2 and -1 repeat the first and rows 30 and 31 the last. The packer's border of 4 keeps the
    // negative offsets inside the page.
    for (int row = -kAtlasExtrude; row < h + kAtlasExtrude; ++row) {
        const int sy = std::clamp(row, 0, h - 1);
        for (int col = -kAtlasExtrude; col < w + kAtlasExtrude; ++col) {
            const int sx = std::clamp(col, 0, w - 1);
            dst[(y + row) * dstStride + x + col] = src[sy * srcStride + sx];
        }
    }
}

}  // namespace

bool writeAtlas(const std::string& directory, const std::vector<std::string>& pictureFiles, int maxSide) {
    namespace fs = std::filesystem;
    std::vector<Picture> pictures;
    std::vector<PictureSize> sizes;
    bool ok = true;
    for (const std::string& name : pictureFiles) {
        const fs::path file = fs::path(directory) / name;
        cairo_surface_t* image = cairo_image_surface_create_from_png(file.c_str());
        // Cairo reports a failed load through the status of the surface it returns, not through
        // null, and that surface is destroyed like any other.
        if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
            std::fprintf(stderr, "assetgen: atlas cannot read %s\n", file.c_str());
            cairo_surface_destroy(image);
            ok = false;
            break;
        }
        // Cairo requires a flush before the pixels are read directly, as blitExtruded() does.
        cairo_surface_flush(image);
        pictures.push_back({name, image});
        sizes.push_back({cairo_image_surface_get_width(image), cairo_image_surface_get_height(image)});
    }
    AtlasLayout layout;
    std::string problem;
    // The border is 2 + 2 = 4 pixels on each side, so two neighbouring frames are at least 8
    // apart: 2 extruded pixels from each and 4 transparent ones between.
    if (ok && !packAtlas(sizes, maxSide, kAtlasExtrude + kAtlasGap, layout, problem)) {
        std::fprintf(stderr, "assetgen: atlas of %s: %s\n", directory.c_str(), problem.c_str());
        ok = false;
    }
    const fs::path folder = fs::path(directory) / kAtlasFolder;
    if (ok) {
        std::error_code ec;
        fs::remove_all(folder, ec);  // no page of an earlier, larger layout stays behind
        fs::create_directories(folder, ec);
        if (ec) {
            std::fprintf(stderr, "assetgen: cannot create %s: %s\n", folder.c_str(), ec.message().c_str());
            ok = false;
        }
    }
    std::string table = "# Atlas of " + fs::path(directory).filename().string() +
                        ": pages (file width height), then frames (picture page x y width height)\n";
    for (size_t p = 0; ok && p < layout.pages.size(); ++p) {
        const AtlasPage& size = layout.pages[p];
        // A new image surface starts out all zero, which is transparent in this format, so the
        // gaps need no drawing.
        cairo_surface_t* page = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size.width, size.height);
        cairo_surface_flush(page);
        for (size_t i = 0; i < pictures.size(); ++i)
            if (layout.placements[i].page == static_cast<int>(p))
                blitExtruded(page, pictures[i].image, layout.placements[i].x, layout.placements[i].y);
        // Tells cairo that the pixels were changed directly, before it reads them to write the
        // PNG.
        cairo_surface_mark_dirty(page);
        const std::string file = "page" + std::to_string(p) + ".png";
        if (cairo_surface_write_to_png(page, (folder / file).c_str()) != CAIRO_STATUS_SUCCESS) {
            std::fprintf(stderr, "assetgen: cannot write %s\n", (folder / file).c_str());
            ok = false;
        }
        cairo_surface_destroy(page);
        table += "page " + file + " " + std::to_string(size.width) + " " + std::to_string(size.height) + "\n";
    }
    // The size written is that of the picture itself, without its extruded edge; x and y likewise
    // name its own top left pixel.
    for (size_t i = 0; ok && i < pictures.size(); ++i) {
        const AtlasPlacement& at = layout.placements[i];
        if (at.page < 0) continue;  // larger than a page: drawn from its own file
        table += "frame " + pictures[i].name + " " + std::to_string(at.page) + " " + std::to_string(at.x) + " " +
                 std::to_string(at.y) + " " + std::to_string(sizes[i].width) + " " +
                 std::to_string(sizes[i].height) + "\n";
    }
    for (Picture& picture : pictures) cairo_surface_destroy(picture.image);
    if (!ok) return false;
    // Binary mode keeps the line ends the same on every platform.
    std::ofstream out(folder / kAtlasFrameTable, std::ios::binary | std::ios::trunc);
    out << table;
    // A stream that could not be opened stays failed through the write, so this one check covers
    // opening, writing and flushing.
    if (!out.flush()) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", (folder / kAtlasFrameTable).c_str());
        return false;
    }
    return true;
}

}  // namespace assetgen

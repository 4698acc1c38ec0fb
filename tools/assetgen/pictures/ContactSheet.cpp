/*
 * Puts the PNG files of one directory on a single labelled sheet, so that they can be looked at
 * together. The pictures are loaded and sorted by name, then a first pass measures the labels and
 * gives each picture a scale and a place in rows. Only after that is the sheet's height known, so
 * the sheet is created next and a second pass draws onto it. The entries carry the loaded images
 * and the layout from one pass to the other, and the second pass releases each image once it is
 * drawn.
 */
#include "pictures/ContactSheet.h"

#include "core/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace assetgen {

namespace {

// Copying an entry copies only the image pointer and takes no new cairo reference. Each image
// therefore has to be destroyed once, which the drawing loop does.
struct Entry {
    std::string name;
    cairo_surface_t* image = nullptr;
    int width = 0, height = 0;
    double shownScale = 1;
    double cellWidth = 0, cellHeight = 0;
    double x = 0, y = 0;
};

constexpr double kSheetWidth = 1800;
constexpr double kMaxShownWidth = 420, kMaxShownHeight = 260;
constexpr double kPad = 14, kLabelHeight = 34;

// The pattern makes transparent parts of a picture visible. The clip trims the last row and column
// when the area isn't a multiple of 8.
void checker(cairo_t* cr, double x, double y, double w, double h) {
    const double cell = 8;
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    for (double cy = y; cy < y + h; cy += cell)
        for (double cx = x; cx < x + w; cx += cell) {
            bool dark = (static_cast<int>((cx - x) / cell) + static_cast<int>((cy - y) / cell)) % 2 == 0;
            cairo_set_source_rgb(cr, dark ? 0.05 : 0.085, dark ? 0.06 : 0.095, dark ? 0.11 : 0.15);
            cairo_rectangle(cr, cx, cy, cell, cell);
            cairo_fill(cr);
        }
    cairo_restore(cr);
}

}  // namespace

bool writeContactSheet(const std::string& directory, const std::string& outputPng, const Typeface& type) {
    namespace fs = std::filesystem;
    std::vector<Entry> entries;
    std::error_code ec;
    for (const auto& item : fs::directory_iterator(directory, ec)) {
        if (item.path().extension() != ".png") continue;
        Entry e;
        e.name = item.path().filename().string();
        e.image = cairo_image_surface_create_from_png(item.path().c_str());
        // On failure cairo returns a surface in an error state, not null, so the status has to be
        // asked for. Such a file is reported and skipped without failing the sheet.
        if (cairo_surface_status(e.image) != CAIRO_STATUS_SUCCESS) {
            std::fprintf(stderr, "assetgen: cannot read %s\n", item.path().c_str());
            cairo_surface_destroy(e.image);
            continue;
        }
        e.width = cairo_image_surface_get_width(e.image);
        e.height = cairo_image_surface_get_height(e.image);
        entries.push_back(e);
    }
    if (ec || entries.empty()) {
        std::fprintf(stderr, "assetgen: no pictures in %s\n", directory.c_str());
        return false;
    }
    // A directory is listed in no fixed order, so sorting keeps the layout the same from run to
    // run.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });

    // Measure with a scratch context, then shelf-pack the cells into rows.
    cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* measure = cairo_create(scratch);
    // Must match the weight and size used for the names in the drawing loop, or the cells won't
    // fit their labels.
    type.select(measure, Typeface::Weight::Bold, 13);
    double x = kPad, y = 60, rowHeight = 0;
    for (Entry& e : entries) {
        // Pictures are reduced but never enlarged. One of 840 x 260 gets the scale 0.5 and is
        // shown at 420 x 130.
        e.shownScale = std::min({1.0, kMaxShownWidth / e.width, kMaxShownHeight / e.height});
        cairo_text_extents_t te;
        cairo_text_extents(measure, e.name.c_str(), &te);
        e.cellWidth = std::max(e.width * e.shownScale, te.x_advance) + kPad;
        e.cellWidth = std::max(e.cellWidth, 80.0);
        e.cellHeight = std::max(e.height * e.shownScale, 12.0) + kLabelHeight;
        // Cells 434 wide start at 14, 462 and 910. A fourth at 1358 would end at 1792, past the
        // limit of 1786, so it opens a new row below the tallest cell of this one.
        if (x + e.cellWidth > kSheetWidth - kPad) {
            x = kPad;
            y += rowHeight + kPad;
            rowHeight = 0;
        }
        e.x = x;
        e.y = y;
        x += e.cellWidth + kPad;
        rowHeight = std::max(rowHeight, e.cellHeight);
    }
    cairo_destroy(measure);
    cairo_surface_destroy(scratch);
    // y moves on only when a row wraps, so the last row's height is added here.
    int sheetHeight = static_cast<int>(std::ceil(y + rowHeight + kPad));

    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(kSheetWidth), sheetHeight);
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 0.02, 0.03, 0.07);
    cairo_paint(cr);
    type.select(cr, Typeface::Weight::Bold, 22);
    cairo_set_source_rgb(cr, 0.75, 0.95, 1.0);
    cairo_move_to(cr, kPad, 36);
    std::string title = "Halcyra resources: " + fs::path(directory).filename().string() + " (" +
                        std::to_string(entries.size()) + " pictures)";
    cairo_show_text(cr, title.c_str());
    for (const Entry& e : entries) {
        double w = e.width * e.shownScale, h = e.height * e.shownScale;
        // A very thin picture can shrink to less than one pixel, so at least one is kept for the
        // background.
        checker(cr, e.x, e.y, std::max(w, 1.0), std::max(h, 1.0));
        cairo_save(cr);
        cairo_translate(cr, e.x, e.y);
        // The scale must be set before the source, because cairo fixes the image's position and
        // size with the transform in force at that moment.
        cairo_scale(cr, e.shownScale, e.shownScale);
        cairo_set_source_surface(cr, e.image, 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
        type.select(cr, Typeface::Weight::Bold, 13);
        cairo_set_source_rgb(cr, 0.9, 0.95, 1.0);
        cairo_move_to(cr, e.x, e.y + h + 15);
        cairo_show_text(cr, e.name.c_str());
        char size[64];
        std::snprintf(size, sizeof size, "%d x %d px%s", e.width, e.height, e.shownScale < 1 ? " (shown reduced)" : "");
        type.select(cr, Typeface::Weight::Regular, 11);
        cairo_set_source_rgb(cr, 0.55, 0.65, 0.75);
        cairo_move_to(cr, e.x, e.y + h + 29);
        cairo_show_text(cr, size);
        cairo_surface_destroy(e.image);
    }
    cairo_destroy(cr);
    bool ok = cairo_surface_write_to_png(sheet, outputPng.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(sheet);
    if (!ok) std::fprintf(stderr, "assetgen: cannot write %s\n", outputPng.c_str());
    return ok;
}

}  // namespace assetgen

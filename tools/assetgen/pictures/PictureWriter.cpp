/*
 * Turns the picture table into PNG files and an atlas for each screen class, and prints the table
 * as Markdown. Each picture gets a fresh canvas with its design size and its rounded pixel size,
 * so painters work in design points throughout. The first failure ends the run with false and
 * leaves the files already written in place.
 */
#include "pictures/PictureWriter.h"

#include "atlas/AtlasWriter.h"
#include "pictures/ScreenClass.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace assetgen {

bool writePictures(const std::string& root, const PaintContext& ctx) {
    namespace fs = std::filesystem;
    for (const ScreenClass& sc : screenClasses()) {
        fs::path dir = fs::path(root) / sc.directory;
        std::error_code ec;
        fs::create_directories(dir, ec);
        if (ec) {
            std::fprintf(stderr, "assetgen: cannot create %s: %s\n", dir.c_str(), ec.message().c_str());
            return false;
        }
        std::vector<std::string> written;
        for (const PictureEntry& plan : pictureTable()) {
            Canvas canvas(plan.width, plan.height, sc.pixels(plan.width), sc.pixels(plan.height));
            plan.paint(canvas, ctx);
            // A cairo context keeps its first error and ignores later drawing, so one check after
            // the painter catches a failure at any step on it.
            if (cairo_status(canvas.cr()) != CAIRO_STATUS_SUCCESS) {
                std::fprintf(stderr, "assetgen: drawing %s failed: %s\n", plan.file,
                             cairo_status_to_string(cairo_status(canvas.cr())));
                return false;
            }
            fs::path file = dir / plan.file;
            if (!canvas.writePng(file.string())) {
                std::fprintf(stderr, "assetgen: cannot write %s\n", file.c_str());
                return false;
            }
            // Names are collected in table order, and the atlas step runs only once all files of
            // this directory are written.
            written.push_back(plan.file);
        }
        // The pictures stay as files (a player's own folder overrides them by
        // name, the contact sheet shows them); the game draws from the atlas.
        if (!writeAtlas(dir.string(), written, atlasMaxSide(sc.factor))) return false;
    }
    return true;
}

void printSizeTable() {
    std::printf("| Picture | Design size (points) | IPhone / IPad / IPadHD pixels | What it is |\n");
    std::printf("|---|---|---|---|\n");
    // Indices 0, 1 and 2 rely on screenClasses() keeping the order named in the heading.
    const auto& sc = screenClasses();
    for (const PictureEntry& plan : pictureTable()) {
        std::printf("| `%s` | %g x %g | %dx%d / %dx%d / %dx%d | %s |\n", plan.file, plan.width, plan.height,
                    sc[0].pixels(plan.width), sc[0].pixels(plan.height), sc[1].pixels(plan.width),
                    sc[1].pixels(plan.height), sc[2].pixels(plan.width), sc[2].pixels(plan.height),
                    plan.purpose);
    }
}

}  // namespace assetgen

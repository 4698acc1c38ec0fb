// assetgen: makes the game's pictures, bitmap fonts, sound effects and music at
// build time, deterministically (the same bytes on every run).
#include "audio/SoundWriter.h"
#include "fonts/BitmapFontWriter.h"
#include "pictures/ContactSheet.h"
#include "pictures/PictureWriter.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#ifndef ASSETGEN_FONT_DIR
// The build can define this and the default output directory on the compiler command line. The
// values here apply only when it defines neither name itself.
#define ASSETGEN_FONT_DIR "/usr/share/fonts/truetype/comfortaa"
#endif
#ifndef ASSETGEN_DEFAULT_OUT
#define ASSETGEN_DEFAULT_OUT "resources"
#endif

namespace {

void usage() {
    std::fprintf(stderr,
                 "usage: assetgen [--only pictures|fonts|audio] [OUTDIR]\n"
                 "           writes OUTDIR/IPhone, IPad, IPadHD, Fonts and Audio\n"
                 "           (OUTDIR defaults to %s)\n"
                 "       assetgen --contact-sheet FILE.png [DIR]\n"
                 "           every picture of DIR (default OUTDIR/IPhone) on one labelled sheet\n"
                 "       assetgen --size-table\n"
                 "           prints the tables of pictures (with their sizes), fonts and sounds as Markdown\n",
                 ASSETGEN_DEFAULT_OUT);
}

// Uses the steady clock, so a change of the system time during a run can't distort the result.
double secondsSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

// Arguments are read from left to right, and the help, table and contact sheet options return as
// soon as they are met, so whatever follows them is not parsed. The exit code is 0 on success, 1
// when the typeface or an output fails, and 2 for a wrong command line.
int main(int argc, char** argv) {
    using namespace assetgen;
    std::string out = ASSETGEN_DEFAULT_OUT;
    std::string only;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            usage();
            return 0;
        }
        // The tables are printed before this function loads a typeface, so they don't depend on
        // the font directory.
        if (arg == "--size-table") {
            printSizeTable();
            std::printf("\n");
            printFontTable();
            std::printf("\n");
            printSoundTable();
            return 0;
        }
        if (arg == "--contact-sheet") {
            if (i + 1 >= argc) {
                usage();
                return 2;
            }
            std::string sheet = argv[i + 1];
            // An OUTDIR counts here only if it came before the option: "out --contact-sheet s.png"
            // reads out/IPhone, while a DIR after the file name is used as given.
            std::string dir = i + 2 < argc ? argv[i + 2] : (std::filesystem::path(out) / "IPhone").string();
            Typeface type(ASSETGEN_FONT_DIR);
            if (!type.ok()) {
                std::fprintf(stderr, "assetgen: %s\n", type.error().c_str());
                return 1;
            }
            return writeContactSheet(dir, sheet, type) ? 0 : 1;
        }
        // A trailing --only has no value and fails this test. It then falls through to the check
        // for a leading dash, which prints the usage and returns 2.
        if (arg == "--only" && i + 1 < argc) {
            only = argv[++i];
            if (only != "pictures" && only != "fonts" && only != "audio") {
                usage();
                return 2;
            }
            continue;
        }
        if (!arg.empty() && arg[0] == '-') {
            usage();
            return 2;
        }
        // Of several plain arguments, the last one wins.
        out = arg;
    }

    // One typeface serves both the pictures and the fonts. It is checked before any output is
    // made, even with --only audio.
    Typeface type(ASSETGEN_FONT_DIR);
    if (!type.ok()) {
        std::fprintf(stderr, "assetgen: %s\n", type.error().c_str());
        return 1;
    }
    namespace fs = std::filesystem;
    // The total time starts after the typeface is loaded, so it leaves that out.
    auto start = std::chrono::steady_clock::now();
    if (only.empty() || only == "pictures") {
        auto t0 = std::chrono::steady_clock::now();
        if (!writePictures(out, PaintContext{type})) return 1;
        std::printf("assetgen: pictures in %.1f s\n", secondsSince(t0));
    }
    if (only.empty() || only == "fonts") {
        auto t0 = std::chrono::steady_clock::now();
        fs::path fonts = fs::path(out) / "Fonts";
        std::error_code ec;
        fs::create_directories(fonts, ec);
        for (const BitmapFontPlan& plan : bitmapFonts())
            if (!writeBitmapFont(fonts.string(), plan, type)) return 1;
        std::printf("assetgen: fonts in %.1f s\n", secondsSince(t0));
    }
    if (only.empty() || only == "audio") {
        auto t0 = std::chrono::steady_clock::now();
        fs::path audio = fs::path(out) / "Audio";
        std::error_code ec;
        fs::create_directories(audio, ec);
        // Two threads: the build machines have two cores, shared with the compiler.
        if (!writeSounds(audio.string(), 2)) return 1;
        std::printf("assetgen: sounds and music in %.1f s\n", secondsSince(t0));
    }
    std::printf("assetgen: resources written to %s in %.1f s\n", out.c_str(), secondsSince(start));
    return 0;
}

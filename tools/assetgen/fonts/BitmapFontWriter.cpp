/*
 * Draws the printable ASCII characters in bold onto one PNG page and writes a text .fnt descriptor
 * with their places, metrics and kerning. Each glyph is measured first, then the page size is
 * searched for, the glyphs are packed and drawn, and the descriptor follows once the PNG has been
 * written. Measuring and drawing select the font in the same way, so the boxes fit the outlines.
 * The glyph records carry results from step to step, and packing fills them in through pointers.
 */
#include "fonts/BitmapFontWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include FT_FREETYPE_H

namespace assetgen {

namespace {

// Both ends are included: 95 characters, from space to tilde.
constexpr int kFirstChar = 32, kLastChar = 126;
// Empty pixels around each glyph, so texture filtering does not pick up a neighbour.
constexpr int kSpacing = 1;

struct Glyph {
    int code = 0;
    // The glyph's number inside the font, not its character code; cairo and the kerning lookup
    // need this one.
    unsigned long index = 0;
    int width = 0, height = 0;     // bitmap size in pixels
    int xoffset = 0, yoffset = 0;  // from the pen position and the line top
    int xadvance = 0;
    int x = 0, y = 0;              // place on the page
    double originX = 0, originY = 0;  // pen position inside the bitmap
};

// Values already a power of two stay: 64 gives 64, 65 gives 128.
int nextPowerOfTwo(int v) {
    int p = 1;
    while (p < v) p <<= 1;
    return p;
}

// Shelf-packs the glyphs into a page `width` wide; returns the height used.
int pack(std::vector<Glyph*>& byHeight, int width) {
    // `row` is the height of the tallest glyph on the current shelf. Each call overwrites the
    // positions left by the one before.
    int x = kSpacing, y = kSpacing, row = 0;
    for (Glyph* g : byHeight) {
        if (g->width == 0) continue;
        // On a 64 pixel page with x at 50, a 13 pixel glyph just fits and a 14 pixel one starts a
        // new shelf.
        if (x + g->width + kSpacing > width) {
            x = kSpacing;
            y += row + kSpacing;
            row = 0;
        }
        g->x = x;
        g->y = y;
        x += g->width + kSpacing;
        row = std::max(row, g->height);
    }
    return y + row + kSpacing;
}

}  // namespace

const std::vector<BitmapFontPlan>& bitmapFonts() {
    static const std::vector<BitmapFontPlan> fonts = {
        {1, 12}, {3, 16}, {4, 25}, {5, 34}, {6, 51}, {7, 68}, {8, 102},
    };
    return fonts;
}

void printFontTable() {
    // Matched to the plans by number; a font with no entry here gets no row in the table.
    struct Use { int number; const char* roles; };
    const Use uses[] = {{1, "phone small"}, {3, "phone medium"}, {4, "phone large, tablet small"},
                        {5, "tablet medium"}, {6, "tablet large, large tablet small"},
                        {7, "large tablet medium"}, {8, "large tablet large"}};
    std::printf("| Font | Em size (pixels) | Used as |\n|---|---|---|\n");
    for (const BitmapFontPlan& f : bitmapFonts())
        for (const Use& u : uses)
            if (u.number == f.number)
                std::printf("| `Fonts/%d.fnt` + `Fonts/%d.png` | %g | %s |\n", f.number, f.number, f.pixelSize, u.roles);
}

bool writeBitmapFont(const std::string& dir, const BitmapFontPlan& plan, const Typeface& type) {
    const Typeface::Weight weight = Typeface::Weight::Bold;
    const double size = plan.pixelSize;
    // The dark edge grows with the size, but stays subtle; the glyphs are
    // thickened a little beyond the typeface's own weight so small labels stay
    // legible over bright art.
    const double edge = std::max(1.0, size * 0.06);
    // At size 12 both minimums apply (edge 1, embolden 0.45); at size 102 they are 6.12 and 3.06.
    const double embolden = std::max(0.45, size * 0.03);
    // The widest stroke reaches edge + embolden / 2 beyond the outline, and one more pixel leaves
    // room for antialiasing. Size 12 gives 3, size 102 gives 9.
    const int pad = static_cast<int>(std::ceil(edge + embolden / 2)) + 1;

    // Measuring needs a cairo context but draws nothing, so a single pixel is enough.
    cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* measure = cairo_create(scratch);
    type.select(measure, weight, size, true);
    cairo_font_extents_t fe;
    cairo_font_extents(measure, &fe);
    const int base = static_cast<int>(std::lround(fe.ascent));
    const int lineHeight = static_cast<int>(std::lround(fe.ascent + fe.descent));

    FT_Face face = type.face(weight);
    std::vector<Glyph> glyphs;
    for (int code = kFirstChar; code <= kLastChar; ++code) {
        Glyph g;
        g.code = code;
        g.index = FT_Get_Char_Index(face, static_cast<FT_ULong>(code));
        cairo_glyph_t cg{g.index, 0, 0};
        cairo_text_extents_t te;
        cairo_glyph_extents(measure, &cg, 1, &te);
        g.xadvance = static_cast<int>(std::lround(te.x_advance));
        // Characters without ink, such as the space, keep a zero size. They are not packed or
        // drawn, but stay in the descriptor for their advance.
        if (te.width > 0 && te.height > 0) {
            // Rounds outward to whole pixels. With pad 3, a bearing of 1 and a width of 7, the box
            // runs from -2 to 11: 13 pixels wide, with the pen 2 pixels inside it.
            int x0 = static_cast<int>(std::floor(te.x_bearing - pad));
            int y0 = static_cast<int>(std::floor(te.y_bearing - pad));
            int x1 = static_cast<int>(std::ceil(te.x_bearing + te.width + pad));
            int y1 = static_cast<int>(std::ceil(te.y_bearing + te.height + pad));
            g.width = x1 - x0;
            g.height = y1 - y0;
            g.xoffset = x0;
            // y0 is measured from the baseline and is negative above it; adding `base` measures
            // from the top of the line instead. Base 11 and y0 -12 give -1, a box starting just
            // above the line.
            g.yoffset = base + y0;
            g.originX = -x0;
            g.originY = -y0;
        }
        glyphs.push_back(g);
    }
    cairo_destroy(measure);
    cairo_surface_destroy(scratch);

    // Smallest power-of-two page that holds every glyph.
    std::vector<Glyph*> byHeight;
    // These pointers stay valid only while `glyphs` is not resized.
    for (Glyph& g : glyphs) byHeight.push_back(&g);
    // Tallest first keeps glyphs of similar height on a shelf and wastes less space. The stable
    // sort leaves equal heights in character order, so the layout is repeatable.
    std::stable_sort(byHeight.begin(), byHeight.end(), [](const Glyph* a, const Glyph* b) { return a->height > b->height; });
    int bestW = 0, bestH = 0;
    for (int w = 64; w <= 4096; w *= 2) {
        int h = nextPowerOfTwo(pack(byHeight, w));
        // Accepts only pages at least as wide as they are high. On equal area the narrower,
        // earlier one stays: 256 x 256 wins over 512 x 128.
        if (h <= w && (bestW == 0 || static_cast<long>(w) * h < static_cast<long>(bestW) * bestH)) {
            bestW = w;
            bestH = h;
        }
    }
    // The positions still belong to the last width tried, so the glyphs are packed again for the
    // chosen one.
    pack(byHeight, bestW);

    cairo_surface_t* page = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, bestW, bestH);
    cairo_t* cr = cairo_create(page);
    type.select(cr, weight, size, true);
    for (const Glyph& g : glyphs) {
        if (g.width == 0) continue;
        // The pen lands on a whole pixel, as it did when measured, so hinted stems stay aligned to
        // the grid.
        cairo_glyph_t cg{g.index, g.x + g.originX, g.y + g.originY};
        cairo_save(cr);
        cairo_rectangle(cr, g.x, g.y, g.width, g.height);
        // Keeps each glyph's ink inside its own box on the page.
        cairo_clip(cr);
        cairo_glyph_path(cr, &cg, 1);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        // A stroke is centred on the outline, so this one reaches edge + embolden / 2 outward. The
        // white fill and the thinner white stroke then cover all but the outer `edge` pixels. The
        // path is preserved between steps because all three use it.
        cairo_set_line_width(cr, 2 * edge + embolden);
        cairo_set_source_rgba(cr, 0.0, 0.02, 0.08, 0.7);
        cairo_stroke_preserve(cr);
        cairo_set_source_rgba(cr, 1, 1, 1, 1);
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, embolden);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    namespace fs = std::filesystem;
    std::string pngName = std::to_string(plan.number) + ".png";
    fs::path pngPath = fs::path(dir) / pngName;
    bool ok = cairo_surface_write_to_png(page, pngPath.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(page);
    if (!ok) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", pngPath.c_str());
        return false;
    }

    // Kerning pairs from the font's kern table, where it has one.
    std::vector<std::string> kernings;
    if (FT_HAS_KERNING(face)) {
        double unitsToPixels = size / face->units_per_EM;
        for (const Glyph& a : glyphs)
            for (const Glyph& b : glyphs) {
                FT_Vector k;
                // Unscaled kerning comes in font units, independent of any size set on the face.
                // At 1000 units per em, -40 becomes -1 pixel at size 25, but rounds to 0 at size
                // 12 and is dropped.
                if (FT_Get_Kerning(face, static_cast<FT_UInt>(a.index), static_cast<FT_UInt>(b.index),
                                   FT_KERNING_UNSCALED, &k) != 0)
                    continue;
                int amount = static_cast<int>(std::lround(k.x * unitsToPixels));
                if (amount != 0)
                    kernings.push_back("kerning first=" + std::to_string(a.code) + " second=" +
                                       std::to_string(b.code) + " amount=" + std::to_string(amount));
            }
    }

    std::ostringstream out;
    out << "info face=\"" << type.familyName() << "\" size=" << static_cast<int>(std::lround(size))
        << " bold=1 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 padding=" << pad << ","
        << pad << "," << pad << "," << pad << " spacing=" << kSpacing << "," << kSpacing << " outline=0\n";
    out << "common lineHeight=" << lineHeight << " base=" << base << " scaleW=" << bestW << " scaleH=" << bestH
        << " pages=1 packed=0\n";
    out << "page id=0 file=\"" << pngName << "\"\n";
    out << "chars count=" << glyphs.size() << "\n";
    for (const Glyph& g : glyphs) {
        out << "char id=" << g.code << " x=" << g.x << " y=" << g.y << " width=" << g.width
            << " height=" << g.height << " xoffset=" << g.xoffset << " yoffset=" << g.yoffset
            << " xadvance=" << g.xadvance << " page=0 chnl=15\n";
    }
    // The kerning section is left out altogether when no pair rounds to a whole pixel or more.
    if (!kernings.empty()) {
        out << "kernings count=" << kernings.size() << "\n";
        for (const std::string& k : kernings) out << k << "\n";
    }
    fs::path fntPath = fs::path(dir) / (std::to_string(plan.number) + ".fnt");
    // Binary mode keeps the line ends the same on every platform.
    std::ofstream file(fntPath, std::ios::binary);
    file << out.str();
    if (!file) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", fntPath.c_str());
        return false;
    }
    return true;
}

}  // namespace assetgen

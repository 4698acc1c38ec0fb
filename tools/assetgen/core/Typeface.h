#pragma once

#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>

namespace assetgen {

// The game's typeface (Comfortaa, a rounded geometric sans from Debian's
// fonts-comfortaa) loaded through FreeType, usable both by cairo for vector text
// in pictures and directly for the bitmap fonts' metrics and kerning.
class Typeface {
public:
    enum class Weight { Regular, Bold };

    // Loads Comfortaa-Regular.ttf and Comfortaa-Bold.ttf from `fontDir`.
    explicit Typeface(const std::string& fontDir);
    ~Typeface();
    Typeface(const Typeface&) = delete;
    Typeface& operator=(const Typeface&) = delete;

    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }
    FT_Face face(Weight w) const { return w == Weight::Bold ? bold_ : regular_; }
    cairo_font_face_t* cairoFace(Weight w) const { return w == Weight::Bold ? cairoBold_ : cairoRegular_; }
    std::string familyName() const;

    // Selects the face on `cr`. Unhinted by default, so shapes in pictures do
    // not depend on one screen class's pixel grid; `hinted` fits outlines to the
    // pixels, which keeps the stems of small bitmap-font glyphs crisp.
    void select(cairo_t* cr, Weight w, double size, bool hinted = false) const;

private:
    FT_Library library_ = nullptr;
    FT_Face regular_ = nullptr, bold_ = nullptr;
    cairo_font_face_t* cairoRegular_ = nullptr;
    cairo_font_face_t* cairoBold_ = nullptr;
    bool ok_ = false;
    std::string error_;
};

// Adds the outline of `text` to the path, centred on (cx, cy) (by its ink box).
void centredTextPath(cairo_t* cr, const Typeface& type, Typeface::Weight w, double size,
                     const std::string& text, double cx, double cy);

}  // namespace assetgen

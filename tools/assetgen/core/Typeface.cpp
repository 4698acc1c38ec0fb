/*
 * Loads two weights of a font through FreeType, wraps them for cairo, and sets up contexts and
 * centred text with them. Loading stops at the first failure with a message and ok_ still false,
 * and the cairo faces exist only once both files have loaded, so callers check ok() before
 * drawing. The destructor releases whatever was created.
 */
#include "core/Typeface.h"

#include <cairo-ft.h>

namespace assetgen {

Typeface::Typeface(const std::string& fontDir) {
    if (FT_Init_FreeType(&library_) != 0) {
        error_ = "cannot initialise FreeType";
        return;
    }
    std::string regularPath = fontDir + "/Comfortaa-Regular.ttf";
    std::string boldPath = fontDir + "/Comfortaa-Bold.ttf";
    if (FT_New_Face(library_, regularPath.c_str(), 0, &regular_) != 0) {
        error_ = "cannot load " + regularPath;
        return;
    }
    if (FT_New_Face(library_, boldPath.c_str(), 0, &bold_) != 0) {
        error_ = "cannot load " + boldPath;
        return;
    }
    // Cairo does not take ownership of a FreeType face, so this object keeps both and closes them
    // itself.
    cairoRegular_ = cairo_ft_font_face_create_for_ft_face(regular_, 0);
    cairoBold_ = cairo_ft_font_face_create_for_ft_face(bold_, 0);
    ok_ = true;
}

Typeface::~Typeface() {
    if (cairoRegular_) cairo_font_face_destroy(cairoRegular_);
    if (cairoBold_) cairo_font_face_destroy(cairoBold_);
    if (regular_) FT_Done_Face(regular_);
    if (bold_) FT_Done_Face(bold_);
    if (library_) FT_Done_FreeType(library_);
}

std::string Typeface::familyName() const {
    return regular_ && regular_->family_name ? regular_->family_name : "Comfortaa";
}

// Replaces the context's font options. Hinted metrics also round advances to whole pixels.
void Typeface::select(cairo_t* cr, Weight w, double size, bool hinted) const {
    cairo_set_font_face(cr, cairoFace(w));
    cairo_set_font_size(cr, size);
    cairo_font_options_t* o = cairo_font_options_create();
    cairo_font_options_set_hint_style(o, hinted ? CAIRO_HINT_STYLE_FULL : CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(o, hinted ? CAIRO_HINT_METRICS_ON : CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(cr, o);
    cairo_font_options_destroy(o);
}

void centredTextPath(cairo_t* cr, const Typeface& type, Typeface::Weight w, double size,
                     const std::string& text, double cx, double cy) {
    type.select(cr, w, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    // Bearings run from the pen position to the ink box, with y pointing down. For y_bearing -10,
    // height 10 and cy 50 the baseline lands at 55, so the ink spans 45 to 55.
    cairo_move_to(cr, cx - e.x_bearing - e.width / 2, cy - e.y_bearing - e.height / 2);
    cairo_text_path(cr, text.c_str());
}

}  // namespace assetgen

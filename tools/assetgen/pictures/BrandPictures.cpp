// The title "Halcyra" and the studio's mark "Tolbit", set in Comfortaa Bold.
#include "pictures/PaintKit.h"
#include "pictures/Painters.h"

#include <cmath>

namespace assetgen {

namespace {

// The font size at which `text` fills `maxWidth` x `maxHeight`, and its ink box.
double fitText(cairo_t* cr, const Typeface& type, const std::string& text, double maxWidth,
               double maxHeight) {
    // Outlines grow almost in proportion to the font size, so one measurement at size 100 is
    // enough. The extents are those of the ink, not the advance, and the text must have some ink
    // because both are divisors.
    type.select(cr, Typeface::Weight::Bold, 100);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    // The smaller ratio keeps the text inside both limits. Ink of 400 x 80 with 200 x 60 allowed
    // gives min(0.5, 0.75), so size 50.
    return 100 * std::min(maxWidth / e.width, maxHeight / e.height);
}

void textAt(cairo_t* cr, const Typeface& type, const std::string& text, double size, double cx,
            double cy) {
    centredTextPath(cr, type, Typeface::Weight::Bold, size, text, cx, cy);
}

// Adds part of a tilted ellipse to the path by drawing a unit circle under a scaled transform. The
// transform is undone before the caller strokes, otherwise the line would be thicker along the
// long axis. With y pointing down, angles 0 to pi are the lower, front half and pi to 2 pi the
// upper, back half.
void orbit(cairo_t* cr, double cx, double cy, double rx, double ry, double angle, double from,
           double to) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angle);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, from, to);
    cairo_restore(cr);
}

}  // namespace

// The drawing order makes the depth: back of the orbit, light, letters, front of the orbit,
// electron. Moving a step changes what covers what.
void paintLogo(Canvas& c, const PaintContext& ctx) {
    const std::string title = "Halcyra";
    double w = c.width(), h = c.height();
    double cx = w / 2, cy = h / 2 + 1;
    double size = fitText(c.cr(), ctx.type, title, w * 0.84, h * 0.62);
    const double orbitAngle = -0.1, rx = w * 0.47, ry = h * 0.3;

    // The back half of an electron orbit, behind the letters.
    neonStroke(c, [&](cairo_t* cr) { orbit(cr, cx, cy, rx, ry, orbitAngle, M_PI, 2 * M_PI); }, 0.9,
               rgb(190, 245, 255, 0.8), rgb(0, 200, 255, 0.7), 1.6);
    // Wide violet and cyan light around the letters.
    c.glow(
        [&](cairo_t* cr) {
            textAt(cr, ctx.type, title, size, cx, cy);
            setColour(cr, rgb(150, 70, 255, 0.9));
            // The stroke widens the filled letters by half its width, 2.5 units on each side, so
            // the violet light reaches further out than the cyan one, which adds 1.5.
            cairo_set_line_width(cr, 5);
            cairo_fill_preserve(cr);
            cairo_stroke(cr);
        },
        6.0);
    c.glow(
        [&](cairo_t* cr) {
            textAt(cr, ctx.type, title, size, cx, cy);
            setColour(cr, rgb(60, 240, 255, 1));
            cairo_set_line_width(cr, 3.0);
            cairo_fill_preserve(cr);
            cairo_stroke(cr);
        },
        2.2);
    cairo_t* cr = c.cr();
    // Letters: white at the top through cyan to deep blue, with a dark edge.
    textAt(cr, ctx.type, title, size, cx, cy);
    cairo_set_source_rgba(cr, 0.02, 0.06, 0.18, 0.85);
    cairo_set_line_width(cr, 1.1);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The edge is stroked before the fill, which then covers its inner half and leaves about 0.55
    // units of dark line outside the letters. The path is preserved for that fill.
    cairo_stroke_preserve(cr);
    // The gradient is placed relative to the text's centre. With size 40 and cy 50 it runs from y
    // 32 to y 62, and the end colours continue beyond those points.
    cairo_pattern_t* fill = cairo_pattern_create_linear(0, cy - size * 0.45, 0, cy + size * 0.3);
    cairo_pattern_add_color_stop_rgb(fill, 0.0, 1, 1, 1);
    cairo_pattern_add_color_stop_rgb(fill, 0.5, 0.78, 0.98, 1);
    cairo_pattern_add_color_stop_rgb(fill, 1.0, 0.45, 0.78, 1);
    cairo_set_source(cr, fill);
    cairo_fill(cr);
    cairo_pattern_destroy(fill);
    // A bright line across the letters' upper half.
    cairo_save(cr);
    // The fill above consumed the path, so the letters are built again, this time as a clip. The
    // save and restore keep that clip from cutting off the orbit and electron drawn later.
    textAt(cr, ctx.type, title, size, cx, cy);
    cairo_clip(cr);
    cairo_rectangle(cr, 0, cy - size * 0.05, w, size * 0.05);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
    cairo_fill(cr);
    cairo_restore(cr);
    // The front half of the orbit, and its electron.
    neonStroke(c, [&](cairo_t* k) { orbit(k, cx, cy, rx, ry, orbitAngle, -0.02, M_PI + 0.02); }, 0.9,
               rgb(220, 250, 255), rgb(0, 220, 255, 0.8), 1.6);
    // The angle must stay within the front arc's range, or the electron would leave the line drawn
    // just before it.
    double ea = 0.62;
    // Repeats the transform of orbit() by hand: the point (rx cos, ry sin) is rotated by
    // orbitAngle and moved to the centre. A change to one needs the same change in the other.
    double ex = cx + rx * std::cos(ea) * std::cos(orbitAngle) - ry * std::sin(ea) * std::sin(orbitAngle);
    double ey = cy + rx * std::cos(ea) * std::sin(orbitAngle) + ry * std::sin(ea) * std::cos(orbitAngle);
    // Full brightness up to radius 1.6, then a bell-shaped fall that starts at 1 and so leaves no
    // ring. At radius 3.4 it is down to about 0.37.
    radialProfile(c, ex, ey, rgb(200, 250, 255), [](double r) {
        return r < 1.6 ? 1.0 : std::exp(-std::pow((r - 1.6) / 1.8, 2));
    });
}

void paintStudioMark(Canvas& c, const PaintContext& ctx) {
    // Only the vertical measures follow the canvas. The horizontal ones are fixed: the emblem sits
    // around x 17, and the name, at most 62 wide around x 66, takes up roughly 35 to 97.
    double h = c.height();
    // Emblem: a rounded hexagon "bit" with a spark at its heart.
    double ex = 17, ey = h / 2, er = 12;
    auto hexagon = [&](cairo_t* cr) {
        for (int i = 0; i < 6; ++i) {
            // Starting at 30 degrees and stepping by 60 puts corners at the very top and bottom
            // and gives upright sides, about 10.4 units left and right of the centre.
            double a = M_PI / 6 + i * M_PI / 3;
            double x = ex + er * std::cos(a), y = ey + er * std::sin(a);
            if (i == 0)
                cairo_move_to(cr, x, y);
            else
                cairo_line_to(cr, x, y);
        }
        cairo_close_path(cr);
    };
    neonStroke(c, hexagon, 1.6, rgb(255, 235, 190), rgb(255, 170, 40, 0.9), 2.0);
    // The radius test must come first, because a negative base raised to 1.2 is not a number.
    // Inside, the light falls from 0.35 at the centre to about 0.15 at radius 6.
    radialProfile(c, ex, ey, rgb(255, 220, 150), [&](double r) { return r > er ? 0 : 0.35 * std::pow(1 - r / er, 1.2); });
    cairo_t* cr = c.cr();
    starPath(cr, ex, ey, 4, 6.5, 1.3, -M_PI / 2);
    cairo_set_source_rgba(cr, 1, 0.97, 0.88, 1);
    cairo_fill(cr);
    // The name.
    const std::string name = "Tolbit";
    double size = fitText(cr, ctx.type, name, 62, h * 0.6);
    double tx = 66;
    c.glow(
        [&](cairo_t* k) {
            textAt(k, ctx.type, name, size, tx, ey);
            setColour(k, rgb(255, 180, 60, 0.8));
            cairo_fill(k);
        },
        2.5);
    textAt(cr, ctx.type, name, size, tx, ey);
    cairo_set_source_rgba(cr, 0.1, 0.05, 0.0, 0.8);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke_preserve(cr);
    cairo_set_source_rgb(cr, 1, 0.97, 0.9);
    cairo_fill(cr);
}

}  // namespace assetgen

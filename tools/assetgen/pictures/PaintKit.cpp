/*
 * Supplies the drawing steps that the painters share: round light computed per pixel, glowing
 * lines, star outlines, and the bodies of buttons and panels. Shapes arrive as path callbacks that
 * are run twice, first in a blurred glow pass with a wider line and then on the canvas itself, so
 * a callback must build the same path each time and leave filling and stroking to the helper. The
 * glow comes first so the crisp shape lies on top. A button takes roundButtonBase before
 * buttonGlyph, as the base would cover the glyph.
 */
#include "pictures/PaintKit.h"

#include <cmath>

namespace assetgen {

void radialProfile(Canvas& c, double cx, double cy, const Colour& colour,
                   const std::function<double(double r)>& alpha) {
    c.pixels([&](double x, double y) {
        double r = std::hypot(x - cx, y - cy);
        // Clamping lets a profile add up its parts without minding the range; the colour's own
        // alpha then scales the result.
        return colour.withAlpha(colour.a * clamp01(alpha(r)));
    });
}

void neonStroke(Canvas& c, const DrawFn& path, double width, const Colour& core,
                const Colour& glowColour, double glowRadius) {
    c.glow(
        [&](cairo_t* cr) {
            path(cr);
            setColour(cr, glowColour);
            cairo_set_line_width(cr, width * 2.2);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            cairo_stroke(cr);
        },
        glowRadius);
    cairo_t* cr = c.cr();
    // Line width, cap, join and colour are put back afterwards, so the caller's later strokes are
    // unaffected.
    cairo_save(cr);
    path(cr);
    setColour(cr, core);
    cairo_set_line_width(cr, c.atLeastPixels(width));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void starPath(cairo_t* cr, double cx, double cy, int points, double outer, double inner,
              double rotation) {
    cairo_new_sub_path(cr);
    // Outer and inner corners alternate, pi / points apart: 5 points give 10 corners at 36
    // degrees. Even ones are spikes, so rotation is the direction of the first spike.
    for (int i = 0; i < 2 * points; ++i) {
        double r = (i % 2 == 0) ? outer : inner;
        double a = rotation + i * M_PI / points;
        double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

double roundButtonBase(Canvas& c, const Colour& rim, double dim) {
    double w = c.width(), h = c.height();
    double cx = w / 2, cy = h / 2;
    // All sizes follow the shorter side. For 100 units the radius is 40, the rim 5 wide and the
    // returned glyph radius 24.8; the remaining margin is room for the glow.
    double r = std::min(w, h) / 2 - std::min(w, h) * 0.1;
    double rimWidth = std::min(w, h) * 0.05;
    // Outer glow.
    c.glow(
        [&](cairo_t* cr) {
            cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
            setColour(cr, rim.withAlpha(0.9 * dim));
            cairo_set_line_width(cr, rimWidth * 2.5);
            cairo_stroke(cr);
        },
        std::min(w, h) * 0.07);
    cairo_t* cr = c.cr();
    // Glass body: deep blue, lighter at the top.
    cairo_pattern_t* body = cairo_pattern_create_linear(0, cy - r, 0, cy + r);
    // Only the top colour follows dim; the alpha stays at 0.92, so a dimmed button is darker but
    // no more see-through.
    cairo_pattern_add_color_stop_rgba(body, 0, 0.10 * dim, 0.22 * dim, 0.38 * dim, 0.92);
    cairo_pattern_add_color_stop_rgba(body, 1, 0.02, 0.05, 0.12, 0.92);
    cairo_set_source(cr, body);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(body);
    // Inner sheen on the upper half.
    cairo_pattern_t* sheen = cairo_pattern_create_linear(0, cy - r, 0, cy);
    cairo_pattern_add_color_stop_rgba(sheen, 0, 1, 1, 1, 0.22 * dim);
    cairo_pattern_add_color_stop_rgba(sheen, 1, 1, 1, 1, 0.0);
    cairo_set_source(cr, sheen);
    cairo_save(cr);
    cairo_translate(cr, cx, cy - r * 0.35);
    cairo_scale(cr, r * 0.82, r * 0.55);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    // The path is already an ellipse, and the gradient was set before the scaling, so both stay in
    // picture units. The ellipse reaches a little below cy, where the gradient has faded to
    // nothing.
    cairo_restore(cr);
    cairo_fill(cr);
    cairo_pattern_destroy(sheen);
    // Crisp rim.
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    setColour(cr, mix(rim, palette::white, 0.35).withAlpha(dim));
    cairo_set_line_width(cr, c.atLeastPixels(rimWidth));
    cairo_stroke(cr);
    return r * 0.62;
}

void buttonGlyph(Canvas& c, const DrawFn& path, bool fill, double width, const Colour& colour,
                 const Colour& glow) {
    auto paint = [&](cairo_t* cr, const Colour& col, double extra) {
        path(cr);
        setColour(cr, col);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        if (fill) {
            // The glow pass also strokes a filled glyph to spread it beyond its outline; the crisp
            // pass passes 0 and gets the plain shape.
            if (extra > 0) {
                cairo_fill_preserve(cr);
                cairo_set_line_width(cr, extra);
                cairo_stroke(cr);
            } else {
                cairo_fill(cr);
            }
        } else {
            cairo_set_line_width(cr, width + extra);
            cairo_stroke(cr);
        }
    };
    double unit = std::min(c.width(), c.height());
    c.glow([&](cairo_t* cr) { paint(cr, glow, unit * 0.06); }, unit * 0.06);
    cairo_save(c.cr());
    paint(c.cr(), colour, 0);
    cairo_restore(c.cr());
}

void neonPanel(Canvas& c, double insetX, double insetY, double radius, const Colour& border,
               const Colour& fillTop, const Colour& fillBottom, double borderWidth) {
    double w = c.width(), h = c.height();
    // The smaller inset limits the blur, so the glow fits on the tighter side too.
    double inset = std::min(insetX, insetY);
    auto outline = [&](cairo_t* cr) { roundedRect(cr, insetX, insetY, w - 2 * insetX, h - 2 * insetY, radius); };
    c.glow(
        [&](cairo_t* cr) {
            outline(cr);
            setColour(cr, border.withAlpha(0.9));
            cairo_set_line_width(cr, borderWidth * 3);
            cairo_stroke(cr);
        },
        inset * 0.6);
    cairo_t* cr = c.cr();
    cairo_pattern_t* g = cairo_pattern_create_linear(0, insetY, 0, h - insetY);
    cairo_pattern_add_color_stop_rgba(g, 0, fillTop.r, fillTop.g, fillTop.b, fillTop.a);
    cairo_pattern_add_color_stop_rgba(g, 1, fillBottom.r, fillBottom.g, fillBottom.b, fillBottom.a);
    outline(cr);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // The fill used up the path, so the outline is built again for the border.
    outline(cr);
    setColour(cr, mix(border, palette::white, 0.4));
    cairo_set_line_width(cr, c.atLeastPixels(borderWidth));
    cairo_stroke(cr);
}

}  // namespace assetgen

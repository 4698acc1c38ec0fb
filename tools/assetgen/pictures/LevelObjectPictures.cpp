// Walls, doors, force fields and keys: neon shapes in white and light grey, so
// each level's wall colour and each key kind's tint give them their colours.
#include "pictures/PaintKit.h"
#include "pictures/Painters.h"

#include <cmath>
#include <vector>

namespace assetgen {

namespace {

// One flat face of a gem. The points are joined in order and closed back to the first; shade is
// used as red, green and blue alike, so a facet is always a neutral grey.
struct Facet {
    std::vector<std::pair<double, double>> points;
    double shade;
};

// Paints the facets in list order, each opaque, so a later one covers whatever it overlaps,
// including half of the edge line it shares with an earlier one. Reordering a list changes which
// face lies in front.
void drawFacets(cairo_t* cr, const std::vector<Facet>& facets, double edge) {
    for (const Facet& f : facets) {
        cairo_new_path(cr);
        for (size_t i = 0; i < f.points.size(); ++i) {
            if (i == 0)
                cairo_move_to(cr, f.points[i].first, f.points[i].second);
            else
                cairo_line_to(cr, f.points[i].first, f.points[i].second);
        }
        cairo_close_path(cr);
        cairo_set_source_rgba(cr, f.shade, f.shade, f.shade, 1);
        // The path has to survive the fill because the stroke below traces the same outline.
        cairo_fill_preserve(cr);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
        cairo_set_line_width(cr, edge);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    }
}

// Gathers all facets into a single path, so the translucent white is laid once over the whole
// silhouette instead of adding up where facets overlap. Overlapping facets must run in the same
// direction, or cairo's default winding rule would cancel them out and leave a hole.
void facetGlow(Canvas& c, const std::vector<Facet>& facets, double radius) {
    c.glow(
        [&](cairo_t* cr) {
            for (const Facet& f : facets) {
                for (size_t i = 0; i < f.points.size(); ++i) {
                    if (i == 0)
                        cairo_move_to(cr, f.points[i].first, f.points[i].second);
                    else
                        cairo_line_to(cr, f.points[i].first, f.points[i].second);
                }
                cairo_close_path(cr);
            }
            cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
            cairo_set_line_width(cr, 1.5);
            cairo_fill_preserve(cr);
            cairo_stroke(cr);
        },
        radius);
}

}  // namespace

void paintWall(Canvas& c, const PaintContext&) {
    // A neon tube: soft light, a light grey body and a white core line.
    double w = c.width(), h = c.height();
    c.pixels([&](double x, double y) {
        double dy = std::fabs(y - h / 2) / (h / 2);       // 0 at the centre line, 1 at the edge
        // The nearer end decides, so both ends fade alike over 3.5 units whatever the length.
        double ex = std::min(x, w - x);                    // distance from the nearer end
        double endFade = smoothstep(0.0, 3.5, ex);
        double body = 1 - smoothstep(0.62, 0.82, dy);
        // The base 1 - dy must not be negative, since pow with a fractional exponent would give
        // NaN; y therefore has to stay within the picture.
        double glow = std::pow(1 - dy, 1.5) * 0.55;
        // The larger value wins rather than the sum, which keeps alpha at or below 1. At dy 0.7
        // the body still gives about 0.65 against 0.09 of glow; from 0.82 outwards only the glow
        // is left.
        double a = std::max(body, glow) * endFade;
        // Runs from 1.0 on the centre line down to 0.78 at dy 0.7. Without the min the squared
        // term would grow again beyond that point and lighten the rim.
        double light = 0.78 + 0.22 * std::pow(1 - std::min(1.0, dy / 0.7), 2);
        return Colour{light, light, light, a};
    });
    cairo_t* cr = c.cr();
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, w, 0);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0);
    // These stops repeat the 3.5 unit end fade of the body, so the core line doesn't stick out of
    // it. They stay in order only while w is above 7.
    cairo_pattern_add_color_stop_rgba(p, 3.5 / w, 1, 1, 1, 0.95);
    cairo_pattern_add_color_stop_rgba(p, 1 - 3.5 / w, 1, 1, 1, 0.95);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
    cairo_move_to(cr, 2, h / 2);
    cairo_line_to(cr, w - 2, h / 2);
    cairo_set_source(cr, p);
    cairo_set_line_width(cr, c.atLeastPixels(1.0));
    cairo_stroke(cr);
    cairo_pattern_destroy(p);
}

void paintForceField(Canvas& c, const PaintContext&) {
    double w = c.width(), h = c.height();
    c.pixels([&](double x, double y) {
        double dy = std::fabs(y - h / 2) / (h / 2);
        double ex = std::min(x, w - x);
        // The square makes the light drop quickly: 0.6 on the centre line, 0.15 halfway to the
        // edge.
        double a = std::pow(1 - dy, 2.0) * 0.6 * smoothstep(0.0, 4.0, ex);
        return rgb(255, 225, 255, a);
    });
    // A crackling arc of energy along the bar.
    auto bolt = [&](cairo_t* cr) {
        cairo_move_to(cr, 1.5, h / 2);
        const int n = 16;
        for (int i = 1; i <= n; ++i) {
            double x = 1.5 + (w - 3) * i / n;
            // Odd points go 1.6 above the centre line and even ones 1.6 below. The last point has
            // factor 0 and lands on the line, like the start, so the arc joins the middle of both
            // ends.
            double y = h / 2 + ((i % 2) ? -1.6 : 1.6) * (i == n ? 0 : 1);
            cairo_line_to(cr, x, y);
        }
    };
    neonStroke(c, bolt, 0.6, palette::white, rgb(255, 180, 255, 0.9), 0.9);
}

void paintFieldDot(Canvas& c, const PaintContext&) {
    // The dots of a live force field overlap two points apart, so one dot is a
    // slice of the barrier's line: a white-hot core wide enough to read at
    // phone size, a strong magenta glow, and a faint dark rim that keeps the
    // line apart from the pink and orange nebulae behind it. The deadliest
    // thing in a level must be the easiest to see.
    radialProfile(c, 6, 6, rgb(20, 0, 30),
                  [](double r) { return 0.45 * smoothstep(3.2, 4.6, r) * (1 - smoothstep(4.6, 6.0, r)); });
    radialProfile(c, 6, 6, rgb(255, 60, 220), [](double r) { return 0.9 * (1 - smoothstep(1.8, 4.8, r)); });
    radialProfile(c, 6, 6, palette::white,
                  [](double r) { return r < 1.6 ? 1.0 : std::exp(-std::pow((r - 1.6) / 0.7, 2)); });
}

void paintDoorGlow(Canvas& c, const PaintContext&) {
    double w = c.width(), h = c.height();
    c.pixels([&](double x, double y) {
        double dy = std::fabs(y - h / 2) / (h / 2);
        double ex = std::min(x, w - x);
        // A bell curve has no hard shoulder: about 0.37 at dy 0.55 and still 0.04 at the very
        // edge.
        double across = std::exp(-std::pow(dy / 0.55, 2));
        double a = across * smoothstep(0.0, 5.0, ex);
        return Colour{1, 1, 1, a};
    });
}

void paintDoorSlider(Canvas& c, const PaintContext&) {
    double w = c.width(), h = c.height();
    c.pixels([&](double x, double y) {
        double dy = std::fabs(y - h / 2) / (h / 2);
        double ex = std::min(x, w - x);
        double a = (1 - smoothstep(0.35, 1.0, dy)) * smoothstep(0.0, 6.0, ex);
        // Brighter notches every 8 points read as a moving bar.
        double notch = 0.75 + 0.25 * std::pow(std::cos((x - w / 2) * M_PI / 8), 8);
        // The notch factor swings between 0.75 and 1. Its even power turns the negative half waves
        // into peaks too, so the spacing is 8 and not 16, with one peak exactly at the middle.
        return Colour{1, 1, 1, a * notch};
    });
}

void paintCrystal1(Canvas& c, const PaintContext&) {
    // A brilliant-cut gem seen from the side.
    std::vector<Facet> f = {
        {{{3, 6}, {5.5, 2.5}, {8, 6}}, 0.95},
        {{{5.5, 2.5}, {10.5, 2.5}, {8, 6}}, 1.0},
        {{{10.5, 2.5}, {13, 6}, {8, 6}}, 0.85},
        {{{3, 6}, {8, 6}, {8, 14.5}}, 0.8},
        {{{8, 6}, {13, 6}, {8, 14.5}}, 0.68},
    };
    // The glow goes down first; the opaque facets then hide its inside and leave just the halo
    // around the gem.
    facetGlow(c, f, 1.2);
    drawFacets(c.cr(), f, c.atLeastPixels(0.45));
}

void paintCrystal2(Canvas& c, const PaintContext&) {
    // A hexagonal crystal standing on its point.
    std::vector<Facet> f = {
        {{{8, 1.5}, {12, 4.5}, {8, 6.5}, {4, 4.5}}, 1.0},
        {{{4, 4.5}, {8, 6.5}, {8, 14.5}, {4, 11.5}}, 0.82},
        {{{8, 6.5}, {12, 4.5}, {12, 11.5}, {8, 14.5}}, 0.66},
    };
    // The three faces meet at (8, 6.5), and their shades 1.0, 0.82 and 0.66 for top, left and
    // right give the solid look.
    facetGlow(c, f, 1.2);
    drawFacets(c.cr(), f, c.atLeastPixels(0.45));
}

void paintCrystal3(Canvas& c, const PaintContext&) {
    // A switch: a round rune stone with a lit ring and a bolt.
    c.glow(
        [](cairo_t* cr) {
            cairo_arc(cr, 8, 8, 6.2, 0, 2 * M_PI);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
            cairo_fill(cr);
        },
        1.2);
    cairo_t* cr = c.cr();
    // The small inner circle sits up and to the left of the disc's centre, which moves the
    // highlight there. The outer radius 6.5 exceeds the disc's 6.2, so the gradient covers the
    // whole disc.
    cairo_pattern_t* p = cairo_pattern_create_radial(6.5, 6, 0.5, 8, 8, 6.5);
    cairo_pattern_add_color_stop_rgb(p, 0, 1, 1, 1);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.62, 0.62, 0.62);
    cairo_arc(cr, 8, 8, 6.2, 0, 2 * M_PI);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_arc(cr, 8, 8, 4.3, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 0.45, 0.45, 0.45, 1);
    cairo_set_line_width(cr, c.atLeastPixels(0.7));
    cairo_stroke(cr);
    cairo_move_to(cr, 8.8, 4.6);
    cairo_line_to(cr, 6.4, 8.4);
    cairo_line_to(cr, 8.2, 8.4);
    cairo_line_to(cr, 7.2, 11.4);
    cairo_line_to(cr, 9.8, 7.4);
    cairo_line_to(cr, 8.0, 7.4);
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, 0.35, 0.35, 0.35, 1);
    cairo_fill(cr);
}

void paintCrystal4(Canvas& c, const PaintContext&) {
    // Three shards growing from one base.
    std::vector<Facet> f = {
        {{{2.5, 6.5}, {5.0, 5.5}, {6.8, 13.8}, {4.6, 14.2}}, 0.74},
        {{{11.0, 5.0}, {13.8, 5.8}, {10.8, 14.2}, {9.0, 13.6}}, 0.7},
        {{{8.0, 1.2}, {10.4, 4.2}, {9.4, 14.6}, {6.6, 14.6}, {5.6, 4.2}}, 0.96},
        {{{8.0, 1.2}, {10.4, 4.2}, {8.0, 14.6}}, 0.82},
    };
    // List order matters here: the middle shard is drawn over the two side ones, and the last
    // facet darkens its right part to form a ridge at x = 8.
    facetGlow(c, f, 1.2);
    drawFacets(c.cr(), f, c.atLeastPixels(0.45));
}

}  // namespace assetgen

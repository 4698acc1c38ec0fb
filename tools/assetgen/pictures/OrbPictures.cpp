// The soft circular parts that orbs, atoms and projectiles are stacked from. All
// white: the game tints every one of them.
#include "core/Random.h"
#include "pictures/PaintKit.h"
#include "pictures/Painters.h"

#include <cmath>
#include <functional>

namespace assetgen {

namespace {

const Colour kWhite = palette::white;

// 1 at the centre, 0 at `edge`, with a smooth shoulder.
double fade(double r, double edge, double power) {
    // Besides ending the light at the edge, this keeps a negative base away from pow, which would
    // return NaN for fractional powers.
    if (r >= edge) return 0;
    return std::pow(1 - r / edge, power);
}

}  // namespace

void paintOrbA(Canvas& c, const PaintContext&) {
    // Bright inner light that also serves as the flash of an atom burst.
    radialProfile(c, 15, 15, kWhite, [](double r) {
        // The weights add up to 1 at the centre. The narrow part ends at r 7, where the wide one
        // still gives about 0.2, so the light has a hot middle and a long slope.
        return 0.55 * fade(r, 15, 1.6) + 0.45 * fade(r, 7, 2.0);
    });
}

void paintOrbB(Canvas& c, const PaintContext&) {
    // A glass shell: faint body, a bright rim where the electrons turn (r 12.8),
    // soft fall-off to nothing at the picture's edge.
    radialProfile(c, 15, 15, kWhite, [](double r) {
        const double rim = 12.8;
        // The body climbs from 0.16 at the centre to 0.40 at the rim and is cut off outside it,
        // where the bell curve of the rim carries on alone.
        double body = r < rim ? 0.16 + 0.24 * smoothstep(0, rim, r) : 0.0;
        double edge = std::exp(-std::pow((r - rim) / 1.2, 2));
        // The tiny power keeps the last factor close to 1 over most of the disc and lets it plunge
        // near the border: 1 at the centre, 0.75 at the rim. At r 15 the product is only about
        // 0.01.
        return (body + 0.85 * edge) * fade(r, 15.01, 0.15);
    });
}

void paintOrbC(Canvas& c, const PaintContext&) {
    // Wide halo that fades to nothing at the picture's edge.
    radialProfile(c, 15, 15, kWhite, [](double r) {
        // The bump around r 9 broadens the halo. It needs its own fade, because the bell curve
        // alone would still leave 0.25 * 0.105, about 0.03, at r 15 and show a faint edge.
        return 0.62 * fade(r, 15, 2.2) + 0.25 * std::exp(-std::pow((r - 9) / 4.0, 2)) * fade(r, 15, 1);
    });
}

void paintOrbCenter(Canvas& c, const PaintContext&) {
    radialProfile(c, 7, 7, kWhite, [](double r) {
        // Flat up to 2.6, then a bell curve that starts at exactly 1, so there is no step where
        // the two meet.
        double core = r < 2.6 ? 1.0 : std::exp(-std::pow((r - 2.6) / 1.1, 2));
        return std::max(core, 0.75 * fade(r, 7, 1.8));
    });
}

void paintEnemyOrbCenter(Canvas& c, const PaintContext&) {
    // A knob: bright ring around a small core, on a faint glow.
    radialProfile(c, 8, 8, kWhite, [](double r) {
        double ring = std::exp(-std::pow((r - 4.6) / 0.9, 2));
        double core = std::exp(-std::pow(r / 1.6, 2));
        // Taking the largest keeps the three parts distinct. Between core and ring, at r 2.8, both
        // are below 0.05 and the glow fills the gap with about 0.24.
        return std::max({ring, core, 0.45 * fade(r, 8, 1.5)});
    });
}

void paintOrbHighlight(Canvas& c, const PaintContext&) {
    // A glint on the upper glass of an orb whose centre is the anchor (0.5, 0.25),
    // here (10, 18): a crescent inside the rim, brightest at its middle, so it
    // stays on the glass when the game widens it to 1.5 times.
    auto crescent = [](cairo_t* cr) {
        // Angles grow clockwise because y points down, so these negative ones lie in the upper
        // half, evenly placed about straight up (-0.5 pi).
        const double a0 = -M_PI * 0.76, a1 = -M_PI * 0.24;
        // Keeps the arc from being joined by a line to a point left over from earlier drawing.
        cairo_new_sub_path(cr);
        cairo_arc(cr, 10, 18, 8.6, a0, a1);
        // Runs backwards so the outline returns to its start without crossing itself. Its lower
        // centre and smaller radius put its top at 12.8 against 9.4 for the outer arc, a thickness
        // of 3.4 in the middle.
        cairo_arc_negative(cr, 10, 19.8, 7.0, a1 + 0.12, a0 - 0.12);
        cairo_close_path(cr);
    };
    c.glow(
        [&](cairo_t* cr) {
            crescent(cr);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.7);
            cairo_fill(cr);
        },
        1.0);
    cairo_t* cr = c.cr();
    // Fades the crescent sideways, as its ends are cut straight rather than pointed: at the outer
    // corner near x 16.3 the alpha is down to about 0.3.
    cairo_pattern_t* p = cairo_pattern_create_linear(2, 0, 18, 0);
    cairo_pattern_add_color_stop_rgba(p, 0.0, 1, 1, 1, 0.0);
    cairo_pattern_add_color_stop_rgba(p, 0.3, 1, 1, 1, 0.85);
    cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 1, 1, 1.0);
    cairo_pattern_add_color_stop_rgba(p, 0.7, 1, 1, 1, 0.85);
    cairo_pattern_add_color_stop_rgba(p, 1.0, 1, 1, 1, 0.0);
    crescent(cr);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void paintOrbFrost(Canvas& c, const PaintContext&) {
    const double cx = 32, cy = 32;
    // Frosty veil.
    radialProfile(c, cx, cy, kWhite, [](double r) {
        return 0.38 * fade(r, 22, 1.2) + 0.25 * std::exp(-std::pow((r - 14) / 4.0, 2));
    });
    // Six ice shards with side branches, like a snowflake around the atom.
    auto shards = [&](cairo_t* cr, double widthScale) {
        for (int i = 0; i < 6; ++i) {
            // Steps of 60 degrees starting at 30, so two of the shards stand exactly upright and
            // none lies level.
            double a = i * M_PI / 3 + M_PI / 6;
            double ca = std::cos(a), sa = std::sin(a);
            // Turns a position along and across the current shard into picture coordinates, so the
            // shape below is written once for all six directions.
            auto pt = [&](double along, double across, double* x, double* y) {
                *x = cx + ca * along - sa * across;
                *y = cy + sa * along + ca * across;
            };
            double x, y;
            double w = 1.9 * widthScale;
            pt(8, 0, &x, &y);
            cairo_move_to(cr, x, y);
            pt(18, w, &x, &y);
            cairo_line_to(cr, x, y);
            pt(29, 0, &x, &y);
            cairo_line_to(cr, x, y);
            pt(18, -w, &x, &y);
            cairo_line_to(cr, x, y);
            cairo_close_path(cr);
            // The branches are open two-point lines without area. The fill ignores them and only
            // the stroke makes them visible, so both calls are needed after this path.
            for (int side = -1; side <= 1; side += 2) {
                double bx, by, tx, ty;
                pt(17, 0, &bx, &by);
                pt(23, side * 6.5, &tx, &ty);
                cairo_move_to(cr, bx, by);
                cairo_line_to(cr, tx, ty);
            }
        }
    };
    c.glow(
        [&](cairo_t* cr) {
            // The scale widens only the blades, to a half width of 3.04 instead of 1.9; length and
            // branches stay the same, which keeps the glow aligned with the crisp shards.
            shards(cr, 1.6);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
            cairo_set_line_width(cr, 2.2);
            cairo_fill_preserve(cr);
            cairo_stroke(cr);
        },
        2.0);
    cairo_t* cr = c.cr();
    shards(cr, 1.0);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
    cairo_set_line_width(cr, c.atLeastPixels(0.9));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_fill_preserve(cr);
    cairo_stroke(cr);
    // Glints.
    Random rnd(0xF057);
    for (int i = 0; i < 14; ++i) {
        // Separate declarators are evaluated from left to right, whereas the order of function
        // arguments is not fixed. Only one draw is left inside the starPath call, so the sequence
        // of random values is well defined.
        double a = rnd.range(0, 2 * M_PI), d = rnd.range(10, 27), s = rnd.range(0.8, 1.9);
        cairo_save(cr);
        starPath(cr, cx + d * std::cos(a), cy + d * std::sin(a), 4, s * 1.6, s * 0.35, rnd.range(0, 1));
        cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
        cairo_fill(cr);
        cairo_restore(cr);
    }
}

void paintOrbDot(Canvas& c, const PaintContext&) {
    // A bright point in a faint halo: electrons at 1.5 times still read as points.
    radialProfile(c, 6, 6, kWhite, [](double r) {
        // The core shrinks quickly, to about 0.08 at r 2, where the halo's 0.11 takes over.
        double core = r < 0.8 ? 1.0 : std::exp(-std::pow((r - 0.8) / 0.75, 2));
        return std::max(core, 0.3 * fade(r, 6, 2.4));
    });
}

void paintAtomRing(Canvas& c, const PaintContext&) {
    auto ellipse = [](cairo_t* cr) {
        cairo_save(cr);
        cairo_translate(cr, 15, 5);
        cairo_scale(cr, 13.6, 3.6);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        // The path keeps its stretched shape, but the scale is undone before anything is stroked;
        // otherwise the line would be far thicker at the sides than at top and bottom.
        cairo_restore(cr);
    };
    neonStroke(c, ellipse, 0.9, kWhite, kWhite.withAlpha(0.75), 1.1);
}

void paintAtomCenter(Canvas& c, const PaintContext&) {
    const double cx = 10, cy = 10;
    radialProfile(c, cx, cy, kWhite, [](double r) { return 0.5 * fade(r, 10, 2.0); });
    // A nucleus of four lit spheres, so its rotation shows.
    struct Ball { double x, y, r, shade; };
    // Offsets from the centre, radius and shade. The last sphere is the brightest and is drawn
    // over the other three, so the order sets the depth.
    const Ball balls[] = {{-1.9, 1.2, 2.2, 0.78}, {1.8, 1.5, 2.1, 0.72}, {0.1, -1.9, 2.3, 0.9},
                          {0.0, 0.3, 2.4, 1.0}};
    cairo_t* cr = c.cr();
    for (const Ball& b : balls) {
        double bx = cx + b.x, by = cy + b.y;
        // The light's centre is shifted up and left by a fraction of the radius, giving every
        // sphere the same light direction at any size.
        cairo_pattern_t* p = cairo_pattern_create_radial(bx - b.r * 0.35, by - b.r * 0.4, b.r * 0.1, bx, by, b.r);
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 1);
        cairo_pattern_add_color_stop_rgba(p, 0.7, b.shade, b.shade, b.shade, 1);
        cairo_pattern_add_color_stop_rgba(p, 1, b.shade * 0.75, b.shade * 0.75, b.shade * 0.75, 0.9);
        cairo_set_source(cr, p);
        cairo_arc(cr, bx, by, b.r, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
    radialProfile(c, cx, cy, kWhite, [](double r) { return 0.5 * fade(r, 3.2, 2.0); });
}

void paintEye(Canvas& c, const PaintContext&) {
    // A lens-shaped visor, convex to the top: it looks where it points.
    auto lens = [](cairo_t* cr) {
        cairo_move_to(cr, 1.2, 6.2);
        // Both curves share their end points and bend upwards. At x 7 the upper one reaches y 2
        // and the lower one y 5, so the visor is 3 thick there and runs to a point at each side.
        cairo_curve_to(cr, 3.5, 0.6, 10.5, 0.6, 12.8, 6.2);
        cairo_curve_to(cr, 10, 4.6, 4, 4.6, 1.2, 6.2);
        cairo_close_path(cr);
    };
    c.glow(
        [&](cairo_t* cr) {
            lens(cr);
            cairo_set_source_rgba(cr, 1, 1, 1, 1);
            cairo_set_line_width(cr, 1.6);
            cairo_fill_preserve(cr);
            cairo_stroke(cr);
        },
        1.0);
    cairo_t* cr = c.cr();
    lens(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_fill(cr);
    radialProfile(c, 7, 3.6, kWhite, [](double r) { return fade(r, 2.2, 1.5); });
}

void paintDisc(Canvas& c, const PaintContext&) {
    const double cx = 7, cy = 7;
    radialProfile(c, cx, cy, kWhite, [](double r) { return 0.5 * fade(r, 7, 1.6); });
    auto blade = [&](cairo_t* cr) {
        const int teeth = 8;
        for (int i = 0; i < teeth; ++i) {
            // Each tooth takes 45 degrees and has its tip at 72 percent of that, 32.4 degrees, so
            // the teeth lean one way like a saw blade's. Every tooth ends where the next begins,
            // hence the single move_to.
            double a0 = i * 2 * M_PI / teeth, a1 = a0 + 2 * M_PI / teeth * 0.72;
            double a2 = a0 + 2 * M_PI / teeth;
            if (i == 0) cairo_move_to(cr, cx + 4.3 * std::cos(a0), cy + 4.3 * std::sin(a0));
            cairo_line_to(cr, cx + 6.3 * std::cos(a1), cy + 6.3 * std::sin(a1));
            cairo_line_to(cr, cx + 4.3 * std::cos(a2), cy + 4.3 * std::sin(a2));
        }
        cairo_close_path(cr);
        cairo_new_sub_path(cr);
        // The inner circle is a second outline in the same path; under the even-odd rule it
        // becomes a hole of radius 2.2.
        cairo_arc_negative(cr, cx, cy, 2.2, 2 * M_PI, 0);
        cairo_close_path(cr);
    };
    cairo_t* cr = c.cr();
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    blade(cr);
    cairo_set_source_rgba(cr, 0.92, 0.92, 0.92, 0.95);
    cairo_fill(cr);
    // The fill rule belongs to the shared context, so it is set back to cairo's default for later
    // drawing.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    radialProfile(c, cx, cy, kWhite, [](double r) { return fade(r, 1.4, 1.0); });
}

void paintCrystalStar(Canvas& c, const PaintContext&) {
    c.glow(
        [](cairo_t* cr) {
            starPath(cr, 4, 4.3, 5, 3.9, 1.7);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
            cairo_fill(cr);
        },
        0.6);
    cairo_t* cr = c.cr();
    // With the tip up, a five-pointed star reaches 3.6 above its centre but only about 2.9 below.
    // The centre at y 4.3 evens this out: the star spans roughly 0.7 to 7.2.
    starPath(cr, 4, 4.3, 5, 3.6, 1.55);
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_fill(cr);
}

void paintStar(Canvas& c, const PaintContext&) {
    radialProfile(c, 6, 6, kWhite, [](double r) { return 0.6 * fade(r, 6, 2.2); });
    cairo_t* cr = c.cr();
    // Four spikes with a very small inner radius give a thin cross instead of a solid star.
    starPath(cr, 6, 6, 4, 5.8, 1.0, -M_PI / 2);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
    cairo_fill(cr);
    radialProfile(c, 6, 6, kWhite, [](double r) { return fade(r, 2.0, 1.0); });
}

void paintHand(Canvas& c, const PaintContext&) {
    // A pointing hand: index finger up, fingertip at the top centre. Parts are
    // outlined first and filled after, so only the hand's silhouette is edged.
    auto parts = [](cairo_t* cr, const std::function<void()>& paint) {
        struct Part { double x, y, w, h, r; };
        const Part fingers[] = {{15.0, 3.0, 7.0, 27.0, 3.5}, {21.6, 16.0, 6.6, 16.0, 3.2},
                                {27.8, 18.0, 6.2, 15.0, 3.0}, {33.6, 20.5, 5.4, 13.0, 2.7},
                                {14.2, 24.5, 24.6, 20.5, 6.5}};
        for (const Part& p : fingers) {
            cairo_new_path(cr);
            roundedRect(cr, p.x, p.y, p.w, p.h, p.r);
            paint();
        }
        cairo_new_path(cr);
        cairo_save(cr);
        cairo_translate(cr, 13.5, 33.5);
        cairo_rotate(cr, -0.95);
        roundedRect(cr, -3.4, -10.5, 6.8, 16.0, 3.4);
        // The rotation ends before paint runs, so the thumb takes the same line width and the same
        // upright gradient as the other parts.
        cairo_restore(cr);
        paint();
    };
    c.glow(
        [&](cairo_t* cr) {
            parts(cr, [cr] {
                cairo_set_source_rgba(cr, 0.6, 0.95, 1, 0.9);
                cairo_set_line_width(cr, 3);
                cairo_fill_preserve(cr);
                cairo_stroke(cr);
            });
        },
        2.0);
    cairo_t* cr = c.cr();
    double edge = c.atLeastPixels(1.6);
    // Every outline must be finished before the first fill. The fills then cover the inner half of
    // each line and all lines running through a neighbouring part.
    parts(cr, [cr, edge] {
        cairo_set_source_rgba(cr, 0.3, 0.4, 0.52, 1);
        cairo_set_line_width(cr, edge);
        cairo_stroke(cr);
    });
    // The gradient spans the picture rather than one part, so the overlapping parts blend into a
    // single surface.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, 48);
    cairo_pattern_add_color_stop_rgb(p, 0, 1, 1, 1);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.84, 0.9, 0.94);
    parts(cr, [cr, p] {
        cairo_set_source(cr, p);
        cairo_fill(cr);
    });
    cairo_pattern_destroy(p);
    // Creases between the folded fingers.
    cairo_set_source_rgba(cr, 0.55, 0.64, 0.74, 1);
    cairo_set_line_width(cr, c.atLeastPixels(0.6));
    // Each x falls in the narrow overlap of two neighbouring fingers, such as 21.6 to 22 for the
    // first pair.
    for (double x : {21.9, 28.0, 33.8}) {
        cairo_move_to(cr, x, 26.5);
        cairo_line_to(cr, x, 31.0);
    }
    cairo_stroke(cr);
}

}  // namespace assetgen

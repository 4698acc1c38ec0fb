// Glass panels with neon borders: zone pages, signs, the level and mode buttons.
#include "pictures/PaintKit.h"
#include "pictures/Painters.h"

#include <cmath>

namespace assetgen {

namespace {

// Both alphas stay below 1 so the backdrop shows through the glass; the bottom is darker and
// slightly more opaque than the top.
const Colour kPanelTop = rgb(20, 48, 92, 0.82);
const Colour kPanelBottom = rgb(6, 14, 36, 0.88);

// Thin glowing accent line, fading at both ends.
void accentLine(Canvas& c, double x0, double x1, double y, const Colour& colour, double width) {
    cairo_t* cr = c.cr();
    // The gradient spans the same x0 to x1 as the line, so the stops at 0 and 1 land exactly on
    // its ends. The colour's alpha is reached only at the midpoint.
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, 0, x1, 0);
    cairo_pattern_add_color_stop_rgba(p, 0, colour.r, colour.g, colour.b, 0);
    cairo_pattern_add_color_stop_rgba(p, 0.5, colour.r, colour.g, colour.b, colour.a);
    cairo_pattern_add_color_stop_rgba(p, 1, colour.r, colour.g, colour.b, 0);
    cairo_move_to(cr, x0, y);
    cairo_line_to(cr, x1, y);
    cairo_set_source(cr, p);
    cairo_set_line_width(cr, c.atLeastPixels(width));
    cairo_stroke(cr);
    // The context keeps its own reference to the pattern, so this releases only the one held here.
    cairo_pattern_destroy(p);
}

// Little bright dots on the corners of a panel's border.
void cornerStuds(Canvas& c, double inset, double radius, const Colour& colour) {
    // The inset and radius must match those of the panel underneath, or the studs leave its
    // border. With inset 5 and radius 16 the offset is 5 + 16 * 0.293, about 9.7 points from each
    // edge.
    double w = c.width(), h = c.height();
    // On the border where its corner arc is at 45 degrees.
    double d = inset + radius * (1 - std::sqrt(0.5));
    // Studs grow with the corner radius up to a cap: radius 16 gives 1.44, while radius 28 would
    // give 2.52 and is held at 2.4.
    double core = std::min(2.4, radius * 0.09);
    for (auto [x, y] : {std::pair<double, double>{d, d}, {w - d, d}, {d, h - d}, {w - d, h - d}}) {
        radialProfile(c, x, y, colour, [&](double r) {
            return 0.9 * (r < core ? 1.0 : std::exp(-std::pow((r - core) / (core * 0.9), 2)));
        });
    }
}

// A faint orbit sweeping across a panel: a tilted ellipse clipped to it.
void orbitSwoosh(Canvas& c, double cx, double cy, double rx, double ry, double angle,
                 const Colour& colour) {
    // Sets no clip itself, so the caller must clip to the panel first. Clipping also empties the
    // current path, which keeps the arc from being joined to an earlier point.
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angle);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    // The path survives the restore, but the scale does not. Stroking before it would stretch the
    // pen by rx and ry and give a line of uneven width.
    cairo_restore(cr);
    setColour(cr, colour);
    cairo_set_line_width(cr, c.atLeastPixels(0.8));
    cairo_stroke(cr);
}

void glassPanel(Canvas& c, double insetX, double insetY, double radius, const Colour& border,
                double borderWidth) {
    neonPanel(c, insetX, insetY, radius, border, kPanelTop, kPanelBottom, borderWidth);
    // Sheen across the upper part of the glass.
    double w = c.width(), h = c.height();
    cairo_t* cr = c.cr();
    cairo_save(cr);
    // The sheen starts inside the border: inset 5 with a border of 1.6 puts its edge at 6.6, so
    // the neon line is not whitened.
    roundedRect(cr, insetX + borderWidth, insetY + borderWidth, w - 2 * (insetX + borderWidth),
                h - 2 * (insetY + borderWidth), radius);
    cairo_clip(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, insetY, 0, h * 0.5);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.10);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
    cairo_set_source(cr, p);
    // Paints the whole clip area; below half height the gradient's last stop carries on, which is
    // fully transparent and leaves the lower glass unchanged.
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    // Lifts the clip, so what the calling painter draws next is not confined to the glass.
    cairo_restore(cr);
}

}  // namespace

void paintWorldBackground(Canvas& c, const PaintContext&) {
    double w = c.width(), h = c.height();
    glassPanel(c, 5, 5, 16, palette::cyan, 1.6);
    cairo_t* cr = c.cr();
    cairo_save(cr);
    // Two points further in than the panel, with a radius two points smaller, so both corner arcs
    // share one centre (5 + 16 = 7 + 14) and the orbits stop short of the border's centre line.
    roundedRect(cr, 7, 7, w - 14, h - 14, 14);
    cairo_clip(cr);
    // The half width of 0.62 w reaches past the panel's sides, so the clip cuts the ellipse and it
    // seems to pass through. The second orbit tilts the other way, so the two cross.
    orbitSwoosh(c, w * 0.5, h * 0.62, w * 0.62, h * 0.2, -0.12, rgb(0, 240, 255, 0.16));
    orbitSwoosh(c, w * 0.5, h * 0.62, w * 0.5, h * 0.13, 0.1, rgb(170, 120, 255, 0.14));
    cairo_restore(cr);
    // Dividers between the zone's title (top), its name and its star count.
    accentLine(c, 30, w - 30, 47, rgb(0, 240, 255, 0.7), 1.0);
    accentLine(c, 55, w - 55, 104, rgb(0, 240, 255, 0.45), 0.8);
    cornerStuds(c, 5, 16, rgb(180, 250, 255));
}

void paintModeBackground(Canvas& c, const PaintContext&) {
    // The chosen mode's button is shown 1.125 times larger with its centre 70
    // points from the screen's right edge, so the pill and the glow around its
    // border (about 3.6 points) keep within 62 points of the centre: 13 points
    // of margin on each side.
    glassPanel(c, 13, 3, 12, palette::cyan, 1.2);
    double w = c.width(), h = c.height();
    // The dots sit 8 points inside the pill's ends, which lie at 13 points from the picture's
    // edges.
    for (double x : {21.0, w - 21.0})
        radialProfile(c, x, h / 2, rgb(180, 250, 255), [](double r) { return r < 1.2 ? 1.0 : std::exp(-std::pow((r - 1.2) / 1.1, 2)); });
}

void paintLevelIcon(Canvas& c, const PaintContext&) {
    // Tinted by the game (cyan / green / grey): white frame on translucent white.
    double w = c.width(), h = c.height();
    // The glow and the crisp border share this outline, so they stay aligned when the frame's
    // inset or radius changes.
    auto frame = [&](cairo_t* cr) { roundedRect(cr, 3.5, 3.5, w - 7, h - 7, 9); };
    c.glow(
        [&](cairo_t* cr) {
            frame(cr);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
            cairo_set_line_width(cr, 3.0);
            cairo_stroke(cr);
        },
        2.2);
    cairo_t* cr = c.cr();
    frame(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 3.5, 0, h - 3.5);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.32);
    cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 1, 1, 0.14);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0.22);
    cairo_set_source(cr, p);
    // Keeps the path, because the border stroke below traces the same outline.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_set_line_width(cr, c.atLeastPixels(1.3));
    cairo_stroke(cr);
    roundedRect(cr, 6.5, 6.5, w - 13, h - 13, 6.5);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
    cairo_set_line_width(cr, c.atLeastPixels(0.6));
    cairo_stroke(cr);
    accentLine(c, 10, w - 10, h - 22, Colour{1, 1, 1, 0.5}, 0.6);
}

void paintSmallLock(Canvas& c, const PaintContext&) {
    cairo_t* cr = c.cr();
    double w = c.width();
    // Shackle.
    cairo_arc(cr, w / 2, 7.5, 3.9, M_PI, 2 * M_PI);
    cairo_line_to(cr, w / 2 + 3.9, 9);
    // The arc runs from left to right over the top, so the right leg continues it, while the left
    // leg needs a path of its own. Both legs end at 9, one point below the body's top edge, and
    // the body painted later hides their ends.
    cairo_move_to(cr, w / 2 - 3.9, 9);
    cairo_line_to(cr, w / 2 - 3.9, 7.5);
    cairo_set_source_rgba(cr, 0.85, 0.88, 0.92, 1);
    cairo_set_line_width(cr, c.atLeastPixels(1.6));
    cairo_stroke(cr);
    // Body.
    roundedRect(cr, 1.5, 8, w - 3, 9, 2);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 8, 0, 17);
    cairo_pattern_add_color_stop_rgb(p, 0, 1, 1, 1);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.7, 0.74, 0.8);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    // This dark grey also fills the keyhole, which sets no source of its own.
    cairo_set_source_rgba(cr, 0.3, 0.34, 0.4, 1);
    cairo_set_line_width(cr, c.atLeastPixels(0.6));
    cairo_stroke(cr);
    // Keyhole.
    cairo_arc(cr, w / 2, 11.6, 1.3, 0, 2 * M_PI);
    cairo_fill(cr);
    // The slot begins at 12, inside the circle that reaches down to 12.9, so the two shapes merge
    // without a gap.
    cairo_move_to(cr, w / 2 - 0.7, 12);
    cairo_line_to(cr, w / 2 + 0.7, 12);
    cairo_line_to(cr, w / 2 + 0.9, 15);
    cairo_line_to(cr, w / 2 - 0.9, 15);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void paintAchievementSign(Canvas& c, const PaintContext&) {
    double w = c.width(), h = c.height();
    glassPanel(c, 6, 6, 26, palette::cyan, 2.4);
    // The icon's well on the right, centred at (301, 50).
    double ix = 301, iy = h - 50;
    // The cut-off at 40 is needed as well as the fade: beyond it the base turns negative, and a
    // power of 1.5 would give NaN. Halfway out, at 20, alpha is about 0.12.
    radialProfile(c, ix, iy, rgb(0, 200, 255), [](double r) { return r > 40 ? 0 : 0.35 * std::pow(1 - r / 40, 1.5); });
    cairo_t* cr = c.cr();
    cairo_arc(cr, ix, iy, 34, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 0.0, 0.94, 1.0, 0.55);
    cairo_set_line_width(cr, c.atLeastPixels(1.4));
    cairo_stroke(cr);
    // A divider between the name and the cost.
    accentLine(c, 22, 250, h / 2, rgb(0, 240, 255, 0.55), 1.2);
    (void)w;
}

void paintRewardSign(Canvas& c, const PaintContext&) {
    double w = c.width(), h = c.height();
    glassPanel(c, 8, 8, 28, palette::cyan, 2.4);
    cairo_t* cr = c.cr();
    cairo_save(cr);
    roundedRect(cr, 10, 10, w - 20, h - 20, 26);
    cairo_clip(cr);
    orbitSwoosh(c, w * 0.5, h * 0.52, w * 0.55, h * 0.18, -0.08, rgb(0, 240, 255, 0.13));
    orbitSwoosh(c, w * 0.5, h * 0.52, w * 0.45, h * 0.3, 0.12, rgb(170, 120, 255, 0.12));
    cairo_restore(cr);
    accentLine(c, 40, w - 40, 42, rgb(0, 240, 255, 0.6), 1.2);
    accentLine(c, 40, w - 40, h - 22, rgb(0, 240, 255, 0.4), 1.0);
    cornerStuds(c, 8, 28, rgb(180, 250, 255));
}

void paintNoAdsButton(Canvas& c, const PaintContext&) {
    // Tinted by the game: a white pill with translucent glass.
    double w = c.width(), h = c.height();
    // The radius is half the pill's height, which makes each end a full semicircle.
    auto pill = [&](cairo_t* cr) { roundedRect(cr, 3.5, 4.5, w - 7, h - 9, (h - 9) / 2); };
    c.glow(
        [&](cairo_t* cr) {
            pill(cr);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
        },
        2.0);
    cairo_t* cr = c.cr();
    pill(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 4.5, 0, h - 4.5);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.34);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0.12);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_set_line_width(cr, c.atLeastPixels(1.3));
    cairo_stroke(cr);
}

void paintSelectedPage(Canvas& c, const PaintContext&) {
    // Solid out to 2.6 points, then a soft edge that falls to about 0.37 at 3.8.
    radialProfile(c, 5, 5, palette::white, [](double r) {
        return r < 2.6 ? 1.0 : std::max(0.0, std::exp(-std::pow((r - 2.6) / 1.2, 2)));
    });
}

void paintUnselectedPage(Canvas& c, const PaintContext&) {
    // A ring that peaks at radius 3 around a faint disc of 0.12. Just inside the peak the two add
    // up to 0.97, so alpha stays below 1.
    radialProfile(c, 5, 5, palette::white, [](double r) {
        return 0.85 * std::exp(-std::pow((r - 3.0) / 0.75, 2)) + (r < 3 ? 0.12 : 0.0);
    });
}

}  // namespace assetgen

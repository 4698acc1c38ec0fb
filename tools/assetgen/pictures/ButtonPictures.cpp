// Round glass buttons with white glyphs, and the power-up icons.
#include "pictures/PaintKit.h"
#include "pictures/Painters.h"

#include <cmath>

namespace assetgen {

namespace {

const Colour kGlyph = palette::white;
const Colour kGlyphGlow = rgb(120, 240, 255, 0.9);
const Colour kDisabledRim = rgb(110, 120, 135);
const Colour kDisabledGlyph = rgb(120, 128, 140);
const Colour kOffRed = rgb(255, 90, 110);

// Adds a shaft and an open head as two separate lines, so the path is meant for stroking, not
// filling. Only the x offsets are multiplied by the direction, which mirrors the arrow: with cx 32
// and g 20 the tip is at 49.6 for +1 and at 14.4 for -1.
void arrowPath(cairo_t* cr, double cx, double cy, double g, int direction) {
    // direction -1 points left (back), +1 right (next): the head is on that side.
    double d = direction;
    cairo_move_to(cr, cx - d * g * 0.85, cy);
    cairo_line_to(cr, cx + d * g * 0.85, cy);
    cairo_move_to(cr, cx + d * g * 0.2, cy - g * 0.68);
    cairo_line_to(cr, cx + d * g * 0.88, cy);
    cairo_line_to(cr, cx + d * g * 0.2, cy + g * 0.68);
}

void arrowButton(Canvas& c, int direction, bool disabled) {
    // The base comes first because the glyph is painted over it, and its result is the unit for
    // all of the glyph's measures. The other round buttons follow the same two steps.
    double g = roundButtonBase(c, disabled ? kDisabledRim : palette::cyan, disabled ? 0.55 : 1.0);
    double cx = c.width() / 2, cy = c.height() / 2;
    buttonGlyph(
        c, [&](cairo_t* cr) { arrowPath(cr, cx, cy, g, direction); }, false, g * 0.3,
        disabled ? kDisabledGlyph : kGlyph, disabled ? kDisabledGlyph.withAlpha(0.3) : kGlyphGlow);
}

// Heads, stems and beam are overlapping pieces of one filled path. They all turn the same way, so
// under cairo's default winding rule the overlaps stay solid. A piece drawn the other way round
// would cut holes.
void notePath(cairo_t* cr, double cx, double cy, double g) {
    // Two beamed eighth notes.
    double hx1 = cx - g * 0.55, hx2 = cx + g * 0.45, hy1 = cy + g * 0.55, hy2 = cy + g * 0.4;
    double hr = g * 0.26;
    // Each head is a unit circle stretched to 1.3 times its height and tilted with the right end
    // up. The new sub-path keeps a line from joining the second head to the first.
    for (auto [hx, hy] : {std::pair<double, double>{hx1, hy1}, {hx2, hy2}}) {
        cairo_save(cr);
        cairo_translate(cr, hx, hy);
        cairo_rotate(cr, -0.45);
        cairo_scale(cr, hr * 1.3, hr);
        cairo_new_sub_path(cr);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
    }
    double sw = g * 0.14;
    // These are the right edges of the stems. At 1.1 hr from the head's centre they lie inside the
    // tilted head, which reaches about 1.25 hr, so no gap shows between the two.
    double sx1 = hx1 + hr * 1.1, sx2 = hx2 + hr * 1.1;
    double top1 = cy - g * 0.62, top2 = cy - g * 0.77;
    cairo_rectangle(cr, sx1 - sw, top1, sw, hy1 - top1);
    cairo_rectangle(cr, sx2 - sw, top2, sw, hy2 - top2);
    // The beam runs from the left edge of the first stem to the right edge of the second, and
    // rises with the stem tops.
    cairo_move_to(cr, sx1 - sw, top1);
    cairo_line_to(cr, sx2, top2 - g * 0.02);
    cairo_line_to(cr, sx2, top2 + g * 0.3);
    cairo_line_to(cr, sx1 - sw, top1 + g * 0.32);
    cairo_close_path(cr);
}

// The cone's mouth lies at x0 + 0.95 g, which is cx + 0.05 g. The sound waves in switchButton()
// are centred on that point, so the two must move together.
void speakerPath(cairo_t* cr, double cx, double cy, double g) {
    double x0 = cx - g * 0.9;
    cairo_move_to(cr, x0, cy - g * 0.3);
    cairo_line_to(cr, x0 + g * 0.42, cy - g * 0.3);
    cairo_line_to(cr, x0 + g * 0.95, cy - g * 0.78);
    cairo_line_to(cr, x0 + g * 0.95, cy + g * 0.78);
    cairo_line_to(cr, x0 + g * 0.42, cy + g * 0.3);
    cairo_line_to(cr, x0, cy + g * 0.3);
    cairo_close_path(cr);
}

// Draws the four on and off pictures. The state picks the colours and whether a red mark is added;
// the music flag picks the glyph and the shape of that mark.
void switchButton(Canvas& c, bool on, bool music) {
    double g = roundButtonBase(c, on ? palette::cyan : kDisabledRim, on ? 1.0 : 0.7);
    double cx = c.width() / 2, cy = c.height() / 2;
    Colour glyph = on ? kGlyph : rgb(170, 178, 190);
    Colour glow = on ? kGlyphGlow : rgb(150, 160, 175, 0.3);
    if (music) {
        buttonGlyph(c, [&](cairo_t* cr) { notePath(cr, cx, cy, g); }, true, 0, glyph, glow);
    } else {
        buttonGlyph(c, [&](cairo_t* cr) { speakerPath(cr, cx, cy, g); }, true, 0, glyph, glow);
        if (on) {
            buttonGlyph(
                c,
                [&](cairo_t* cr) {
                    for (int i = 1; i <= 2; ++i) {
                        cairo_new_sub_path(cr);
                        // The two waves have radii of 0.68 g and 1.01 g and open about 43 degrees
                        // up and down from the right. Without a new sub-path, a line would join
                        // the end of the first to the start of the second.
                        cairo_arc(cr, cx + g * 0.05, cy, g * (0.35 + 0.33 * i), -0.75, 0.75);
                    }
                },
                false, g * 0.16, glyph, glow);
        }
    }
    // The mark comes after the glyph so that the red lies on top of it.
    if (!on) {
        double s = g * 0.95;
        buttonGlyph(
            c,
            [&](cairo_t* cr) {
                // Music is struck through with one long diagonal. The speaker instead gets a small
                // cross in the space its waves leave free, from 0.25 g to 0.85 g right of the
                // centre and so clear of the cone's mouth.
                if (music) {
                    cairo_move_to(cr, cx - s * 0.85, cy + s * 0.85);
                    cairo_line_to(cr, cx + s * 0.85, cy - s * 0.85);
                } else {
                    double x = cx + g * 0.55;
                    cairo_move_to(cr, x - g * 0.3, cy - g * 0.3);
                    cairo_line_to(cr, x + g * 0.3, cy + g * 0.3);
                    cairo_move_to(cr, x + g * 0.3, cy - g * 0.3);
                    cairo_line_to(cr, x - g * 0.3, cy + g * 0.3);
                }
            },
            false, g * 0.2, kOffRed, kOffRed.withAlpha(0.6));
    }
}

// A glowing badge in `colour` for the power-up icons.
void powerUpBadge(Canvas& c, const Colour& colour) {
    // The badge's measures follow the canvas width. At 64 pixels r is 26.9, the disc's radius 23.1
    // and the halo's 31.7, so the light ends just before the edge of the picture.
    double cx = c.width() / 2, cy = c.height() / 2, r = c.width() * 0.42;
    radialProfile(c, cx, cy, colour, [&](double d) { return d > r * 1.18 ? 0 : 0.55 * std::pow(1 - d / (r * 1.18), 1.4); });
    cairo_t* cr = c.cr();
    // The inner circle of the gradient is moved up by 0.4 r, which puts the highlight above the
    // centre. It stays wholly inside the outer circle, as it must for the gradient to cover the
    // disc without gaps.
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy - r * 0.4, r * 0.1, cx, cy, r);
    Colour deep = colour.scaled(0.28);
    cairo_pattern_add_color_stop_rgba(p, 0, colour.r * 0.6, colour.g * 0.6, colour.b * 0.6, 0.95);
    cairo_pattern_add_color_stop_rgba(p, 1, deep.r, deep.g, deep.b, 0.95);
    cairo_arc(cr, cx, cy, r * 0.86, 0, 2 * M_PI);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // The rim follows the same circle as the disc and is drawn afterwards, so it hides the disc's
    // edge.
    neonStroke(c, [&](cairo_t* k) { cairo_arc(k, cx, cy, r * 0.86, 0, 2 * M_PI); }, c.width() * 0.035,
               mix(colour, palette::white, 0.55), colour, c.width() * 0.05);
}

}  // namespace

// The pictures in this file contain no text, so the context goes unused. The parameter keeps their
// signature the same as that of the brand pictures.
void paintBackArrow(Canvas& c, const PaintContext&) { arrowButton(c, -1, false); }
void paintBackArrowDisabled(Canvas& c, const PaintContext&) { arrowButton(c, -1, true); }
void paintNextArrow(Canvas& c, const PaintContext&) { arrowButton(c, 1, false); }
void paintNextArrowDisabled(Canvas& c, const PaintContext&) { arrowButton(c, 1, true); }

void paintMenuButton(Canvas& c, const PaintContext&) {
    double g = roundButtonBase(c, palette::cyan);
    double cx = c.width() / 2, cy = c.height() / 2;
    buttonGlyph(
        c,
        [&](cairo_t* cr) {
            // With g at 20 the bars are 4.8 thick and 11 apart from centre to centre, which leaves
            // gaps of 6.2.
            for (int i = -1; i <= 1; ++i) {
                cairo_move_to(cr, cx - g * 0.72, cy + i * g * 0.55);
                cairo_line_to(cr, cx + g * 0.72, cy + i * g * 0.55);
            }
        },
        false, g * 0.24, kGlyph, kGlyphGlow);
}

void paintReloadButton(Canvas& c, const PaintContext&) {
    double g = roundButtonBase(c, palette::cyan);
    double cx = c.width() / 2, cy = c.height() / 2;
    double r = g * 0.72;
    // The ring covers about 300 degrees, from roughly -58 to 241, and leaves a gap at the top for
    // the arrow head. cairo_arc draws towards growing angles, which is clockwise here because y
    // points down.
    double end = -M_PI / 2 - 0.15;
    buttonGlyph(
        c, [&](cairo_t* cr) { cairo_arc(cr, cx, cy, r, -M_PI / 2 + 0.55, end + 2 * M_PI - 0.35); },
        false, g * 0.22, kGlyph, kGlyphGlow);
    // Arrow head at the open end, pointing along the turn.
    double a = end + 2 * M_PI - 0.35;
    double hx = cx + r * std::cos(a), hy = cy + r * std::sin(a);
    double tx = -std::sin(a), ty = std::cos(a);  // tangent (clockwise on screen)
    double nx = std::cos(a), ny = std::sin(a);
    // The head's tip lies 1.1 s ahead of the ring's end and its base 0.2 s behind, with s to
    // either side. For g 20 the tip reaches about 9 units into a gap some 15 long, so it doesn't
    // touch the ring's start.
    double s = g * 0.42;
    buttonGlyph(
        c,
        [&](cairo_t* cr) {
            cairo_move_to(cr, hx + tx * s * 1.1, hy + ty * s * 1.1);
            cairo_line_to(cr, hx + nx * s - tx * s * 0.2, hy + ny * s - ty * s * 0.2);
            cairo_line_to(cr, hx - nx * s - tx * s * 0.2, hy - ny * s - ty * s * 0.2);
            cairo_close_path(cr);
        },
        true, 0, kGlyph, kGlyphGlow);
}

void paintResumeButton(Canvas& c, const PaintContext&) {
    double g = roundButtonBase(c, palette::cyan);
    double cx = c.width() / 2, cy = c.height() / 2;
    buttonGlyph(
        c,
        [&](cairo_t* cr) {
            // The triangle reaches further right than left on purpose. Its centre of mass is then
            // only 0.05 g left of the middle, so it looks centred; centring its bounding box would
            // make it seem too far left.
            cairo_move_to(cr, cx - g * 0.5, cy - g * 0.78);
            cairo_line_to(cr, cx + g * 0.85, cy);
            cairo_line_to(cr, cx - g * 0.5, cy + g * 0.78);
            cairo_close_path(cr);
        },
        true, 0, kGlyph, kGlyphGlow);
}

void paintPlayButton(Canvas& c, const PaintContext&) {
    // A large glowing play triangle with an open centre, so the orb behind shows.
    double cx = c.width() / 2, cy = c.height() / 2, s = c.width() * 0.36;
    // Used for both the glow and the body, since each stroke or fill without "preserve" uses up
    // its path. At a width of 200, s is 72 and the triangle spans x from about 55 to 176.
    auto tri = [&](cairo_t* cr) {
        cairo_move_to(cr, cx - s * 0.62, cy - s);
        cairo_line_to(cr, cx + s * 1.05, cy);
        cairo_line_to(cr, cx - s * 0.62, cy + s);
        cairo_close_path(cr);
    };
    c.glow(
        [&](cairo_t* cr) {
            tri(cr);
            setColour(cr, palette::cyan);
            cairo_set_line_width(cr, s * 0.4);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            cairo_stroke(cr);
        },
        s * 0.18);
    cairo_t* cr = c.cr();
    tri(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(cx - s, cy - s, cx + s, cy + s);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.45);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.6, 0.95, 1, 0.2);
    cairo_set_source(cr, p);
    // The fill is mostly transparent, from 0.45 down to 0.2. The path is kept for the white
    // outline, which goes on top and hides the fill's edge.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    setColour(cr, palette::white);
    cairo_set_line_width(cr, s * 0.16);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

void paintPauseButton(Canvas& c, const PaintContext&) {
    double g = roundButtonBase(c, palette::cyan);
    double cx = c.width() / 2, cy = c.height() / 2;
    buttonGlyph(
        c,
        [&](cairo_t* cr) {
            // The bars mirror each other about the centre: -0.62 g to -0.2 g and 0.2 g to 0.62 g,
            // with a gap of 0.4 g.
            roundedRect(cr, cx - g * 0.62, cy - g * 0.75, g * 0.42, g * 1.5, g * 0.1);
            roundedRect(cr, cx + g * 0.2, cy - g * 0.75, g * 0.42, g * 1.5, g * 0.1);
        },
        true, 0, kGlyph, kGlyphGlow);
}

void paintPowerUpButton(Canvas& c, const PaintContext&) {
    double g = roundButtonBase(c, rgb(255, 200, 60));
    double cx = c.width() / 2, cy = c.height() / 2;
    buttonGlyph(
        c,
        [&](cairo_t* cr) {
            // The bolt is a single closed outline: the upper spike ends at 0.12 g below the centre
            // and the lower one begins at 0.18 g above it, so they share a band that joins them.
            cairo_move_to(cr, cx + g * 0.2, cy - g * 0.95);
            cairo_line_to(cr, cx - g * 0.55, cy + g * 0.12);
            cairo_line_to(cr, cx - g * 0.02, cy + g * 0.12);
            cairo_line_to(cr, cx - g * 0.25, cy + g * 0.95);
            cairo_line_to(cr, cx + g * 0.58, cy - g * 0.18);
            cairo_line_to(cr, cx + g * 0.05, cy - g * 0.18);
            cairo_close_path(cr);
        },
        true, 0, rgb(255, 245, 200), rgb(255, 200, 60, 0.9));
}

void paintInfoButton(Canvas& c, const PaintContext&) {
    double g = roundButtonBase(c, palette::cyan);
    double cx = c.width() / 2, cy = c.height() / 2;
    buttonGlyph(
        c,
        [&](cairo_t* cr) {
            cairo_new_sub_path(cr);
            cairo_arc(cr, cx, cy - g * 0.62, g * 0.17, 0, 2 * M_PI);
            // The stem ends at 0.8 g, exactly where the foot ends, and the small serif starts
            // level with the stem's top. A change to the stem's height must be carried over to the
            // foot.
            roundedRect(cr, cx - g * 0.15, cy - g * 0.25, g * 0.3, g * 1.05, g * 0.08);
            roundedRect(cr, cx - g * 0.38, cy - g * 0.25, g * 0.38, g * 0.16, g * 0.05);
            roundedRect(cr, cx - g * 0.38, cy + g * 0.64, g * 0.76, g * 0.16, g * 0.05);
        },
        true, 0, kGlyph, kGlyphGlow);
}

void paintMailButton(Canvas& c, const PaintContext&) {
    double g = roundButtonBase(c, palette::cyan);
    double cx = c.width() / 2, cy = c.height() / 2;
    double w = g * 0.9, h = g * 0.62;
    buttonGlyph(
        c,
        [&](cairo_t* cr) {
            roundedRect(cr, cx - w, cy - h, 2 * w, 2 * h, g * 0.08);
            // The flap starts at the upper corners and dips 0.15 h below the middle. It is an open
            // line, so the whole envelope is stroked and the button shows through.
            cairo_move_to(cr, cx - w, cy - h);
            cairo_line_to(cr, cx, cy + h * 0.15);
            cairo_line_to(cr, cx + w, cy - h);
        },
        false, g * 0.16, kGlyph, kGlyphGlow);
}

void paintSocialButton(Canvas& c, const PaintContext&) {
    // A generic "share" glyph: three linked nodes.
    double g = roundButtonBase(c, palette::cyan);
    double cx = c.width() / 2, cy = c.height() / 2;
    double ax = cx + g * 0.52, ay = cy - g * 0.55, bx = cx - g * 0.55, by = cy, dx = cx + g * 0.52,
           dy = cy + g * 0.55;
    // The links are drawn first so that the discs of the next glyph cover their ends and the
    // joint.
    buttonGlyph(
        c,
        [&](cairo_t* cr) {
            cairo_move_to(cr, ax, ay);
            cairo_line_to(cr, bx, by);
            cairo_line_to(cr, dx, dy);
        },
        false, g * 0.13, kGlyph, kGlyphGlow);
    buttonGlyph(
        c,
        [&](cairo_t* cr) {
            for (auto [x, y] : {std::pair<double, double>{ax, ay}, {bx, by}, {dx, dy}}) {
                cairo_new_sub_path(cr);
                cairo_arc(cr, x, y, g * 0.24, 0, 2 * M_PI);
            }
        },
        true, 0, kGlyph, kGlyphGlow);
}

void paintSettingsButton(Canvas& c, const PaintContext&) {
    double g = roundButtonBase(c, palette::cyan);
    double cx = c.width() / 2, cy = c.height() / 2;
    buttonGlyph(
        c,
        [&](cairo_t* cr) {
            const int teeth = 8;
            double ro = g * 0.9, ri = g * 0.66;
            // Each tooth takes four points, 11.25 degrees apart: inner, outer, outer, inner. The
            // first one has its flat top between 11.25 and 22.5 degrees, and the next starts at
            // 45.
            for (int i = 0; i < teeth * 4; ++i) {
                double a = i * 2 * M_PI / (teeth * 4);
                double r = (i % 4 == 1 || i % 4 == 2) ? ro : ri;
                double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
                if (i == 0)
                    cairo_move_to(cr, x, y);
                else
                    cairo_line_to(cr, x, y);
            }
            cairo_close_path(cr);
            cairo_new_sub_path(cr);
            // The hub runs against the direction of the outline, so the winding rule leaves it
            // open. With plain cairo_arc it would be filled in.
            cairo_arc_negative(cr, cx, cy, g * 0.3, 2 * M_PI, 0);
            cairo_close_path(cr);
        },
        true, 0, kGlyph, kGlyphGlow);
}

void paintMusicOn(Canvas& c, const PaintContext&) { switchButton(c, true, true); }
void paintMusicOff(Canvas& c, const PaintContext&) { switchButton(c, false, true); }
void paintSoundOn(Canvas& c, const PaintContext&) { switchButton(c, true, false); }
void paintSoundOff(Canvas& c, const PaintContext&) { switchButton(c, false, false); }

void paintBoost(Canvas& c, const PaintContext&) {
    powerUpBadge(c, rgb(255, 150, 30));
    // Measures in the power-up icons are given for a picture 64 units wide, and u scales them to
    // the real width.
    double cx = c.width() / 2, cy = c.height() / 2, u = c.width() / 64;
    buttonGlyph(
        c,
        [&](cairo_t* cr) {
            for (int i = 0; i < 2; ++i) {
                // The two chevrons stand 13 units apart, at -9 and +4, and together reach from -15
                // to +10 before the line width is added.
                double x = cx - 9 * u + i * 13 * u;
                cairo_move_to(cr, x - 6 * u, cy - 13 * u);
                cairo_line_to(cr, x + 6 * u, cy);
                cairo_line_to(cr, x - 6 * u, cy + 13 * u);
            }
        },
        false, 5.5 * u, rgb(255, 250, 230), rgb(255, 200, 80, 0.9));
}

void paintFreeze(Canvas& c, const PaintContext&) {
    powerUpBadge(c, rgb(80, 200, 255));
    double cx = c.width() / 2, cy = c.height() / 2, u = c.width() / 64;
    buttonGlyph(
        c,
        [&](cairo_t* cr) {
            // Three full diameters 60 degrees apart make the six arms, and the added quarter turn
            // sets the first one upright.
            for (int i = 0; i < 3; ++i) {
                double a = i * M_PI / 3 + M_PI / 2;
                double ca = std::cos(a), sa = std::sin(a);
                cairo_move_to(cr, cx - ca * 17 * u, cy - sa * 17 * u);
                cairo_line_to(cr, cx + ca * 17 * u, cy + sa * 17 * u);
                for (int end = -1; end <= 1; end += 2) {
                    double bx = cx + end * ca * 10 * u, by = cy + end * sa * 10 * u;
                    for (int side = -1; side <= 1; side += 2) {
                        // Branches must point outwards at both ends of a diameter, so the far end
                        // turns the direction by half a circle. They spread 0.7 radians, about 40
                        // degrees, and reach about 14.6 units from the centre, short of the arm's
                        // tip at 17.
                        double b = a + (end > 0 ? 0 : M_PI) + side * 0.7;
                        cairo_move_to(cr, bx, by);
                        cairo_line_to(cr, bx + std::cos(b) * 6 * u, by + std::sin(b) * 6 * u);
                    }
                }
            }
        },
        false, 3.2 * u, palette::white, rgb(170, 235, 255, 0.9));
}

void paintSlow(Canvas& c, const PaintContext&) {
    powerUpBadge(c, rgb(180, 100, 255));
    double cx = c.width() / 2, cy = c.height() / 2, u = c.width() / 64;
    // The outline goes down the right side and up the left. At the waist, 4 units wide, the
    // control points lie straight above and below the joint, so the curves meet without a kink.
    auto glass = [&](cairo_t* cr) {
        cairo_move_to(cr, cx - 11 * u, cy - 16 * u);
        cairo_line_to(cr, cx + 11 * u, cy - 16 * u);
        cairo_curve_to(cr, cx + 11 * u, cy - 6 * u, cx + 2 * u, cy - 3 * u, cx + 2 * u, cy);
        cairo_curve_to(cr, cx + 2 * u, cy + 3 * u, cx + 11 * u, cy + 6 * u, cx + 11 * u, cy + 16 * u);
        cairo_line_to(cr, cx - 11 * u, cy + 16 * u);
        cairo_curve_to(cr, cx - 11 * u, cy + 6 * u, cx - 2 * u, cy + 3 * u, cx - 2 * u, cy);
        cairo_curve_to(cr, cx - 2 * u, cy - 3 * u, cx - 11 * u, cy - 6 * u, cx - 11 * u, cy - 16 * u);
        cairo_close_path(cr);
    };
    buttonGlyph(c, glass, false, 3.0 * u, palette::white, rgb(220, 180, 255, 0.9));
    buttonGlyph(
        c,
        [&](cairo_t* cr) {
            // Sand: a heap below and the last of it above.
            cairo_move_to(cr, cx - 8 * u, cy + 14 * u);
            // The control points pull the heap up to only 8.75 units below the centre, not to
            // their own height of 7. Its base at 14 stays above the bottom of the glass at 16.
            cairo_curve_to(cr, cx - 6 * u, cy + 7 * u, cx + 6 * u, cy + 7 * u, cx + 8 * u, cy + 14 * u);
            cairo_close_path(cr);
            cairo_move_to(cr, cx - 5 * u, cy - 7 * u);
            cairo_line_to(cr, cx + 5 * u, cy - 7 * u);
            cairo_line_to(cr, cx, cy - 2 * u);
            cairo_close_path(cr);
        },
        true, 0, rgb(255, 235, 180), rgb(255, 220, 150, 0.6));
}

// The orbits have fixed sizes in canvas units, unlike the icons above. With the line they need
// about 18 units each way and do not grow with the canvas.
void paintAtomIcon(Canvas& c, const PaintContext&) {
    double cx = c.width() / 2, cy = c.height() / 2;
    for (int i = 0; i < 3; ++i) {
        neonStroke(
            c,
            [&](cairo_t* cr) {
                cairo_save(cr);
                cairo_translate(cr, cx, cy);
                // An ellipse looks the same after half a turn, so steps of 60 degrees spread three
                // of them evenly.
                cairo_rotate(cr, i * M_PI / 3);
                cairo_scale(cr, 8.6, 3.2);
                cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
                // The scaling ends before neonStroke draws the line, which keeps its width even
                // all the way round.
                cairo_restore(cr);
            },
            0.9, rgb(200, 250, 255), palette::cyan, 0.8);
    }
    radialProfile(c, cx, cy, rgb(220, 252, 255), [](double r) { return r < 1.8 ? 1.0 : std::exp(-std::pow((r - 1.8) / 1.2, 2)); });
}

}  // namespace assetgen

// Deep space: nebula backdrops, galaxies, planets. Procedural and seeded, drawn
// per pixel from design coordinates, so every screen class shows the same sky.
#include "core/Noise.h"
#include "core/Random.h"
#include "pictures/PaintKit.h"
#include "pictures/Painters.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace assetgen {

namespace {

// Colour ramp through up to four colours for t in [0, 1].
Colour ramp(const Colour* stops, int n, double t) {
    // n stops make n - 1 segments, so n must be at least 2. With n = 4, t = 0.5 becomes 1.5,
    // halfway between stops 1 and 2. At t = 1 the product is 3, and the cap holds i at 2 with
    // fraction 1, which reaches the last stop without reading past it.
    t = clamp01(t) * (n - 1);
    int i = std::min(n - 2, static_cast<int>(t));
    return mix(stops[i], stops[i + 1], t - i);
}

// Distorted fractal noise: clouds with filaments rather than blobs.
double warpedClouds(double x, double y, uint32_t seed) {
    // Two noise values push the third lookup sideways by 2.4 times their size; the offsets and
    // seed steps keep the three fields from matching.
    double qx = fractalNoise(x, y, seed, 4);
    double qy = fractalNoise(x + 5.2, y + 1.3, seed + 7, 4);
    return fractalNoise(x + 2.4 * qx, y + 2.4 * qy, seed + 13, 5);
}

struct NebulaStyle {
    uint32_t seed;
    Colour stops[4];
    double scale;       // noise cells across the picture's width
    double density;     // opacity of the densest cloud
    double coverage;    // share of the picture the cloud covers
    double vignette;    // 0: none, 1: fades fully towards the edge
    double centreBias;  // gathers the cloud towards the middle
};

// Works in two passes: the field is sampled on a coarse grid to find its low and high levels, then
// evaluated for each pixel and mapped from those levels to opacity and colour. Both passes must
// use the same field, or the coverage no longer holds.
void nebula(Canvas& c, const NebulaStyle& s) {
    double w = c.width(), h = c.height();
    auto centreDistance = [&](double x, double y) {
        return std::hypot((x - w / 2) / (w / 2), (y - h / 2) / (h / 2));
    };
    auto field = [&](double x, double y, double* detail) {
        // Both axes are divided by the width, which keeps noise cells square on an oblong picture:
        // 96 points at scale 2.2 gives cells of about 44 points each way.
        double u = x / w * s.scale, v = y / w * s.scale;
        *detail = fractalNoise(u * 3.1, v * 3.1, s.seed + 31, 3);
        // The bias lifts the middle and lowers the rim: at 0.5 it adds 0.25 in the centre and
        // takes away 0.25 at the middle of an edge.
        return warpedClouds(u, v, s.seed) + (*detail - 0.5) * 0.25 +
               s.centreBias * (0.5 - centreDistance(x, y));
    };
    // Thresholds from the field's own distribution, sampled on a design-space
    // grid, so every seed gives the asked coverage in every screen class.
    std::vector<double> samples;
    for (int j = 0; j < 48; ++j)
        for (int i = 0; i < 64; ++i) {
            double d;
            samples.push_back(field((i + 0.5) * w / 64, (j + 0.5) * h / 48, &d));
        }
    std::sort(samples.begin(), samples.end());
    // Samples below this level count as empty: coverage 0.6 of 3072 samples picks index 1228, so
    // about 40 percent of the picture stays clear. Coverage must stay above 0.005, or this index
    // meets the one for high and the division below loses its positive range.
    double low = samples[static_cast<size_t>((1 - s.coverage) * (samples.size() - 1))];
    // The 99.5th percentile stands in for the maximum, so a few extreme samples cannot make the
    // rest of the cloud faint.
    double high = samples[static_cast<size_t>(0.995 * (samples.size() - 1))];
    c.pixels([&](double x, double y) {
        double detail;
        double t = (field(x, y, &detail) - low) / (high - low);
        double a = std::pow(smoothstep(0.0, 1.0, t), 1.3);
        // With vignette 0.25 the edge keeps 75 percent of its opacity; with 1 it keeps none. The
        // smoothstep edges are passed in falling order to make the factor shrink with distance.
        a *= (1 - s.vignette) + s.vignette * smoothstep(1.0, 0.5, centreDistance(x, y));
        Colour col = ramp(s.stops, 4, clamp01(0.15 + t * 0.75 + (detail - 0.5) * 0.3));
        return col.withAlpha(clamp01(a * s.density));
    });
}

void starDust(Canvas& c, uint64_t seed, int count, double maxSize, double edgeMargin) {
    Random rnd(seed);
    cairo_t* cr = c.cr();
    for (int i = 0; i < count; ++i) {
        // Draws come in the same order for every star and don't depend on the pixel size; adding,
        // dropping or moving one rearranges the stars after it.
        double x = rnd.range(edgeMargin, c.width() - edgeMargin);
        double y = rnd.range(edgeMargin, c.height() - edgeMargin);
        double s = maxSize * std::pow(rnd.uniform(), 3.0) + 0.25;
        double tint = rnd.uniform();
        Colour col = tint < 0.3 ? rgb(190, 220, 255) : tint < 0.8 ? palette::white : rgb(255, 230, 200);
        radialGlow(cr, x, y, s * 2.2, col.withAlpha(rnd.range(0.5, 1.0)), 2.2);
        // The 0.25 floor in s counts here: at maxSize 0.5 the limit is 0.275, so a size draw above
        // about 0.37 already earns the four-pointed flare.
        if (s > maxSize * 0.55) {
            starPath(cr, x, y, 4, s * 3.0, s * 0.25, 0);
            setColour(cr, col.withAlpha(0.7));
            cairo_fill(cr);
        }
    }
}

struct GalaxyStyle {
    uint32_t seed;
    double cx, cy;        // centre, as fractions of the picture
    double radius;        // disc radius in points
    double tilt;          // 1 = face-on, smaller = inclined
    double angle;         // rotation of the disc
    int arms;             // 0: elliptical galaxy
    double winding;
    Colour core, arm, outer;
    double opacity;
};

void galaxy(Canvas& c, const GalaxyStyle& g) {
    double w = c.width(), h = c.height();
    double ca = std::cos(g.angle), sa = std::sin(g.angle);
    c.pixels([&](double x, double y) {
        // Into the disc's own frame: shift to the centre, undo the rotation, then divide by the
        // radius and, on the short axis, by the tilted radius. r = 1 then lies on the disc's
        // ellipse, which for radius 34 and tilt 0.62 is about 21 points on the short side.
        double dx = x - g.cx * w, dy = y - g.cy * h;
        double u = (dx * ca + dy * sa) / g.radius;
        double v = (-dx * sa + dy * ca) / (g.radius * g.tilt);
        double r = std::hypot(u, v);
        double theta = std::atan2(v, u);
        double bulge = std::exp(-std::pow(r / 0.15, 2)) * 1.25 + std::exp(-r / 0.2) * 0.45;
        double clumps = fractalNoise(u * 9 + 10, v * 9 + 10, g.seed, 5);
        double disc, dust = 0;
        if (g.arms > 0) {
            double warp = (fractalNoise(u * 3 + 4, v * 3 + 4, g.seed + 3, 3) - 0.5) * 0.9;
            // Constant phase traces a logarithmic spiral, with an arm wherever it is a multiple of
            // 2 pi. The arm count has to be whole: atan2 jumps by 2 pi, and only whole multiples
            // of that hide the seam. The 0.05 keeps the logarithm finite at r = 0.
            double phase = g.arms * (theta + warp - g.winding * std::log(r + 0.05));
            double arms = std::pow(0.5 + 0.5 * std::cos(phase), 3.0) *
                          (0.35 + 1.25 * smoothstep(0.35, 0.8, clumps));
            // Dark dust along the inner edge of each arm.
            dust = std::pow(0.5 + 0.5 * std::cos(phase - 0.9), 6) * smoothstep(0.08, 0.25, r) *
                   (1 - smoothstep(0.55, 0.9, r));
            disc = arms * std::exp(-std::pow(r / 0.78, 2)) * smoothstep(0.0, 0.12, r) * 1.25 +
                   0.22 * std::exp(-r / 0.4) * (0.6 + 0.4 * clumps);
        } else {
            disc = std::exp(-std::pow(r / 0.55, 1.6)) * (0.65 + 0.35 * clumps);
        }
        // Dust dims only the disc, by at most 65 percent; the bulge shines through undimmed.
        double light = bulge + disc * (1 - 0.65 * dust);
        // Unresolved stars: sparse bright specks where the disc is.
        double speck = latticeHash(static_cast<int>(std::floor(x * 2.6)), static_cast<int>(std::floor(y * 2.6)), g.seed);
        if (speck > 0.985) light += 0.9 * clamp01(disc * 2.5);
        double a = clamp01(light) * smoothstep(1.25, 0.6, r);
        Colour col = r < 0.22 ? mix(g.core, g.arm, smoothstep(0.05, 0.22, r))
                              : mix(g.arm, g.outer, smoothstep(0.22, 0.9, r));
        col = mix(col, palette::white, clamp01(bulge - 0.6) + (speck > 0.985 ? 0.6 : 0.0));
        return col.withAlpha(a * g.opacity);
    });
}

// Star-forming knots along a galaxy's arms.
void galaxyKnots(Canvas& c, const GalaxyStyle& g, int count, const Colour& colour) {
    Random rnd(g.seed * 7 + 1);
    double w = c.width(), h = c.height();
    double ca = std::cos(g.angle), sa = std::sin(g.angle);
    cairo_t* cr = c.cr();
    for (int i = 0; i < count; ++i) {
        double r = rnd.range(0.2, 0.75);
        int arm = rnd.below(std::max(1, g.arms));
        // Solves the phase formula in galaxy for the crest of an arm, leaving out its warp, then
        // scatters by up to 0.25 radians. A change to the spiral there must be made here too, or
        // the knots leave the arms. The max avoids a division by zero when arms is 0.
        double theta = g.winding * std::log(r + 0.05) + arm * 2 * M_PI / std::max(1, g.arms) +
                       rnd.range(-0.25, 0.25);
        double u = r * std::cos(theta) * g.radius, v = r * std::sin(theta) * g.radius * g.tilt;
        double x = g.cx * w + u * ca - v * sa, y = g.cy * h + u * sa + v * ca;
        radialGlow(cr, x, y, rnd.range(0.6, 1.6), colour.withAlpha(rnd.range(0.4, 0.9)), 1.5);
    }
}

struct PlanetStyle {
    uint32_t seed;
    // In design points, whereas GalaxyStyle gives its centre as fractions.
    double cx, cy, radius;
    Colour stops[4];
    double bands;        // 0: noise continents, > 0: gas bands
    int craters;         // number of craters
    Colour atmosphere;
    double emissive;     // glow from cracks (lava)
};

struct Crater {
    // Unit vector to the crater's centre on the sphere, and its angular radius in radians.
    double x, y, z, size;
};

void planet(Canvas& c, const PlanetStyle& p) {
    // Close to unit length, so its dot product with the surface normal is a cosine. Up is negative
    // because y grows downwards, and z points at the viewer.
    const double lx = -0.55, ly = -0.6, lz = 0.58;  // light from the upper left
    // One pixel in units of the radius, 1/28 for 28 points at one pixel each. The disc's edge is
    // smoothed over one pixel on either side.
    const double edgeWidth = 1.0 / (p.radius * c.pixelsPerPoint());
    std::vector<Crater> craters;
    Random rnd(p.seed);
    // Made once, before the pixel pass. Longitudes within 1.4 and latitudes within 1.2 radians
    // stay below a quarter turn, so the centres lie on the visible half.
    for (int i = 0; i < p.craters; ++i) {
        double lon = rnd.range(-1.4, 1.4), lat = rnd.range(-1.2, 1.2);
        craters.push_back({std::sin(lon) * std::cos(lat), std::sin(lat), std::cos(lon) * std::cos(lat),
                           rnd.range(0.06, 0.22) * (rnd.chance(0.2) ? 1.6 : 1.0)});
    }
    c.pixels([&](double x, double y) {
        double nx = (x - p.cx) / p.radius, ny = (y - p.cy) / p.radius;
        double d = std::hypot(nx, ny);
        // Atmosphere: a glow around the limb, stronger on the lit side.
        double towardLight = d > 1e-6 ? (nx * lx + ny * ly) / (d * std::hypot(lx, ly)) : 0;
        double halo = std::exp(-std::pow((d - 1.0) / 0.075, 2)) * (0.3 + 0.7 * clamp01(0.5 + 0.6 * towardLight));
        Colour atmosphere = p.atmosphere.withAlpha(p.atmosphere.a * halo);
        double coverage = smoothstep(1.0 + edgeWidth, 1.0 - edgeWidth, d);
        if (coverage <= 0) return atmosphere;
        // In the soft edge d can exceed 1, which would make the square root below NaN; such points
        // are pulled back to just inside the limb.
        double dd = std::min(d, 0.9999);
        double sx = d > 0 ? nx * dd / d : 0, sy = d > 0 ? ny * dd / d : 0;
        double nz = std::sqrt(1 - dd * dd);
        double lon = std::atan2(sx, nz), lat = std::asin(sy);
        double t;
        if (p.bands > 0) {
            double turb = fractalNoise(lon * 2 + 3, lat * 6, p.seed, 4);
            // A sine over latitude makes the stripes: bands = 9 gives a period of about 0.7
            // radians, some 4.5 repeats from pole to pole, and the noise bends their borders.
            t = 0.5 + 0.5 * std::sin(lat * p.bands + turb * 3.2);
            t = t * 0.75 + turb * 0.25;
        } else {
            t = (warpedClouds(lon * 1.3 + 7, lat * 1.3 + 7, p.seed) - 0.5) * 1.8 + 0.5;
        }
        Colour col = ramp(p.stops, 4, t);
        for (const Crater& k : craters) {
            double dot = sx * k.x + sy * k.y + nz * k.z;
            // Rounding can lift the dot product of two unit vectors just over 1, where acos gives
            // NaN.
            double ang = std::acos(std::min(1.0, dot));
            if (ang < k.size * 1.1) {
                double q = ang / k.size;
                double shade = q < 0.85 ? 0.78 + 0.12 * q : 1.18 - 0.2 * smoothstep(0.95, 1.1, q);
                col = col.scaled(shade);
            }
        }
        double diffuse = clamp01(sx * lx + sy * ly + nz * lz);
        double shade = 0.06 + 0.94 * std::pow(diffuse, 0.9);
        Colour lit = col.scaled(shade);
        if (p.emissive > 0) {
            // Cracks follow the t = 0.5 contour of the noise, within 0.06 either side. Mixed in
            // after the lighting, they glow on the dark side too.
            double crack = smoothstep(0.44, 0.5, t) * (1 - smoothstep(0.5, 0.56, t));
            lit = mix(lit, rgb(255, 170, 60), clamp01(crack * p.emissive));
        }
        double rim = std::pow(1 - nz, 3) * 0.7;
        lit = mix(lit, p.atmosphere.withAlpha(1), clamp01(rim * (0.25 + diffuse)));
        // The disc over its own atmosphere.
        double a = coverage + atmosphere.a * (1 - coverage);
        // The planet's weight is its share of the combined alpha, as colours are not premultiplied
        // here: coverage 0.5 over atmosphere 0.8 gives a = 0.9 and weight 0.56.
        Colour out = mix(atmosphere, lit, a > 0 ? coverage / a : 1);
        return out.withAlpha(a);
    });
}

void ring(Canvas& c, double cx, double cy, double rx, double ry, double angle, bool front) {
    double ca = std::cos(angle), sa = std::sin(angle);
    c.pixels([&](double x, double y) {
        double dx = x - cx, dy = y - cy;
        double u = dx * ca + dy * sa, v = -dx * sa + dy * ca;
        // Each call keeps one half, so that a planet can be drawn between two calls. The front is
        // the half with positive v, the lower one at small angles.
        if ((v > 0) != front) return Colour{0, 0, 0, 0};
        double r = std::hypot(u / rx, v / ry);
        if (r < 0.62 || r > 1.0) return Colour{0, 0, 0, 0};
        double band = 0.55 + 0.45 * std::sin(r * 60) * std::sin(r * 23 + 1);
        double a = smoothstep(0.62, 0.68, r) * smoothstep(1.0, 0.94, r) * (0.45 + 0.4 * band);
        if (r > 0.8 && r < 0.83) a *= 0.25;  // the gap between the rings
        return mix(rgb(230, 200, 150), rgb(255, 240, 210), band).withAlpha(a * 0.85);
    });
}

}  // namespace

void paintBackdropNebula(Canvas& c, const PaintContext&) {
    nebula(c, {0xA11CE, {rgb(20, 30, 90), rgb(40, 80, 170), rgb(110, 70, 200), rgb(200, 150, 255)},
               2.2, 0.6, 0.6, 0.25, 0.2});
    starDust(c, 2, 40, 0.5, 0);
}

void paintGalaxySpiralBlue(Canvas& c, const PaintContext&) {
    GalaxyStyle g{21, 0.5, 0.5, 34, 0.62, -0.35, 2, 2.6, rgb(255, 240, 210), rgb(90, 170, 255),
                  rgb(40, 60, 180), 0.95};
    galaxy(c, g);
    galaxyKnots(c, g, 40, rgb(255, 150, 230));
    starDust(c, 210, 18, 0.5, 2);
}

void paintGalaxySpiralViolet(Canvas& c, const PaintContext&) {
    GalaxyStyle g{22, 0.5, 0.5, 30, 0.8, 0.5, 3, 2.2, rgb(255, 235, 250), rgb(190, 110, 255),
                  rgb(90, 40, 170), 0.95};
    galaxy(c, g);
    galaxyKnots(c, g, 36, rgb(140, 220, 255));
    starDust(c, 220, 18, 0.5, 2);
}

void paintGalaxyElliptical(Canvas& c, const PaintContext&) {
    // Zero arms select the elliptical branch, which ignores winding; with no arms to follow,
    // galaxyKnots is not called.
    GalaxyStyle g{23, 0.5, 0.5, 30, 0.55, 0.2, 0, 0, rgb(255, 250, 225), rgb(255, 200, 120),
                  rgb(200, 110, 60), 0.9};
    galaxy(c, g);
    starDust(c, 230, 24, 0.6, 2);
}

void paintGalaxyVeil(Canvas& c, const PaintContext&) {
    nebula(c, {0x2929, {rgb(10, 40, 110), rgb(30, 120, 200), rgb(120, 90, 230), rgb(230, 200, 255)},
               2.6, 0.7, 0.65, 0.25, 0.2});
    starDust(c, 290, 30, 0.55, 0);
}

void paintGalaxyCelebration(Canvas& c, const PaintContext&) {
    nebula(c, {0x3939, {rgb(60, 10, 80), rgb(170, 40, 150), rgb(250, 130, 120), rgb(255, 220, 150)},
               2.4, 0.62, 0.6, 0.25, 0.25});
    starDust(c, 390, 40, 0.6, 0);
}

void paintPurplePlanet(Canvas& c, const PaintContext&) {
    planet(c, {40, 20, 20, 17.5, {rgb(70, 20, 120), rgb(140, 70, 210), rgb(200, 140, 255), rgb(120, 60, 190)},
               9, 0, rgb(200, 150, 255, 0.9), 0});
}

void paintPlanet1(Canvas& c, const PaintContext&) {
    planet(c, {41, 32, 32, 28, {rgb(10, 40, 120), rgb(20, 90, 190), rgb(60, 160, 120), rgb(230, 240, 255)},
               0, 0, rgb(120, 200, 255, 0.95), 0});
}

void paintPlanet2(Canvas& c, const PaintContext&) {
    planet(c, {42, 32, 32, 28, {rgb(110, 30, 20), rgb(190, 80, 40), rgb(230, 150, 90), rgb(160, 60, 40)},
               0, 14, rgb(255, 150, 110, 0.7), 0});
}

void paintPlanet3(Canvas& c, const PaintContext&) {
    double cx = 48, cy = 32, angle = -0.32;
    // Far half, planet, near half: this order makes the ring pass behind the planet and then in
    // front of it.
    ring(c, cx, cy, 44, 11, angle, false);
    planet(c, {43, cx, cy, 19, {rgb(150, 110, 60), rgb(220, 180, 110), rgb(250, 225, 170), rgb(190, 140, 80)},
               12, 0, rgb(255, 220, 160, 0.8), 0});
    ring(c, cx, cy, 44, 11, angle, true);
}

void paintPlanet4(Canvas& c, const PaintContext&) {
    planet(c, {44, 32, 32, 28, {rgb(20, 90, 70), rgb(60, 170, 120), rgb(170, 230, 170), rgb(40, 130, 110)},
               14, 0, rgb(150, 255, 200, 0.8), 0});
}

void paintPlanet5(Canvas& c, const PaintContext&) {
    planet(c, {45, 32, 32, 27, {rgb(150, 170, 190), rgb(200, 215, 230), rgb(240, 248, 255), rgb(170, 190, 210)},
               0, 30, rgb(200, 230, 255, 0.7), 0});
}

void paintPlanet6(Canvas& c, const PaintContext&) {
    planet(c, {46, 32, 32, 28, {rgb(30, 10, 10), rgb(80, 25, 15), rgb(130, 40, 20), rgb(60, 20, 10)},
               0, 0, rgb(255, 120, 40, 0.9), 1.6});
}

void paintNebula1(Canvas& c, const PaintContext&) {
    // Vignette 1 and the 12-point star margin keep the borders clear, so no straight edge shows
    // where the picture ends.
    nebula(c, {0x0B1, {rgb(10, 40, 100), rgb(0, 140, 200), rgb(60, 220, 255), rgb(220, 255, 255)},
               2.0, 0.85, 0.55, 1.0, 0.5});
    starDust(c, 501, 16, 0.8, 12);
}

void paintNebula2(Canvas& c, const PaintContext&) {
    nebula(c, {0x0B2, {rgb(70, 10, 90), rgb(180, 40, 160), rgb(255, 110, 200), rgb(255, 220, 240)},
               2.0, 0.85, 0.55, 1.0, 0.5});
    starDust(c, 502, 16, 0.8, 12);
}

void paintNebula3(Canvas& c, const PaintContext&) {
    nebula(c, {0x0B3, {rgb(90, 30, 10), rgb(200, 100, 30), rgb(255, 190, 90), rgb(255, 245, 210)},
               2.0, 0.85, 0.55, 1.0, 0.5});
    starDust(c, 503, 16, 0.8, 12);
}

void paintNebula4(Canvas& c, const PaintContext&) {
    nebula(c, {0x0B4, {rgb(10, 70, 60), rgb(20, 160, 130), rgb(120, 240, 180), rgb(230, 255, 240)},
               2.0, 0.85, 0.55, 1.0, 0.5});
    starDust(c, 504, 16, 0.8, 12);
}

}  // namespace assetgen

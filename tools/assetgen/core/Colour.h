/*
 * Represents colours as plain values, with helpers to fade, blend and ease them, and a shared
 * palette. Nothing is clamped along the way, so brightening or blending can leave 0..1. Code that
 * needs the range must apply clamp01 itself.
 */
#pragma once

#include <algorithm>

namespace assetgen {

// Straight (not premultiplied) colour, components 0..1.
struct Colour {
    double r = 1, g = 1, b = 1, a = 1;

    Colour withAlpha(double alpha) const { return {r, g, b, alpha}; }
    Colour scaled(double k) const { return {r * k, g * k, b * k, a}; }
};

inline Colour rgb(int r, int g, int b, double a = 1.0) {
    return {r / 255.0, g / 255.0, b / 255.0, a};
}

// Blends alpha as well; `t` outside 0..1 extrapolates past the two colours.
inline Colour mix(const Colour& x, const Colour& y, double t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
            x.a + (y.a - x.a) * t};
}

inline double clamp01(double v) { return std::min(1.0, std::max(0.0, v)); }

// The edges must differ. With e0 above e1 the curve falls instead of rising. For edges 0 and 10, x
// = 2.5 gives t = 0.25 and a result of about 0.156.
inline double smoothstep(double e0, double e1, double x) {
    double t = clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

// A few colours that give the game its neon-on-deep-space look.
namespace palette {
inline const Colour white{1, 1, 1, 1};
inline const Colour cyan = rgb(0, 240, 255);
inline const Colour deepCyan = rgb(0, 150, 200);
inline const Colour violet = rgb(170, 90, 255);
inline const Colour magenta = rgb(255, 80, 220);
inline const Colour night = rgb(6, 10, 28);
inline const Colour panel = rgb(10, 22, 48);
}  // namespace palette

}  // namespace assetgen

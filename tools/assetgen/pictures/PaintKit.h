#pragma once

#include "core/Canvas.h"

#include <cmath>
#include <functional>

namespace assetgen {

// Composites a colour whose alpha depends only on the distance from (cx, cy).
void radialProfile(Canvas& c, double cx, double cy, const Colour& colour,
                   const std::function<double(double r)>& alpha);

// A neon line: a wide blurred glow in `glowColour`, then a crisp core of `width`.
void neonStroke(Canvas& c, const DrawFn& path, double width, const Colour& core,
                const Colour& glowColour, double glowRadius);

// Path of a star with `points` spikes between radii `inner` and `outer`.
void starPath(cairo_t* cr, double cx, double cy, int points, double outer, double inner,
              double rotation = -M_PI / 2);

// The round glass button every menu icon sits on: dark translucent disc, cyan
// neon rim, soft outer glow. Returns the usable glyph radius.
double roundButtonBase(Canvas& c, const Colour& rim, double dim = 1.0);

// Paints a white glyph with a soft glow over a button (glyph drawn by `path`,
// filled when `fill`, otherwise stroked at `width`).
void buttonGlyph(Canvas& c, const DrawFn& path, bool fill, double width, const Colour& colour,
                 const Colour& glow);

// A translucent panel with a neon border, the look of every menu sign, inset
// from the picture's edges by `insetX` and `insetY` (room for its glow).
void neonPanel(Canvas& c, double insetX, double insetY, double radius, const Colour& border,
               const Colour& fillTop, const Colour& fillBottom, double borderWidth);

}  // namespace assetgen

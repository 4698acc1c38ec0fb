#pragma once

#include "core/Colour.h"

#include <cairo.h>

#include <functional>
#include <string>

namespace assetgen {

using DrawFn = std::function<void(cairo_t*)>;

// One picture being painted: an ARGB image of the target pixel size whose cairo
// context works in design points (the 480 x 320 layout), so painters never care
// which screen class they draw for.
class Canvas {
public:
    Canvas(double designWidth, double designHeight, int pixelWidth, int pixelHeight);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() const { return cr_; }
    cairo_surface_t* surface() const { return surface_; }
    double width() const { return designWidth_; }
    double height() const { return designHeight_; }
    int pixelWidth() const { return pixelWidth_; }
    int pixelHeight() const { return pixelHeight_; }
    // Pixels per design point; painters use it to keep hairlines at least a pixel wide.
    double pixelsPerPoint() const { return pixelsPerPoint_; }
    // A line width in points that is never thinner than `minPixels` device pixels.
    double atLeastPixels(double points, double minPixels = 1.0) const;

    // Draws what `draw` paints into a separate layer, blurs it by `radius` design
    // points and composites it over the picture: the soft light around neon shapes.
    void glow(const DrawFn& draw, double radius, double opacity = 1.0);
    // Draws into a separate layer and composites it with `op` (e.g. to punch holes).
    void layer(const DrawFn& draw, cairo_operator_t op = CAIRO_OPERATOR_OVER, double opacity = 1.0);
    // Composites a per-pixel function of design coordinates over the picture.
    void pixels(const std::function<Colour(double x, double y)>& shade);

    bool writePng(const std::string& path) const;

private:
    cairo_surface_t* makeLayer(cairo_t** layerCr) const;

    double designWidth_, designHeight_;
    int pixelWidth_, pixelHeight_;
    double pixelsPerPoint_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

// Gaussian-like blur (three box passes) of an ARGB32 image in place.
void blurSurface(cairo_surface_t* surface, double radiusPixels);

// Common path and paint helpers in design coordinates.
void setColour(cairo_t* cr, const Colour& c);
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
// A radial gradient from `inner` at the centre through to full transparency at r.
void radialGlow(cairo_t* cr, double cx, double cy, double r, const Colour& inner,
                double falloff = 2.0);

}  // namespace assetgen

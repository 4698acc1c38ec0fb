/*
 * Paints a picture on a cairo image through a context scaled from design points to pixels. Glows
 * and layers are drawn by a callback on a transparent image of the same size and transform, then
 * composited back pixel for pixel; per-pixel shading fills such an image directly. The blur works
 * on raw pixel memory, so cairo has to be flushed before it and told of the change afterwards. The
 * remaining helpers add shapes and gradients to whichever context they are given.
 */
#include "core/Canvas.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace assetgen {

// The two axes may scale differently, and pixelsPerPoint_ is their average: 480 x 320 points on
// 1024 x 768 pixels scale by 2.13 and 2.4, giving about 2.27.
Canvas::Canvas(double designWidth, double designHeight, int pixelWidth, int pixelHeight)
    : designWidth_(designWidth),
      designHeight_(designHeight),
      pixelWidth_(pixelWidth),
      pixelHeight_(pixelHeight),
      pixelsPerPoint_(0.5 * (pixelWidth / designWidth + pixelHeight / designHeight)) {
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixelWidth, pixelHeight);
    cr_ = cairo_create(surface_);
    cairo_scale(cr_, pixelWidth / designWidth, pixelHeight / designHeight);
}

Canvas::~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

// At 0.5 pixels per point a minimum of 1 pixel is 2 points, so a 1.5 point line becomes 2 points
// wide.
double Canvas::atLeastPixels(double points, double minPixels) const {
    return std::max(points, minPixels / pixelsPerPoint_);
}

// The caller owns both the returned surface and `*layerCr` and must destroy them.
cairo_surface_t* Canvas::makeLayer(cairo_t** layerCr) const {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixelWidth_, pixelHeight_);
    *layerCr = cairo_create(s);
    cairo_matrix_t m;
    // Copies the current transform, including anything the painter has added to the design scale,
    // so the same coordinates land in the same place. Clip, line width and source are not carried
    // over.
    cairo_get_matrix(cr_, &m);
    cairo_set_matrix(*layerCr, &m);
    return s;
}

void Canvas::glow(const DrawFn& draw, double radius, double opacity) {
    cairo_t* lc = nullptr;
    cairo_surface_t* s = makeLayer(&lc);
    draw(lc);
    // Drawing has to be finished and flushed before the blur reads the pixels.
    cairo_destroy(lc);
    cairo_surface_flush(s);
    blurSurface(s, radius * pixelsPerPoint_);
    cairo_save(cr_);
    // The layer already holds device pixels; under the design transform it would be scaled a
    // second time.
    cairo_identity_matrix(cr_);
    cairo_set_source_surface(cr_, s, 0, 0);
    cairo_paint_with_alpha(cr_, opacity);
    cairo_restore(cr_);
    cairo_surface_destroy(s);
}

void Canvas::layer(const DrawFn& draw, cairo_operator_t op, double opacity) {
    cairo_t* lc = nullptr;
    cairo_surface_t* s = makeLayer(&lc);
    draw(lc);
    cairo_destroy(lc);
    cairo_surface_flush(s);
    cairo_save(cr_);
    cairo_identity_matrix(cr_);
    // Set between save and restore so later drawing keeps its own operator. The layer covers the
    // whole picture, so an operator that changes the destination under empty source also acts
    // where nothing was drawn.
    cairo_set_operator(cr_, op);
    cairo_set_source_surface(cr_, s, 0, 0);
    cairo_paint_with_alpha(cr_, opacity);
    cairo_restore(cr_);
    cairo_surface_destroy(s);
}

void Canvas::pixels(const std::function<Colour(double x, double y)>& shade) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixelWidth_, pixelHeight_);
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    double sx = designWidth_ / pixelWidth_, sy = designHeight_ / pixelHeight_;
    for (int py = 0; py < pixelHeight_; ++py) {
        auto* row = reinterpret_cast<uint32_t*>(data + py * stride);
        for (int px = 0; px < pixelWidth_; ++px) {
            // Samples at pixel centres: with half a point per pixel, pixel 0 asks for 0.25 and
            // pixel 1 for 0.75.
            Colour c = shade((px + 0.5) * sx, (py + 0.5) * sy);
            double a = clamp01(c.a);
            // ARGB32 holds premultiplied colour, so no channel may exceed alpha. Clamping before
            // the multiplication ensures that: a full channel at alpha 0.5 rounds to 128, the same
            // as alpha itself.
            auto ch = [a](double v) { return static_cast<uint32_t>(std::lround(clamp01(v) * a * 255)); };
            row[px] = (static_cast<uint32_t>(std::lround(a * 255)) << 24) | (ch(c.r) << 16) |
                      (ch(c.g) << 8) | ch(c.b);
        }
    }
    // Cairo must be told that its pixels were changed directly before the surface is used as a
    // source.
    cairo_surface_mark_dirty(s);
    cairo_save(cr_);
    cairo_identity_matrix(cr_);
    cairo_set_source_surface(cr_, s, 0, 0);
    cairo_paint(cr_);
    cairo_restore(cr_);
    cairo_surface_destroy(s);
}

bool Canvas::writePng(const std::string& path) const {
    cairo_surface_flush(surface_);
    return cairo_surface_write_to_png(surface_, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

namespace {

// One box-filter pass along rows (horizontal) or columns of premultiplied ARGB.
void boxPass(std::vector<uint32_t>& px, int w, int h, int radius, bool horizontal) {
    if (radius < 1) return;
    int n = horizontal ? w : h;
    int lines = horizontal ? h : w;
    // Results overwrite the pixels, while the sliding window still has to subtract the original
    // values behind it, hence the copy.
    std::vector<uint32_t> line(n);
    int window = 2 * radius + 1;
    for (int l = 0; l < lines; ++l) {
        auto at = [&](int i) -> uint32_t& { return horizontal ? px[l * w + i] : px[i * w + l]; };
        for (int i = 0; i < n; ++i) line[i] = at(i);
        int sum[4] = {0, 0, 0, 0};
        auto add = [&](int i, int sign) {
            // Samples past either end count as transparent while the divisor stays the full
            // window, so shapes touching the border fade there.
            if (i < 0 || i >= n) return;
            uint32_t v = line[i];
            for (int c = 0; c < 4; ++c) sum[c] += sign * static_cast<int>((v >> (8 * c)) & 0xff);
        };
        // Fills the window centred on sample 0; the loop below then slides it, so the cost per
        // pixel does not depend on the radius.
        for (int i = -radius; i <= radius; ++i) add(i, 1);
        for (int i = 0; i < n; ++i) {
            uint32_t out = 0;
            // Adding half the window rounds to nearest. A sum is at most 255 * window, so each
            // result fits its byte.
            for (int c = 0; c < 4; ++c) out |= static_cast<uint32_t>((sum[c] + window / 2) / window) << (8 * c);
            at(i) = out;
            add(i - radius, -1);
            add(i + radius + 1, 1);
        }
    }
}

}  // namespace

void blurSurface(cairo_surface_t* surface, double radiusPixels) {
    // Under half a pixel the image is left untouched.
    if (radiusPixels < 0.5) return;
    cairo_surface_flush(surface);
    int w = cairo_image_surface_get_width(surface);
    int h = cairo_image_surface_get_height(surface);
    int stride = cairo_image_surface_get_stride(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    std::vector<uint32_t> px(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) px[y * w + x] = reinterpret_cast<uint32_t*>(data + y * stride)[x];
    // Three box passes of this size approximate a gaussian with sigma ~ radius/2.
    int box = std::max(1, static_cast<int>(std::lround(radiusPixels * 0.6)));
    // A radius of 10 gives box 6, a window of 13 pixels. Rows then columns together make a square
    // box, which is cheaper than averaging the square directly.
    for (int pass = 0; pass < 3; ++pass) {
        boxPass(px, w, h, box, true);
        boxPass(px, w, h, box, false);
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) reinterpret_cast<uint32_t*>(data + y * stride)[x] = px[y * w + x];
    cairo_surface_mark_dirty(surface);
}

void setColour(cairo_t* cr, const Colour& c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Limits the corners to half the shorter side so the arcs cannot overlap; a larger `r` gives a
    // pill shape.
    r = std::min(r, std::min(w, h) / 2);
    // Without a new sub-path, cairo would draw a line from the current point to the first arc. The
    // straight sides come from cairo_arc joining each corner to the one before.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
    cairo_close_path(cr);
}

void radialGlow(cairo_t* cr, double cx, double cy, double r, const Colour& inner, double falloff) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    const int steps = 12;
    for (int i = 0; i <= steps; ++i) {
        double t = static_cast<double>(i) / steps;
        // Twelve linear segments follow the power curve: with falloff 2, alpha is a quarter of the
        // inner value halfway out. It reaches 0 at the rim for a positive falloff, so the circle
        // shows no edge.
        double a = inner.a * std::pow(1 - t, falloff);
        cairo_pattern_add_color_stop_rgba(p, t, inner.r, inner.g, inner.b, a);
    }
    cairo_set_source(cr, p);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

}  // namespace assetgen

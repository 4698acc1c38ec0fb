#include "engine/rendering/SoftwareRasterizer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {
namespace {

// Corners are snapped to 1/256 pixel; coverage is decided in these units
// with exact integer edge functions.
constexpr int64_t kSubpixels = 256;
constexpr int64_t kHalfPixel = kSubpixels / 2;
// Farther corners are left to the caller, so that edge functions stay well
// inside 64 bits.
constexpr double kMaxCoordinate = double(1 << 20);

// Texel coordinates run in fixed point with this many fraction bits: exact
// sums, so a pixel's coordinate does not depend on where its row's drawing
// began (a clipped quad samples as the whole one).
constexpr int kTexelBits = 32;
constexpr int64_t kTexelHalf = int64_t(1) << (kTexelBits - 1);
// Texture coordinates of corners are snapped to 1/256 texel: finer than any
// picture rectangle asks for, coarser than the float error of a normalised
// coordinate on an 8192-texel page, so a frame of an atlas page maps exactly
// as the same picture in its own texture (shifted by whole texels).
constexpr double kTexelGrid = 256;
// Texel coordinates that change by more than this over a quad's bounds mean
// a degenerate mapping.
constexpr double kMaxTexelRun = double(1 << 28);
// Colour channels run with this many fraction bits.
constexpr int kColourBits = 16;

int64_t floorDiv(int64_t n, int64_t d) {  // d > 0
  const int64_t q = n / d;
  return (n % d != 0 && n < 0) ? q - 1 : q;
}
int64_t ceilDiv(int64_t n, int64_t d) { return -floorDiv(-n, d); }
// The whole part of a fixed-point value, rounded down (right shifts of
// negative values are arithmetic on every compiler we build with).
inline int64_t wholePart(int64_t value, int bits) { return value >> bits; }
// The top 8 fraction bits of a fixed-point value: a weight 0..255.
inline uint32_t weightOf(int64_t value, int bits) {
  return static_cast<uint32_t>((value >> (bits - 8)) & 0xff);
}

struct Corner {
  int64_t x, y;  // subpixels
};

bool snap(const SDL_FPoint& p, Corner& out) {
  if (!(std::fabs(p.x) <= kMaxCoordinate && std::fabs(p.y) <= kMaxCoordinate)) return false;  // NaN too
  out = {std::llround(double(p.x) * kSubpixels), std::llround(double(p.y) * kSubpixels)};
  return true;
}

// Inside an edge where a·(px − x) + b·(py − y) >= threshold (subpixels): 0 on
// a top or left edge, 1 on the others, so a centre on a shared edge belongs to
// exactly one side.
struct Edge {
  int64_t a, b, x, y, threshold;
};

// A value at the anchor pixel's centre and its steps per pixel, fixed point.
struct Ramp {
  int64_t base = 0, dx = 0, dy = 0;
};

// A convex part of a quad (the quad itself, or one of its two triangles) and
// the values mapped over it.
struct Piece {
  // Slanted edges, tested row by row; upright and level ones only bound the
  // columns and rows, worked out once.
  Edge edges[4];
  int edgeCount = 0;
  int64_t columnsFrom = 0, columnsTo = 0, rowsFrom = 0, rowsTo = 0;  // [from, to)
  int64_t minX = 0, maxX = 0, minY = 0, maxY = 0;                    // subpixels
  // The pixel the ramps start from: the top left one within the bounds, whatever is clipped.
  int64_t anchorColumn = 0, anchorRow = 0;
  // Texel x and y (kTexelBits fraction bits), or red, green, blue and alpha (kColourBits).
  Ramp ramps[4];

  int64_t valueAt(int ramp, int64_t column, int64_t row) const {
    const Ramp& r = ramps[ramp];
    return r.base + (column - anchorColumn) * r.dx + (row - anchorRow) * r.dy;
  }
  // The pixels whose centres lie within the bounds.
  int64_t firstColumn() const { return ceilDiv(minX - kHalfPixel, kSubpixels); }
  int64_t endColumn() const { return floorDiv(maxX - kHalfPixel, kSubpixels) + 1; }
  int64_t firstRow() const { return ceilDiv(minY - kHalfPixel, kSubpixels); }
  int64_t endRow() const { return floorDiv(maxY - kHalfPixel, kSubpixels) + 1; }
};

// The edges of the convex polygon `corners` (in order around it, either way).
// False when it covers no area.
bool makeShape(const Corner* corners, int n, Piece& piece) {
  int64_t area2 = 0;
  for (int i = 0; i < n; ++i) {
    const Corner& a = corners[i];
    const Corner& b = corners[(i + 1) % n];
    area2 += a.x * b.y - b.x * a.y;
  }
  if (area2 == 0) return false;
  Corner around[4];
  for (int i = 0; i < n; ++i) around[i] = corners[area2 > 0 ? i : n - 1 - i];
  piece.edgeCount = 0;
  piece.minX = piece.maxX = around[0].x;
  piece.minY = piece.maxY = around[0].y;
  for (int i = 0; i < n; ++i) {
    const Corner& a = around[i];
    const Corner& b = around[(i + 1) % n];
    piece.minX = std::min(piece.minX, a.x), piece.maxX = std::max(piece.maxX, a.x);
    piece.minY = std::min(piece.minY, a.y), piece.maxY = std::max(piece.maxY, a.y);
    Edge e{a.y - b.y, b.x - a.x, a.x, a.y, 0};
    if (e.a == 0 && e.b == 0) continue;  // two corners in one place
    // With y down, the inside lies below a top edge (b > 0) and right of a left one (a > 0).
    const bool topOrLeft = e.a > 0 || (e.a == 0 && e.b > 0);
    e.threshold = topOrLeft ? 0 : 1;
    piece.edges[piece.edgeCount++] = e;
  }
  // The edge function at column c's centre on row r is
  // a·kSubpixels·c + b·kSubpixels·r + a·(kHalfPixel − x) + b·(kHalfPixel − y).
  piece.columnsFrom = piece.rowsFrom = std::numeric_limits<int64_t>::min() / 4;
  piece.columnsTo = piece.rowsTo = std::numeric_limits<int64_t>::max() / 4;
  int slanted = 0;
  for (int k = 0; k < piece.edgeCount; ++k) {
    const Edge& e = piece.edges[k];
    const int64_t rest = e.a * (kHalfPixel - e.x) + e.b * (kHalfPixel - e.y);
    if (e.b == 0) {  // upright: a column bound
      if (e.a > 0)
        piece.columnsFrom = std::max(piece.columnsFrom, ceilDiv(e.threshold - rest, e.a * kSubpixels));
      else
        piece.columnsTo = std::min(piece.columnsTo, floorDiv(rest - e.threshold, -e.a * kSubpixels) + 1);
    } else if (e.a == 0) {  // level: a row bound
      if (e.b > 0)
        piece.rowsFrom = std::max(piece.rowsFrom, ceilDiv(e.threshold - rest, e.b * kSubpixels));
      else
        piece.rowsTo = std::min(piece.rowsTo, floorDiv(rest - e.threshold, -e.b * kSubpixels) + 1);
    } else {
      piece.edges[slanted++] = e;
    }
  }
  piece.edgeCount = slanted;
  piece.anchorColumn = piece.firstColumn();
  piece.anchorRow = piece.firstRow();
  return true;
}

// Narrows [first, last) to the columns of `row` whose centres lie inside.
bool rowSpan(const Piece& piece, int64_t row, int64_t& first, int64_t& last) {
  if (row < piece.rowsFrom || row >= piece.rowsTo) return false;
  first = std::max(first, piece.columnsFrom);
  last = std::min(last, piece.columnsTo);
  const int64_t py = row * kSubpixels + kHalfPixel;
  for (int k = 0; k < piece.edgeCount; ++k) {
    const Edge& e = piece.edges[k];
    // The edge function at column c's centre is a·kSubpixels·c + atZero.
    const int64_t atZero = e.b * (py - e.y) + e.a * (kHalfPixel - e.x);
    if (e.a > 0) {
      first = std::max(first, ceilDiv(e.threshold - atZero, e.a * kSubpixels));
    } else {
      last = std::min(last, floorDiv(atZero - e.threshold, -e.a * kSubpixels) + 1);
    }
  }
  return first < last;
}

// The affine function taking the values `v` at three corners, as a ramp from
// the piece's anchor in `bits` fraction bits. The whole part of the first
// value is kept out of the floating-point sums, so values that differ by
// whole units (a frame on an atlas page and the same picture in its own
// texture) give ramps that differ by exactly that. False when the mapping
// degenerates.
bool solveRamp(const Piece& piece, const Corner p[3], const double v[3], int bits, Ramp& out) {
  const double x0 = double(p[0].x) / kSubpixels, y0 = double(p[0].y) / kSubpixels;
  const double x1 = double(p[1].x) / kSubpixels - x0, y1 = double(p[1].y) / kSubpixels - y0;
  const double x2 = double(p[2].x) / kSubpixels - x0, y2 = double(p[2].y) / kSubpixels - y0;
  const double det = x1 * y2 - x2 * y1;
  if (det == 0) return false;
  const double dv1 = v[1] - v[0], dv2 = v[2] - v[0];
  const double dx = (dv1 * y2 - dv2 * y1) / det, dy = (dv2 * x1 - dv1 * x2) / det;
  const double columns = double(piece.endColumn() - piece.anchorColumn + 1);
  const double rows = double(piece.endRow() - piece.anchorRow + 1);
  const double run = std::fabs(dx) * columns + std::fabs(dy) * rows;
  if (!(run <= kMaxTexelRun) || !(std::fabs(v[0]) <= kMaxTexelRun)) return false;  // NaN too
  const double whole = std::floor(v[0]);
  const double centreX = double(piece.anchorColumn) + 0.5 - x0, centreY = double(piece.anchorRow) + 0.5 - y0;
  const double rest = (v[0] - whole) + dx * centreX + dy * centreY;
  const double one = double(int64_t(1) << bits);
  out.base = static_cast<int64_t>(whole) * (int64_t(1) << bits) + std::llround(rest * one);
  out.dx = std::llround(dx * one);
  out.dy = std::llround(dy * one);
  return true;
}

// The texel rectangle a quad's texture coordinates span, inclusive.
struct TexelBounds {
  int32_t left, right, top, bottom;
  int32_t clampX(int64_t x) const {
    return static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(x, left), right));
  }
  int32_t clampY(int64_t y) const {
    return static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(y, top), bottom));
  }
};

TexelBounds texelBounds(const double u[4], const double v[4], int width, int height) {
  const double nudge = 0.5 / kTexelGrid;
  auto span = [&](const double* c, int size, int32_t& lo, int32_t& hi) {
    const double least = std::min(std::min(c[0], c[1]), std::min(c[2], c[3]));
    const double most = std::max(std::max(c[0], c[1]), std::max(c[2], c[3]));
    const double first = std::floor(least + nudge), last = std::ceil(most - nudge) - 1;
    lo = static_cast<int32_t>(std::min(std::max(first, 0.0), double(size - 1)));
    hi = static_cast<int32_t>(std::min(std::max(last, double(lo)), double(size - 1)));
  };
  TexelBounds b{};
  span(u, width, b.left, b.right);
  span(v, height, b.top, b.bottom);
  return b;
}

// The colour a quad is modulated with.
struct Tint {
  uint32_t r, g, b, a;
  bool whiteRgb;
};

Tint tintOf(SDL_Color c) { return {c.r, c.g, c.b, c.a, c.r == 255 && c.g == 255 && c.b == 255}; }

// Pixels are ARGB8888 words. The arithmetic runs on two channels at once,
// red and blue in one word, alpha and green in another, 16 bits apart: no
// lane ever passes 65535.

// `rgb` (its alpha byte ignored) blended onto `dst` with alpha `a` (1..255):
// each channel rounded, src·a/255 + dst·(255 − a)/255, alpha a + dst·(255 − a)/255;
// or added, src·a/255 + dst, saturating, alpha kept.
template <bool kAdditive>
inline void blendInto(uint32_t& dst, uint32_t rgb, uint32_t a) {
  const uint32_t d = dst;
  if (kAdditive) {
    uint32_t rb = (rgb & 0xff00ff) * a + 0x800080;
    rb = ((rb + ((rb >> 8) & 0xff00ff)) >> 8) & 0xff00ff;
    uint32_t g = ((rgb >> 8) & 0xff) * a + 0x80;
    g = (g + (g >> 8)) >> 8;
    rb += d & 0xff00ff;
    g = std::min(255u, g + ((d >> 8) & 0xff));
    const uint32_t over = rb & 0x01000100;
    rb = (rb | (over - (over >> 8))) & 0xff00ff;
    dst = (d & 0xff000000u) | rb | (g << 8);
  } else {
    const uint32_t k = 255 - a;
    uint32_t rb = (rgb & 0xff00ff) * a + (d & 0xff00ff) * k + 0x800080;
    rb = ((rb + ((rb >> 8) & 0xff00ff)) >> 8) & 0xff00ff;
    // The source's alpha lane counts as 255, so the result's alpha is a + dst·(255 − a)/255.
    uint32_t ag = (((rgb >> 8) & 0xff) | 0xff0000) * a + ((d >> 8) & 0xff00ff) * k + 0x800080;
    ag = (ag + ((ag >> 8) & 0xff00ff)) & 0xff00ff00;
    dst = rb | ag;
  }
}

// A texel, modulated, onto a target pixel; a transparent one changes nothing.
template <bool kAdditive>
inline void shade(uint32_t& dst, uint32_t texel, const Tint& tint) {
  uint32_t a = texel >> 24;
  if (tint.a != 255) a = a * tint.a / 255;
  if (a == 0) return;
  if (!tint.whiteRgb)
    texel = (((texel >> 16) & 0xff) * tint.r / 255) << 16 | (((texel >> 8) & 0xff) * tint.g / 255) << 8 |
            (texel & 0xff) * tint.b / 255;
  blendInto<kAdditive>(dst, texel, a);
}

// Two texels mixed, the second weighing `weight`/256: each channel
// (p·(256 − weight) + q·weight + 128) >> 8. Linear sampling mixes along the
// row, then the two rows' results.
inline uint32_t lerpTexels(uint32_t p, uint32_t q, uint32_t weight) {
  const uint32_t keep = 256 - weight;
  const uint32_t rb = (((p & 0xff00ff) * keep + (q & 0xff00ff) * weight + 0x800080) >> 8) & 0xff00ff;
  const uint32_t ag = (((p >> 8) & 0xff00ff) * keep + ((q >> 8) & 0xff00ff) * weight + 0x800080) & 0xff00ff00;
  return rb | ag;
}

// Two rows of texels mixed (the lower weighing `weight`/256), or with
// kMix false the upper row alone, onto `n` target pixels: four at a time
// where the processor has SSE2, with exactly the arithmetic of lerpTexels,
// shade and blendInto.
template <bool kAdditive, bool kMix>
void shadeRows(uint32_t* out, const uint32_t* upper, const uint32_t* lower, size_t n, uint32_t weight,
               const Tint& tint) {
  size_t i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i keep = _mm_set1_epi16(static_cast<int16_t>(256 - weight));
  const __m128i take = _mm_set1_epi16(static_cast<int16_t>(weight));
  const __m128i half = _mm_set1_epi16(128), one = _mm_set1_epi16(1), full = _mm_set1_epi16(255);
  const __m128i alphaLanes = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
  const __m128i alphaBytes = _mm_set1_epi32(static_cast<int>(0xff000000u));
  const bool tinted = !tint.whiteRgb || tint.a != 255;
  // Lanes per pixel: blue, green, red, alpha.
  const __m128i tintLanes = _mm_set_epi16(int16_t(tint.a), int16_t(tint.r), int16_t(tint.g), int16_t(tint.b),
                                          int16_t(tint.a), int16_t(tint.r), int16_t(tint.g), int16_t(tint.b));
  auto mix = [&](__m128i a, __m128i b) {  // lerpTexels on 16-bit lanes
    return _mm_srli_epi16(
        _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(a, keep), _mm_mullo_epi16(b, take)), half), 8);
  };
  auto divideRounded = [&](__m128i x) {  // round(x / 255)
    x = _mm_add_epi16(x, half);
    return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
  };
  auto shadeTwo = [&](__m128i colour, __m128i dst) {  // two pixels in 16-bit lanes
    if (tinted) {                                     // floor(c · t / 255)
      const __m128i x = _mm_mullo_epi16(colour, tintLanes);
      colour = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8);
    }
    const __m128i alpha =
        _mm_shufflehi_epi16(_mm_shufflelo_epi16(colour, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    if (kAdditive) {
      const __m128i rgb = _mm_andnot_si128(alphaLanes, colour);
      return divideRounded(_mm_mullo_epi16(rgb, alpha));  // added to the target by the caller
    }
    const __m128i source = _mm_or_si128(colour, alphaLanes);
    return divideRounded(
        _mm_add_epi16(_mm_mullo_epi16(source, alpha), _mm_mullo_epi16(dst, _mm_sub_epi16(full, alpha))));
  };
  for (; i + 4 <= n; i += 4) {
    const __m128i up = _mm_loadu_si128(reinterpret_cast<const __m128i*>(upper + i));
    __m128i low = _mm_unpacklo_epi8(up, zero), high = _mm_unpackhi_epi8(up, zero), mixed = up;
    if (kMix) {
      const __m128i down = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lower + i));
      low = mix(low, _mm_unpacklo_epi8(down, zero));
      high = mix(high, _mm_unpackhi_epi8(down, zero));
      mixed = _mm_packus_epi16(low, high);
    }
    // Four transparent texels change nothing.
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(mixed, alphaBytes), zero)) == 0xffff) continue;
    __m128i* target = reinterpret_cast<__m128i*>(out + i);
    const __m128i dst = _mm_loadu_si128(target);
    const __m128i a = shadeTwo(low, _mm_unpacklo_epi8(dst, zero));
    const __m128i b = shadeTwo(high, _mm_unpackhi_epi8(dst, zero));
    const __m128i result = _mm_packus_epi16(a, b);
    _mm_storeu_si128(target, kAdditive ? _mm_adds_epu8(dst, result) : result);
  }
#else
  (void)weight;
#endif
  for (; i < n; ++i) shade<kAdditive>(out[i], kMix ? lerpTexels(upper[i], lower[i], weight) : upper[i], tint);
}

// What the drawing functions draw into.
struct Canvas {
  uint32_t* pixels;
  int pitch, width, height;
  std::vector<SoftwareRasterizer::Column>& columns;
  std::vector<uint32_t>* rowCache;  // two
  uint32_t* row(int64_t y) const { return pixels + y * pitch; }
};

struct Visible {
  int64_t firstColumn, endColumn, firstRow, endRow;
  bool empty() const { return firstColumn >= endColumn || firstRow >= endRow; }
};

// Room for where each of `count` visible columns samples, kept from quad to quad.
SoftwareRasterizer::Column* columnsFor(Canvas& canvas, size_t count) {
  if (canvas.columns.size() < count) canvas.columns.resize(count);
  return canvas.columns.data();
}

Visible visiblePart(const Piece& piece, const Canvas& canvas) {
  return {std::max<int64_t>(0, piece.firstColumn()), std::min<int64_t>(canvas.width, piece.endColumn()),
          std::max<int64_t>(0, piece.firstRow()), std::min<int64_t>(canvas.height, piece.endRow())};
}

// A quad whose texel x follows the column and texel y the row (scaled,
// flipped, moved; not turned): where each column samples is worked out
// once, and a magnified picture's rows are interpolated once for all the
// target rows between them.
template <bool kAdditive>
void drawUprightLinear(Canvas& canvas, const Piece& piece, const SoftwareRasterizer::Picture& picture,
                       const TexelBounds& bounds, const Tint& tint) {
  const Visible visible = visiblePart(piece, canvas);
  if (visible.empty()) return;
  const size_t columns = size_t(visible.endColumn - visible.firstColumn);
  SoftwareRasterizer::Column* column = columnsFor(canvas, columns);
  for (size_t i = 0; i < columns; ++i) {
    const int64_t s = piece.valueAt(0, visible.firstColumn + int64_t(i), piece.anchorRow) - kTexelHalf;
    const int64_t texel = wholePart(s, kTexelBits);
    column[i] = {bounds.clampX(texel), bounds.clampX(texel + 1), weightOf(s, kTexelBits)};
  }
  // Drawn one to one on whole texels, the texture's rows serve as they are.
  bool direct = true;
  for (size_t i = 0; i < columns && direct; ++i)
    direct = column[i].weight == 0 && column[i].texel0 == column[0].texel0 + int32_t(i);
  // Otherwise each texture row is mixed across once and the last two kept:
  // a magnified picture's rows serve several target rows.
  int64_t cachedRow[2] = {-1, -1};
  // Texture row `texelRow` interpolated across, keeping the slot of `keep`.
  auto lerpedRow = [&](int32_t texelRow, int32_t keep) -> const uint32_t* {
    if (direct) return picture.pixels + int64_t(texelRow) * picture.pitchInPixels + column[0].texel0;
    for (int k = 0; k < 2; ++k)
      if (cachedRow[k] == texelRow) return canvas.rowCache[k].data();
    const int k = cachedRow[0] == keep ? 1 : 0;
    std::vector<uint32_t>& cache = canvas.rowCache[k];
    if (cache.size() < columns) cache.resize(columns);
    const uint32_t* src = picture.pixels + int64_t(texelRow) * picture.pitchInPixels;
    for (size_t i = 0; i < columns; ++i)
      cache[i] = lerpTexels(src[column[i].texel0], src[column[i].texel1], column[i].weight);
    cachedRow[k] = texelRow;
    return cache.data();
  };
  for (int64_t y = visible.firstRow; y < visible.endRow; ++y) {
    int64_t first = visible.firstColumn, last = visible.endColumn;
    if (!rowSpan(piece, y, first, last)) continue;
    const int64_t s = piece.valueAt(1, piece.anchorColumn, y) - kTexelHalf;
    const int64_t texelRow = wholePart(s, kTexelBits);
    const uint32_t weight = weightOf(s, kTexelBits);
    const int32_t top = bounds.clampY(texelRow), bottom = bounds.clampY(texelRow + 1);
    uint32_t* dst = canvas.row(y);
    const size_t from = size_t(first - visible.firstColumn), to = size_t(last - visible.firstColumn);
    // A small quad's rows lie a pitch apart, out of the hardware's reach:
    // ask for the row after next ahead of time.
    if (last - first <= 64 && y + 2 < visible.endRow) {
      for (int64_t x = first; x < last; x += 16) __builtin_prefetch(canvas.row(y + 2) + x, 1);
      __builtin_prefetch(canvas.row(y + 2) + last - 1, 1);
    }
    const uint32_t* upper = lerpedRow(top, bottom);
    if (weight == 0) {  // on the texel row's centre: the row below weighs nothing
      shadeRows<kAdditive, false>(dst + first, upper + from, nullptr, to - from, 0, tint);
      continue;
    }
    const uint32_t* lower = lerpedRow(bottom, top);
    shadeRows<kAdditive, true>(dst + first, upper + from, lower + from, to - from, weight, tint);
  }
}

template <bool kAdditive>
void drawUprightNearest(Canvas& canvas, const Piece& piece, const SoftwareRasterizer::Picture& picture,
                        const TexelBounds& bounds, const Tint& tint) {
  const Visible visible = visiblePart(piece, canvas);
  if (visible.empty()) return;
  const size_t columns = size_t(visible.endColumn - visible.firstColumn);
  SoftwareRasterizer::Column* column = columnsFor(canvas, columns);
  for (size_t i = 0; i < columns; ++i) {
    const int64_t texel =
        wholePart(piece.valueAt(0, visible.firstColumn + int64_t(i), piece.anchorRow), kTexelBits);
    column[i] = {bounds.clampX(texel), 0, 0};
  }
  bool direct = true;
  for (size_t i = 0; i < columns && direct; ++i) direct = column[i].texel0 == column[0].texel0 + int32_t(i);
  // A texture row picked across once serves every target row showing it.
  std::vector<uint32_t>& picked = canvas.rowCache[0];
  if (!direct && picked.size() < columns) picked.resize(columns);
  int64_t pickedRow = -1;
  for (int64_t y = visible.firstRow; y < visible.endRow; ++y) {
    int64_t first = visible.firstColumn, last = visible.endColumn;
    if (!rowSpan(piece, y, first, last)) continue;
    const int32_t texelRow = bounds.clampY(wholePart(piece.valueAt(1, piece.anchorColumn, y), kTexelBits));
    const uint32_t* src = picture.pixels + int64_t(texelRow) * picture.pitchInPixels;
    if (direct) {
      src += column[0].texel0;
    } else {
      if (pickedRow != texelRow) {
        for (size_t i = 0; i < columns; ++i) picked[i] = src[column[i].texel0];
        pickedRow = texelRow;
      }
      src = picked.data();
    }
    const size_t from = size_t(first - visible.firstColumn);
    shadeRows<kAdditive, false>(canvas.row(y) + first, src + from, nullptr, size_t(last - first), 0, tint);
  }
}

// Any other affine mapping (a turned or sheared sprite): both texel
// coordinates step along the row.
template <bool kAdditive>
void drawTurned(Canvas& canvas, const Piece& piece, const SoftwareRasterizer::Picture& picture,
                const TexelBounds& bounds, const Tint& tint) {
  const Visible visible = visiblePart(piece, canvas);
  if (visible.empty()) return;
  const int64_t stepX = piece.ramps[0].dx, stepY = piece.ramps[1].dx;
  for (int64_t y = visible.firstRow; y < visible.endRow; ++y) {
    int64_t first = visible.firstColumn, last = visible.endColumn;
    if (!rowSpan(piece, y, first, last)) continue;
    int64_t u = piece.valueAt(0, first, y), v = piece.valueAt(1, first, y);
    uint32_t* dst = canvas.row(y);
    if (picture.linear) {
      for (int64_t x = first; x < last; ++x, u += stepX, v += stepY) {
        const int64_t su = u - kTexelHalf, sv = v - kTexelHalf;
        const int64_t tx = wholePart(su, kTexelBits), ty = wholePart(sv, kTexelBits);
        const int32_t left = bounds.clampX(tx), right = bounds.clampX(tx + 1);
        const uint32_t* upper = picture.pixels + int64_t(bounds.clampY(ty)) * picture.pitchInPixels;
        const uint32_t* lower = picture.pixels + int64_t(bounds.clampY(ty + 1)) * picture.pitchInPixels;
        const uint32_t wx = weightOf(su, kTexelBits);
        shade<kAdditive>(dst[x],
                         lerpTexels(lerpTexels(upper[left], upper[right], wx),
                                    lerpTexels(lower[left], lower[right], wx), weightOf(sv, kTexelBits)),
                         tint);
      }
    } else {
      for (int64_t x = first; x < last; ++x, u += stepX, v += stepY) {
        const int32_t tx = bounds.clampX(wholePart(u, kTexelBits)),
                      ty = bounds.clampY(wholePart(v, kTexelBits));
        shade<kAdditive>(dst[x], picture.pixels[int64_t(ty) * picture.pitchInPixels + tx], tint);
      }
    }
  }
}

template <bool kAdditive>
void drawTexturedPiece(Canvas& canvas, const Piece& piece, const SoftwareRasterizer::Picture& picture,
                       const TexelBounds& bounds, const Tint& tint) {
  const bool upright = piece.ramps[0].dy == 0 && piece.ramps[1].dx == 0;
  if (!upright) {
    drawTurned<kAdditive>(canvas, piece, picture, bounds, tint);
  } else if (picture.linear) {
    drawUprightLinear<kAdditive>(canvas, piece, picture, bounds, tint);
  } else {
    drawUprightNearest<kAdditive>(canvas, piece, picture, bounds, tint);
  }
}

inline uint32_t channelOf(int64_t value) {
  return static_cast<uint32_t>(std::min<int64_t>(std::max<int64_t>(value >> kColourBits, 0), 255));
}

void drawSolidPiece(Canvas& canvas, const Piece& piece) {
  const Visible visible = visiblePart(piece, canvas);
  if (visible.empty()) return;
  // A colour layer, a fade or an upright gradient has one colour a row.
  bool level = true;
  for (const Ramp& r : piece.ramps) level = level && r.dx == 0;
  const Tint untinted = tintOf({255, 255, 255, 255});
  std::vector<uint32_t>& row = canvas.rowCache[0];  // the row's colour, as texels
  const size_t columns = size_t(visible.endColumn - visible.firstColumn);
  if (level && row.size() < columns) row.resize(columns);
  uint32_t rowColour = 0;
  bool rowFilled = false;
  for (int64_t y = visible.firstRow; y < visible.endRow; ++y) {
    int64_t first = visible.firstColumn, last = visible.endColumn;
    if (!rowSpan(piece, y, first, last)) continue;
    uint32_t* dst = canvas.row(y);
    if (level) {
      const int64_t x = piece.anchorColumn;
      const uint32_t a = channelOf(piece.valueAt(3, x, y));
      if (a == 0) continue;
      const uint32_t colour = a << 24 | channelOf(piece.valueAt(0, x, y)) << 16 |
                              channelOf(piece.valueAt(1, x, y)) << 8 | channelOf(piece.valueAt(2, x, y));
      if (a == 255) {
        std::fill(dst + first, dst + last, colour);
        continue;
      }
      if (!rowFilled || colour != rowColour) {
        std::fill(row.begin(), row.begin() + std::ptrdiff_t(columns), colour);
        rowColour = colour, rowFilled = true;
      }
      shadeRows<false, false>(dst + first, row.data(), nullptr, size_t(last - first), 0, untinted);
      continue;
    }
    int64_t value[4], step[4];
    for (int k = 0; k < 4; ++k) value[k] = piece.valueAt(k, first, y), step[k] = piece.ramps[k].dx;
    for (int64_t x = first; x < last; ++x) {
      const uint32_t a = channelOf(value[3]);
      if (a != 0)
        blendInto<false>(dst[x],
                         (channelOf(value[0]) << 16) | (channelOf(value[1]) << 8) | channelOf(value[2]), a);
      for (int k = 0; k < 4; ++k) value[k] += step[k];
    }
  }
}

bool sameColour(SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// Whether the far corner is where the other three put it (within 1/64 pixel).
bool isParallelogram(const Corner p[4]) {
  return std::llabs(p[3].x - (p[1].x + p[2].x - p[0].x)) <= kSubpixels / 64 &&
         std::llabs(p[3].y - (p[1].y + p[2].y - p[0].y)) <= kSubpixels / 64;
}

// Whether the values at the four corners lie on one plane.
bool isAffine(const double v[4]) { return std::fabs(v[3] - (v[1] + v[2] - v[0])) <= 1.0 / kTexelGrid; }

// The quad's corners around it, and the corners of its two triangles as SDL
// draws them (sharing the bottom right to top left diagonal).
constexpr int kAround[4] = {0, 1, 3, 2};
constexpr int kTriangles[2][3] = {{0, 1, 2}, {2, 1, 3}};

}  // namespace

bool SoftwareRasterizer::canDrawInto(const SDL_Surface* surface) {
  return surface && surface->pixels && surface->format &&
         surface->format->format == SDL_PIXELFORMAT_ARGB8888 && surface->pitch % 4 == 0 &&
         (surface->flags & SDL_RLEACCEL) == 0;
}

SoftwareRasterizer::SoftwareRasterizer(SDL_Surface* target)
    : pixels_(static_cast<uint32_t*>(target->pixels)),
      pitchInPixels_(target->pitch / 4),
      width_(target->w),
      height_(target->h) {}

bool SoftwareRasterizer::drawTexturedQuad(const Picture& picture, BlendMode blend,
                                          const SDL_Vertex vertices[4]) {
  const SDL_Color colour = vertices[0].color;
  for (int i = 1; i < 4; ++i)
    if (!sameColour(vertices[i].color, colour)) return false;
  if (colour.a == 0) return true;  // transparent in either blend mode
  if (!picture.pixels || picture.width <= 0 || picture.height <= 0) return false;
  Corner p[4];
  double u[4], v[4];
  for (int i = 0; i < 4; ++i) {
    if (!snap(vertices[i].position, p[i])) return false;
    u[i] = std::round(double(vertices[i].tex_coord.x) * picture.width * kTexelGrid) / kTexelGrid;
    v[i] = std::round(double(vertices[i].tex_coord.y) * picture.height * kTexelGrid) / kTexelGrid;
  }
  // Set every piece up before drawing any, so a refusal leaves nothing drawn.
  Piece pieces[2];
  int count = 0;
  if (isParallelogram(p) && isAffine(u) && isAffine(v)) {
    const Corner around[4] = {p[kAround[0]], p[kAround[1]], p[kAround[2]], p[kAround[3]]};
    if (!makeShape(around, 4, pieces[0])) return true;  // no area
    if (!solveRamp(pieces[0], p, u, kTexelBits, pieces[0].ramps[0]) ||
        !solveRamp(pieces[0], p, v, kTexelBits, pieces[0].ramps[1]))
      return false;
    count = 1;
  } else {
    for (const auto& corners : kTriangles) {
      const Corner tp[3] = {p[corners[0]], p[corners[1]], p[corners[2]]};
      const double tu[3] = {u[corners[0]], u[corners[1]], u[corners[2]]};
      const double tv[3] = {v[corners[0]], v[corners[1]], v[corners[2]]};
      Piece& piece = pieces[count];
      if (!makeShape(tp, 3, piece)) continue;
      if (!solveRamp(piece, tp, tu, kTexelBits, piece.ramps[0]) ||
          !solveRamp(piece, tp, tv, kTexelBits, piece.ramps[1]))
        return false;
      ++count;
    }
  }
  const TexelBounds bounds = texelBounds(u, v, picture.width, picture.height);
  const Tint tint = tintOf(colour);
  Canvas canvas{pixels_, pitchInPixels_, width_, height_, columns_, rowCache_};
  for (int i = 0; i < count; ++i) {
    if (blend == BlendMode::Additive) {
      drawTexturedPiece<true>(canvas, pieces[i], picture, bounds, tint);
    } else {
      drawTexturedPiece<false>(canvas, pieces[i], picture, bounds, tint);
    }
  }
  return true;
}

bool SoftwareRasterizer::drawSolidQuad(const SDL_Vertex vertices[4]) {
  bool visible = false;
  for (int i = 0; i < 4; ++i) visible = visible || vertices[i].color.a != 0;
  if (!visible) return true;
  Corner p[4];
  double channels[4][4];  // channel, corner: the level plus a half, so that ramps round
  for (int i = 0; i < 4; ++i) {
    if (!snap(vertices[i].position, p[i])) return false;
    const SDL_Color& c = vertices[i].color;
    channels[0][i] = c.r + 0.5, channels[1][i] = c.g + 0.5, channels[2][i] = c.b + 0.5,
    channels[3][i] = c.a + 0.5;
  }
  bool affine = isParallelogram(p);
  for (const auto& channel : channels) affine = affine && isAffine(channel);
  Piece pieces[2];
  int count = 0;
  if (affine) {
    const Corner around[4] = {p[kAround[0]], p[kAround[1]], p[kAround[2]], p[kAround[3]]};
    if (!makeShape(around, 4, pieces[0])) return true;
    for (int k = 0; k < 4; ++k)
      if (!solveRamp(pieces[0], p, channels[k], kColourBits, pieces[0].ramps[k])) return false;
    count = 1;
  } else {
    for (const auto& corners : kTriangles) {
      const Corner tp[3] = {p[corners[0]], p[corners[1]], p[corners[2]]};
      Piece& piece = pieces[count];
      if (!makeShape(tp, 3, piece)) continue;
      for (int k = 0; k < 4; ++k) {
        const double tc[3] = {channels[k][corners[0]], channels[k][corners[1]], channels[k][corners[2]]};
        if (!solveRamp(piece, tp, tc, kColourBits, piece.ramps[k])) return false;
      }
      ++count;
    }
  }
  Canvas canvas{pixels_, pitchInPixels_, width_, height_, columns_, rowCache_};
  for (int i = 0; i < count; ++i) drawSolidPiece(canvas, pieces[i]);
  return true;
}

}  // namespace engine

#pragma once
// Draws the renderer's quads straight into the pixels of a 32-bit ARGB
// surface, for the headless target. SDL's software renderer turns every
// textured quad into its own scaled copy (through temporaries, re-preparing
// its blitter for each colour) and a turned one into a slow per-triangle
// blitter; this draws each quad in one pass over the pixels it covers.
//
// Rules, the same for every quad:
// - A pixel is drawn when its centre (x + 0.5, y + 0.5) lies inside the quad;
//   a centre exactly on an edge belongs to the quad only when the edge is a
//   top or a left one, so quads sharing an edge never both draw a pixel and
//   leave no gap. Corners are snapped to 1/256 pixel.
// - Texture and colour are mapped affinely from the whole quad, whatever part
//   of it lies on the target, so a quad reaching past the target draws what
//   it would on a larger one, pixel for pixel.
// - Linear sampling interpolates between texel centres; nearest takes the
//   texel the mapped position falls in. Either stays inside the texel
//   rectangle the quad's texture coordinates span (its picture's frame on an
//   atlas page), so neighbours on a page never bleed in.
// - The colour modulates each channel as channel · mod / 255; blending is as
//   BlendMode documents, each result rounded to the nearest level.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/rendering/Renderer.h"

namespace engine {

class SoftwareRasterizer {
 public:
  // The texels a quad reads: rows of ARGB8888 values.
  struct Picture {
    const uint32_t* pixels = nullptr;
    int pitchInPixels = 0;
    int width = 0, height = 0;
    bool linear = true;  // else nearest
  };
  // Where a column of an upright quad samples: two texels and the weight of the second.
  struct Column {
    int32_t texel0, texel1;
    uint32_t weight;
  };

  // Whether quads can be drawn into `surface`'s pixels (32-bit ARGB, not RLE).
  static bool canDrawInto(const SDL_Surface* surface);
  // `target` stays the caller's and must outlive the rasteriser.
  explicit SoftwareRasterizer(SDL_Surface* target);

  // One quad of four vertices in the renderer's corner order (bottom left,
  // bottom right, top left, top right), in target pixels, texture
  // coordinates normalised to the picture. False, with nothing drawn, for a
  // quad this cannot draw exactly (corners differing in colour, corners
  // farther than a million pixels, a mapping that degenerates): the caller
  // draws it some other way.
  bool drawTexturedQuad(const Picture& picture, BlendMode blend, const SDL_Vertex vertices[4]);
  // An untextured quad, alpha-blended, its colour interpolated between the
  // corners. False, with nothing drawn, as above.
  bool drawSolidQuad(const SDL_Vertex vertices[4]);

 private:
  uint32_t* pixels_;
  int pitchInPixels_;
  int width_, height_;

  // Per-quad tables, kept from quad to quad so drawing allocates nothing.
  std::vector<Column> columns_;
  // Two texture rows interpolated across the quad's columns.
  std::vector<uint32_t> rowCache_[2];
};

}  // namespace engine

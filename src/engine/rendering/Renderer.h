#pragma once
// Draws the scene as batched textured triangles through SDL's 2D renderer.
// The same code runs in a window (any SDL backend) and headless (SDL's
// software renderer on an offscreen surface, see OffscreenTarget).
//
// Callers work in engine points (origin bottom left, y up); the renderer turns
// them into SDL pixels (origin top left, y down). Consecutive quads that share
// a texture and a blend mode go out as one SDL_RenderGeometry call, whatever
// their colours: the pictures of one atlas page batch together.
//
// Quads wholly off the target are dropped. On an OffscreenTarget the batches
// are drawn by our own SoftwareRasterizer straight into the target's pixels
// (SDL's software renderer pays per quad and per colour); a quad it cannot
// draw goes through SDL in its place in the order. Elsewhere a quad that
// covers much of the target and reaches past it is cut to the visible part
// (geometry and texture coordinates), so no frame pays for pixels nobody
// sees.
#include <SDL.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"

namespace engine {

class SoftwareRasterizer;
class Texture;

enum class BlendMode {
  Alpha,     // straight alpha: dst = src·a + dst·(1 − a)
  Additive,  // glows: dst = src·a + dst
};

class Renderer {
 public:
  // `sdl` stays owned by the caller and must outlive the renderer.
  // `viewSizeInPoints` is the window in points; one point covers
  // `pixelsPerPoint` pixels of the SDL output.
  Renderer(SDL_Renderer* sdl, Size viewSizeInPoints, float pixelsPerPoint = 1.0f);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  SDL_Renderer* sdlRenderer() const { return sdl_; }
  Size getViewSize() const { return viewSize_; }
  float getPixelsPerPoint() const { return pixelsPerPoint_; }
  // For a resized window.
  void setViewSize(Size viewSizeInPoints, float pixelsPerPoint);

  // Clears the target and resets the statistics.
  void beginFrame(Color4B clear);

  // Corners in world points, in the order bottom left, bottom right, top left,
  // top right; `uv` in the same order, normalised (0,0 = the texture's top left).
  // `color` modulates the texture (tint in rgb, opacity in a).
  // A null texture, or one whose pixels are gone, draws nothing.
  void drawQuad(Texture* texture, const Vec2 corners[4], const Vec2 uv[4], Color4B color,
                BlendMode blend = BlendMode::Alpha);
  // Untextured, alpha-blended, one colour per corner (same corner order).
  void drawSolidQuad(const Vec2 corners[4], const Color4B colors[4]);

  // On by default; off draws large quads whole (for comparisons and
  // measurements). Our own rasteriser never needs the cut.
  void setCutsLargeQuads(bool cut) { cutsLargeQuads_ = cut; }
  bool cutsLargeQuads() const { return cutsLargeQuads_; }
  // Whether batches are drawn by our own rasteriser (on an OffscreenTarget,
  // unless turned off: SDL then draws them, for comparisons and measurements).
  bool drawsInSoftware() const { return software_ != nullptr && softwareOn_; }
  void setDrawsInSoftware(bool on);

  // Sends the pending batch to SDL.
  void flush();
  // Flushes and, when the target is a window, presents it.
  void endFrame();

  // Saves what has been drawn so far in this frame as a PNG; call it before
  // endFrame when on a window (a presented back buffer is undefined).
  bool saveScreenshot(const std::string& pngPath);
  // One pixel of the target, in SDL pixels (origin top left); flushes first.
  // Transparent black when the read fails.
  Color4B readPixel(int xPixels, int yPixels);

  // Counted since the last beginFrame: after endFrame, the whole last frame.
  int drawCalls() const { return drawCalls_; }
  size_t verticesDrawn() const { return verticesDrawn_; }

  // Engine points to SDL pixels.
  SDL_FPoint toPixels(Vec2 point) const {
    return {point.x * pixelsPerPoint_, outputHeightPixels_ - point.y * pixelsPerPoint_};
  }

 private:
  // Starts a new batch when the texture or the blend mode changes.
  void useBatch(SDL_Texture* texture, BlendMode blend);
  SDL_Vertex* appendQuad();
  void appendQuad(const SDL_FPoint position[4], const SDL_FPoint uv[4], SDL_Color color);
  // Appends the part of a large quad that lies on the target.
  void appendVisiblePart(SDL_Texture* texture, const SDL_FPoint position[4], const SDL_FPoint uv[4],
                         SDL_Color color);
  void growIndices(size_t quads);
  // Draws the pending batch with our rasteriser; quads it refuses go to SDL.
  void flushInSoftware();
  void submitToSdl(const SDL_Vertex* vertices, size_t quads);

  SDL_Renderer* sdl_;
  Size viewSize_;
  float pixelsPerPoint_;
  float outputHeightPixels_;
  bool softwareRenderer_ = false;  // samples whole texels: cuts follow texel edges
  bool cutsLargeQuads_ = true;
  std::unique_ptr<SoftwareRasterizer> software_;  // on an OffscreenTarget
  bool softwareOn_ = true;

  // The pending batch. The buffers keep their capacity from frame to frame.
  SDL_Texture* batchTexture_ = nullptr;
  BlendMode batchBlend_ = BlendMode::Alpha;
  // Only the first vertexCount_ entries belong to the batch; the vector never
  // shrinks, so filling it costs no allocation and no clearing.
  std::vector<SDL_Vertex> vertices_;
  size_t vertexCount_ = 0;
  // Quad i uses 4i + {0, 1, 2, 2, 1, 3}; shared by every batch.
  std::vector<int> indices_;

  int drawCalls_ = 0;
  size_t verticesDrawn_ = 0;
};

// An offscreen surface with SDL's software renderer on it: the headless target
// of the host and of the tests. Needs no display.
class OffscreenTarget {
 public:
  OffscreenTarget(int widthPixels, int heightPixels);
  ~OffscreenTarget();
  OffscreenTarget(const OffscreenTarget&) = delete;
  OffscreenTarget& operator=(const OffscreenTarget&) = delete;

  // False (with a log line) when the surface or the renderer could not be made.
  bool isValid() const { return renderer_ != nullptr; }
  SDL_Renderer* sdlRenderer() const { return renderer_; }
  SDL_Surface* surface() const { return surface_; }
  // The surface of the live target whose renderer `renderer` is, or null.
  static SDL_Surface* surfaceOf(const SDL_Renderer* renderer);
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  int width_, height_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
};

}  // namespace engine

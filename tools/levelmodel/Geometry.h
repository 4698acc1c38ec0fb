#pragma once
// Where each level object's body is, in design points, as the game builds it.
#include <optional>
#include <string>
#include <vector>

#include "LevelFile.h"
#include "Pictures.h"

namespace levels {

constexpr double kDesignWidth = 480;
constexpr double kDesignHeight = 320;
// A line or patrol segment is sampled in at most this many steps: one within
// the design needs a few hundred, and one between far-off hostile
// coordinates must not be walked point by point.
constexpr double kMostSamplesPerSegment = 4096;

// A rectangle turned counter-clockwise by `angle` degrees about its centre.
struct Box {
  Vec centre;
  double halfWidth = 0, halfHeight = 0;
  double angle = 0;

  // Distance from p to the box's outline, 0 inside.
  double distanceTo(Vec p) const;
  // The axis-aligned rectangle around the turned box.
  void bounds(double& left, double& bottom, double& right, double& top) const;
};

struct Rect {
  double left, bottom, right, top;
  const char* name;
  bool overlaps(double l, double b, double r, double t) const {
    return l < right && r > left && b < top && t > bottom;
  }
};

// The corners of the 480 x 320 design where the HUD sits: the level name
// (top left), the atom counter and the pause button (top right) and the
// power-up button with its icons (bottom right), with their touch areas.
const std::vector<Rect>& hudCorners();

// The body radius of the player and of enemies, in points: "crystalStar.png" width x 1.2.
double orbRadius(const Pictures& pictures);

// The body of a wall, door, force field, key, atom or portal; nothing for the others.
std::optional<Box> bodyBox(const Element& e, const Pictures& pictures);

// Bounding rectangle of a decoration picture (its centre and scaled size).
Box decorationBox(const Element& e, const Pictures& pictures);

double distance(Vec a, Vec b);

}  // namespace levels

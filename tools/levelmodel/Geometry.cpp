/*
 * Turns level elements into boxes and circles in design points, taking sizes from their pictures,
 * and measures distances to them. A Box keeps its centre, half-extents and turn; distanceTo works
 * in the box's own axes, while bounds gives the upright rectangle that the edge and HUD tests
 * need.
 */
#include "Geometry.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Angles.h"
#include "levelformat/LevelAttributeValues.h"

namespace levels {

double distance(Vec a, Vec b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Turns p back by the box's angle, so the box can be treated as upright, then measures how far p
// sticks out on each axis. For half-extents 10 x 5 turned 90 degrees and p 12 above the centre, lx
// is 12 and ly 0, so the distance is 2.
double Box::distanceTo(Vec p) const {
  const double c = std::cos(-angle * engine::kRadiansPerDegreeDouble),
               s = std::sin(-angle * engine::kRadiansPerDegreeDouble);
  const double dx = p.x - centre.x, dy = p.y - centre.y;
  const double lx = dx * c - dy * s, ly = dx * s + dy * c;
  const double ox = std::max(0.0, std::fabs(lx) - halfWidth), oy = std::max(0.0, std::fabs(ly) - halfHeight);
  return std::hypot(ox, oy);
}

// The absolute cosine and sine make this hold for any turn: half-extents 10 x 5 at 90 degrees
// become 5 x 10.
void Box::bounds(double& left, double& bottom, double& right, double& top) const {
  const double c = std::fabs(std::cos(angle * engine::kRadiansPerDegreeDouble)),
               s = std::fabs(std::sin(angle * engine::kRadiansPerDegreeDouble));
  const double ex = halfWidth * c + halfHeight * s, ey = halfWidth * s + halfHeight * c;
  left = centre.x - ex;
  right = centre.x + ex;
  bottom = centre.y - ey;
  top = centre.y + ey;
}

const std::vector<Rect>& hudCorners() {
  static const std::vector<Rect> corners = {
      {0, 292, 70, 320, "the level name (top left)"},
      {290, 284, 480, 320, "the atom counter and the pause button (top right)"},
      {425, 0, 480, 55, "the power-up button (bottom right)"},
  };
  return corners;
}

// A picture without a positive width counts as 8 wide, which gives a radius of 9.6.
double orbRadius(const Pictures& pictures) {
  const double width = pictures.sizeOf("crystalStar.png").width;
  return (width > 0 ? width : 8) * 1.2;
}

// Empty both for kinds without a body and for pictures without a positive width, so callers must
// test the result.
std::optional<Box> bodyBox(const Element& e, const Pictures& pictures) {
  auto sized = [&](const std::string& picture, double angle, double factor) -> std::optional<Box> {
    const PictureSize size = pictures.sizeOf(picture);
    if (size.width <= 0) return std::nullopt;
    return Box{{e.x, e.y}, size.width / 2 * factor, size.height / 2 * factor, angle};
  };
  switch (e.kind) {
    case ElementKind::Wall:
      return sized(levelfile::wallPicture(e.image), e.angle, 1);
    case ElementKind::Door:
      return sized("wall.png", e.angle, 1);
    case ElementKind::ForceField:
      return sized(e.image, e.angle, 1);
    case ElementKind::Key:
      return sized(e.image, e.angle, 1);
    // An atom's box takes its picture's full width and height as half-extents.
    case ElementKind::Atom:
      return sized("atom_center.png", 0, 2);
    case ElementKind::Portal:
      return sized("orbDot.png", 0, 1);
    default:
      return std::nullopt;
  }
}

// A galaxy keeps its angle here; any other decoration is boxed upright.
Box decorationBox(const Element& e, const Pictures& pictures) {
  const PictureSize size = pictures.sizeOf(e.image);
  return Box{{e.x, e.y},
             size.width / 2 * e.scale,
             size.height / 2 * e.scale,
             e.kind == ElementKind::Galaxy ? e.angle : 0};
}

}  // namespace levels

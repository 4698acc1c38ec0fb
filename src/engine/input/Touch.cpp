#include "engine/input/Touch.h"

#include "engine/director/Director.h"

namespace engine {

namespace {
// The view's origin is the top left, the engine's the bottom left; both count window points.
Vec2 viewToEngine(Vec2 viewPoint) {
  return {viewPoint.x, Director::shared().getWinSize().height - viewPoint.y};
}
}  // namespace

Vec2 Touch::getLocation() const { return viewToEngine(current_); }
Vec2 Touch::getPreviousLocation() const { return viewToEngine(previous_); }
Vec2 Touch::getStartLocation() const { return viewToEngine(start_); }

}  // namespace engine

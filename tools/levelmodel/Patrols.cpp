/*
 * Plays a patrol forward frame by frame and works out the step to feed it for enemies. The track
 * holds one position per frame from the start position on; without patrol points the position
 * repeats.
 */
#include "Patrols.h"

#include <algorithm>

#include "Geometry.h"
#include "app/GameMode.h"

namespace levels {

std::vector<Vec> patrolTrack(const Element& e, double step, int frames) {
  std::vector<Vec> track;
  Vec at{e.x, e.y};
  int index = 0, direction = 1;
  const auto& points = e.points;
  for (int f = 0; f < frames; ++f) {
    track.push_back(at);
    if (points.empty()) continue;
    if (distance(at, points[static_cast<size_t>(index)]) < 10) {
      index += direction;
      if (index < 0 || index >= static_cast<int>(points.size())) {
        if (e.patrol == "Circular") {
          index = 0;
        } else {
          direction = -direction;
          // Undoes the overshoot and goes one further: past the end of 3 points, index 3 becomes
          // 1. With a single point, the clamp brings -1 back to 0.
          index += 2 * direction;
          index = std::clamp(index, 0, static_cast<int>(points.size()) - 1);
        }
      }
    }
    const Vec to = points[static_cast<size_t>(index)];
    const double d = distance(at, to);
    if (d > 1e-9) {
      at.x += (to.x - at.x) / d * step;
      at.y += (to.y - at.y) / d * step;
    }
  }
  return track;
}

double enemyPatrolStep(int kind, int gameMode) {
  const double modeFactor = gameMode == kGameModeEasy ? 0.9 : gameMode == kGameModeHard ? 1.1 : 1.0;
  // At 32 points a metre a plain enemy moves about 0.85 points a frame.
  return 0.5 * 3.2 * (kind == 2 ? 1.3 : 1.0) * modeFactor * kDesignPointsPerMetre / 60;
}

}  // namespace levels

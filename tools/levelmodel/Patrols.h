#pragma once
// Where a patrolling enemy or drifting atom is, frame by frame, as the game
// moves it: toward its next patrol point, turning 10 points short of it,
// round and round ("Circular") or back and forth.
#include <vector>

#include "LevelFile.h"
#include "app/DesignMetres.h"

namespace levels {

// Positions from its start, one a frame, moving `step` points a frame.
std::vector<Vec> patrolTrack(const Element& e, double step, int frames);

// Points a frame an enemy of `kind` patrols at (half its speed) in mode 13, 14 or 15.
double enemyPatrolStep(int kind, int gameMode);

// The player's orb runs its trail at 1.2 x 3.2 m/s, 32 points a metre: points a frame.
constexpr double kOrbStepPerFrame = 1.2 * 3.2 * kDesignPointsPerMetre / 60;

}  // namespace levels

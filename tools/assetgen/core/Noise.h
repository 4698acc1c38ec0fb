#pragma once

#include <cstdint>

namespace assetgen {

// Smooth 2-D value noise in [0, 1], a pure function of position and seed, so a
// nebula looks the same at every resolution it is drawn for.
double valueNoise(double x, double y, uint32_t seed);
// Fractal sum of `octaves` noise layers, normalised to [0, 1].
double fractalNoise(double x, double y, uint32_t seed, int octaves, double persistence = 0.5);
// Hash of an integer lattice point to [0, 1).
double latticeHash(int x, int y, uint32_t seed);

}  // namespace assetgen

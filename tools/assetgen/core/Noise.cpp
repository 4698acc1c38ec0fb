/*
 * Makes repeatable noise by hashing integer grid points, blending the four around a position, and
 * summing such layers at rising frequency.
 */
#include "core/Noise.h"

#include <cmath>

namespace assetgen {

double latticeHash(int x, int y, uint32_t seed) {
    // Unsigned arithmetic wraps by definition, so negative coordinates are fine.
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return (h & 0xffffff) / 16777216.0;
}

double valueNoise(double x, double y, uint32_t seed) {
    // Floor, not truncation: -0.25 belongs to cell -1 at offset 0.75.
    double fx = std::floor(x), fy = std::floor(y);
    int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    double tx = x - fx, ty = y - fy;
    // Eased offsets have zero slope at the grid points, so neighbouring cells join without
    // creases.
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    double a = latticeHash(ix, iy, seed), b = latticeHash(ix + 1, iy, seed);
    double c = latticeHash(ix, iy + 1, seed), d = latticeHash(ix + 1, iy + 1, seed);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

double fractalNoise(double x, double y, uint32_t seed, int octaves, double persistence) {
    double sum = 0, amplitude = 1, norm = 0, freq = 1;
    for (int i = 0; i < octaves; ++i) {
        sum += amplitude * valueNoise(x * freq, y * freq, seed + 101u * static_cast<uint32_t>(i));
        norm += amplitude;
        amplitude *= persistence;
        freq *= 2.03;
    }
    // Dividing by the summed amplitudes (1.75 for three octaves at 0.5) restores the range;
    // `octaves` must be at least 1.
    return sum / norm;
}

}  // namespace assetgen

#pragma once

#include <array>
#include <cmath>

namespace assetgen {

// The game's three resource directories and the factor each one draws the
// 480 x 320 design at (the design numerators of the game's screen classes).
struct ScreenClass {
    const char* directory;
    double factor;

    // Pixel size for a design size; every picture rounds the same way, so the
    // three directories keep 1 : 2.1333 : 4.2667 within half a pixel.
    int pixels(double designPoints) const {
        return std::max(1, static_cast<int>(std::lround(designPoints * factor)));
    }
};

inline const std::array<ScreenClass, 3>& screenClasses() {
    static const std::array<ScreenClass, 3> classes = {{
        {"IPhone", 1.0},
        {"IPad", 32.0 / 15.0},
        {"IPadHD", 64.0 / 15.0},
    }};
    return classes;
}

}  // namespace assetgen

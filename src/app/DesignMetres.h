#pragma once
// The physics world is measured in metres of the 480 x 320 design: 32 design
// points to the metre, whatever the screen (drawn, a metre is
// GameData.PtmRatio points). 32 is a power of two, so `x / 32` and
// `x * (1 / 32)` give the same float.
constexpr float kDesignPointsPerMetre = 32.0f;

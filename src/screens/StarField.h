#pragma once
// The twinkling star field behind the menu screens: one sprite per star, each
// fading between two brightnesses at its own pace for ever.
namespace engine {
class Node;
}

// Adds the stars to `screen` at z-order `z` (the credits put them at 1).
void addStars(engine::Node* screen, int z = 0);

// The big galaxy behind the menu screens: galaxy2.png at 7.5 times its size,
// centred on the window, at z-order 0. Nothing when the picture is missing.
void addGalaxyBackdrop(engine::Node* screen);

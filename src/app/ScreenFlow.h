#pragma once
// The screens a lower layer opens without knowing the layers above it: start-up
// (app/) opens the loading screen or a level, and a level (level/) ends on the
// level-completed screen or goes back to the level menu. Declared here, at the
// bottom of the game, and defined once by the screens (screens/ScreenFlow.cpp),
// the top, as the platform bridge is declared in app/ and defined by the
// platform; so app/ and level/ include no screen, and level/ is included only
// from above. Each returns null when the screen cannot be built.
#include <string>

namespace engine {
class Scene;
}
struct LevelResult;

namespace screenflow {

// The first screen of a normal start.
engine::Scene* loadingScreen();
// The level scene of one part, e.g. "Adventures/2/5.1" (no ".xml").
engine::Scene* levelScreen(const std::string& partPath);
// What follows the exit door: the result's screen.
engine::Scene* levelCompletedScreen(const LevelResult& result);
// The level menu of the current zone (the pause menu's way out).
engine::Scene* levelMenuScreen();

}  // namespace screenflow

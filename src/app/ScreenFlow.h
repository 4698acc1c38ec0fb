#pragma once
// Every screen the game changes to, by what it is, for whoever opens it:
// start-up (app/) opens the loading screen or a level, a level (level/) ends
// on the level-completed screen or goes back to the level menu, and the
// screens lead to one another. Declared here, at the bottom of the game, and
// defined once by the screens (screens/ScreenFlow.cpp), the top, as the
// platform bridge is declared in app/ and defined by the platform; so app/ and
// level/ include no screen, and no screen includes another to open it. Each
// returns null when the screen cannot be built.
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
// The level menu of the current zone (CurrentWorld).
engine::Scene* levelMenuScreen();
// The title screen with the mode choice.
engine::Scene* titleScreen();
// The zone menu.
engine::Scene* zoneMenuScreen();
engine::Scene* settingsScreen();
engine::Scene* instructionsScreen();
engine::Scene* creditsScreen();

}  // namespace screenflow

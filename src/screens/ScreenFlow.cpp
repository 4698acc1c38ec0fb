// The screens behind app/ScreenFlow.h.
#include "app/ScreenFlow.h"

#include "level/LevelScene.h"
#include "screens/CreditsScene.h"
#include "screens/InstructionScene.h"
#include "screens/LevelCompletedScene.h"
#include "screens/LoadingScene.h"
#include "screens/MenuScene.h"
#include "screens/SettingsScene.h"
#include "screens/SplashScene.h"
#include "screens/WorldMenuScene.h"

namespace screenflow {

engine::Scene* loadingScreen() { return LoadingScene::scene(); }

engine::Scene* levelScreen(const std::string& partPath) { return LevelScene::scene(partPath); }

// The screen keeps its own copy of the result, so the reference need only be valid during this
// call.
engine::Scene* levelCompletedScreen(const LevelResult& result) { return LevelCompletedScene::scene(result); }

// Takes no zone: the menu reads GameData.CurrentWorld while it is being built, so that must be set
// before the call.
engine::Scene* levelMenuScreen() { return MenuScene::scene(); }

engine::Scene* titleScreen() { return SplashScene::scene(); }

// LevelCompletedScene sets the start page and the current zone before it calls this.
engine::Scene* zoneMenuScreen() { return WorldMenuScene::scene(); }

engine::Scene* settingsScreen() { return SettingsScene::scene(); }

engine::Scene* instructionsScreen() { return InstructionScene::scene(); }

engine::Scene* creditsScreen() { return CreditsScene::scene(); }

}  // namespace screenflow

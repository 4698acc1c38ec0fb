// The screens behind app/ScreenFlow.h.
#include "app/ScreenFlow.h"

#include "level/LevelScene.h"
#include "screens/LevelCompletedScene.h"
#include "screens/LoadingScene.h"
#include "screens/MenuScene.h"

namespace screenflow {

engine::Scene* loadingScreen() { return LoadingScene::scene(); }

engine::Scene* levelScreen(const std::string& partPath) { return LevelScene::scene(partPath); }

engine::Scene* levelCompletedScreen(const LevelResult& result) { return LevelCompletedScene::scene(result); }

engine::Scene* levelMenuScreen() { return MenuScene::scene(); }

}  // namespace screenflow

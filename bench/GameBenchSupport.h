#pragma once
// The game headless for the game benchmarks: a software-rendered target of
// the window's size, silent audio, a store in a scratch folder, the shipped
// level parts from the resources, and a finger that draws paths the way the
// soak does.
#include <SDL.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "app/GameData.h"
#include "app/GameMode.h"
#include "app/PartPath.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/director/Director.h"
#include "engine/director/TransitionFade.h"
#include "engine/files/FileUtils.h"
#include "engine/nodes/Scene.h"
#include "engine/rendering/Renderer.h"
#include "engine/rendering/TextureCache.h"
#include "level/LevelScene.h"
#include "platform/DataDirectory.h"

#include "DrawnPath.h"

namespace gamebench {

struct Part {
  int zone = 0, level = 0, part = 0;
  std::string path() const { return levelPartPath(zone, level, part); }
  std::string name() const { return std::to_string(zone) + "/" + std::to_string(level) + "." + std::to_string(part); }
  uintmax_t bytes = 0;
};

inline std::string resources() { return HALCYRA_DEFAULT_RESOURCES; }

// "L.P.xml" in numbered zone folders, in zone, level, part order.
inline std::vector<Part> shippedParts() {
  namespace fs = std::filesystem;
  std::vector<Part> parts;
  std::error_code error;
  for (const auto& zoneDir : fs::directory_iterator(resources() + "/Adventures", error)) {
    const int zone = std::atoi(zoneDir.path().filename().c_str());
    if (!zoneDir.is_directory() || zone <= 0) continue;
    for (const auto& file : fs::directory_iterator(zoneDir.path(), error)) {
      Part p;
      char tail[8] = {0};
      p.zone = zone;
      if (std::sscanf(file.path().filename().c_str(), "%d.%d.%7s", &p.level, &p.part, tail) == 3 &&
          std::strcmp(tail, "xml") == 0 && p.level > 0 && p.part > 0) {
        p.bytes = fs::file_size(file.path(), error);
        parts.push_back(p);
      }
    }
  }
  std::sort(parts.begin(), parts.end(), [](const Part& a, const Part& b) {
    return std::tie(a.zone, a.level, a.part) < std::tie(b.zone, b.level, b.part);
  });
  return parts;
}

// Brought up once per process; the window size is fixed by the first call.
class Game {
 public:
  static Game& shared(int width = 480, int height = 320) {
    static Game game(width, height);
    return game;
  }

  engine::OffscreenTarget& target() { return *target_; }
  int width() const { return width_; }
  int height() const { return height_; }

  // The part's whole level scene, running (the previous one replaced).
  LevelScene* start(const Part& part) {
    // Each part plays the same whatever ran before it in the process: the
    // paths drawn and the game's own random draws start afresh from the part.
    const uint32_t seed = static_cast<uint32_t>(part.zone * 10000 + part.level * 100 + part.part);
    path_.seed(seed);
    engine::Random::shared().seed(seed);
    GameData.CurrentWorld = part.zone;
    GameData.CurrentLevel = part.level;
    GameData.CurrentPart = part.part;
    engine::Scene* scene = LevelScene::scene(part.path());
    if (!scene) return nullptr;
    engine::Director::shared().replaceScene(scene);
    frames(2);
    return dynamic_cast<LevelScene*>(scene->getChildByTag(LevelScene::kLevelLayerTag));
  }

  // The level layer now running, or coming in through a fade; null between levels.
  static LevelScene* currentLayer() {
    engine::Scene* scene = engine::Director::shared().getRunningScene();
    if (auto* fade = dynamic_cast<engine::TransitionFade*>(scene)) scene = fade->incomingScene();
    return scene ? dynamic_cast<LevelScene*>(scene->getChildByTag(LevelScene::kLevelLayerTag)) : nullptr;
  }

  void leave() {
    engine::Director::shared().replaceScene(engine::Scene::create());
    frames(2);
  }

  static void frames(int count) {
    engine::Director& director = engine::Director::shared();
    for (int i = 0; i < count; ++i) {
      director.tick(1.0 / 60);
      director.endFrame();
    }
  }

  // Called once a frame: a drawn path across the window every two seconds.
  void drawPaths(int frame) { path_.input(frame % 120); }

 private:
  Game(int width, int height) : width_(width), height_(height), path_(width, height) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);  // the window benchmark may name a real one
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    char pattern[] = "/tmp/halcyra-game-bench-XXXXXX";
    data_ = mkdtemp(pattern) ? pattern : "/tmp";
    setDataDirectory(data_);
    engine::setLogLevel(engine::LogLevel::Error);
    engine::FileUtils::shared().setResourceRoot(resources());
    engine::AudioEngine::shared().init(false);
    engine::Director::shared().setWinSize(engine::Size(static_cast<float>(width), static_cast<float>(height)));
    target_ = std::make_unique<engine::OffscreenTarget>(width, height);
    engine::TextureCache::shared().setRenderer(target_->sdlRenderer());
    GameData.setDeviceSize(engine::Size(static_cast<float>(width), static_cast<float>(height)));
    GameData.GameMode = kGameModeMedium;
    engine::Director::shared().runWithScene(engine::Scene::create());
  }

  int width_, height_;
  DrawnPath path_;
  std::string data_;
  std::unique_ptr<engine::OffscreenTarget> target_;
};

}  // namespace gamebench

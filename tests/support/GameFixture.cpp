/*
 * Brings up the game's surroundings in a fixed order: clean engine, data directory, resources,
 * audio, then the window with its offscreen renderer. Teardown takes them down again, nodes first.
 */
#include "support/GameFixture.h"

#include <cstdlib>

#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/rendering/Renderer.h"
#include "engine/rendering/TextureCache.h"
#include "platform/DataDirectory.h"

namespace gametest {

void GameFixture::SetUp() {
  EngineFixture::SetUp();
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  ASSERT_FALSE(dataDir().empty());
  setDataDirectory(dataDir());
  engine::FileUtils::shared().clearSearchPaths();
  engine::FileUtils::shared().setResourceRoot(HALCYRA_RESOURCES_DIR);
  engine::AudioEngine::shared().init(false);
  setWindow(480, 320);
}

void GameFixture::setWindow(float width, float height) {
  engine::Director::shared().setWinSize(engine::Size(width, height));
  // Textures belong to the renderer that made them, so they go before the old target is replaced.
  engine::TextureCache::shared().removeAll();
  target_ = std::make_unique<engine::OffscreenTarget>(static_cast<int>(width), static_cast<int>(height));
  ASSERT_TRUE(target_->isValid());
  engine::TextureCache::shared().setRenderer(target_->sdlRenderer());
}

void GameFixture::TearDown() {
  EngineFixture::TearDown();
  engine::TextureCache::shared().removeAll();
  // The cache lets go of the renderer before the target that owns it is destroyed.
  engine::TextureCache::shared().setRenderer(nullptr);
  target_.reset();
  engine::AudioEngine::shared().shutdown();
}

}  // namespace gametest

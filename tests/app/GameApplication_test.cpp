// Launch and the life cycle of the application object, as the host drives it.
#include "app/GameApplication.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/GameData.h"
#include "app/SQLiteDatabase.h"
#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "engine/nodes/Scene.h"
#include "screens/LoadingScene.h"
#include "support/GameFixture.h"

namespace {

class GameApplicationTest : public gametest::GameFixture {
 protected:
  // Gives the loading screen only when it is the single child of the running scene; with no scene,
  // more children or another type it gives null, which the test then reports.
  LoadingScene* runningLoadingScreen() {
    engine::Scene* scene = engine::Director::shared().getRunningScene();
    if (!scene || scene->getChildrenCount() != 1) return nullptr;
    return dynamic_cast<LoadingScene*>(scene->getChildren()[0]);
  }
};

TEST_F(GameApplicationTest, LaunchOpensTheStoreFixesTheMetricsAndShowsTheLoadingScreen) {
  GameApplication app;
  // Switched on beforehand, so the check further down shows that launching switches the statistics
  // off.
  engine::Director::shared().setDisplayStats(true);
  ASSERT_TRUE(app.applicationDidFinishLaunching());

  EXPECT_TRUE(std::filesystem::exists(dataDir() + "/game.db"));
  EXPECT_EQ(GameData.Atoms, 300) << "a new store starts the player with 300 atoms";
  EXPECT_TRUE(GameData.MusicOn);
  EXPECT_EQ(GameData.GameMode, 13);
  EXPECT_FLOAT_EQ(GameData.Scale, 1.0f);
  EXPECT_EQ(GameData.ResourceDir, "IPhone/");

  engine::Director& director = engine::Director::shared();
  EXPECT_FALSE(director.isDisplayStats());
  // A sixtieth of a second per frame.
  EXPECT_DOUBLE_EQ(director.getAnimationInterval(), 0.016666666666666666);
  EXPECT_FLOAT_EQ(director.getContentScaleFactor(), 1.0f);
  EXPECT_NE(runningLoadingScreen(), nullptr) << "every launch starts on the loading screen";
}

TEST_F(GameApplicationTest, BackgroundPausesMusicAndSendsOneRatingEventForegroundResumes) {
  GameApplication app;
  ASSERT_TRUE(app.applicationDidFinishLaunching());
  engine::AudioEngine& audio = engine::AudioEngine::shared();
  audio.playBackgroundMusic("Audio/Ominous Intro.mp3", true);
  // Music must really be playing here, or the paused check after entering the background would
  // prove nothing.
  ASSERT_TRUE(audio.isBackgroundMusicPlaying());

  // The log level is raised before the capture starts and put back only after both life cycle
  // calls, so the two are recorded under the same level.
  engine::setLogLevel(engine::LogLevel::Debug);
  enginetest::LogCapture log;
  app.applicationDidEnterBackground();
  EXPECT_FALSE(engine::Director::shared().isAnimating());
  EXPECT_TRUE(audio.isBackgroundMusicPaused());
  // Exactly one line: a second event for the same move to the background would fail here.
  EXPECT_EQ(log.countContaining("Rating prompt: entered foreground (false)"), 1u);

  // Emptied so that the zero count at the end covers only the return to the foreground.
  log.clear();
  app.applicationWillEnterForeground();
  engine::setLogLevel(engine::LogLevel::Info);
  EXPECT_TRUE(engine::Director::shared().isAnimating());
  EXPECT_TRUE(audio.isBackgroundMusicPlaying());
  EXPECT_EQ(log.countContaining("Rating prompt"), 0u) << "coming back sends nothing to the rating bridge";
}

}  // namespace

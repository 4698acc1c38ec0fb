// The loading screen: its pictures, the effects it loads and its timer.
#include "screens/LoadingScene.h"

#include <gtest/gtest.h>

#include "app/GameData.h"
#include "engine/TestFiles.h"
#include "engine/audio/AudioEngine.h"
#include "engine/director/Clock.h"
#include "engine/director/Director.h"
#include "engine/director/TransitionFade.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "screens/SplashScene.h"
#include "support/GameFixture.h"

namespace {

// The loading screen's timer follows the wall clock, so the fixture replaces that clock with now_
// and the tests move it by hand. show() starts the scene directly in the director and returns the
// layer inside it. A test sets now_, runs frames so that the screen sees the new time, and then
// checks isLeaving() and the running scene.
class LoadingSceneTest : public gametest::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    // The lambda reads now_ through this, so the clock source must not outlive the test object.
    engine::setWallClockSource([this] { return now_; });
  }
  void TearDown() override {
    engine::setWallClockSource(nullptr);
    GameFixture::TearDown();
  }

  LoadingScene* show() {
    engine::Scene* scene = LoadingScene::scene();
    if (!scene) return nullptr;
    engine::Director::shared().runWithScene(scene);
    return dynamic_cast<LoadingScene*>(scene->getChildren()[0]);
  }

  double now_ = 1000.25;
};

TEST_F(LoadingSceneTest, ShowsTheGalaxyAndTheStudioMarkAndLoadsEveryEffect) {
  LoadingScene* screen = show();
  ASSERT_NE(screen, nullptr);

  int galaxies = 0, marks = 0;
  for (engine::Node* child : screen->getChildren()) {
    // The galaxy has no name to look up, so it is recognised by its scale of 7.5 at z-order 0; the
    // mark below is whatever sits at z-order 1.
    if (child->getScale() == 7.5f && child->getZOrder() == 0) {
      ++galaxies;
      EXPECT_EQ(child->getPosition(), engine::Vec2(240, 160));
    }
    if (child->getZOrder() == 1) {
      ++marks;
      EXPECT_EQ(child->getPosition(), engine::Vec2(240, 60));
      EXPECT_FLOAT_EQ(child->getScale(), 2.0f);
    }
  }
  EXPECT_EQ(galaxies, 1);
  EXPECT_EQ(marks, 1);
  for (const char* effect : LoadingScene::kPreloadedEffects)
    EXPECT_TRUE(engine::AudioEngine::shared().isEffectPreloaded(effect)) << effect;
}

TEST_F(LoadingSceneTest, TimerEndsOnceAfterTwoToThreeWholeSeconds) {
  enginetest::LogCapture log;
  LoadingScene* screen = show();
  ASSERT_NE(screen, nullptr);
  struct Step {
    double at;
    bool leaving;
  } steps[] = {
      {1001.9, false},  // one whole second
      {1002.99, false}, // two whole seconds: not yet more than two
      {1003.0, true},   // 2.75 s after the start, the third whole second begins
  };
  for (const Step& step : steps) {
    // The time has to move before the frame runs, as the update in that frame is what reads it.
    now_ = step.at;
    tickFrames();
    EXPECT_EQ(screen->isLeaving(), step.leaving) << "at " << step.at;
  }
  // The update keeps running while the fade is under way; it must not start
  // a second hand-over.
  engine::Scene* fade = engine::Director::shared().getRunningScene();
  ASSERT_NE(dynamic_cast<engine::TransitionFade*>(fade), nullptr);
  // Ten seconds on, the time condition still holds in every frame, so only the screen's own memory
  // of leaving prevents another hand-over.
  now_ = 1010;
  for (int frame = 0; frame < 25; ++frame) {
    tickFrames();
    EXPECT_EQ(engine::Director::shared().getRunningScene(), fade);
  }
  EXPECT_TRUE(screen->isLeaving());
  EXPECT_EQ(log.countContaining("Loading finished"), 1u);
  // The fade is still running after the 25 frames above and must be over after these ten.
  tickFrames(10);
  engine::Scene* title = engine::Director::shared().getRunningScene();
  ASSERT_NE(title, nullptr);
  ASSERT_EQ(title->getChildrenCount(), 1u);
  EXPECT_NE(dynamic_cast<SplashScene*>(title->getChildren()[0]), nullptr);
  // A late second hand-over would replace the title scene within this further stretch of frames.
  tickFrames(60);
  EXPECT_EQ(engine::Director::shared().getRunningScene(), title);
}

}  // namespace

// Scenes coming and going, the fade between them, pausing and ending.
#include "engine/director/Director.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/director/Clock.h"
#include "engine/director/Scheduler.h"
#include "engine/director/TransitionFade.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"
#include "engine/rendering/Renderer.h"
#include "engine/system/Dialogs.h"
#include "engine/system/HeadlessDialogBackend.h"
#include "engine/system/Urls.h"
#include "support/EngineFixture.h"

namespace {

using engine::Director;
using engine::Scene;

// A scene that records what happened to it and counts its updates.
class WatchedScene : public Scene {
 public:
  static WatchedScene* make() { return engine::autoreleased(new WatchedScene()); }
  // The counters vanish with the scene, so its end is reported through a flag owned by the test.
  ~WatchedScene() override {
    if (destroyed) *destroyed = true;
  }
  void onEnter() override {
    Scene::onEnter();
    ++enters;
    // Scheduled on entering, so updates count only from the time the scene takes part.
    scheduleUpdate();
  }
  void onExit() override {
    Scene::onExit();
    ++exits;
  }
  void update(float) override { ++updates; }
  // Draws nothing and only counts, which shows which scene the director chose to render.
  void draw(engine::Renderer&, const engine::AffineTransform&) override { ++draws; }

  int enters = 0, exits = 0, updates = 0, draws = 0;
  bool* destroyed = nullptr;
};

// Claims every touch so a test can tell whether input reached the scene.
class TouchCounter : public engine::Layer {
 public:
  static TouchCounter* make() {
    auto* layer = engine::autoreleased(new TouchCounter());
    layer->setTouchMode(TouchMode::OneByOne);
    layer->setTouchEnabled(true);
    return layer;
  }
  bool touchBegan(engine::Touch*) override {
    ++began;
    // Returning true claims the touch for this layer.
    return true;
  }
  int began = 0;
};

class DirectorTest : public enginetest::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // The window matches the 100 by 100 target, so the tap at (50, 50) lands in the middle of
    // both.
    Director::shared().setWinSize(engine::Size(100, 100));
  }
  // Begins and ends the same touch id, so no touch stays active between two taps.
  static void tap() {
    engine::TouchDispatcher& touches = Director::shared().touchDispatcher();
    touches.touchesBegan({{0, engine::Vec2(50, 50)}});
    touches.touchesEnded({{0, engine::Vec2(50, 50)}});
  }
  // Draws one frame without ticking, so draw counts can be checked apart from updates and the time
  // of a fade does not move.
  void render() {
    engine::Renderer renderer(target_.sdlRenderer(), Director::shared().getWinSize());
    renderer.beginFrame(engine::Color4B(0, 0, 0, 255));
    Director::shared().render(renderer);
    renderer.endFrame();
  }
  engine::OffscreenTarget target_{100, 100};
};

TEST_F(DirectorTest, ReplacingASceneExitsCleansAndReleasesTheOldOneAtTheEndOfTheFrame) {
  bool oldDestroyed = false;
  WatchedScene* first = WatchedScene::make();
  first->destroyed = &oldDestroyed;
  Director::shared().runWithScene(first);
  EXPECT_EQ(first->enters, 1);
  engine::Node* spinner = engine::Node::create();
  first->addChild(spinner);
  // This action never finishes by itself, so it is still running when the scene is replaced.
  spinner->runAction(engine::RepeatForever::create(engine::RotateBy::create(1, 360)));
  tickFrames();

  WatchedScene* second = WatchedScene::make();
  Director::shared().replaceScene(second);
  EXPECT_EQ(Director::shared().getRunningScene(), first) << "the swap waits for the end of the frame";
  // The swap happens within this one tick: the new scene is entered and the old one is destroyed
  // by its end.
  tickFrames();
  EXPECT_EQ(Director::shared().getRunningScene(), second);
  EXPECT_EQ(second->enters, 1);
  EXPECT_TRUE(oldDestroyed) << "the old scene and its running actions are gone";
}

// Both ways of asking for a fade behave alike: the helper, or a transition
// handed to replaceScene.
class DirectorFadeTest : public DirectorTest, public ::testing::WithParamInterface<bool> {};

TEST_P(DirectorFadeTest, FadeRunsBothScenesTakesNoInputAndEndsOnTime) {
  const bool handedToReplaceScene = GetParam();
  WatchedScene* first = WatchedScene::make();
  first->retain();  // read after the fade has let go of it
  Director::shared().runWithScene(first);
  TouchCounter* firstTouches = TouchCounter::make();
  // Held for the same reason as the scene: its count is read after the old scene has been let go.
  firstTouches->retain();
  first->addChild(firstTouches);
  // Shows that touches arrive before the fade, or the unchanged counts during it would prove
  // nothing.
  tap();
  ASSERT_EQ(firstTouches->began, 1);

  WatchedScene* second = WatchedScene::make();
  TouchCounter* secondTouches = TouchCounter::make();
  second->addChild(secondTouches);
  if (handedToReplaceScene)
    Director::shared().replaceScene(engine::TransitionFade::create(0.5f, second));
  else
    Director::shared().replaceSceneWithFade(second, 0.5f);
  // The request is carried out at the end of this frame, so the fade exists now but none of its
  // time has passed.
  tickFrames();
  ASSERT_TRUE(Director::shared().isInTransition());
  EXPECT_EQ(second->enters, 1) << "the incoming scene starts with the fade";

  // The incoming scene may already have been updated, so both counts are taken as a base and only
  // the difference is checked.
  const int firstUpdates = first->updates, secondUpdates = second->updates;
  tickFrames(10);
  EXPECT_EQ(first->updates, firstUpdates + 10) << "the outgoing scene keeps running";
  EXPECT_EQ(second->updates, secondUpdates + 10);
  // The tap reaches neither scene: the old count stays at 1 from the first tap and the new one at
  // 0.
  tap();
  EXPECT_EQ(firstTouches->began, 1);
  EXPECT_EQ(secondTouches->began, 0);

  // First half: the old scene under the darkening; second half: the new one.
  render();
  // 10 of 30 frames have passed, a third of the fade, so only the old scene is drawn.
  EXPECT_EQ(first->draws, 1);
  EXPECT_EQ(second->draws, 0);
  // Now at frame 20 of 30, past the middle, so the next render draws the new scene and leaves the
  // old count alone.
  tickFrames(10);
  render();
  EXPECT_EQ(first->draws, 1);
  EXPECT_EQ(second->draws, 1);

  // The fade began at the end of the frame that asked for it.
  tickFrames(9);
  EXPECT_TRUE(Director::shared().isInTransition()) << "29 of the fade's 30 frames of 1/60 s";
  // The 30th frame completes 0.5 s, and the transition gives way to the second scene within the
  // same tick.
  tickFrames();
  EXPECT_EQ(Director::shared().getRunningScene(), second);
  EXPECT_FALSE(Director::shared().isInTransition());
  EXPECT_EQ(first->exits, 1);
  EXPECT_EQ(second->enters, 1) << "the incoming scene is not entered twice";
  tap();
  EXPECT_EQ(secondTouches->began, 1) << "input is back";
  // Balances the two retains above; without these the old scene and its layer would leak.
  firstTouches->release();
  first->release();
}

// Bool() runs the test with false and true, and the names tell in the output which form failed.
INSTANTIATE_TEST_SUITE_P(BothForms, DirectorFadeTest, ::testing::Bool(), [](const auto& testCase) {
  return std::string(testCase.param ? "TransitionHandedToReplaceScene" : "ReplaceSceneWithFade");
});

TEST_F(DirectorTest, PauseStopsUpdatesAndActionsButNotDrawingOrTouches) {
  WatchedScene* scene = WatchedScene::make();
  Director::shared().runWithScene(scene);
  TouchCounter* touches = TouchCounter::make();
  scene->addChild(touches);
  engine::Node* mover = engine::Node::create();
  scene->addChild(mover);
  // 60 units in one second is one unit a frame, so 30 frames bring the node to 30.
  mover->runAction(engine::MoveBy::create(1, engine::Vec2(60, 0)));
  tickFrames(30);
  const float halfway = mover->getPosition().x;
  EXPECT_NEAR(halfway, 30, 1e-3);

  Director::shared().pause();
  const int updates = scene->updates;
  tickFrames(30);
  EXPECT_EQ(scene->updates, updates);
  // Compared exactly, because a paused director must not apply even a zero-length or rounded step.
  EXPECT_EQ(mover->getPosition().x, halfway);
  render();
  EXPECT_EQ(scene->draws, 1);
  tap();
  EXPECT_EQ(touches->began, 1);

  Director::shared().resume();
  // The 30 paused frames do not count towards the action, so it needs another 30 to cover the
  // remaining 30 units.
  tickFrames(30);
  EXPECT_NEAR(mover->getPosition().x, 60, 1e-3) << "the move resumes where it stopped";
}

TEST_F(DirectorTest, EndReleasesTheRunningSceneEvenMidFade) {
  bool firstDestroyed = false, secondDestroyed = false;
  WatchedScene* first = WatchedScene::make();
  first->destroyed = &firstDestroyed;
  Director::shared().runWithScene(first);
  WatchedScene* second = WatchedScene::make();
  second->destroyed = &secondDestroyed;
  Director::shared().replaceSceneWithFade(second, 0.5f);
  // The fade starts at the end of the first of these frames, so it is only four frames into its 30
  // and both scenes are alive.
  tickFrames(5);
  Director::shared().end();
  // The ending is carried out by the next tick, after which both scenes must be gone.
  tickFrames();
  EXPECT_TRUE(Director::shared().hasEnded());
  EXPECT_EQ(Director::shared().getRunningScene(), nullptr);
  EXPECT_TRUE(firstDestroyed);
  EXPECT_TRUE(secondDestroyed);
  // The fade had switched touch dispatch off and never reached its own end, so ending the director
  // has to switch it back on.
  EXPECT_TRUE(Director::shared().touchDispatcher().isDispatchEvents());
}

// Records where it stood each time its per-frame update ran.
class UpdateWatcher : public engine::Node {
 public:
  static UpdateWatcher* make() { return engine::autoreleased(new UpdateWatcher()); }
  void onEnter() override {
    Node::onEnter();
    scheduleUpdate();
  }
  // Keeps the position seen by each update, which reveals whether actions ran before or after it.
  void update(float) override { seenX.push_back(getPosition().x); }
  std::vector<float> seenX;
};

TEST_F(DirectorTest, TickRunsThisFramesActionsBeforeTheUpdatesAndTheSchedulerRunsNoActions) {
  UpdateWatcher* node = UpdateWatcher::make();
  scene()->addChild(node);
  node->runAction(engine::MoveBy::create(1, engine::Vec2(60, 0)));
  tickFrames(2);
  const float x = node->getPosition().x;
  EXPECT_GT(x, 0);
  ASSERT_EQ(node->seenX.size(), 2u);
  EXPECT_EQ(node->seenX.back(), x) << "the update sees the move of its own frame";

  // Actions belong to the director's frame, not to the scheduler.
  engine::Scheduler::shared().update(kFrame);
  // The direct scheduler call adds a third reading, yet the position stays put because no action
  // was stepped.
  EXPECT_EQ(node->seenX.size(), 3u);
  EXPECT_EQ(node->getPosition().x, x);
}

// A handler that counts what reaches it.
struct InputCounter : engine::TargetedTouchDelegate, engine::KeypadDelegate {
  bool touchBegan(engine::Touch*) override {
    ++touches;
    return true;
  }
  void keyBackClicked() override { ++backs; }
  int touches = 0, backs = 0;
};

TEST_F(DirectorTest, TheOneResetClearsInputAndPutsBackTheHeadlessServices) {
  Director& director = Director::shared();
  InputCounter counter;
  // The counter lives on the stack while the dispatchers hold a pointer to it, so reset() must
  // make them forget it before the test returns.
  director.touchDispatcher().addTargetedDelegate(&counter, 0, true);
  director.keypadDispatcher().addDelegate(&counter);
  // This touch is begun and not ended, so there is an active touch for the reset to clear.
  director.touchDispatcher().touchesBegan({{3, engine::Vec2(10, 10)}});
  ASSERT_EQ(counter.touches, 1);
  auto windowDialogs = std::make_shared<engine::HeadlessDialogBackend>();
  engine::setDialogBackend(windowDialogs);
  int opened = 0;
  // Counts the calls and reports success, so a URL that still reached this opener after the reset
  // would show up in opened.
  engine::setURLOpener([&opened](const std::string&) { return ++opened > 0; });
  // A constant 42 cannot pass for a real reading later on, so it shows whether the source is still
  // installed.
  engine::setWallClockSource([] { return 42.0; });
  engine::setProcessorClockSource([] { return 42.0; });
  director.pause();
  tickFrames(3);

  director.reset();

  EXPECT_EQ(director.touchDispatcher().activeTouchCount(), 0u);
  EXPECT_FALSE(director.touchDispatcher().hasDelegate(&counter));
  // Both taps and the back key find no handler now, so the counter keeps the single touch from
  // before the reset.
  tap();
  EXPECT_FALSE(director.keypadDispatcher().dispatchBack());
  EXPECT_EQ(counter.touches, 1);
  EXPECT_EQ(counter.backs, 0);
  // The local pointer keeps the old backend alive, so a different address really means a different
  // backend.
  EXPECT_NE(engine::dialogBackend(), windowDialogs);
  engine::openURL("https://example.org/");
  EXPECT_EQ(opened, 0);
  EXPECT_NE(engine::wallClockSeconds(), 42.0);
  EXPECT_NE(engine::processorClockSeconds(), 42.0);
  EXPECT_FALSE(director.isPaused());
  EXPECT_EQ(director.frameCount(), 0u);
}

}  // namespace

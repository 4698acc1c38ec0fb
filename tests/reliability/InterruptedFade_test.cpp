// A fade cut short by another scene change (the soak found it: levels
// replaced while a restart fade was running stayed alive): the scene the fade
// was bringing in must stop its actions and go, with every node it held.
#include <gtest/gtest.h>

#include "engine/actions/ActionManager.h"
#include "engine/actions/Actions.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/director/TransitionFade.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Scene.h"
#include "support/EngineFixture.h"

namespace {

class InterruptedFade : public enginetest::EngineFixture {};

// A scene whose node runs forever, as a level's atoms and enemies do.
engine::Scene* busyScene() {
  engine::Scene* scene = engine::Scene::create();
  engine::Node* node = engine::Node::create();
  scene->addChild(node);
  node->runAction(engine::RepeatForever::create(engine::RotateBy::create(1.0, 90)));
  return scene;
}

TEST_F(InterruptedFade, TheSceneItWasBringingInGoesWithItsNodes) {
  engine::Director& director = engine::Director::shared();
  const long before = engine::Node::liveCount();
  struct Case {
    const char* name;
    bool cutByAnotherFade;
  } cases[] = {{"cut by a plain scene", false}, {"cut by another fade", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    director.runWithScene(busyScene());
    tickFrames(2);
    director.replaceScene(engine::TransitionFade::create(0.5f, busyScene()));
    tickFrames(10);  // mid-fade: both scenes are alive and the incoming one runs
    engine::Scene* last = engine::Scene::create();
    director.replaceScene(c.cutByAnotherFade ? static_cast<engine::Scene*>(engine::TransitionFade::create(0.5f, last)) : last);
    tickFrames(60);
    EXPECT_EQ(director.getRunningScene(), last);
    EXPECT_EQ(engine::ActionManager::shared().totalRunningActions(), 0u);
    resetEngine();
    EXPECT_EQ(engine::Node::liveCount(), before) << "nodes of the cut-short fade's scenes stayed alive";
  }
}

// The fade that runs to its end hands over as before.
TEST_F(InterruptedFade, AFadeThatEndsLeavesTheIncomingSceneRunning) {
  engine::Director& director = engine::Director::shared();
  director.runWithScene(busyScene());
  tickFrames(2);
  engine::Scene* incoming = busyScene();
  director.replaceScene(engine::TransitionFade::create(0.5f, incoming));
  tickFrames(60);
  EXPECT_EQ(director.getRunningScene(), incoming);
  EXPECT_EQ(engine::ActionManager::shared().totalRunningActions(), 1u) << "only the incoming scene's action runs";
}

}  // namespace

/*
 * Runs actions on nodes frame by frame and checks what the shared action manager does when they
 * are stopped, paused or changed by their own call-backs in the middle of an update. The tests
 * start actions with runAction, advance time with stepActions or tickFrames, then read the node's
 * state. A frame is 1/60 s, so a one-second move by 60 shows as 1 per frame. Where lifetime
 * matters, the autorelease pool is drained first, as its reference would otherwise keep a node
 * alive and hide who else holds it.
 */
#include "engine/actions/ActionManager.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/actions/Actions.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

using ActionManagerTest = enginetest::EngineFixture;

// A node that reports its destruction, to see who kept it alive and for how long.
class TrackedNode : public Node {
 public:
  static TrackedNode* create(bool* destroyed) { return autoreleased(new TrackedNode(destroyed)); }
  // The flag belongs to the test and is written again by the destructor, so it must outlive the
  // node.
  explicit TrackedNode(bool* destroyed) : destroyed_(destroyed) { *destroyed_ = false; }
  ~TrackedNode() override { *destroyed_ = true; }

 private:
  bool* destroyed_;
};

// A node in the running scene that only the scene holds.
TrackedNode* addTracked(Node* parent, bool* destroyed) {
  TrackedNode* node = TrackedNode::create(destroyed);
  parent->addChild(node);
  // Drops the pool's reference, leaving the parent's as the only one. The returned pointer is
  // therefore good only until the node is removed and any actions on it have let go.
  AutoreleasePool::shared().drain();
  return node;
}

// ---- stopping ----------------------------------------------------------------

TEST_F(ActionManagerTest, StopOneByInstanceOrTagOrAll) {
  Node* node = addNode();
  Action* move = node->runAction(MoveBy::create(1, Vec2(60, 0)));
  Action* fade = node->runAction(FadeOut::create(1));
  Action* turn = node->runAction(RotateBy::create(1, 60));
  turn->setTag(7);
  EXPECT_EQ(node->numberOfRunningActions(), 3u);
  EXPECT_EQ(node->getActionByTag(7), turn);

  stepActions(10);
  node->stopAction(move);
  node->stopActionByTag(7);
  EXPECT_EQ(node->numberOfRunningActions(), 1u);
  EXPECT_EQ(node->getActionByTag(7), nullptr);
  stepActions(10);
  EXPECT_FLOAT_EQ(node->getPosition().x, 10);
  EXPECT_FLOAT_EQ(node->getRotation(), 10);
  // The fade was never stopped, so it has run 20 of its 60 frames: 255 * (1 - 20/60) = 170. The
  // move and the turn stay at their values from frame 10.
  EXPECT_EQ(node->getOpacity(), 170);

  node->stopAllActions();
  EXPECT_EQ(node->numberOfRunningActions(), 0u);
  EXPECT_EQ(ActionManager::shared().totalRunningActions(), 0u);
  stepActions(10);
  EXPECT_EQ(node->getOpacity(), 170);
  (void)fade;
}

TEST_F(ActionManagerTest, ActionsAndTargetsLiveAsLongAsTheyRun) {
  bool destroyed = false;
  TrackedNode* node = TrackedNode::create(&destroyed);
  node->onEnter();  // running, but in no scene: only its actions hold it
  node->runAction(Sequence::create({DelayTime::create(0.5), MoveBy::create(0.5, Vec2(1, 0))}));
  AutoreleasePool::shared().drain();
  // The sequence lasts 0.5 + 0.5 = 1 s, or 60 frames, so after 59 its last action is still running
  // and still holds the node.
  stepActions(59);
  EXPECT_FALSE(destroyed);
  stepActions(1);
  EXPECT_TRUE(destroyed);  // the last action ended and let go of it
}

// ---- call-backs that change what is running ---------------------------------

TEST_F(ActionManagerTest, CallBackRemovingItsOwnNodeWithCleanup) {
  bool destroyed = false;
  TrackedNode* node = addTracked(scene(), &destroyed);
  bool ranPastRemoval = false;
  // The move is started before the sequence and the fade after it, so the removal at frame 15
  // (0.25 s) takes away actions on both sides of the one being stepped.
  node->runAction(MoveBy::create(1, Vec2(100, 0)));
  node->runAction(Sequence::create({
      DelayTime::create(0.25),
      CallFuncN::create([](Node* n) { n->removeFromParent(true); }),
      CallFunc::create([&] { ranPastRemoval = true; }),
  }));
  node->runAction(FadeOut::create(1));
  stepActions(15);
  // Cleanup stopped every action of the node, the call-back's own sequence too;
  // the node went when the frame's update ended.
  EXPECT_FALSE(ranPastRemoval);
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(scene()->getChildrenCount(), 0u);
  EXPECT_EQ(ActionManager::shared().totalRunningActions(), 0u);
  // Further frames make sure that nothing left behind still steps the destroyed node.
  stepActions(5);
}

TEST_F(ActionManagerTest, RemoveSelfWithAndWithoutCleanup) {
  for (bool cleanup : {true, false}) {
    SCOPED_TRACE(cleanup);
    // Each round needs an empty scene, since the child count below must speak for this round's
    // node alone.
    resetEngine();
    bool destroyed = false;
    TrackedNode* node = addTracked(scene(), &destroyed);
    bool after = false;
    node->runAction(Sequence::create({DelayTime::create(0.1), RemoveSelf::create(cleanup),
                                      CallFunc::create([&] { after = true; })}));
    stepActions(6);
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
    // Without cleanup the rest of the sequence runs, then the node goes.
    EXPECT_EQ(after, !cleanup);
    EXPECT_TRUE(destroyed);
  }
}

TEST_F(ActionManagerTest, CallBackRemovingAnotherNodeStopsItsActionsThisFrame) {
  bool destroyed = false;
  Node* remover = addNode();
  TrackedNode* victim = addTracked(scene(), &destroyed);
  bool victimStepped = false;
  // The remover's action is started first and is expected to step first. The victim's call-back
  // would otherwise fire in this same frame, so the flag staying false shows that the removal
  // reaches targets the update has yet to visit.
  remover->runAction(CallFunc::create([&] { victim->removeFromParent(true); }));
  victim->runAction(CallFunc::create([&] { victimStepped = true; }));
  stepActions(1);
  EXPECT_FALSE(victimStepped);
  EXPECT_TRUE(destroyed);
}

TEST_F(ActionManagerTest, CallBackStartingActionsOnItsNodeRunsThemFromTheNextFrame) {
  Node* node = addNode();
  node->runAction(Sequence::create({
      CallFuncN::create([](Node* n) {
        // This stops the very sequence whose call-back is running, so its next step must not
        // follow. The move started here joins during the update and gets its first step one frame
        // later: x is 0 after frame 1 and 1 after frame 2.
        n->stopAllActions();
        n->runAction(MoveBy::create(1, Vec2(60, 0)));
      }),
      CallFunc::create([] { ADD_FAILURE() << "the stopped sequence went on"; }),
  }));
  stepActions(1);
  EXPECT_EQ(node->getPosition().x, 0);
  EXPECT_EQ(node->numberOfRunningActions(), 1u);
  stepActions(1);
  EXPECT_FLOAT_EQ(node->getPosition().x, 1);
}

TEST_F(ActionManagerTest, CallBackRestartingItsOwnSequence) {
  Node* node = addNode();
  int rounds = 0;
  // Declared ahead of the sequence so that the call-back can capture it by reference; it is set by
  // the time the call-back runs.
  Sequence* loop = nullptr;
  loop = Sequence::create({DelayTime::create(0.1), CallFuncN::create([&](Node* n) {
                             ++rounds;
                             n->stopAction(loop);
                             n->runAction(loop);
                           })});
  node->runAction(loop);
  // With the pool's reference gone, the manager has to keep the sequence alive between stopAction
  // and runAction in the call-back, or the restart would use a freed action.
  AutoreleasePool::shared().drain();
  stepActions(60);
  // A round takes 0.1 s, or 6 frames, so 60 frames give 10 rounds.
  EXPECT_EQ(rounds, 10);
  EXPECT_EQ(node->numberOfRunningActions(), 1u);
}

TEST_F(ActionManagerTest, CallBackStoppingItselfInsideRepeatForever) {
  Node* node = addNode();
  int rounds = 0;
  node->runAction(RepeatForever::create(Sequence::create({
      DelayTime::create(0.1),
      CallFuncN::create([&](Node* n) {
        if (++rounds == 3) n->stopAllActions();
      }),
  })));
  stepActions(60);
  // Left alone, the loop would reach about ten rounds in these 60 frames. Stopping in the third
  // must also keep RepeatForever from starting its inner sequence again.
  EXPECT_EQ(rounds, 3);
  EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, ResetDuringAnUpdateIsDeferred) {
  bool destroyed = false;
  TrackedNode* node = addTracked(scene(), &destroyed);
  // The reset is called while the manager is walking its own actions, so it must not pull them out
  // from under that walk.
  node->runAction(CallFunc::create([] { ActionManager::shared().reset(); }));
  node->runAction(MoveBy::create(1, Vec2(10, 0)));
  stepActions(1);
  EXPECT_EQ(ActionManager::shared().totalRunningActions(), 0u);
  EXPECT_FALSE(destroyed);  // the scene still holds it
  // A single step of the move would have put x at 10/60, about 0.17. Zero shows that the action
  // after the call-back was not stepped in that frame.
  EXPECT_EQ(node->getPosition().x, 0);
  resetEngine();  // the node goes while its flag is still in scope
  EXPECT_TRUE(destroyed);
}

// ---- pausing ------------------------------------------------------------------

TEST_F(ActionManagerTest, PausedTargetHoldsItsActionsWhereTheyAre) {
  Node* node = addNode();
  Node* other = addNode();
  node->runAction(MoveBy::create(1, Vec2(60, 0)));
  other->runAction(MoveBy::create(1, Vec2(60, 0)));
  stepActions(10);
  // Pausing applies to this target alone: the other node goes on to 30 while this one waits at 10.
  node->pauseSchedulerAndActions();
  stepActions(20);
  EXPECT_FLOAT_EQ(node->getPosition().x, 10);
  EXPECT_FLOAT_EQ(other->getPosition().x, 30);
  node->resumeSchedulerAndActions();
  stepActions(10);
  EXPECT_FLOAT_EQ(node->getPosition().x, 20);  // resumed, no catching up
}

TEST_F(ActionManagerTest, NodeOutsideTheRunningSceneWaitsUntilItEnters) {
  Node* node = Node::create();
  // Starting an action on a node outside the scene is allowed: it is kept but not stepped. The ten
  // frames before addChild do not count towards its second, so ten frames inside the scene give
  // 10.
  node->runAction(MoveBy::create(1, Vec2(60, 0)));
  stepActions(10);
  EXPECT_EQ(node->getPosition().x, 0);
  scene()->addChild(node);
  stepActions(10);
  EXPECT_FLOAT_EQ(node->getPosition().x, 10);
}

TEST_F(ActionManagerTest, PausedDirectorStepsNoActions) {
  Node* node = addNode();
  node->runAction(MoveBy::create(1, Vec2(60, 0)));
  tickFrames(10);
  // The director's pause holds back every action at once, without pausing the node itself. The ten
  // frames ticked meanwhile are lost, not made up, so x ends at 20 and not 30.
  Director::shared().pause();
  tickFrames(10);
  EXPECT_FLOAT_EQ(node->getPosition().x, 10);
  Director::shared().resume();
  tickFrames(10);
  EXPECT_FLOAT_EQ(node->getPosition().x, 20);
}

}  // namespace

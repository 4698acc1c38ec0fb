// The scene graph: coordinates through a parent's transform, finding and
// removing children, and the reference counting that keeps nodes alive.
#include "engine/nodes/Node.h"

#include <gtest/gtest.h>

#include "engine/TestFiles.h"
#include "engine/actions/Actions.h"
#include "engine/core/AutoreleasePool.h"
#include "support/EngineFixture.h"

namespace {

using engine::Node;
using engine::Vec2;

// Compares with a tolerance, because rotated coordinates go through sines and cosines and rarely
// come out exact.
void expectNear(Vec2 actual, Vec2 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3) << "x";
  EXPECT_NEAR(actual.y, expected.y, 1e-3) << "y";
}

// Sets the caller's flag from its destructor, the one moment a test cannot observe through the
// node itself. The flag has to outlive the node.
class Tracked : public Node {
 public:
  explicit Tracked(bool* destroyed) : destroyed_(destroyed) {}
  ~Tracked() override { *destroyed_ = true; }

 private:
  bool* destroyed_;
};

class NodeTest : public enginetest::EngineFixture {};

TEST_F(NodeTest, PointsConvertThroughTheWholeChainOfParents) {
  Node* parent = addNode();
  parent->setPosition(100, 100);
  parent->setRotation(90);  // clockwise on screen: the child's +x points down
  parent->setScale(2);
  Node* child = Node::create();
  parent->addChild(child);
  child->setPosition(10, 0);
  child->setScaleY(0.5f);

  // The child's origin (10, 0) is doubled to (20, 0), turned clockwise to (0, -20) and moved to
  // (100, 80). Five more along its x are doubled and point down, giving y 70. Four along its y are
  // halved, doubled and turned to the right, giving x 104.
  struct Case {
    Vec2 inChild, inWorld;
  } cases[] = {
      {{0, 0}, {100, 80}},
      {{5, 0}, {100, 70}},
      {{0, 4}, {104, 80}},
  };
  for (const Case& c : cases) {
    expectNear(child->convertToWorldSpace(c.inChild), c.inWorld);
    // The same pairs read backwards, so the inverse has to undo the whole chain and not just the
    // child's own step.
    expectNear(child->convertToNodeSpace(c.inWorld), c.inChild);
  }
}

TEST_F(NodeTest, LayersArePlacedByTheirOriginButTurnAboutTheirAnchor) {
  Node* layer = addNode();
  layer->setContentSize(engine::Size(40, 20));
  layer->setAnchorPoint(Vec2(0.5f, 0.5f));
  layer->setIgnoreAnchorPointForPosition(true);
  layer->setPosition(10, 10);
  engine::Rect box = layer->boundingBox();
  EXPECT_FLOAT_EQ(box.minX(), 10);
  EXPECT_FLOAT_EQ(box.minY(), 10);
  layer->setScale(2);
  box = layer->boundingBox();
  // The 40 x 20 box at (10, 10) has its centre at x 30. Scaling about that anchor widens it to 80
  // equally on both sides, so its left edge moves from 10 to -10.
  EXPECT_FLOAT_EQ(box.midX(), 30) << "the centre stays put";
  EXPECT_FLOAT_EQ(box.size.width, 80);
}

TEST_F(NodeTest, ChildrenAreFoundByTagAndRemovedWithOrWithoutCleanup) {
  Node* parent = addNode();
  Node* kept = Node::create();
  Node* cleaned = Node::create();
  parent->addChild(kept, 0, 7);
  parent->addChild(cleaned, 0, 8);
  EXPECT_EQ(parent->getChildByTag(7), kept);
  EXPECT_EQ(parent->getChildByTag(Node::kInvalidTag), nullptr);

  Node* grandchild = Node::create();
  cleaned->addChild(grandchild);
  // One action runs on a direct child and one on a grandchild, so the test can tell waiting
  // actions from stopped ones and see whether clean-up goes deeper than one level.
  for (Node* n : {kept, grandchild}) n->runAction(engine::RepeatForever::create(engine::RotateBy::create(1, 90)));
  EXPECT_TRUE(kept->isRunning());

  // Without this reference the removal could leave the node with no owner before it is added
  // again.
  kept->retain();
  parent->removeChildByTag(7, false);
  EXPECT_FALSE(kept->isRunning());
  EXPECT_EQ(kept->numberOfRunningActions(), 1u) << "without clean-up the actions wait";
  parent->addChild(kept);
  tickFrames(15);
  // 15 frames of 1/60 s are a quarter of a second, and a quarter of 90 degrees is 22.5. Time spent
  // off the scene adds nothing.
  EXPECT_NEAR(kept->getRotation(), 22.5f, 1e-3) << "and go on when it comes back";
  kept->release();

  // Keeps the grandchild readable after its parent has been removed.
  grandchild->retain();
  parent->removeChildByTag(8, true);
  EXPECT_EQ(grandchild->numberOfRunningActions(), 0u) << "clean-up reaches every descendant";
  grandchild->release();
  EXPECT_EQ(parent->getChildByTag(8), nullptr);
}

// A screen adds what its factories return; one that failed gives null.
TEST_F(NodeTest, ANullChildIsLoggedAsAWarningAndSkipped) {
  Node* parent = addNode();
  Node* kept = Node::create();
  parent->addChild(kept, 0, 7);
  enginetest::LogCapture log;
  parent->addChild(nullptr);
  parent->addChild(nullptr, 3);
  parent->addChild(nullptr, 3, 9);
  // One warning for each of the three addChild forms. The next check shows that the tag and z
  // order are named where they were given.
  EXPECT_EQ(log.countContaining("null child", engine::LogLevel::Warning), 3u);
  EXPECT_EQ(log.countContaining("tag 9, z 3", engine::LogLevel::Warning), 1u);
  ASSERT_EQ(parent->getChildren().size(), 1u);
  EXPECT_EQ(parent->getChildByTag(7), kept);
  // Runs the scene once more, since a null stored among the children would be met when the tree is
  // walked.
  tickFrames();
}

TEST_F(NodeTest, AutoreleasedNodesLiveUntilTheEndOfTheFrameUnlessRetained) {
  bool looseDestroyed = false, adoptedDestroyed = false;
  Node* loose = engine::autoreleased(new Tracked(&looseDestroyed));
  Node* adopted = engine::autoreleased(new Tracked(&adoptedDestroyed));
  scene()->addChild(adopted);
  EXPECT_TRUE(engine::AutoreleasePool::shared().contains(loose));
  // One reference belongs to the autorelease pool and one to the scene. The frame's end takes away
  // the first, which is why the loose node dies there and the adopted one goes down to 1.
  EXPECT_EQ(adopted->referenceCount(), 2u);

  tickFrames();
  EXPECT_TRUE(looseDestroyed);
  EXPECT_FALSE(adoptedDestroyed);
  EXPECT_EQ(adopted->referenceCount(), 1u);
  adopted->removeFromParent();
  // The scene held the last reference, so destruction happens during the removal and does not wait
  // for the end of a frame.
  EXPECT_TRUE(adoptedDestroyed);
}

TEST_F(NodeTest, ANodeWithRunningActionsOutlivesItsRemovalUntilTheyStop) {
  bool destroyed = false;
  Node* node = engine::autoreleased(new Tracked(&destroyed));
  scene()->addChild(node);
  node->runAction(engine::Sequence::create({engine::DelayTime::create(0.1f), engine::RemoveSelf::create()}));
  // Runs for 0.2 s, twice as long as the delay, so it is still under way when the other action
  // removes the node.
  node->runAction(engine::MoveBy::create(0.2f, Vec2(10, 0)));
  tickFrames(5);
  // Five frames are about 0.083 s, just short of the 0.1 s delay.
  EXPECT_EQ(node->getParent(), scene());
  tickFrames();
  // Remove-self cleans up, so the move stops and nothing holds the node any more.
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(scene()->getChildrenCount(), 0u);
}

}  // namespace

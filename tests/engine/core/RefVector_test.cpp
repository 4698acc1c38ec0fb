// Retaining containers: a RefVector and a node's user object keep engine
// objects alive past the end of the frame, and let go of them exactly once.
#include "engine/core/RefVector.h"

#include <gtest/gtest.h>

#include "support/EngineFixture.h"

namespace {

using engine::Node;
using engine::RefVector;

class Tracked : public Node {
 public:
  // The count lives outside the object because it is read after the object is gone.
  explicit Tracked(int* destroyed) : destroyed_(destroyed) {}
  ~Tracked() override { ++*destroyed_; }
  static Tracked* create(int* destroyed) { return engine::autoreleased(new Tracked(destroyed)); }

 private:
  int* destroyed_;
};

class RefVectorTest : public enginetest::EngineFixture {};

TEST_F(RefVectorTest, HeldObjectsOutliveTheFrameAndGoWithTheirLastHolder) {
  int destroyed = 0;
  {
    RefVector<Tracked> dots;
    for (int i = 0; i < 3; ++i) dots.pushBack(Tracked::create(&destroyed));
    // A null is ignored, so the size stays at three.
    dots.pushBack(nullptr);
    EXPECT_EQ(dots.size(), 3u);
    tickFrames(2);  // drains the autorelease pool
    EXPECT_EQ(destroyed, 0);

    dots.erase(0);
    EXPECT_EQ(destroyed, 1);
    // Copying retains the elements again, so clearing the original destroys nothing.
    RefVector<Tracked> copy = dots;
    dots.clear();
    EXPECT_EQ(destroyed, 1) << "the copy still holds two";
    EXPECT_TRUE(dots.empty());
    EXPECT_EQ(copy.size(), 2u);
    EXPECT_TRUE(copy.eraseObject(copy.back()));
    EXPECT_FALSE(copy.eraseObject(nullptr));
    // Of three objects, one went with erase(0) and one with eraseObject. The last goes when copy
    // leaves the scope.
    EXPECT_EQ(destroyed, 2);
  }
  EXPECT_EQ(destroyed, 3);
}

TEST_F(RefVectorTest, NodeUserObjectIsRetainedAndReleasedWithTheNode) {
  int destroyed = 0;
  Node* holder = addNode();
  holder->setUserObject(Tracked::create(&destroyed));
  tickFrames(2);
  EXPECT_EQ(destroyed, 0);
  // Releasing the old object before retaining the new one would destroy it here, as both are the
  // same object and the node is its last holder.
  holder->setUserObject(holder->getUserObject());  // self-assignment keeps it
  EXPECT_EQ(destroyed, 0);
  holder->setUserObject(Tracked::create(&destroyed));
  EXPECT_EQ(destroyed, 1) << "the replaced object goes";
  holder->removeFromParent();
  // The removed node itself goes by the end of this frame, and its destruction releases the user
  // object.
  tickFrames(1);
  EXPECT_EQ(destroyed, 2) << "the node's own object goes with the node";
}

}  // namespace

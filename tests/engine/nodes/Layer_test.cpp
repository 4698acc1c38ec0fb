/*
 * Checks how a layer's touch and key registration follows its settings and its place on the
 * running scene. Each test puts recording layers on a scene, sends synthetic touches through the
 * fixture, and compares a shared journal with the exact order of calls expected. Because all
 * layers of a test write to one journal, the comparison proves the order between layers as well as
 * who was called. The journal is cleared between phases so that each comparison covers a single
 * tap.
 */
#include "engine/nodes/Layer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/nodes/Scene.h"
#include "support/InputFixture.h"

using engine::Layer;
using engine::Touch;
using engine::TouchSet;
using engine::Vec2;

namespace {

using Journal = std::vector<std::string>;

// Writes one journal entry per touch callback, prefixed with the layer's name. The all-at-once and
// one-by-one callbacks use different words, so an entry also tells which touch mode delivered it.
class RecordingLayer : public Layer {
 public:
  static RecordingLayer* create(std::string name, Journal& journal) {
    return engine::autoreleased(new RecordingLayer(std::move(name), journal));
  }
  RecordingLayer(std::string name, Journal& journal) : name_(std::move(name)), journal_(journal) {}

  void touchesBegan(const TouchSet&) override { journal_.push_back(name_ + " all-began"); }
  void touchesEnded(const TouchSet&) override {
    // The entry after the hook reads name_ and journal_ again, so it depends on the layer still
    // being alive once onEnded has returned, even if the hook took it off the scene.
    journal_.push_back(name_ + " all-ended");
    if (onEnded) onEnded();
    journal_.push_back(name_ + " still here");
  }
  bool touchBegan(Touch*) override {
    journal_.push_back(name_ + " one-began");
    // Returning true claims the touch, which is what makes the matching touchEnded arrive later.
    return true;
  }
  void touchEnded(Touch*) override { journal_.push_back(name_ + " one-ended"); }

  std::function<void()> onEnded;

 private:
  std::string name_;
  // Borrowed from the test, so the journal has to outlive the layer.
  Journal& journal_;
};

class LayerTest : public inputtest::InputFixture {
 protected:
  Journal journal;
};

TEST_F(LayerTest, ALayerCoversTheWindowAndIsPlacedByItsOrigin) {
  director().setWinSize({568, 320});
  Layer* layer = Layer::create();
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->getContentSize(), engine::Size(568, 320));
  EXPECT_TRUE(layer->isIgnoreAnchorPointForPosition());
  EXPECT_EQ(layer->getAnchorPoint(), Vec2(0.5f, 0.5f));
  layer->setPosition(10, 20);
  // With the anchor ignored for placement, the local origin lands on the position itself. If the
  // centre anchor counted, the result would be shifted by half the window, 284 x 160.
  EXPECT_EQ(layer->convertToWorldSpace({0, 0}), Vec2(10, 20));
  EXPECT_FALSE(layer->isTouchEnabled());
  EXPECT_FALSE(layer->isKeypadEnabled());
}

TEST_F(LayerTest, TouchRegistrationFollowsTheLayerOntoAndOffTheScreen) {
  engine::Scene* scene = runScene();
  RecordingLayer* layer = RecordingLayer::create("layer", journal);
  layer->setTouchEnabled(true);
  EXPECT_FALSE(touches().hasDelegate(layer));  // not on screen yet

  scene->addChild(layer);
  EXPECT_TRUE(touches().hasDelegate(layer));
  tap({5, 5});
  EXPECT_EQ(journal, (Journal{"layer all-began", "layer all-ended", "layer still here"}));

  journal.clear();
  // The test's own reference keeps the layer usable between leaving the scene and being added
  // again. It is given back once the scene holds the layer once more.
  layer->retain();
  layer->removeFromParent();
  EXPECT_FALSE(touches().hasDelegate(layer));
  tap({5, 5});
  EXPECT_TRUE(journal.empty());

  scene->addChild(layer);  // back on screen, registered again
  layer->release();
  tap({5, 5});
  EXPECT_EQ(journal, (Journal{"layer all-began", "layer all-ended", "layer still here"}));
}

TEST_F(LayerTest, ALayerMayTakeItselfOffTheScreenFromItsOwnHandler) {
  engine::Scene* scene = runScene();
  RecordingLayer* layer = RecordingLayer::create("layer", journal);
  RecordingLayer* next = RecordingLayer::create("next", journal);
  layer->setTouchEnabled(true);
  next->setTouchEnabled(true);
  // Removes the layer in the middle of the ended phase, while "next" is still waiting for the same
  // touch.
  layer->onEnded = [&] { layer->removeFromParent(); };
  scene->addChild(layer);
  scene->addChild(next);
  engine::AutoreleasePool::shared().drain();  // only the scene holds the layers

  tap({5, 5});
  EXPECT_EQ(journal, (Journal{"layer all-began", "next all-began", "layer all-ended", "layer still here",
                              "next all-ended", "next still here"}));
  journal.clear();
  tap({5, 5});
  EXPECT_EQ(journal, (Journal{"next all-began", "next all-ended", "next still here"}));
}

TEST_F(LayerTest, ChangingTouchSettingsWhileRunningTakesEffectAtOnce) {
  engine::Scene* scene = runScene();
  RecordingLayer* a = RecordingLayer::create("a", journal);
  RecordingLayer* b = RecordingLayer::create("b", journal);
  a->setTouchEnabled(true);
  b->setTouchEnabled(true);
  scene->addChild(a);
  scene->addChild(b);

  tap({5, 5});
  EXPECT_EQ(journal, (Journal{"a all-began", "b all-began", "a all-ended", "a still here", "b all-ended",
                              "b still here"}));

  // b goes one-by-one, swallowing: it now hears the touch first and a hears nothing.
  journal.clear();
  b->setTouchMode(Layer::TouchMode::OneByOne);
  tap({5, 5});
  EXPECT_EQ(journal, (Journal{"b one-began", "b one-ended"}));

  // Without swallowing a hears it as well.
  journal.clear();
  b->setSwallowsTouches(false);
  tap({5, 5});
  // Within each phase the one-by-one layer comes first: b then a for began, and again b then a for
  // ended.
  EXPECT_EQ(journal, (Journal{"b one-began", "a all-began", "b one-ended", "a all-ended", "a still here"}));

  // Back to all-at-once with a lower priority number than a's: b first.
  journal.clear();
  b->setTouchMode(Layer::TouchMode::AllAtOnce);
  b->setTouchPriority(-1);
  tap({5, 5});
  EXPECT_EQ(journal, (Journal{"b all-began", "a all-began", "b all-ended", "b still here", "a all-ended",
                              "a still here"}));

  journal.clear();
  a->setTouchEnabled(false);
  b->setTouchEnabled(false);
  tap({5, 5});
  EXPECT_TRUE(journal.empty());
  EXPECT_FALSE(touches().hasDelegate(a));
}

TEST_F(LayerTest, ALayerTornDownWithTheDirectorLeavesTheDispatchersClean) {
  engine::Scene* scene = runScene();
  RecordingLayer* layer = RecordingLayer::create("layer", journal);
  layer->setTouchEnabled(true);
  layer->setKeypadEnabled(true);
  scene->addChild(layer);
  // The finger is deliberately left down, so the director ends with a touch still in progress.
  down(0, {5, 5});
  EXPECT_EQ(keypad().delegateCount(), 1u);

  director().end();
  engine::AutoreleasePool::shared().drain();  // the layer is gone now
  EXPECT_EQ(keypad().delegateCount(), 0u);
  up(0, {5, 5});
  tap({5, 5});
  EXPECT_FALSE(keypad().dispatchBack());
  // The single entry comes from the press before the end; neither the late release nor the new tap
  // reached the destroyed layer.
  EXPECT_EQ(journal, Journal{"layer all-began"});
}

}  // namespace

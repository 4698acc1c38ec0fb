/*
 * Checks who hears the back and menu keys, and in which order. Layers record their calls in a
 * journal shared by the test, and the tests compare the whole journal, so a missing, extra or
 * misplaced call shows up. Keys go to the enabled layers of the running scene, and to plain
 * delegates that belong to no scene. The handlers can also change things during a dispatch, by
 * removing another layer or ending the director.
 */
#include "engine/input/KeypadDispatcher.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"
#include "support/InputFixture.h"

using engine::Layer;
using engine::Scene;

namespace {

using Journal = std::vector<std::string>;

// Journals the keys it hears. `onBack` lets a test act from inside the handler; the second entry,
// written after it, shows that the call came back to a usable layer.
class KeyLayer : public Layer {
 public:
  static KeyLayer* create(std::string name, Journal& journal, bool keypad = true) {
    // The autorelease pool owns the new layer for now, so a test must add it to a parent before
    // the pool is drained.
    auto* layer = engine::autoreleased(new KeyLayer(std::move(name), journal));
    layer->setKeypadEnabled(keypad);
    return layer;
  }
  KeyLayer(std::string name, Journal& journal) : name_(std::move(name)), journal_(journal) {}
  void keyBackClicked() override {
    journal_.push_back(name_ + " back");
    if (onBack) {
      onBack();
      journal_.push_back(name_ + " done");  // the layer is still alive here
    }
  }
  void keyMenuClicked() override { journal_.push_back(name_ + " menu"); }

  std::function<void()> onBack;

 private:
  std::string name_;
  // Only a reference, so the journal must outlive the layer.
  Journal& journal_;
};

class KeypadDispatcherTest : public inputtest::InputFixture {
 protected:
  Journal journal;
};

TEST_F(KeypadDispatcherTest, BackReachesEveryEnabledLayerOfTheRunningSceneInOrder) {
  Scene* scene = runScene();
  KeyLayer* parent = KeyLayer::create("parent", journal);
  KeyLayer* quiet = KeyLayer::create("quiet", journal, false);
  KeyLayer* child = KeyLayer::create("child", journal);
  KeyLayer* sibling = KeyLayer::create("sibling", journal);
  parent->addChild(child);
  scene->addChild(parent);
  scene->addChild(quiet);
  scene->addChild(sibling);

  // A scene that is built but not running takes no keys.
  Scene* offstage = Scene::create();
  offstage->addChild(KeyLayer::create("offstage", journal));

  EXPECT_TRUE(keypad().dispatchBack());
  EXPECT_TRUE(keypad().dispatchMenu());
  EXPECT_EQ(journal, (Journal{"parent back", "child back", "sibling back", "parent menu", "child menu",
                              "sibling menu"}));

  journal.clear();
  parent->setKeypadEnabled(false);
  // `quiet` was added to the scene before `sibling`, yet it hears the key last: the order is that
  // of enabling, not of the tree. Switching the parent off does not silence its child.
  quiet->setKeypadEnabled(true);
  keypad().dispatchBack();
  EXPECT_EQ(journal, (Journal{"child back", "sibling back", "quiet back"}));
}

TEST_F(KeypadDispatcherTest, OnlyTheSceneOnScreenHearsTheKeyAcrossAFadeTransition) {
  Scene* first = runScene();
  first->addChild(KeyLayer::create("first", journal));
  Scene* second = Scene::create();
  second->addChild(KeyLayer::create("second", journal));

  // This only asks for the change; until the next tick the first scene is still running, so it
  // hears the key on the next line.
  director().replaceSceneWithFade(second, 0.5f);
  keypad().dispatchBack();  // the swap happens at the end of the frame
  director().tick(1.0 / 60);
  ASSERT_TRUE(director().isInTransition());
  EXPECT_FALSE(keypad().dispatchBack());  // no input during the fade

  // 40 frames at 1/60 s are about 0.67 s, enough for the 0.5 s fade. The bound keeps a fade that
  // never ends from hanging the test.
  for (int frame = 0; frame < 40 && director().getRunningScene() != second; ++frame) director().tick(1.0 / 60);
  ASSERT_EQ(director().getRunningScene(), second);
  keypad().dispatchBack();
  EXPECT_EQ(journal, (Journal{"first back", "second back"}));
}

TEST_F(KeypadDispatcherTest, AHandlerMayEndTheDirectorOrRemoveOtherLayers) {
  Scene* scene = runScene();
  KeyLayer* remover = KeyLayer::create("remover", journal);
  KeyLayer* removed = KeyLayer::create("removed", journal);
  KeyLayer* ender = KeyLayer::create("ender", journal);
  KeyLayer* after = KeyLayer::create("after", journal);
  remover->onBack = [&] { removed->removeFromParent(); };
  ender->onBack = [&] { director().end(); };
  for (Layer* layer : {static_cast<Layer*>(remover), static_cast<Layer*>(removed), static_cast<Layer*>(ender),
                       static_cast<Layer*>(after)})
    scene->addChild(layer);
  // Without this the pool would keep a removed layer alive, and the test would not show that a
  // layer can go away in the middle of a dispatch.
  engine::AutoreleasePool::shared().drain();  // only the scene holds them now

  EXPECT_TRUE(keypad().dispatchBack());
  // `removed` was due next but is gone, and `after` hears nothing because the director ended
  // first. `ender` still finishes its own handler, so it must stay alive until that call returns.
  EXPECT_EQ(journal, (Journal{"remover back", "remover done", "ender back", "ender done"}));
  EXPECT_EQ(keypad().delegateCount(), 0u);
  EXPECT_FALSE(keypad().dispatchBack());
}

TEST_F(KeypadDispatcherTest, PlainDelegatesAreKeptOnceAndHearKeysWithoutAScene) {
  // Counts the keys directly; it is no layer and never joins a scene.
  struct Plain : engine::KeypadDelegate {
    int backs = 0;
    void keyBackClicked() override { ++backs; }
  } plain;
  keypad().addDelegate(&plain);
  // Adding the same delegate again has no effect: one key gives one call, and one removal is
  // enough to take it out.
  keypad().addDelegate(&plain);
  EXPECT_TRUE(keypad().dispatchBack());
  EXPECT_EQ(plain.backs, 1);
  keypad().removeDelegate(&plain);
  EXPECT_FALSE(keypad().dispatchBack());
}

}  // namespace

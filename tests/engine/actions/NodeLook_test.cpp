// NodeLook sets plain nodes through the Node's own setters, past the
// virtual lookup. The guard: a class on its list of plain classes may not
// declare one of those setters (the build stops), and any class derived
// from them is set through the lookup, so its own setters run.
#include "engine/actions/NodeLook.h"

#include <gtest/gtest.h>

#include "support/EngineFixture.h"

namespace {

using engine::Vec2;

// Classes that each declare one of the four setters, and one that declares
// none: what the guard must and must not refuse.
struct OwnPosition : engine::Sprite {
  void setPosition(Vec2 position) override { engine::Sprite::setPosition(position + Vec2(1, 1)); }
};
struct OwnRotation : engine::Sprite {
  void setRotation(float degrees) override { engine::Sprite::setRotation(degrees + 1); }
};
struct OwnScale : engine::Node {
  void setScale(float s) override { engine::Node::setScale(s * 2); }
};
struct OwnOpacity : engine::Sprite {
  int calls = 0;
  void setOpacity(uint8_t opacity) override {
    ++calls;
    engine::Sprite::setOpacity(opacity);
  }
};
struct NoSetters : engine::Sprite {};

static_assert(engine::keepsNodeLookSetters<engine::Node>);
static_assert(engine::keepsNodeLookSetters<engine::Sprite>);
static_assert(engine::keepsNodeLookSetters<NoSetters>);
static_assert(!engine::keepsNodeLookSetters<OwnPosition>);
static_assert(!engine::keepsNodeLookSetters<OwnRotation>);
static_assert(!engine::keepsNodeLookSetters<OwnScale>);
static_assert(!engine::keepsNodeLookSetters<OwnOpacity>);

using NodeLookTest = enginetest::EngineFixture;

TEST_F(NodeLookTest, OnlyTheExactPlainClassesAreSetDirectly) {
  engine::Node node;
  engine::Sprite sprite;
  NoSetters derived;
  OwnOpacity own;
  EXPECT_TRUE(engine::hasPlainLookSetters(node));
  EXPECT_TRUE(engine::hasPlainLookSetters(sprite));
  // Derived, even without setters of its own: one may be added later.
  EXPECT_FALSE(engine::hasPlainLookSetters(derived));
  EXPECT_FALSE(engine::hasPlainLookSetters(own));
}

TEST_F(NodeLookTest, ANodeNotSetDirectlyRunsItsOwnSetters) {
  OwnPosition position;
  OwnRotation rotation;
  OwnScale scale;
  OwnOpacity opacity;
  using Look = engine::NodeLook;
  Look::position(&position, engine::hasPlainLookSetters(position), Vec2(3, 4));
  Look::rotation(&rotation, engine::hasPlainLookSetters(rotation), 10);
  Look::scale(&scale, engine::hasPlainLookSetters(scale), 0.5f);
  Look::opacity(&opacity, engine::hasPlainLookSetters(opacity), 90);
  EXPECT_EQ(position.getPosition().x, 4);
  EXPECT_EQ(position.getPosition().y, 5);
  EXPECT_EQ(rotation.getRotation(), 11);
  EXPECT_EQ(scale.getScale(), 1.0f);
  EXPECT_EQ(opacity.calls, 1);
  EXPECT_EQ(opacity.getOpacity(), 90);
  // Set directly, a plain sprite takes the values as they are.
  engine::Sprite sprite;
  Look::position(&sprite, true, Vec2(3, 4));
  Look::opacity(&sprite, true, 90);
  EXPECT_EQ(sprite.getPosition().x, 3);
  EXPECT_EQ(sprite.getOpacity(), 90);
}

}  // namespace

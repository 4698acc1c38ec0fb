// The one-action motion of an atom's ring against the engine actions it
// stands for: a twin ring driven by a speed-wrapped repeat-forever per part,
// started by call-backs after the same delays, must sit exactly where the
// driven ring does in every frame, through rate changes, uneven frames and a
// long stall. And stopping the layer's actions stops the whole ring.
#include "dots/RingSpin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/actions/Speed.h"
#include "engine/core/RefVector.h"
#include "engine/nodes/Sprite.h"
#include "objects/ObjectsTestLevel.h"

namespace {

struct RingCase {
  const char* name;
  float period;  // as the atom styles give it, in float
  int direction;
  int spin;
  bool secondDot;
  int stagger;  // the atom's random draw, 0 to 11
  float scale;
};

// A layer with a ring's two dots, placed as an atom places them.
struct Ring {
  engine::Node* layer = nullptr;
  engine::Sprite* dots[2] = {nullptr, nullptr};
};

class RingSpinTest : public objectstest::ObjectsLevelTest {
 protected:
  Ring makeRing(float s) {
    Ring ring;
    ring.layer = engine::Node::create();
    ring.layer->setContentSize(engine::Size(30.0f * s, 30.0f * s));
    ring.layer->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    level->addChild(ring.layer);
    const float c = std::floor(15.0f * s), r = std::floor(14.0f * s);
    for (int i = 0; i < 2; ++i) {
      ring.dots[i] = engine::Sprite::create(GameData.getResourcePath("orbDot.png"));
      EXPECT_NE(ring.dots[i], nullptr);
      ring.dots[i]->setPosition(c, i == 0 ? c - r : c + r);
      ring.layer->addChild(ring.dots[i]);
    }
    return ring;
  }

  // The motion as it was built from actions: each part's repeat-forever in
  // a speed control, parked until a delay on `runner` runs it.
  void startTreeRing(const Ring& ring, const RingCase& c, float m, engine::Node* runner) {
    const double half = c.period / 2.0;
    auto dotMotion = [&](float swing, float turn) {
      return engine::Speed::create(
          engine::RepeatForever::create(engine::Spawn::create(
              {engine::Sequence::create({engine::MoveBy::create(half, engine::Vec2(0, swing)),
                                         engine::MoveBy::create(half, engine::Vec2(0, -swing))}),
               engine::RotateBy::create(c.period, turn)})),
          1.0);
    };
    const float turn = 360.0f * static_cast<float>(c.direction);
    auto startLater = [&](double delay, engine::Node* target, engine::Speed* motion) {
      speeds.pushBack(motion);
      runner->runAction(engine::Sequence::create(
          {engine::DelayTime::create(delay), engine::CallFunc::create([target, motion] { target->runAction(motion); })}));
    };
    startLater(c.stagger / 10.0, ring.layer,
               engine::Speed::create(engine::RepeatForever::create(engine::RotateBy::create(1.0, static_cast<float>(c.spin))), 1.0));
    startLater(c.stagger / 20.0, ring.dots[0], dotMotion(m, turn));
    if (c.secondDot) startLater(c.stagger / 20.0, ring.dots[1], dotMotion(-m, -turn));
  }

  static void expectSamePlace(const engine::Node* driven, const engine::Node* twin) {
    // Exactly: the same arithmetic in the same order.
    EXPECT_EQ(driven->getRotation(), twin->getRotation());
    EXPECT_EQ(driven->getPosition().x, twin->getPosition().x);
    EXPECT_EQ(driven->getPosition().y, twin->getPosition().y);
  }

  engine::RefVector<engine::Speed> speeds;  // the twin's speed controls
};

TEST_F(RingSpinTest, MovesTheRingAsItsSpeedWrappedActionsWould) {
  const RingCase rings[] = {
      {"one dot, no stagger", 2.4f, -1, 60, false, 0, 1.0f},
      {"two dots, late start", 1.8f, 1, -60, true, 7, 1.0f},
      {"one-second swing, latest start", 1.0f, 1, -50, true, 11, 2.1333f},
      {"slow white ring", 6.0f, -1, 75, true, 3, 1.0f},
      {"uneven period", 2.2f, -1, 40, true, 5, 2.1333f},
  };
  struct FrameCase {
    const char* name;
    std::vector<double> cycle;  // frame lengths, repeated
  };
  const FrameCase frameCases[] = {
      {"60 a second", {1.0 / 60}},
      {"30 a second", {1.0 / 30}},
      {"uneven", {0.016, 0.0171, 0.0333, 0.001, 0.05}},
      {"a stall longer than a period", {1.0 / 60, 1.0 / 60, 7.3, 1.0 / 60}},
  };
  // Frame → rate, for both: sped up before the parts have started, back,
  // held still, going again, slowed.
  const std::map<int, double> rates = {{5, 3.0}, {90, 1.0}, {200, 0.0}, {260, 1.0}, {330, 0.5}};

  for (const RingCase& c : rings) {
    for (const FrameCase& frames : frameCases) {
      SCOPED_TRACE(testing::Message() << c.name << ", " << frames.name);
      useScale(c.scale);
      newLevel();
      speeds.clear();
      const float m = std::floor(30.0f * c.scale);
      Ring driven = makeRing(c.scale), twin = makeRing(c.scale);
      RingSpin::Plan plan;
      plan.period = c.period;
      plan.swing = m;
      plan.dotTurn = 360.0f * static_cast<float>(c.direction);
      plan.layerTurn = static_cast<float>(c.spin);
      plan.layerDelay = c.stagger / 10.0;
      plan.dotDelay = c.stagger / 20.0;
      RingSpin* spin = RingSpin::create(driven.dots[0], c.secondDot ? driven.dots[1] : nullptr, plan);
      ASSERT_NE(spin, nullptr);
      driven.layer->runAction(spin);
      startTreeRing(twin, c, m, level);

      for (int frame = 1; frame <= 420; ++frame) {
        if (auto rate = rates.find(frame); rate != rates.end()) {
          spin->setSpeed(rate->second);
          for (engine::Speed* speed : speeds) speed->setSpeed(rate->second);
        }
        stepActions(1, frames.cycle[static_cast<size_t>(frame) % frames.cycle.size()]);
        SCOPED_TRACE(testing::Message() << "frame " << frame);
        expectSamePlace(driven.layer, twin.layer);
        for (int i = 0; i < 2; ++i) expectSamePlace(driven.dots[i], twin.dots[i]);
        if (HasFailure()) return;
      }
      // Something moved at all.
      EXPECT_NE(driven.layer->getRotation(), 0.0f);
    }
  }
}

TEST_F(RingSpinTest, StoppingTheLayerStopsTheWholeRingAndItsStart) {
  for (double stopAt : {0.05, 1.5}) {  // before and after the parts started
    SCOPED_TRACE(stopAt);
    Ring ring = makeRing(1.0f);
    RingSpin::Plan plan;
    plan.period = 2.0;
    plan.swing = 30;
    plan.dotTurn = 360;
    plan.layerTurn = 60;
    plan.layerDelay = 0.3;
    plan.dotDelay = 0.2;
    ring.layer->runAction(RingSpin::create(ring.dots[0], ring.dots[1], plan));
    stepActions(static_cast<int>(stopAt * 60));
    ring.layer->stopAllActions();
    const float turned = ring.layer->getRotation();
    const engine::Vec2 first = ring.dots[0]->getPosition(), second = ring.dots[1]->getPosition();
    stepActions(120);
    EXPECT_EQ(ring.layer->getRotation(), turned);
    EXPECT_EQ(ring.dots[0]->getPosition().y, first.y);
    EXPECT_EQ(ring.dots[1]->getPosition().y, second.y);
  }
  EXPECT_EQ(RingSpin::create(nullptr, nullptr, RingSpin::Plan{}), nullptr);
}

}  // namespace

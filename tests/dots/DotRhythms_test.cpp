// The one-action rhythms of portal rings and force-field dots against the
// engine actions they stand for: the same dots, driven the old way by a
// repeat-forever tree per dot, must look the same frame for frame, and a
// field must switch on and off in the same frames.
#include <gtest/gtest.h>

#include <vector>

#include "engine/actions/Actions.h"
#include "engine/core/Random.h"
#include "engine/nodes/Sprite.h"
#include "objects/ForceField.h"
#include "objects/ObjectsTestLevel.h"
#include "objects/Portal.h"

namespace {

using objectstest::ObjectsLevelTest;

class DotRhythms : public ObjectsLevelTest {
 protected:
  // A stand-in dot beside the level, with the look of `model`.
  engine::Sprite* twinOf(const engine::Node* model) {
    engine::Sprite* twin = engine::Sprite::create(GameData.getResourcePath("orbDot.png"));
    EXPECT_NE(twin, nullptr);
    twin->setPosition(model->getPosition());
    twin->setOpacity(model->getOpacity());
    twin->setScaleX(model->getScaleX());
    twin->setScaleY(model->getScaleY());
    twin->setRotation(model->getRotation());
    level->addChild(twin);
    return twin;
  }

  static void expectSameLook(const engine::Node* dot, const engine::Node* twin, int frame, size_t index) {
    SCOPED_TRACE(testing::Message() << "frame " << frame << ", dot " << index);
    EXPECT_EQ(dot->getOpacity(), twin->getOpacity());
    EXPECT_FLOAT_EQ(dot->getScaleX(), twin->getScaleX());
    EXPECT_FLOAT_EQ(dot->getScaleY(), twin->getScaleY());
    EXPECT_FLOAT_EQ(dot->getPosition().x, twin->getPosition().x);
    EXPECT_FLOAT_EQ(dot->getPosition().y, twin->getPosition().y);
    EXPECT_NEAR(dot->getRotation(), twin->getRotation(), 1e-3f);
  }
};

// The pulse as a tree of actions: after `delay`, from the look at that moment.
void startTreePulse(engine::Sprite* dot, double delay) {
  dot->runAction(engine::Sequence::create(
      {engine::DelayTime::create(delay), engine::CallFuncN::create([](engine::Node* node) {
         const int opacity = node->getOpacity();
         const float scale = node->getScale();
         const auto dim = static_cast<uint8_t>(opacity > 60 ? opacity - 60 : 0);
         node->runAction(engine::RepeatForever::create(engine::Spawn::create(
             {engine::Sequence::create(
                  {engine::FadeTo::create(1.0, dim), engine::FadeTo::create(1.0, static_cast<uint8_t>(opacity))}),
              engine::Sequence::create(
                  {engine::ScaleTo::create(1.0, scale - 0.15f), engine::ScaleTo::create(1.0, scale)})})));
       })}));
}

TEST_F(DotRhythms, APortalRingPulsesAsItsFadesAndScalesWould) {
  for (int id : {1, 5}) {  // 5 is the brighter pair
    SCOPED_TRACE(id);
    newLevel();
    Portal* portal = Portal::create("orbDot.png");
    ASSERT_NE(portal, nullptr);
    level->addChild(portal, 48);
    portal->add(level, 100, 100, "orbDot.png", id);
    std::vector<engine::Node*> dots(portal->getChildren().begin(), portal->getChildren().end());
    ASSERT_EQ(dots.size(), 2u * Portal::kRingCount);
    std::vector<engine::Sprite*> twins;
    for (size_t i = 0; i < dots.size(); ++i) {
      twins.push_back(twinOf(dots[i]));
      const int n = static_cast<int>(i % Portal::kRingCount) + 1;
      startTreePulse(twins.back(), i < Portal::kRingCount ? n * 0.08 : n * 0.09);
    }
    for (int frame = 1; frame <= 6 * 60; ++frame) {
      stepActions(1);
      for (size_t i = 0; i < dots.size(); ++i) expectSameLook(dots[i], twins[i], frame, i);
      if (HasFailure()) return;
    }
  }
}

// The field's rhythm as a tree of actions per dot, with every switch counted.
struct TreeField {
  explicit TreeField(uint32_t seed) : random(seed) {}
  engine::Random random;  // the turns, drawn in the order the dots start
  std::vector<engine::Sprite*> dots;
  bool active = true;
  int switches = 0;

  void start(engine::Sprite* dot, double delay) {
    dot->runAction(engine::Sequence::create(
        {engine::DelayTime::create(delay), engine::CallFuncN::create([this](engine::Node* node) { rhythm(node); })}));
  }

  void rhythm(engine::Node* dot) {
    dot->setScaleX(0.75f);
    dot->setScaleY(0.75f);
    const float sx = dot->getScaleX(), sy = dot->getScaleY();
    const float s = GameData.Scale;
    const float spin = static_cast<float>(100u + random.next() % 560u);
    auto pulse = [=]() {
      return engine::Spawn::create(
          {engine::Sequence::create(
               {engine::ScaleTo::create(0.5, sx - 0.1f, sy - 0.1f), engine::ScaleTo::create(0.5, sx, sy)}),
           engine::Sequence::create({engine::FadeTo::create(0.5, 150), engine::FadeTo::create(0.5, 200)}),
           engine::Sequence::create(
               {engine::MoveBy::create(0.5, engine::Vec2(0, s)), engine::MoveBy::create(0.5, engine::Vec2(0, -s))}),
           engine::RotateBy::create(1.0, spin)});
    };
    auto on = [this](engine::Node*) { active = true, ++switches; };
    auto off = [this](engine::Node*) { active = false, ++switches; };
    dot->runAction(engine::RepeatForever::create(engine::Sequence::create({
        engine::CallFuncN::create(on), pulse(), pulse(), engine::FadeOut::create(1.0), engine::CallFuncN::create(off),
        engine::DelayTime::create(3.0), engine::FadeTo::create(1.0, 200), engine::CallFuncN::create(on), pulse(),
        pulse(),
    })));
  }
};

TEST_F(DotRhythms, AFieldsDotsAndSwitchesFollowTheRhythmTheirActionsWould) {
  for (float scale : {1.0f, 2.1333f}) {
    SCOPED_TRACE(scale);
    useScale(scale);
    newLevel();
    engine::Random::shared().seed(7);
    ForceField* field = ForceField::create("forcefield.png");
    ASSERT_NE(field, nullptr);
    level->addChild(field, 55);
    field->add(level, 240, 160, "forcefield.png", 0, 0.4f);
    std::vector<engine::Node*> dots;
    for (engine::Node* child : field->getChildren())
      if (child != field->endDot1 && child != field->endDot2) dots.push_back(child);
    ASSERT_EQ(dots.size(), static_cast<size_t>(ForceField::kDotCount));

    // The twins draw their turns from a copy of the field's sequence.
    TreeField tree(7);
    for (size_t i = 0; i < dots.size(); ++i) {
      tree.dots.push_back(twinOf(dots[i]));
      tree.start(tree.dots.back(), static_cast<double>(i + 1) * 0.025 + 0.4f);
    }
    int switchedFrames = 0;
    bool was = field->active;
    for (int frame = 1; frame <= 22 * 60; ++frame) {
      stepActions(1);
      for (size_t i = 0; i < dots.size(); ++i) expectSameLook(dots[i], tree.dots[i], frame, i);
      ASSERT_EQ(field->active, tree.active) << "frame " << frame;
      if (field->active != was) ++switchedFrames, was = field->active;
      if (HasFailure()) return;
    }
    EXPECT_GE(switchedFrames, 4);  // off, on, off, on within 22 s
    EXPECT_GT(tree.switches, 4 * ForceField::kDotCount);
  }
}

}  // namespace

// The looks of keys, doors and force fields over time: a handful of
// properties sampled at a few moments of each state, and the glows turning
// as the bodies' sprites turn at any angle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/nodes/Sprite.h"
#include "objects/Door.h"
#include "objects/ForceField.h"
#include "objects/Key.h"
#include "objects/ObjectsTestLevel.h"

namespace {

using engine::Color3B;
using engine::Vec2;
using objectstest::ObjectsLevelTest;

bool same(Color3B x, Color3B y) { return x.r == y.r && x.g == y.g && x.b == y.b; }
std::string text(Color3B c) {
  return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

const Color3B kWhite(255, 255, 255);
const Color3B kYellow(255, 255, 100);
const Color3B kFieldOn(255, 125, 255);

class ObjectLooksTest : public ObjectsLevelTest {
 protected:
  Door* addDoor(float x, float y, float angle, int id) {
    Door* door = Door::create();
    EXPECT_NE(door, nullptr);
    level->addChild(door, 55);
    door->add(level, x, y, angle, id);
    syncNodes();
    return door;
  }
  Key* addKey(int x, int y, int angle, const std::string& image) {
    const std::string picture = GameData.ResourceDir + image;
    Key* key = Key::create(picture);
    EXPECT_NE(key, nullptr);
    level->addChild(key, 50);
    key->add(level, x, y, picture, 1, Key::kindForPicture(picture), angle);
    syncNodes();
    return key;
  }
  ForceField* addField(float delay) {
    ForceField* field = ForceField::create("forcefield.png");
    EXPECT_NE(field, nullptr);
    level->addChild(field, 55);
    field->add(level, 240, 160, "forcefield.png", 0, delay);
    syncNodes();
    return field;
  }
  // Runs the actions up to `frame` frames after the moment `clock` was reset.
  void until(int frame) {
    stepActions(frame - clock_);
    clock_ = frame;
  }
  int clock_ = 0;
};

// The body turns counter-clockwise and the level turns a sprite by the
// negative of its body's angle: every glow must match its object's sprite,
// or a slanted door draws the mirror of the barrier that blocks.
TEST_F(ObjectLooksTest, GlowsTurnAsTheirObjectsSpriteAtAnyAngle) {
  addPlayer(20, 20);  // the level's frame runs with a player only
  for (float angle : {0.0f, 30.0f, 90.0f, 135.0f, -45.0f, 200.0f}) {
    SCOPED_TRACE(angle);
    Door* door = addDoor(240, 160, angle, 0);
    Key* key = addKey(100, 100, static_cast<int>(angle), "crystal2.png");
    frames(1);  // the level puts each sprite on its body
    for (engine::Sprite* part : {door->glow, door->flashGlow, door->slider})
      EXPECT_NEAR(part->getRotation(), door->getRotation(), 1e-3f);
    EXPECT_NEAR(door->getRotation(), -angle, 1e-3f);
    EXPECT_NEAR(key->keyGlow->getRotation(), key->getRotation(), 1e-3f);
  }
}

// A closed door: where its slider starts and where it travels, and the glow's pulse.
TEST_F(ObjectLooksTest, ClosedDoorSliderAndGlowOverTime) {
  const float h = 8;  // wall.png's height
  struct Case {
    float angle;
    Vec2 start;   // the slider, from the door's centre
    Vec2 travel;  // over the first second
  } cases[] = {{0, {0, -0.15f * h}, {0, 0.35f * h}},
               {90, {-0.15f * h, 0}, {0.35f * h, 0}},
               {45, {0, -0.15f * h}, {0, 0.35f * h}}};
  struct Moment {
    int frame;
    float travelled;  // of the travel
    float glowScaleY;
    int glowOpacity;
  } moments[] = {
      {30, 0.5f, 1.05f, 100}, {60, 1.0f, 1.1f, 140}, {90, 0.5f, 1.05f, 100}, {120, 0.0f, 1.1f, 140}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    newLevel();
    clock_ = 0;
    Door* door = addDoor(240, 160, c.angle, 0);
    const Vec2 centre(240, 160);
    EXPECT_EQ(door->slider->getPosition(), centre + c.start);
    for (const Moment& m : moments) {
      SCOPED_TRACE(m.frame);
      until(m.frame);
      const Vec2 at = door->slider->getPosition();
      EXPECT_NEAR(at.x, centre.x + c.start.x + m.travelled * c.travel.x, 1e-3f);
      EXPECT_NEAR(at.y, centre.y + c.start.y + m.travelled * c.travel.y, 1e-3f);
      EXPECT_NEAR(door->glow->getScaleY(), m.glowScaleY, 1e-3f);
      EXPECT_FLOAT_EQ(door->glow->getScaleX(), 1.0f);
      EXPECT_NEAR(door->glow->getOpacity(), m.glowOpacity, 1);
    }
  }
}

// Opening: the glow flashes white and fades; exit and part doors pulse
// their end dots, an inner door does not. Closing again: the dots go back
// to yellow at scale 1.
TEST_F(ObjectLooksTest, OpeningAndClosingADoorOverTime) {
  for (int id : {0, 3, -2}) {
    SCOPED_TRACE(id);
    newLevel();
    clock_ = 0;
    Door* door = addDoor(240, 160, 0, id);
    door->closed = false;
    door->openDoor();
    const bool pulses = id >= 0;
    struct Moment {
      int frame;
      int glowOpacity;
      float glowScale;
      float dotScale;  // when the dots pulse
    } moments[] = {{8, 255, 1.1f, 1.064f}, {75, 0, 1.0f, 1.6f}, {150, 0, 1.0f, 0.9f}, {225, 0, 1.0f, 1.6f}};
    for (const Moment& m : moments) {
      SCOPED_TRACE(m.frame);
      until(m.frame);
      EXPECT_NEAR(door->glow->getOpacity(), m.glowOpacity, 2);
      EXPECT_NEAR(door->glow->getScaleY(), m.glowScale, 2e-3f);
      EXPECT_EQ(door->slider->getOpacity(), 0);
      for (engine::Sprite* dot : {door->endDot1, door->endDot2}) {
        EXPECT_NEAR(dot->getScale(), pulses ? m.dotScale : 1.0f, 5e-3f);
        if (m.frame >= 75) {
          EXPECT_TRUE(same(dot->getColor(), kWhite)) << text(dot->getColor());
        }
      }
      EXPECT_TRUE(same(door->glow->getColor(), kWhite)) << text(door->glow->getColor());
    }
    door->closed = true;
    door->closeDoor();
    until(clock_ + 60);
    for (engine::Sprite* dot : {door->endDot1, door->endDot2}) {
      EXPECT_TRUE(same(dot->getColor(), kYellow)) << text(dot->getColor());
      EXPECT_NEAR(dot->getScale(), 1.0f, 1e-3f);
    }
    until(clock_ + 60);
    for (engine::Sprite* dot : {door->endDot1, door->endDot2}) EXPECT_NEAR(dot->getScale(), 1.0f, 1e-3f);
    EXPECT_TRUE(same(door->glow->getColor(), kYellow)) << text(door->glow->getColor());
  }
}

// A key's glow breathes between 40 and 240; a switch's between 0 and 255.
TEST_F(ObjectLooksTest, KeyGlowRangeByKind) {
  struct Case {
    const char* image;
    int low, high;
  } cases[] = {{"crystal2.png", 40, 240}, {"crystal1.png", 40, 240}, {"crystal3.png", 0, 255}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.image);
    newLevel();
    clock_ = 0;
    Key* key = addKey(100, 100, 0, c.image);
    const int moments[][2] = {{75, c.low}, {150, c.high}, {225, c.low}, {300, c.high}};
    for (const auto& m : moments) {
      until(m[0]);
      EXPECT_NEAR(key->keyGlow->getOpacity(), m[1], 1) << "frame " << m[0];
    }
  }
}

// The visible cue of a force field: its end dots are pink while it is on
// and white while it is off, switching with `active`.
TEST_F(ObjectLooksTest, ForceFieldEndDotsShowWhetherItIsOn) {
  ForceField* field = addField(0);
  struct Moment {
    int frame;
    bool on;
    // Each of the 31 dots switches the field, the last 0.75 s after the first,
    // and each switch tints over 0.2 s: the tint has settled a second in.
  } moments[] = {{60, true}, {170, true}, {250, false}, {400, false}, {490, true}, {700, true}, {800, false}};
  for (const Moment& m : moments) {
    SCOPED_TRACE(m.frame);
    until(m.frame);
    EXPECT_EQ(field->active, m.on);
    for (engine::Sprite* dot : {field->endDot1, field->endDot2}) {
      EXPECT_TRUE(same(dot->getColor(), m.on ? kFieldOn : kWhite)) << text(dot->getColor());
      EXPECT_FLOAT_EQ(dot->getScale(), 1.5f);
    }
  }
}

}  // namespace

// The star field: how many stars a window gets, where they sit, how bright
// they are and that each keeps twinkling between its two brightnesses.
#include "screens/StarField.h"

#include <gtest/gtest.h>

#include <map>

#include "app/GameData.h"
#include "engine/core/Random.h"
#include "engine/director/Director.h"
#include "support/GameFixture.h"

namespace {

class StarFieldTest : public gametest::GameFixture {};

TEST_F(StarFieldTest, StarCountFollowsTheWindowAreaAndScale) {
  struct Case {
    float width, height, scale;
    size_t stars;
  } cases[] = {
      {480, 320, 1.0f, 160},  // (480 × 320 / 32) / 30
      {960, 640, 2.0f, 320},
      {568, 320, 1.0f, 189},
  };
  for (const Case& c : cases) {
    setWindow(c.width, c.height);
    GameData.Scale = c.scale;
    engine::Node* screen = addNode();
    addStars(screen, 1);
    EXPECT_EQ(screen->getChildrenCount(), c.stars) << c.width << "x" << c.height;
    for (engine::Node* star : screen->getChildren()) {
      EXPECT_EQ(star->getZOrder(), 1);
      const engine::Vec2 p = star->getPosition();
      EXPECT_GE(p.x, 10);
      EXPECT_LT(p.x, c.width + 10);
      EXPECT_GE(p.y, static_cast<int>(10 * c.scale));
      EXPECT_LT(p.y, c.height + 10 * c.scale);
    }
    screen->removeFromParent();
  }
}

TEST_F(StarFieldTest, EachStarTwinklesForEverBetweenItsTwoBrightnesses) {
  engine::Random::shared().seed(7);
  engine::Node* screen = addNode();
  addStars(screen);
  ASSERT_FALSE(screen->getChildren().empty());

  struct Range {
    int start, lowest, highest;
  };
  std::map<engine::Node*, Range> seen;
  for (engine::Node* star : screen->getChildren()) {
    const int opacity = star->getOpacity();
    // k = 0.4 .. 1.1 in tenths: the starting opacity is 150 k.
    EXPECT_EQ(opacity % 15, 0) << opacity;
    EXPECT_GE(opacity, 60);
    EXPECT_LE(opacity, 165);
    const float size = star->getScale() * 10;
    EXPECT_NEAR(size, std::round(size), 1e-4);
    EXPECT_GE(size, 1 - 1e-4);
    EXPECT_LE(size, 7 + 1e-4);
    seen[star] = {opacity, opacity, opacity};
  }
  // The slowest star takes 11 × 0.5 s for a round; watch two of them.
  for (int frame = 0; frame < 60 * 12; ++frame) {
    tickFrames();
    for (auto& [star, range] : seen) {
      range.lowest = std::min<int>(range.lowest, star->getOpacity());
      range.highest = std::max<int>(range.highest, star->getOpacity());
    }
  }
  for (const auto& [star, range] : seen) {
    EXPECT_EQ(range.lowest, range.start);
    // 225 k, with the same k as the starting 150 k.
    EXPECT_EQ(range.highest, static_cast<int>(225 * (range.start / 150.0f) + 0.001f)) << range.start;
  }
}

}  // namespace

// The staggered dot list: dots join when their delay runs out and move from
// the next frame on; one added while the list is being walked waits for the
// walk to end; every dot is held while listed.
#include <gtest/gtest.h>

#include <vector>

#include "dots/StaggeredDots.h"
#include "engine/nodes/Sprite.h"
#include "objects/ObjectsTestLevel.h"

namespace {

struct Marks {
  int joinedAt = -1;
  int moves = 0;
};

class StaggeredDotsTest : public objectstest::ObjectsLevelTest {
 protected:
  static engine::Sprite* dot() {
    engine::Sprite* sprite = engine::Sprite::create(GameData.getResourcePath("orbDot.png"));
    EXPECT_NE(sprite, nullptr);
    return sprite;
  }
};

TEST_F(StaggeredDotsTest, DotsJoinAfterTheirDelayAndMoveFromTheNextFrame) {
  engine::Sprite* early = dot();
  engine::Sprite* late = dot();
  engine::Sprite* added = dot();
  early->retain();  // to see the list let go
  {
    StaggeredDots<Marks> dots;
    dots.add(early, 0);
    dots.add(late, 0.05);
    EXPECT_EQ(dots.add(nullptr, 0), nullptr);
    EXPECT_EQ(early->referenceCount(), 3u);  // ours, the autorelease pool's, the list's
    int frame = 0;
    auto run = [&](int frames) {
      for (int i = 0; i < frames; ++i) {
        ++frame;
        dots.advance(
            1.0 / 60,
            [&](StaggeredDots<Marks>::Dot& dot) {
              dot.joinedAt = frame;
              if (dot.sprite == early && frame == 1) dots.add(added, 0);  // during the walk
              return true;
            },
            [&](StaggeredDots<Marks>::Dot& dot) {
              ++dot.moves;
              return true;
            });
      }
    };
    run(1);
    EXPECT_EQ(dots.size(), 3u);
    run(5);
    std::vector<Marks> seen;
    dots.advance(0, [](auto&) { return true; }, [&](auto& dot) {
      seen.push_back(dot);
      return true;
    });
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].joinedAt, 1);  // no delay: the first frame
    EXPECT_EQ(seen[0].moves, 5);
    EXPECT_EQ(seen[1].joinedAt, 3);  // 0.05 s: the third frame
    EXPECT_EQ(seen[1].moves, 3);
    EXPECT_EQ(seen[2].joinedAt, 2);  // added in frame 1's walk, joined in the next
    EXPECT_EQ(seen[2].moves, 4);
  }
  EXPECT_EQ(early->referenceCount(), 2u);
  early->release();
}

TEST_F(StaggeredDotsTest, AMoveThatSaysStopEndsTheWalk) {
  StaggeredDots<Marks> dots;
  for (int i = 0; i < 3; ++i) dots.add(dot(), 0);
  auto join = [](auto&) { return true; };
  dots.advance(1.0 / 60, join, [](auto&) { return true; });
  int moved = 0;
  dots.advance(1.0 / 60, join, [&](auto&) { return ++moved < 2; });
  EXPECT_EQ(moved, 2);
}

}  // namespace

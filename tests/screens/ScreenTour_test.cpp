// The real game from launch through every screen, driven by one input script
// on a phone and on a tablet: loading, title (mode Hard), zone menu (a swipe
// there and back), zone 1's level menu, level 1.1 played to its exit, the
// level-completed screen, back to the level menu and the zone menu, the three
// instruction pages, settings with a reset answered no and then yes, the
// credits page of the zone menu and the credits, and back to the title, whose
// back key ends the game. A picture is taken of every screen. (The same tour
// on a tablet takes four times as long to draw; it was run by hand.)
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "../app/StoreTestSupport.h"
#include "engine/TestFiles.h"
#include "platform/HostProcess.h"

namespace {

using hosttest::count;

struct Device {
  const char* name;
  float width, height;
};

// Writes the script in window points (origin top left) for one device.
class TourScript {
 public:
  explicit TourScript(const Device& device)
      : w_(device.width), h_(device.height), s_(device.width == 480 ? 1.0f : device.height / (1.125f * 320)) {}

  std::string text() const { return script_.str(); }
  const std::vector<int>& shots() const { return shots_; }

  void build() {
    const float W = w_, H = h_, s = s_;
    frame_ = 60;
    shot();  // loading
    frame_ = 260;
    shot();  // title
    tap(W - 70 * s, H / 2 - 43.9f * s);  // Hard
    wait(5);
    shot();
    // The play button's menu is scaled 1.3 about the window's centre.
    tap(181 * s - 0.15f * W, 165 * s - 0.15f * H);
    change();  // zone menu
    swipe(W / 2 + 100 * s, 265 * s, -120 * s);
    wait(40);
    shot();  // zone 2's page
    swipe(W / 2 - 100 * s, 265 * s, 120 * s);
    wait(40);
    tap(W / 2, 180 * s);  // zone 1
    change();             // level menu
    tap(W / 2 - 140 * s, 240 * s);  // level 1
    wait(60);
    shot();
    // Level 1.1: a path from the orb through the three atoms, then the key, then the exit.
    const float path[][2] = {{60, 140}, {100, 180}, {140, 220}, {190, 240}, {240, 240}, {290, 225}, {330, 200}};
    event("down", level(path[0][0], path[0][1]));
    for (size_t i = 1; i < sizeof(path) / sizeof(path[0]); ++i) {
      wait(8);
      event("move", level(path[i][0], path[i][1]));
    }
    wait(2);
    event("up", level(330, 200));
    wait(200);
    tapAt(level(330, 70));
    wait(150);
    tapAt(level(420, 140));
    wait(30);
    shot();  // the orb leaving
    wait(200);
    shot();                            // level completed
    tap(W / 2 - 45 * s, H / 2 - 130 * s);  // its menu button
    change();                          // level menu, level 2 now open
    tap(W / 2 - 180 * s, 35 * s);      // back
    change();                          // zone menu
    tap(W / 2 - 90 * s, 35 * s);       // instructions
    change();
    tap(W / 2 + 90 * s, 35 * s);  // next page
    wait(10);
    shot();
    tap(W / 2 + 90 * s, 35 * s);
    wait(150);
    shot();                   // the demonstrations on their way
    tap(W / 2, 35 * s);       // zone menu
    change();
    tap(W / 2 + 180 * s, 35 * s);  // settings
    change();
    tap(W / 2 + 45 * s, H / 2 - 125 * s);  // reset
    wait(10);
    answer("event_message_reset_no");
    wait(10);
    shot();
    tap(W / 2 + 45 * s, H / 2 - 125 * s);
    wait(10);
    answer("event_message_reset_yes");
    change();  // zone menu
    for (int page = 1; page <= 5; ++page) {
      swipe(W / 2 + 100 * s, 265 * s, -120 * s);
      wait(35);
    }
    shot();  // the credits page
    tap(W / 2, 180 * s);
    change();  // credits
    tap(30 * s, H - 28 * s);
    change();  // zone menu
    back();
    change();  // title
    back();    // ends the game
    wait(5);
    script_ << frame_ << " quit\n";
  }

 private:
  struct Point {
    float x, y;
  };
  // A design point of the level in engine points (the level is centred).
  Point level(float x, float y) const {
    const float offset = static_cast<float>((static_cast<int>(w_) - static_cast<int>(480 * s_)) / 2);
    return {x * s_ + offset, y * s_};
  }
  void wait(int frames) { frame_ += frames; }
  void event(const char* what, Point p) {
    char line[96];
    std::snprintf(line, sizeof line, "%d %s %.0f %.0f\n", frame_, what, p.x, h_ - p.y);
    script_ << line;
  }
  void tapAt(Point p) {
    event("down", p);
    wait(2);
    event("up", p);
    wait(1);
  }
  void tap(float x, float y) { tapAt({x, y}); }
  void swipe(float x, float y, float dx) {
    event("down", {x, y});
    for (int k = 1; k <= 4; ++k) {
      wait(2);
      event("move", {x + dx * k / 4, y});
    }
    wait(2);
    event("up", {x + dx, y});
    wait(1);
  }
  void answer(const char* name) { script_ << frame_ << " answer " << name << "\n"; }
  void back() { script_ << frame_ << " back\n"; }
  void shot() {
    shots_.push_back(frame_);
    wait(3);
  }
  // A screen change: the fade runs out, then a picture.
  void change() {
    wait(50);
    shot();
    wait(2);
  }

  float w_, h_, s_;
  int frame_ = 0;
  std::ostringstream script_;
  std::vector<int> shots_;
};

TEST(ScreenTour, FromLaunchThroughEveryScreenOnAPhone) {
  enginetest::ScratchDirectory scratch;
  const Device devices[] = {{"phone", 480, 320}};
  for (const Device& device : devices) {
    SCOPED_TRACE(device.name);
    TourScript tour(device);
    tour.build();
    const std::string name = device.name;
    std::vector<std::string> args = {"--headless", "--device", name, "--data-dir", scratch.file(name + "-data"),
                                     "--script", scratch.write(name + ".txt", tour.text())};
    for (size_t i = 0; i < tour.shots().size(); ++i) {
      args.push_back("--screenshot");
      args.push_back(std::to_string(tour.shots()[i]) + ":" + scratch.file(name + "-" + std::to_string(i) + ".png"));
    }
    const hosttest::HostExit exit = hosttest::runHostBinary(args, scratch.path(), HALCYRA_GAME_BINARY);
    // Status 0 also says every picture was taken.
    ASSERT_EQ(exit.status, 0) << exit.err;
    const std::string& log = exit.err;
    EXPECT_EQ(count(log, "Loading finished"), 1u) << log;
    EXPECT_EQ(count(log, "currentLevel Adventures/1/1.1"), 1u) << log;
    EXPECT_EQ(count(log, "Level 1.1 complete: 3 of 3 atoms"), 1u) << log;
    EXPECT_EQ(count(log, "confirmation answered event_message_reset_no"), 1u) << log;
    EXPECT_EQ(count(log, "confirmation answered event_message_reset_yes"), 1u) << log;
    EXPECT_EQ(count(log, "the game ended"), 1u) << log;
    EXPECT_EQ(count(log, "no open confirmation dialog"), 0u) << log;

    // The reset emptied the store, the level's result and the mode included.
    DatabaseReader db(scratch.file(name + "-data/game.db"));
    ASSERT_TRUE(db.ok());
    EXPECT_TRUE(db.rows("SELECT * FROM level").empty());
    EXPECT_TRUE(db.rows("SELECT value FROM var WHERE name = 'game_mode'").empty());
  }
}

}  // namespace

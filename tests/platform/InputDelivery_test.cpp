/*
 * Checks which events InputDelivery::deliver() takes, using a minimal application and the touch
 * dispatcher that the fixture exposes through touches(). The returned flag says whether an event
 * was taken, and the tests compare it with the touches down at that moment. The steps in a test
 * build on each other: an earlier Down decides what a later Down, Move or Up returns.
 */
#include "platform/InputDelivery.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/director/Application.h"
#include "support/InputFixture.h"

namespace {

struct QuietApplication : engine::Application {
  bool applicationDidFinishLaunching() override { return true; }
  void applicationDidEnterBackground() override { ++backgrounds; }
  void applicationWillEnterForeground() override {}
  int backgrounds = 0;
};

platform::InputEvent touch(platform::InputEvent::Kind kind, int id) {
  platform::InputEvent event;
  event.kind = kind;
  event.id = id;
  event.x = 10;
  event.y = 10;
  return event;
}

class InputDeliveryTest : public inputtest::InputFixture {
 protected:
  QuietApplication app;
  platform::InputDelivery delivery{app, nullptr};
};

using Kind = platform::InputEvent::Kind;

// What the host delivers, and so records, follows the touches the engine has
// down: a touch that starts during a transition still ends, and starts once.
TEST_F(InputDeliveryTest, TouchesAreTakenAsTheDispatcherHasThemDown) {
  touches().setDispatchEvents(false);
  EXPECT_TRUE(delivery.deliver(touch(Kind::Down, 0)));
  touches().setDispatchEvents(true);
  // Touch 0 went down while dispatching was off and still counts as down, so a second Down is
  // refused.
  EXPECT_FALSE(delivery.deliver(touch(Kind::Down, 0)));
  EXPECT_TRUE(delivery.deliver(touch(Kind::Move, 0)));
  EXPECT_TRUE(delivery.deliver(touch(Kind::Up, 0)));
  EXPECT_FALSE(delivery.deliver(touch(Kind::Up, 0)));
  EXPECT_FALSE(delivery.deliver(touch(Kind::Move, 1)));
}

TEST_F(InputDeliveryTest, GoingToTheBackgroundEndsEveryTouch) {
  EXPECT_TRUE(delivery.deliver(touch(Kind::Down, 0)));
  EXPECT_TRUE(delivery.deliver(touch(Kind::Down, 1)));
  EXPECT_TRUE(delivery.deliver(touch(Kind::Background, 0)));
  EXPECT_EQ(app.backgrounds, 1);
  EXPECT_EQ(touches().activeTouchCount(), 0u);
  // Touch 1 ended with the background event, so its late Up is refused.
  EXPECT_FALSE(delivery.deliver(touch(Kind::Up, 1)));
  EXPECT_TRUE(delivery.deliver(touch(Kind::Down, 1)));
}

}  // namespace

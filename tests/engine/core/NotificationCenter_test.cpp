/*
 * Checks that a post made on the engine thread reaches its observers at once, while a post from
 * another thread is queued until deliverQueued() runs on the engine thread. The centre is shared
 * by the process, so the fixture names the current thread as the engine thread, drains old posts
 * and removes its observers afterwards.
 */
#include "engine/core/NotificationCenter.h"

#include <thread>

#include <gtest/gtest.h>

#include "engine/core/Ref.h"

using engine::NotificationCenter;

namespace {

class NotificationCenterTest : public testing::Test {
 protected:
  void SetUp() override {
    centre.setEngineThread(std::this_thread::get_id());
    // Posts left over from earlier are delivered now, before the test has registered an observer
    // that could record them.
    centre.deliverQueued();
  }
  void TearDown() override {
    // The callbacks capture locals of the test by reference, so they must be gone before the
    // centre, which outlives the test, can call them again.
    for (const void* owner : {ownerA, ownerB, ownerC}) centre.removeAllObservers(owner);
  }

  NotificationCenter& centre = NotificationCenter::shared();
  // The values do not matter: the three distinct addresses serve as owner identities.
  const int a = 0, b = 0, c = 0;
  const void* ownerA = &a;
  const void* ownerB = &b;
  const void* ownerC = &c;
  std::vector<std::string> calls;
};

TEST_F(NotificationCenterTest, PostsFromAnotherThreadWaitForTheEngineThread) {
  std::vector<std::thread::id> deliveredOn;
  centre.addObserver(ownerA, "event_message_reset_yes", [&](engine::Ref* object) {
    calls.push_back("yes");
    deliveredOn.push_back(std::this_thread::get_id());
    EXPECT_EQ(object, nullptr);
  });
  centre.addObserver(ownerA, "event_message_reset_no", [&](engine::Ref*) { calls.push_back("no"); });

  std::thread ui([&] {
    EXPECT_FALSE(centre.onEngineThread());
    centre.postNotification("event_message_reset_no");
    centre.postNotification("event_message_reset_yes");
  });
  // After the join no other thread touches the centre or calls, so the checks below need no lock.
  ui.join();
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(centre.queuedCount(), 2u);

  centre.deliverQueued();
  // "no" was posted first although "yes" was registered first, so the queue follows the order of
  // posting.
  EXPECT_EQ(calls, (std::vector<std::string>{"no", "yes"}));
  EXPECT_EQ(deliveredOn, std::vector<std::thread::id>{std::this_thread::get_id()});
  EXPECT_EQ(centre.queuedCount(), 0u);
  centre.deliverQueued();
  EXPECT_EQ(calls.size(), 2u);
}

TEST_F(NotificationCenterTest, EngineThreadPostsArriveAtOnceWithTheirObject) {
  struct Thing : engine::Ref {};
  Thing thing;
  engine::Ref* received = nullptr;
  centre.addObserver(ownerA, "n", [&](engine::Ref* object) { received = object; });
  centre.postNotification("other");
  EXPECT_EQ(received, nullptr);
  centre.postNotification("n", &thing);
  EXPECT_EQ(received, &thing);
  EXPECT_EQ(centre.queuedCount(), 0u);
}

TEST_F(NotificationCenterTest, ObserversChangedDuringDeliveryTakeEffectSafely) {
  // A removes B (not yet called) and itself, and adds C: this delivery calls
  // neither B nor C; the next one calls only C.
  centre.addObserver(ownerA, "n", [&](engine::Ref*) {
    calls.push_back("A");
    centre.removeObserver(ownerB, "n");
    centre.removeAllObservers(ownerA);
    // The callback uses its captures after removing itself, so delivery has to keep it alive until
    // it returns.
    centre.addObserver(ownerC, "n", [&](engine::Ref*) { calls.push_back("C"); });
  });
  centre.addObserver(ownerB, "n", [&](engine::Ref*) { calls.push_back("B"); });
  centre.addObserver(ownerB, "m", [&](engine::Ref*) { calls.push_back("Bm"); });

  centre.postNotification("n");
  EXPECT_EQ(calls, std::vector<std::string>{"A"});
  calls.clear();
  centre.postNotification("n");
  centre.postNotification("m");
  // Removing B from "n" left its "m" observer in place.
  EXPECT_EQ(calls, (std::vector<std::string>{"C", "Bm"}));
}

}  // namespace

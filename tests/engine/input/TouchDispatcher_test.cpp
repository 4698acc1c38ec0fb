/*
 * Checks the path of a touch from the host's view coordinates to the handlers. The dispatcher
 * keeps a Touch for each finger that is down, offers it first to targeted handlers, which may
 * claim and swallow it, and then passes what is left to standard handlers as sets. Both recording
 * handlers write to one journal, so the tests can compare the order across the two kinds. Later
 * tests change the handlers or switch dispatch off while touches are down, and check who hears the
 * rest of a touch and which touches still count as down.
 */
#include "engine/input/TouchDispatcher.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/InputFixture.h"

using engine::Touch;
using engine::TouchSet;
using engine::Vec2;

namespace {

using Journal = std::vector<std::string>;

// Joins the ids without a separator, in the order of the set: touches 4 and 9 become "49". This
// stays readable only while the tests use ids of one digit.
std::string ids(const TouchSet& touches) {
  std::string s;
  for (Touch* t : touches) s += std::to_string(t->getID());
  return s;
}

// Writes "<name> <event> <ids>" for every call.
struct Targeted : engine::TargetedTouchDelegate {
  Targeted(std::string n, Journal& j) : name(std::move(n)), journal(j) {}
  bool touchBegan(Touch* t) override {
    journal.push_back(name + " began " + std::to_string(t->getID()));
    // Runs before the claim is decided, so a test can change the dispatcher while the begin is
    // still being delivered.
    if (onBegan) onBegan(t);
    return claim(t);
  }
  void touchMoved(Touch* t) override { journal.push_back(name + " moved " + std::to_string(t->getID())); }
  void touchEnded(Touch* t) override { journal.push_back(name + " ended " + std::to_string(t->getID())); }
  void touchCancelled(Touch* t) override { journal.push_back(name + " cancelled " + std::to_string(t->getID())); }

  std::string name;
  Journal& journal;
  // Claims every touch unless a test replaces it.
  std::function<bool(Touch*)> claim = [](Touch*) { return true; };
  std::function<void(Touch*)> onBegan;
};

// Gets whole sets of touches and has nothing to claim, so it writes one entry per event with all
// the ids in it.
struct Standard : engine::StandardTouchDelegate {
  Standard(std::string n, Journal& j) : name(std::move(n)), journal(j) {}
  void touchesBegan(const TouchSet& t) override {
    journal.push_back(name + " began " + ids(t));
    if (onBegan) onBegan(t);
  }
  void touchesMoved(const TouchSet& t) override { journal.push_back(name + " moved " + ids(t)); }
  void touchesEnded(const TouchSet& t) override { journal.push_back(name + " ended " + ids(t)); }
  void touchesCancelled(const TouchSet& t) override { journal.push_back(name + " cancelled " + ids(t)); }

  std::string name;
  Journal& journal;
  std::function<void(const TouchSet&)> onBegan;
};

class TouchDispatcherTest : public inputtest::InputFixture {
 protected:
  Journal journal;
};

TEST_F(TouchDispatcherTest, ViewPointsBecomeEngineCoordinatesOfTheCurrentWindow) {
  struct Case {
    engine::Size window;
    Vec2 view;
    Vec2 engine;
  };
  // View y runs down from the top and engine y up from the bottom, so y becomes the window height
  // minus y: 320 - 20 = 300, and 768 - 100 = 668. x stays as it is.
  const Case cases[] = {
      {{480, 320}, {10, 20}, {10, 300}},
      {{480, 320}, {0, 0}, {0, 320}},
      {{480, 320}, {479, 320}, {479, 0}},
      {{1024, 768}, {512, 100}, {512, 668}},
  };
  for (const Case& c : cases) {
    // The conversion depends on the window size, so it is set before the touch is made.
    director().setWinSize(c.window);
    Touch touch(0, c.view);
    EXPECT_EQ(touch.getLocation(), c.engine) << c.window.width << "x" << c.window.height;
  }

  director().setWinSize({480, 320});
  Touch touch(3, {100, 100});
  // After two moves the start is still the first point (320 - 100 = 220), the previous location is
  // the first move (320 - 90 = 230) and the current one the second (320 - 60 = 260).
  touch.moveTo({110, 90});
  touch.moveTo({130, 60});
  EXPECT_EQ(touch.getStartLocation(), Vec2(100, 220));
  EXPECT_EQ(touch.getPreviousLocation(), Vec2(110, 230));
  EXPECT_EQ(touch.getLocation(), Vec2(130, 260));
}

TEST_F(TouchDispatcherTest, DispatcherUpdatesTheTouchOfEachIdFromTheHost) {
  std::vector<Vec2> seen;
  Targeted t("t", journal);
  // Notes the location at the moment of the begin, to show that it is already converted when a
  // handler first sees the touch.
  t.claim = [&](Touch* touch) {
    seen.push_back(touch->getLocation());
    return true;
  };
  touches().addTargetedDelegate(&t, 0, true);

  touches().touchesBegan({{7, {40, 300}}});
  // The same object is followed through the move: its location is updated in place, and the old
  // one becomes the previous location. After the end the id no longer finds it.
  Touch* touch = touches().touchById(7);
  ASSERT_NE(touch, nullptr);
  touches().touchesMoved({{7, {50, 280}}});
  EXPECT_EQ(touch->getLocation(), Vec2(50, 40));
  EXPECT_EQ(touch->getPreviousLocation(), Vec2(40, 20));
  touches().touchesEnded({{7, {55, 270}}});
  EXPECT_EQ(touches().touchById(7), nullptr);
  EXPECT_EQ(touches().activeTouchCount(), 0u);
  EXPECT_EQ(seen, std::vector<Vec2>{Vec2(40, 20)});
}

TEST_F(TouchDispatcherTest, TargetedHandlersComeFirstThenPriorityThenRegistrationOrder) {
  Targeted t5a("t5a", journal), t5b("t5b", journal), tMinus("t-3", journal);
  Standard sMinus("s-100", journal), s0("s0", journal);
  // Nobody claims, so the touch reaches all five handlers and the journal shows the full order.
  for (Targeted* t : {&t5a, &t5b, &tMinus}) t->claim = [](Touch*) { return false; };
  touches().addStandardDelegate(&s0, 0);
  touches().addTargetedDelegate(&t5a, 5, true);
  touches().addStandardDelegate(&sMinus, -100);
  touches().addTargetedDelegate(&t5b, 5, true);
  touches().addTargetedDelegate(&tMinus, -3, true);

  touches().touchesBegan({{1, {10, 10}}});
  // Standard handlers come after the targeted ones whatever their number: -100 is still behind 5.
  // Within a kind the lower number goes first, and t5a comes before t5b because it was added
  // first.
  EXPECT_EQ(journal, (Journal{"t-3 began 1", "t5a began 1", "t5b began 1", "s-100 began 1", "s0 began 1"}));
}

TEST_F(TouchDispatcherTest, ClaimingAndSwallowingDecideWhoHearsTheRestOfTheTouch) {
  struct Case {
    const char* name;
    bool claims;
    bool swallows;
    Journal expected;
  };
  // A claim decides whether the targeted handler hears the moves and the end; swallowing decides
  // whether the standard one hears anything. In the last case the handler is set to swallow but
  // does not claim, so nothing is withheld.
  const Case cases[] = {
      {"swallowing claim", true, true, {"t began 1", "t moved 1", "t ended 1"}},
      {"claim without swallowing", true, false,
       {"t began 1", "s began 1", "t moved 1", "s moved 1", "t ended 1", "s ended 1"}},
      {"no claim", false, true, {"t began 1", "s began 1", "s moved 1", "s ended 1"}},
  };
  for (const Case& c : cases) {
    // The handlers are locals of the loop body, so those of the round before must be out of the
    // dispatcher before the next round sends touches.
    touches().reset();
    journal.clear();
    Targeted t("t", journal);
    Standard s("s", journal);
    t.claim = [&](Touch*) { return c.claims; };
    touches().addTargetedDelegate(&t, 0, c.swallows);
    touches().addStandardDelegate(&s, 0);

    touches().touchesBegan({{1, {10, 10}}});
    touches().touchesMoved({{1, {12, 10}}});
    touches().touchesEnded({{1, {12, 10}}});
    EXPECT_EQ(journal, c.expected) << c.name;
  }
}

TEST_F(TouchDispatcherTest, MultiTouchSetsKeepTheirOrderAndLoseSwallowedTouches) {
  Targeted left("left", journal);
  Standard s("s", journal);
  // Claims only touches on the left half of the screen.
  left.claim = [](Touch* t) { return t->getLocation().x < 240; };
  // It is offered each new touch, also those at x 300 and 400 that it turns down, so it journals
  // three begins but only one move and one end.
  touches().addTargetedDelegate(&left, 0, true);
  touches().addStandardDelegate(&s, 0);

  touches().touchesBegan({{4, {300, 10}}, {2, {100, 10}}, {9, {400, 10}}});
  // The ids come in another order than at the begin. The standard handler gets them in the order
  // of this event, without the swallowed 2, hence "94" after "49".
  touches().touchesMoved({{2, {101, 10}}, {9, {401, 10}}, {4, {301, 10}}});
  touches().touchesEnded({{9, {401, 10}}, {2, {101, 10}}});
  touches().touchesCancelled({{4, {301, 10}}});

  EXPECT_EQ(journal, (Journal{
                         "left began 4", "left began 2", "left began 9", "s began 49",
                         "left moved 2", "s moved 94",
                         "left ended 2", "s ended 9",
                         "s cancelled 4",
                     }));
  EXPECT_EQ(touches().activeTouchCount(), 0u);
}

TEST_F(TouchDispatcherTest, EventsOfUnknownOrRepeatedIdsAreHandledOnce) {
  Standard s("s", journal);
  touches().addStandardDelegate(&s, 0);

  touches().touchesMoved({{5, {1, 1}}});  // never began: ignored
  touches().touchesEnded({{5, {1, 1}}});
  // The same id twice in one event counts once; the second entry is dropped.
  touches().touchesBegan({{1, {1, 1}}, {1, {2, 2}}});
  // A begin for an id still down is ignored: the touch that is down goes on.
  touches().touchesBegan({{1, {3, 3}}});
  touches().touchesEnded({{1, {3, 3}}});
  EXPECT_EQ(journal, (Journal{"s began 1", "s ended 1"}));
}

TEST_F(TouchDispatcherTest, HandlersAddedOrRemovedDuringAnEventAreSafe) {
  Targeted first("first", journal), second("second", journal), late("late", journal);
  Standard s("s", journal);
  // With no claims, only the changes made during the event can keep a handler from hearing it.
  for (Targeted* t : {&first, &second, &late}) t->claim = [](Touch*) { return false; };
  // The first handler removes itself and the second, and registers a new one.
  first.onBegan = [&](Touch*) {
    // A handler may remove itself while its own call is running. `second` was still to come in
    // this event, and its removal takes effect at once.
    touches().removeDelegate(&first);
    touches().removeDelegate(&second);
    touches().addTargetedDelegate(&late, -10, false);
  };
  touches().addTargetedDelegate(&first, 0, false);
  touches().addTargetedDelegate(&second, 1, false);
  touches().addStandardDelegate(&s, 0);

  touches().touchesBegan({{1, {1, 1}}});
  // `late` has the lowest number, but it was added after the event began, so it has to wait for
  // the next touch.
  EXPECT_EQ(journal, (Journal{"first began 1", "s began 1"}));

  journal.clear();
  touches().touchesBegan({{2, {1, 1}}});
  EXPECT_EQ(journal, (Journal{"late began 2", "s began 2"}));
}

TEST_F(TouchDispatcherTest, ARemovedClaimerHearsNothingAndItsSwallowedTouchStaysHidden) {
  Targeted t("t", journal);
  Standard s("s", journal);
  touches().addTargetedDelegate(&t, 0, true);
  touches().addStandardDelegate(&s, 0);

  touches().touchesBegan({{1, {1, 1}}});
  touches().removeDelegate(static_cast<void*>(&t));
  touches().touchesMoved({{1, {2, 1}}});
  touches().touchesEnded({{1, {2, 1}}});
  // The touch was swallowed at its begin, and that lasts after the claimer is gone. Otherwise `s`
  // would get a move and an end for a touch whose begin it never saw.
  EXPECT_EQ(journal, Journal{"t began 1"});
}

TEST_F(TouchDispatcherTest, AHandlerRegisteredWhileAFingerIsDownHearsOnlyLaterTouches) {
  Standard early("early", journal), late("late", journal);
  touches().addStandardDelegate(&early, 0);
  touches().touchesBegan({{1, {1, 1}}});
  touches().addStandardDelegate(&late, 0);
  touches().touchesMoved({{1, {2, 2}}});
  touches().touchesBegan({{2, {5, 5}}});
  // One event ends both touches, but each handler gets only those whose begin it heard: "12" for
  // `early`, "2" for `late`.
  touches().touchesEnded({{1, {2, 2}}, {2, {5, 5}}});
  EXPECT_EQ(journal, (Journal{"early began 1", "early moved 1", "early began 2", "late began 2",
                              "early ended 12", "late ended 2"}));
}

TEST_F(TouchDispatcherTest, SwitchingDispatchOffCancelsTouchesAndDropsNewOnes) {
  Targeted t("t", journal);
  Standard s("s", journal);
  // Claims touch 1 only, so the two touches end up with different handlers.
  t.claim = [](Touch* touch) { return touch->getID() == 1; };
  touches().addTargetedDelegate(&t, 0, true);
  touches().addStandardDelegate(&s, 0);
  touches().touchesBegan({{1, {1, 1}}, {2, {2, 2}}});
  journal.clear();

  touches().setDispatchEvents(false);
  // Every touch is cancelled with the handler that was following it, so none is left waiting for
  // an end that will not come.
  EXPECT_EQ(journal, (Journal{"t cancelled 1", "s cancelled 2"}));
  journal.clear();

  touches().touchesMoved({{1, {3, 3}}});
  touches().touchesEnded({{1, {3, 3}}, {2, {3, 3}}});
  touches().touchesBegan({{3, {3, 3}}});
  touches().touchesEnded({{3, {3, 3}}});
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(touches().activeTouchCount(), 0u);

  touches().setDispatchEvents(true);
  touches().touchesBegan({{3, {3, 3}}});
  // Touch 3 began and ended while dispatch was off, so its id is free and this is a new touch. `t`
  // hears the begin but does not claim it, so `s` hears it too.
  EXPECT_EQ(journal, (Journal{"t began 3", "s began 3"}));
}

// The dispatcher is the record of which touches are down, so a finger that
// lives through a transition is down until it ends, though no handler hears
// it; the app losing the screen ends every touch.
TEST_F(TouchDispatcherTest, ATouchStaysDownThroughATransitionUntilItEndsOrTheAppLeaves) {
  Standard s("s", journal);
  touches().addStandardDelegate(&s, 0);
  touches().touchesBegan({{1, {1, 1}}});
  touches().setDispatchEvents(false);
  touches().touchesBegan({{2, {2, 2}}});
  EXPECT_TRUE(touches().isTouchDown(1));
  EXPECT_TRUE(touches().isTouchDown(2));

  touches().setDispatchEvents(true);
  touches().touchesBegan({{2, {5, 5}}});  // down already: not a new touch
  // No handler hears these moves: touch 1 was cancelled when dispatch went off, and touch 2 began
  // while it was off. Switching dispatch on again does not revive either of them.
  touches().touchesMoved({{1, {3, 3}}, {2, {3, 3}}});
  touches().touchesEnded({{1, {3, 3}}});
  EXPECT_FALSE(touches().isTouchDown(1));
  EXPECT_TRUE(touches().isTouchDown(2));
  EXPECT_EQ(journal, (Journal{"s began 1", "s cancelled 1"}));

  touches().touchesBegan({{3, {3, 3}}});
  // Touch 3 is cancelled with `s`. Touch 2 is dropped without a call because no handler had its
  // begin, and its id can then begin anew.
  touches().cancelAllTouches();
  EXPECT_EQ(journal, (Journal{"s began 1", "s cancelled 1", "s began 3", "s cancelled 3"}));
  EXPECT_EQ(touches().activeTouchCount(), 0u);
  touches().touchesBegan({{2, {4, 4}}});
  EXPECT_EQ(journal.back(), "s began 2");
}

TEST_F(TouchDispatcherTest, SwitchingDispatchOffInsideAHandlerLetsTheCurrentEventFinish) {
  Targeted t("t", journal);
  Standard s("s", journal);
  t.claim = [](Touch*) { return false; };
  // Like a button that starts a scene transition on touch begin.
  t.onBegan = [&](Touch* touch) {
    // Only the second touch switches dispatch off, so the first is already down and known to `s`
    // by then.
    if (touch->getID() == 2) touches().setDispatchEvents(false);
  };
  touches().addTargetedDelegate(&t, 0, true);
  touches().addStandardDelegate(&s, 0);
  touches().touchesBegan({{1, {1, 1}}});
  touches().touchesBegan({{2, {1, 1}}});
  // `s` still gets the begin of touch 2, since the event under way is finished first. The cancel
  // comes after it and covers both touches in one set, so each begin is matched by a cancel.
  EXPECT_EQ(journal, (Journal{"t began 1", "s began 1", "t began 2", "s began 2", "s cancelled 12"}));
}

}  // namespace

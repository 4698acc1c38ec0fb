/*
 * Runs the engine's actions on nodes from the fixture and checks what a player would see: the
 * frame a call-back fires on, the values a node ends with, and which actions are still running. A
 * typical test builds an action tree, hands it to runAction, advances time with stepActions or
 * tickFrames, and then reads the node or a local that a call-back wrote. Time moves only through
 * those stepping calls, so expected frames and positions can be worked out by hand at 60 frames a
 * second. Call-backs capture test locals by reference, so those locals must outlive the stepping.
 * Tests that loop over cases on the same engine state mostly call resetEngine first, so that no
 * action from one case runs on into the next.
 */
#include "engine/actions/Actions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

using ActionsTest = enginetest::EngineFixture;

// ---- exact timing ----------------------------------------------------------

TEST_F(ActionsTest, CallBackAfterHalfSecondFadeFiresOnFrameThirty) {
  // Once through the action manager alone and once through the director's frame.
  for (bool throughDirector : {false, true}) {
    SCOPED_TRACE(throughDirector ? "director" : "action manager");
    resetEngine();
    Node* node = addNode();
    // Zero stands for "not fired yet", which is why frames are counted from 1.
    int firedOn = 0;
    int frame = 0;
    node->runAction(Sequence::create({FadeOut::create(0.5), CallFunc::create([&] { firedOn = frame; })}));
    // The loop ends as soon as the call-back has fired; 40 only bounds a run in which it never
    // does.
    for (frame = 1; frame <= 40 && firedOn == 0; ++frame) {
      if (throughDirector) {
        tickFrames(1);
      } else {
        stepActions(1);
      }
      // After 29 frames 0.483 s of the 0.5 s are gone, which leaves about 255 / 30 = 8.5 of
      // opacity. That is far enough from zero for rounding not to matter, so an opacity of 0 here
      // means the fade ended early.
      if (frame == 29) {
        EXPECT_GT(node->getOpacity(), 0);
      }
    }
    EXPECT_EQ(firedOn, 30);
    EXPECT_EQ(node->getOpacity(), 0);
  }
}

TEST_F(ActionsTest, RepeatForeverKeepsItsPhaseForTenMinutes) {
  // Two steps, out to x = 100 and back, with a count at the top of each round.
  // 0.25 s steps end on frame boundaries; a 0.51 s round ends inside a frame,
  // so every round hands a real leftover to the next.
  struct Case {
    double out, back;
  };
  // The second case makes a round of 0.51 s, or 30.6 frames. Dropping the leftover would stretch
  // each round to 31 frames, an error that adds up over more than a thousand rounds.
  for (const Case& c : {Case{0.25, 0.25}, Case{0.26, 0.25}}) {
    SCOPED_TRACE(c.out);
    resetEngine();
    Node* node = addNode();
    int rounds = 0;
    node->runAction(RepeatForever::create(Sequence::create({
        CallFunc::create([&] { ++rounds; }),
        MoveTo::create(c.out, Vec2(100, 0)),
        MoveTo::create(c.back, Vec2(0, 0)),
    })));
    // Ten minutes are 36000 frames; the 7 extra ones move the last sample off a round's boundary,
    // where a tiny error could change the count. The 0.5 s round is then 0.1167 s in, at x =
    // 46.67, and the 0.51 s round 0.3567 s in, on its way back at x = 61.33.
    const int frames = 10 * 60 * 60 + 7;
    stepActions(frames);

    const double round = c.out + c.back;
    const double now = frames / 60.0;
    const double phase = std::fmod(now, round);
    // The count is the first step of a round, so the round under way has already been counted:
    // 600.1167 / 0.5 gives 1200 whole rounds and an expected 1201.
    EXPECT_EQ(rounds, static_cast<int>(now / round) + 1);
    // Position follows from the phase alone: rising from 0 to 100 during the way out, then falling
    // back to 0 over the rest of the round.
    const double x = phase < c.out ? 100 * phase / c.out : 100 * (1 - (phase - c.out) / c.back);
    // 1e-3 points is under 3 µs of phase, far below a frame.
    EXPECT_NEAR(node->getPosition().x, x, 1e-3);
  }
}

TEST_F(ActionsTest, RepeatCarriesLeftoverSoEveryRoundEndsOnItsFrame) {
  // 0.1 s is six frames; without carried time or the tolerance, rounds slip to seven.
  Node* node = addNode();
  std::vector<int> firedOn;
  int frame = 0;
  node->runAction(Repeat::create(
      Sequence::create({DelayTime::create(0.1), CallFunc::create([&] { firedOn.push_back(frame); })}), 10));
  // Ten rounds end on frame 60. Going on to 70 would show an eleventh round, due on frame 66.
  for (frame = 1; frame <= 70; ++frame) stepActions(1);
  EXPECT_EQ(firedOn, (std::vector<int>{6, 12, 18, 24, 30, 36, 42, 48, 54, 60}));
  EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, SpeedRateChangedWhileRunning) {
  Node* node = addNode();
  // At rate 1 this is 2 points a frame, so positions below translate directly into inner time.
  Speed* speed = Speed::create(MoveBy::create(1.0, Vec2(120, 0)), 1.0);
  node->runAction(speed);
  stepActions(30);
  EXPECT_FLOAT_EQ(node->getPosition().x, 60);

  speed->setSpeed(0);  // holds the action where it is
  stepActions(10);
  EXPECT_FLOAT_EQ(node->getPosition().x, 60);

  speed->setSpeed(2);  // the remaining half second of inner time now takes 15 frames
  // 14 frames at rate 2 are 28 frames of inner time: 60 + 28 * 2 = 116, one frame short of the
  // end.
  stepActions(14);
  EXPECT_FLOAT_EQ(node->getPosition().x, 116);
  EXPECT_EQ(node->numberOfRunningActions(), 1u);
  stepActions(1);
  // The end value is compared exactly, unlike the points on the way, because a finished move must
  // land on its target and not merely near it.
  EXPECT_EQ(node->getPosition().x, 120);
  EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, SpeedAroundRepeatForeverScalesItsRounds) {
  // The rate that the atoms' ring animations get while an enemy thaws.
  Node* node = addNode();
  int rounds = 0;
  Speed* speed = Speed::create(
      RepeatForever::create(Sequence::create({DelayTime::create(0.5), CallFunc::create([&] { ++rounds; })})), 1.0);
  node->runAction(speed);
  stepActions(60);
  EXPECT_EQ(rounds, 2);
  speed->setSpeed(0.5);
  // One second at half rate is 0.5 s of inner time, just one more round.
  stepActions(60);
  EXPECT_EQ(rounds, 3);
  speed->setSpeed(4);
  // One second at rate 4 holds 4 s of inner time, so 8 rounds are added to the 3. A round now
  // takes 7.5 frames; if its leftover were lost it would take 8, and only 7 rounds would fit.
  stepActions(60);
  EXPECT_EQ(rounds, 11);
}

TEST_F(ActionsTest, FirstStepComesWithTheNextFrame) {
  Node* node = addNode();
  int calls = 0;
  node->runAction(CallFunc::create([&] { ++calls; }));
  // Starting an action does not perform it, not even an instant one; the work waits for the next
  // step.
  EXPECT_EQ(calls, 0);
  stepActions(1);
  EXPECT_EQ(calls, 1);
  // A further step shows that the finished call-back is gone and does not fire twice.
  stepActions(1);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

// ---- sequences, spawns and repeats ------------------------------------------

TEST_F(ActionsTest, SequenceStartsEachStepWhereThePreviousEndedAndCarriesTime) {
  Node* node = addNode();
  node->runAction(Sequence::create({MoveTo::create(0.5, Vec2(100, 0)), MoveBy::create(0.5, Vec2(0, 50))}));
  // The second argument is the length of the frame in seconds. 0.3 s of the 0.5 s move gives x =
  // 60.
  stepActions(1, 0.3);
  EXPECT_FLOAT_EQ(node->getPosition().x, 60);
  stepActions(1, 0.3);  // the move ends 0.1 s into this frame; the move-by gets that 0.1 s
  EXPECT_EQ(node->getPosition().x, 100);
  // 0.1 s of the 0.5 s move-by is a fifth of 50 points.
  EXPECT_FLOAT_EQ(node->getPosition().y, 10);
  stepActions(2, 0.3);
  // The end is (100, 50) because the move-by takes its start when its turn comes. Had it read the
  // position when the sequence began, x would fall back to 0.
  EXPECT_EQ(node->getPosition(), Vec2(100, 50));
  EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, InstantsInASequenceFireInOrderInTheFrameTheirTurnComes) {
  Node* node = addNode();
  std::vector<std::string> journal;
  // The journal is captured by reference and the text as a pointer, which is fine for the string
  // literals passed below.
  auto note = [&](const char* what) { return CallFunc::create([&journal, what] { journal.push_back(what); }); };
  // The delay of zero takes no frame, so "c" belongs to the same frame as "a" and "b".
  node->runAction(Sequence::create({note("a"), note("b"), DelayTime::create(0), note("c"),
                                    DelayTime::create(3 * kFrame), note("d")}));
  EXPECT_TRUE(journal.empty());
  stepActions(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"a", "b", "c"}));
  stepActions(1);
  EXPECT_EQ(journal.size(), 3u);
  stepActions(1);  // the delay began with frame 1, so it ends with frame 3
  EXPECT_EQ(journal, (std::vector<std::string>{"a", "b", "c", "d"}));
}

// What must still happen when a node goes has to come before its removal in
// the sequence: removing the node (with clean-up, the default) ends the rest.
// (Without clean-up: ActionManagerTest.RemoveSelfWithAndWithoutCleanup.)
TEST_F(ActionsTest, RemovingTheNodeFromInsideItsOwnSequenceStopsTheRest) {
  enum class Removal { RemoveSelf, CallBackRemoves, CallBackFirstThenRemoveSelf };
  const struct {
    const char* what;
    Removal removal;
    bool laterRuns;
  } cases[] = {
      {"RemoveSelf, then a call-back", Removal::RemoveSelf, false},
      {"a call-back that removes the node, then another", Removal::CallBackRemoves, false},
      {"the safe idiom: the call-back, then RemoveSelf", Removal::CallBackFirstThenRemoveSelf, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    resetEngine();
    Node* node = addNode();
    node->retain();  // to look at it after its parent let go
    int later = 0;
    CallFunc* laterStep = CallFunc::create([&later] { ++later; });
    FiniteTimeAction* removal = nullptr;
    switch (c.removal) {
      case Removal::RemoveSelf: removal = RemoveSelf::create(); break;
      // This removes the node while its own sequence is in the middle of a step, so the sequence
      // has to cope with being stopped from inside.
      case Removal::CallBackRemoves: removal = CallFunc::create([node] { node->removeFromParent(); }); break;
      case Removal::CallBackFirstThenRemoveSelf: removal = RemoveSelf::create(); break;
    }
    // Only the order of the two middle steps differs. The fade comes last in both, as a witness
    // that would change the opacity if the sequence went on.
    if (c.removal == Removal::CallBackFirstThenRemoveSelf) {
      node->runAction(Sequence::create({DelayTime::create(0.1), laterStep, removal, FadeOut::create(0.1)}));
    } else {
      node->runAction(Sequence::create({DelayTime::create(0.1), removal, laterStep, FadeOut::create(0.1)}));
    }
    // 30 frames are 0.5 s, well past the 0.2 s that the whole sequence would need, so a step that
    // has not run by now was stopped and is not just late.
    tickFrames(30);
    EXPECT_EQ(node->getParent(), nullptr);
    EXPECT_EQ(later, c.laterRuns ? 1 : 0);
    EXPECT_EQ(node->getOpacity(), 255) << "nothing after the removal ran";
    // Balances the retain above; the node must not be read after this.
    node->release();
  }
}

TEST_F(ActionsTest, SpawnLastsAsLongAsItsLongestAction) {
  Node* node = addNode();
  int endedOn = 0;
  int frame = 0;
  node->setOpacity(255);
  node->runAction(Sequence::create({
      Spawn::create({MoveTo::create(0.5, Vec2(10, 0)), FadeTo::create(1.0, 55)}),
      CallFunc::create([&] { endedOn = frame; }),
  }));
  for (frame = 1; frame <= 30; ++frame) stepActions(1);
  EXPECT_EQ(node->getPosition(), Vec2(10, 0));
  // Halfway through its second the fade has covered 100 of the 200 steps from 255 to 55.
  EXPECT_EQ(node->getOpacity(), 155);
  EXPECT_EQ(endedOn, 0);
  // The frame count carries on from 31, where the loop above left it, so endedOn is still counted
  // from the start.
  for (; frame <= 70 && endedOn == 0; ++frame) stepActions(1);
  EXPECT_EQ(endedOn, 60);
  EXPECT_EQ(node->getOpacity(), 55);
}

TEST_F(ActionsTest, RepeatRunsItsActionTheGivenNumberOfTimes) {
  struct Case {
    unsigned times;
    int expectedCalls;
    float expectedX;
  };
  // Zero times is valid: the repeat then takes no time, never runs its action, and lets the
  // sequence go on to the step after it.
  for (const Case& c : {Case{0, 0, 0}, Case{1, 1, 10}, Case{3, 3, 30}}) {
    SCOPED_TRACE(c.times);
    resetEngine();
    Node* node = addNode();
    int calls = 0;
    bool after = false;
    node->runAction(Sequence::create({
        Repeat::create(Sequence::create({CallFunc::create([&] { ++calls; }), MoveBy::create(0.25, Vec2(10, 0))}),
                       c.times),
        CallFunc::create([&] { after = true; }),
    }));
    // A round of 0.25 s takes 15 frames. The extra frame is what the zero case needs, since its
    // last call-back still waits for a first step.
    stepActions(15 * static_cast<int>(c.times) + 1);
    EXPECT_EQ(calls, c.expectedCalls);
    // The move-by starts each round where the last one ended, so three rounds add up to 30.
    EXPECT_EQ(node->getPosition().x, c.expectedX);
    EXPECT_TRUE(after);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
  }
}

TEST_F(ActionsTest, RepeatOfAnInstantRunsItEveryTimeInOneFrame) {
  Node* node = addNode();
  int calls = 0;
  node->runAction(Repeat::create(CallFunc::create([&] { ++calls; }), 4));
  stepActions(1);
  EXPECT_EQ(calls, 4);
}

// ---- what each action leaves behind ------------------------------------------

struct EndStateCase {
  // One row of the table below. A null prepare leaves the node as created and a null checkHalfway
  // skips that check, but checkEnd is called without a test and must be set.
  const char* name;
  std::function<void(Node*)> prepare;
  std::function<Action*()> make;
  std::function<void(Node*)> checkHalfway;  // after exactly half of the 0.5 s
  std::function<void(Node*)> checkEnd;
};

TEST_F(ActionsTest, EachActionReachesItsExactEndState) {
  const double d = 0.5;
  // Halfway values worked by hand: opacity 101 to 255 passes 178; a turn from 10 to 350 goes back
  // 20 degrees through 0, yet must end as 350 and not -10. The tint-by adds half its amounts to
  // (250, 10, 100): 260 is held at 255, -5 at 0, and blue reaches 125.
  const std::vector<EndStateCase> cases = {
      {"MoveTo", [](Node* n) { n->setPosition(10, 20); }, [&] { return MoveTo::create(d, Vec2(-30, 60)); },
       [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(-10, 40)); },
       [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(-30, 60)); }},
      {"MoveBy", [](Node* n) { n->setPosition(10, 20); }, [&] { return MoveBy::create(d, Vec2(0.3f, -7)); },
       nullptr, [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(10, 20) + Vec2(0.3f, -7)); }},
      {"ScaleTo uniform", [](Node* n) { n->setScale(2); }, [&] { return ScaleTo::create(d, 0.5f); },
       [](Node* n) { EXPECT_FLOAT_EQ(n->getScaleX(), 1.25f); },
       [](Node* n) {
         EXPECT_EQ(n->getScaleX(), 0.5f);
         EXPECT_EQ(n->getScaleY(), 0.5f);
       }},
      {"ScaleTo x and y", nullptr, [&] { return ScaleTo::create(d, 1.0f, 1.1f); }, nullptr,
       [](Node* n) {
         EXPECT_EQ(n->getScaleX(), 1.0f);
         EXPECT_EQ(n->getScaleY(), 1.1f);
       }},
      {"ScaleBy", [](Node* n) { n->setScaleX(2), n->setScaleY(3); }, [&] { return ScaleBy::create(d, 1.5f, 0.5f); },
       nullptr,
       [](Node* n) {
         // Scale-by multiplies each axis by its own factor: 2 * 1.5 and 3 * 0.5.
         EXPECT_EQ(n->getScaleX(), 3.0f);
         EXPECT_EQ(n->getScaleY(), 1.5f);
       }},
      {"RotateTo the short way", [](Node* n) { n->setRotation(10); }, [&] { return RotateTo::create(d, 350); },
       [](Node* n) { EXPECT_NEAR(n->getRotation(), 0, 1e-4); },
       [](Node* n) { EXPECT_EQ(n->getRotation(), 350); }},
      {"RotateBy more than a turn", [](Node* n) { n->setRotation(10); }, [&] { return RotateBy::create(d, -720); },
       [](Node* n) { EXPECT_FLOAT_EQ(n->getRotation(), -350); },
       [](Node* n) { EXPECT_EQ(n->getRotation(), -710); }},
      // FadeIn and FadeOut run the full range whatever opacity they find.
      {"FadeIn started opaque", [](Node* n) { n->setOpacity(255); }, [&] { return FadeIn::create(d); },
       [](Node* n) { EXPECT_NEAR(n->getOpacity(), 128, 1); }, [](Node* n) { EXPECT_EQ(n->getOpacity(), 255); }},
      {"FadeOut started invisible", [](Node* n) { n->setOpacity(0); }, [&] { return FadeOut::create(d); },
       [](Node* n) { EXPECT_NEAR(n->getOpacity(), 128, 1); }, [](Node* n) { EXPECT_EQ(n->getOpacity(), 0); }},
      {"FadeTo from the current opacity", [](Node* n) { n->setOpacity(101); }, [&] { return FadeTo::create(d, 255); },
       [](Node* n) { EXPECT_EQ(n->getOpacity(), 178); }, [](Node* n) { EXPECT_EQ(n->getOpacity(), 255); }},
      {"TintTo", [](Node* n) { n->setColor({255, 255, 255}); },
       [&] { return TintTo::create(d, Color3B(201, 1, 255)); },
       [](Node* n) { EXPECT_EQ(n->getColor(), Color3B(228, 128, 255)); },
       [](Node* n) { EXPECT_EQ(n->getColor(), Color3B(201, 1, 255)); }},
      {"TintBy signed and kept in range", [](Node* n) { n->setColor({250, 10, 100}); },
       [&] { return TintBy::create(d, 20, -30, 50); },
       [](Node* n) { EXPECT_EQ(n->getColor(), Color3B(255, 0, 125)); },
       [](Node* n) { EXPECT_EQ(n->getColor(), Color3B(255, 0, 150)); }},
      {"Hide", nullptr, [] { return Hide::create(); }, nullptr, [](Node* n) { EXPECT_FALSE(n->isVisible()); }},
      {"Show", [](Node* n) { n->setVisible(false); }, [] { return Show::create(); }, nullptr,
       [](Node* n) { EXPECT_TRUE(n->isVisible()); }},
  };
  for (const EndStateCase& c : cases) {
    SCOPED_TRACE(c.name);
    Node* node = addNode();
    // Must come before the action starts, because relative and "from the current value" actions
    // take their start from the node.
    if (c.prepare) c.prepare(node);
    Action* action = c.make();
    ASSERT_NE(action, nullptr);
    node->runAction(action);
    // 15 frames are 0.25 s, exactly half of d. The instant actions are already over by then, which
    // is why their rows have no halfway check.
    stepActions(15);
    if (c.checkHalfway) c.checkHalfway(node);
    stepActions(15);
    c.checkEnd(node);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
  }
}

TEST_F(ActionsTest, BlinkTogglesAndGivesBackTheVisibilityItFound) {
  for (bool visibleBefore : {true, false}) {
    SCOPED_TRACE(visibleBefore);
    resetEngine();
    Node* node = addNode();
    node->setVisible(visibleBefore);
    node->runAction(Blink::create(1.0, 5));  // 0.2 s a blink: hidden 0.1 s, shown 0.1 s
    // 0.05 s in, the middle of the first hidden stretch; six more frames make 0.15 s, the middle
    // of the first shown one. Sampling mid-stretch keeps the checks away from the toggles.
    stepActions(3);
    EXPECT_FALSE(node->isVisible());
    stepActions(6);
    EXPECT_TRUE(node->isVisible());
    stepActions(51);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
    // The last blink ends in its shown half, so a node that was hidden before is hidden again only
    // if the action restores what it found.
    EXPECT_EQ(node->isVisible(), visibleBefore);
  }
}

TEST_F(ActionsTest, StoppedBlinkGivesBackTheVisibility) {
  Node* node = addNode();
  Action* blink = node->runAction(Blink::create(1.0, 5));
  stepActions(3);
  ASSERT_FALSE(node->isVisible());
  node->stopAction(blink);
  // No step comes between the stop and this check: stopping must restore the visibility by itself,
  // or a node stopped mid-blink would stay hidden.
  EXPECT_TRUE(node->isVisible());
}

TEST_F(ActionsTest, CallBacksReceiveTheirNodeAndData) {
  Node* node = addNode();
  int data = 7;
  Node* seenByN = nullptr;
  Node* seenByND = nullptr;
  void* seenData = nullptr;
  node->runAction(Sequence::create({
      CallFuncN::create([&](Node* n) { seenByN = n; }),
      CallFuncND::create(
          [&](Node* n, void* p) {
            seenByND = n;
            seenData = p;
          },
          &data),
  }));
  stepActions(1);
  EXPECT_EQ(seenByN, node);
  EXPECT_EQ(seenByND, node);
  EXPECT_EQ(seenData, &data);
}

// ---- clones and bad arguments ----------------------------------------------

TEST_F(ActionsTest, CloneRunsTheSameDescriptionOnManyNodes) {
  int calls = 0;
  Sequence* description = Sequence::create({MoveBy::create(0.5, Vec2(10, 0)), CallFunc::create([&] { ++calls; })});
  // Set before cloning, since the copies are expected to carry the tag.
  description->setTag(42);
  std::vector<Node*> nodes;
  for (int i = 0; i < 3; ++i) {
    nodes.push_back(addNode());
    // Different starting heights show that each copy moves relative to its own node.
    nodes.back()->setPosition(0, static_cast<float>(i));
    Sequence* copy = description->clone();
    ASSERT_NE(copy, description);
    EXPECT_EQ(copy->getTag(), 42);
    nodes.back()->runAction(copy);
  }
  // The tag is the same on all nodes, but looking it up must find a separate instance on each; a
  // shared one could not keep separate progress.
  EXPECT_NE(nodes[1]->getActionByTag(42), nodes[2]->getActionByTag(42));
  stepActions(30);
  // The copies share the counter captured by the original call-back, so three runs add up here.
  EXPECT_EQ(calls, 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(nodes[i]->getPosition(), Vec2(10, static_cast<float>(i)));
}

TEST_F(ActionsTest, RunningOneInstanceOnASecondNodeIsRefused) {
  Node* first = addNode();
  Node* second = addNode();
  MoveBy* move = MoveBy::create(0.5, Vec2(10, 0));
  first->runAction(move);
  second->runAction(move);
  // The refusal leaves the first run untouched, as its end position below confirms.
  EXPECT_EQ(second->numberOfRunningActions(), 0u);
  stepActions(30);
  EXPECT_EQ(first->getPosition(), Vec2(10, 0));
  EXPECT_EQ(second->getPosition(), Vec2(0, 0));
  // Once it has finished it may run again.
  second->runAction(move);
  stepActions(30);
  EXPECT_EQ(second->getPosition(), Vec2(10, 0));
}

TEST_F(ActionsTest, FactoriesRefuseBadArguments) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* name;
    std::function<Action*()> make;
  };
  // The factories run later, inside the loop, when the log sink is in place to count their
  // warnings. A repeat-forever of no time is refused because its rounds would never use up a
  // frame's time.
  const std::vector<Case> cases = {
      {"negative duration", [] { return MoveTo::create(-0.1, Vec2()); }},
      {"NaN duration", [&] { return DelayTime::create(nan); }},
      {"infinite duration", [&] { return FadeOut::create(inf); }},
      {"empty sequence", [] { return Sequence::create(std::vector<FiniteTimeAction*>{}); }},
      {"sequence with a failed step", [] { return Sequence::create({DelayTime::create(1), nullptr}); }},
      {"spawn with a failed step", [] { return Spawn::create({nullptr, DelayTime::create(1)}); }},
      {"repeat of nothing", [] { return Repeat::create(nullptr, 2); }},
      {"repeat forever of nothing", [] { return RepeatForever::create(nullptr); }},
      {"repeat forever of no time", [] { return RepeatForever::create(Sequence::create({Show::create()})); }},
      {"speed of nothing", [] { return Speed::create(nullptr, 1); }},
      {"negative speed", [] { return Speed::create(DelayTime::create(1), -1); }},
      {"empty call-back", [] { return CallFunc::create(nullptr); }},
      {"blink without blinks", [] { return Blink::create(1, 0); }},
  };
  int warnings = 0;
  // The comparison adds 1 for a warning and 0 for other levels.
  setLogSink([&](LogLevel level, const std::string&) { warnings += level == LogLevel::Warning; });
  for (const Case& c : cases) {
    warnings = 0;
    EXPECT_EQ(c.make(), nullptr) << c.name;
    // At least one, so a factory may warn more than once; the point is that a null result never
    // comes silently.
    EXPECT_GE(warnings, 1) << c.name << ": refused without a word";
  }
  // The sink refers to a local of this test, so it has to be taken out before the test returns.
  setLogSink(nullptr);
}

}  // namespace

/*
 * Drives the contact listener with a real Box2D world and checks which sprite hooks it calls, in
 * what order and with what arguments. A step makes Box2D report to the listener, which keeps the
 * list of touching pairs and calls the begin, pre-contact and end hooks; a separate pass over that
 * list then calls the per-frame ones. Recording sprites write each call to one journal shared by
 * both sides, so order across sprites shows. Which body becomes side A is Box2D's choice, so the
 * tests read it from the list or compare without order.
 */
#include "physics/MyContactListener.h"

#include <gtest/gtest.h>

#include <set>
#include <ostream>
#include <string>
#include <vector>

#include "physics/PhysicsTestWorld.h"

using physics_test::BodyPlan;
using physics_test::makeSprite;
using physics_test::TestWorld;

namespace {

// Every hook call lands in one shared journal as "<name>.<Hook>(<other>[,data])".
class RecordingSprite : public SpriteEX {
 public:
  // The journal is borrowed and must outlive the sprite; the fixture owns it, while the sprites
  // are locals of the test body.
  RecordingSprite(std::string name, std::vector<std::string>* journal)
      : name_(std::move(name)), journal_(journal) {}

  bool OnPreContact(SpriteEX* other) override {
    ++preContactCalls;
    record("OnPreContact(" + nameOf(other) + ")");
    // Decided before the count drops, or the last veto would be lost: with vetoesLeft at 1 this
    // call answers false and the next one true.
    const bool accept = vetoesLeft == 0;
    if (vetoesLeft > 0) --vetoesLeft;
    return accept;
  }
  void OnBeginContact(SpriteEX* other, int data) override {
    record("OnBeginContact(" + nameOf(other) + "," + std::to_string(data) + ")");
  }
  void OnEndContact(SpriteEX* other, int data) override {
    record("OnEndContact(" + nameOf(other) + "," + std::to_string(data) + ")");
  }
  void OnContact(SpriteEX* other) override { record("OnContact(" + nameOf(other) + ")"); }
  void OnBeginContactGround() override {
    // The base method still runs because the ground test checks onGround as well as the journal.
    SpriteEX::OnBeginContactGround();
    record("OnBeginContactGround()");
  }

  const std::string& name() const { return name_; }
  // How many of the coming OnPreContact calls answer false.
  int vetoesLeft = 0;
  int preContactCalls = 0;

 private:
  static std::string nameOf(SpriteEX* sprite) {
    // The cast gives null for a null sprite, so a contact with a body that has no sprite is
    // journalled as "null".
    auto* recording = dynamic_cast<RecordingSprite*>(sprite);
    return recording ? recording->name_ : "null";
  }
  void record(const std::string& call) { journal_->push_back(name_ + "." + call); }

  std::string name_;
  std::vector<std::string>* journal_;
};

using Journal = std::vector<std::string>;

class ContactDispatch : public ::testing::Test {
 protected:
  // Two of these balls touch when their centres are less than 1.0 apart: 0 and 0.8 overlap by 0.2,
  // while -0.8 and 0.8 both reach a ball at 0 but not each other.
  BodyPlan ballAt(float x) {
    BodyPlan plan;
    plan.position.Set(x, 0.0f);
    plan.radius = 0.5f;
    return plan;
  }

  // The sprite Box2D put on side A of the only listed pair.
  RecordingSprite* sideA(size_t index = 0) {
    // The cast is unchecked, so use this just for pairs whose bodies both carry a RecordingSprite.
    // An index past the list throws from at().
    return static_cast<RecordingSprite*>(
        SpriteEX::fromBody(world.listener.contacts().at(index).fixtureA->GetBody()));
  }
  RecordingSprite* sideB(size_t index = 0) {
    return static_cast<RecordingSprite*>(
        SpriteEX::fromBody(world.listener.contacts().at(index).fixtureB->GetBody()));
  }
  // Takes the fixture rather than a list index, so it can also name the sides of a pair already
  // erased from the list.
  static std::string sideName(b2Fixture* fixture) {
    return static_cast<RecordingSprite*>(SpriteEX::fromBody(fixture->GetBody()))->name();
  }

  Journal journal;
  TestWorld world;
};

TEST_F(ContactDispatch, HooksRunInOrderBeginPreSolvePassEnd) {
  auto one = makeSprite<RecordingSprite>("one", &journal);
  auto two = makeSprite<RecordingSprite>("two", &journal);
  b2Body* bodyOne = world.add(one.get(), ballAt(0.0f));
  world.add(two.get(), ballAt(0.8f));

  world.step();
  ASSERT_EQ(world.listener.contacts().size(), 1u);
  const std::string a = sideA()->name();
  const std::string b = sideB()->name();
  // Exact equality also shows that the step itself makes no OnContact call; that hook waits for
  // the pass below.
  EXPECT_EQ(journal, (Journal{a + ".OnBeginContact(" + b + ",0)", b + ".OnBeginContact(" + a + ",0)",
                              a + ".OnPreContact(" + b + ")", b + ".OnPreContact(" + a + ")"}));

  journal.clear();
  dispatchTouchingContacts(world.listener.contacts(), nullptr);
  EXPECT_EQ(journal, (Journal{a + ".OnContact(" + b + ")", b + ".OnContact(" + a + ")"}));

  journal.clear();
  // Moves the ball far out of reach; the end is looked for after the next step, in which Box2D
  // finds the pair apart.
  bodyOne->SetTransform(b2Vec2(-10.0f, 0.0f), 0.0f);
  world.step();
  EXPECT_EQ(journal, (Journal{a + ".OnEndContact(" + b + ",0)", b + ".OnEndContact(" + a + ",0)"}));
  EXPECT_TRUE(world.listener.contacts().empty());
}

TEST_F(ContactDispatch, PassesTheOtherFixturesUserDataAsInt) {
  auto one = makeSprite<RecordingSprite>("one", &journal);
  auto two = makeSprite<RecordingSprite>("two", &journal);
  world.add(one.get(), ballAt(0.0f));
  b2Body* bodyTwo = world.add(two.get(), ballAt(0.8f));
  // Each side is handed the number on the other's fixture, so "one" must receive this 7 and "two"
  // the 0 of a fixture left unset.
  bodyTwo->GetFixtureList()->GetUserData().pointer = 7;

  world.step();
  // The two begins come first in the journal, but either sprite may be side A, hence a set.
  EXPECT_EQ(std::set<std::string>(journal.begin(), journal.begin() + 2),
            (std::set<std::string>{"one.OnBeginContact(two,7)", "two.OnBeginContact(one,0)"}));
}

TEST_F(ContactDispatch, BodyWithoutSpriteGetsOnlyTheBeginAndEndHooksOfTheOtherSide) {
  auto ball = makeSprite<RecordingSprite>("ball", &journal);
  BodyPlan moving = ballAt(0.0f);
  b2Body* ballBody = world.add(ball.get(), moving);
  BodyPlan wall;
  wall.type = b2_staticBody;
  // The wall's near face lies at 0.9 - 0.5 = 0.4 and the ball reaches to 0.5, so they overlap by
  // 0.1 before the first step.
  wall.position.Set(0.9f, 0.0f);
  wall.boxHalf.Set(0.5f, 2.0f);
  world.add(nullptr, wall);
  ballBody->SetLinearVelocity(b2Vec2(3.0f, 0.0f));

  world.step();
  EXPECT_EQ(journal, (Journal{"ball.OnBeginContact(null,0)"}));
  ASSERT_EQ(world.listener.contacts().size(), 1u);
  // Left alone, the contact keeps its response: the ball is stopped.
  EXPECT_TRUE(world.world.GetContactList()->IsEnabled());
  EXPECT_LT(ballBody->GetLinearVelocity().x, 0.5f);

  journal.clear();
  dispatchTouchingContacts(world.listener.contacts(), nullptr);
  EXPECT_TRUE(journal.empty());

  ballBody->SetTransform(b2Vec2(-10.0f, 0.0f), 0.0f);
  world.step();
  EXPECT_EQ(journal, (Journal{"ball.OnEndContact(null,0)"}));
}

// A dynamic ball already overlapping a static wall and moving into it. In a
// step whose contact is vetoed the ball keeps its speed; in the next step the
// contact is enabled again and the wall stops it.
struct VetoCase {
  const char* label;
  bool wallVetoes;  // otherwise the ball vetoes
};
void PrintTo(const VetoCase& c, std::ostream* os) { *os << c.label; }

// ContactDispatch already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class VetoForOneStep : public ContactDispatch, public ::testing::WithParamInterface<VetoCase> {};

TEST_P(VetoForOneStep, DisablesTheResponseForThatStepOnlyAndAsksBothSidesEachStep) {
  auto ball = makeSprite<RecordingSprite>("ball", &journal);
  auto wall = makeSprite<RecordingSprite>("wall", &journal);
  b2Body* ballBody = world.add(ball.get(), ballAt(0.0f));
  BodyPlan wallPlan;
  wallPlan.type = b2_staticBody;
  wallPlan.position.Set(0.9f, 0.0f);
  wallPlan.boxHalf.Set(0.5f, 2.0f);
  world.add(wall.get(), wallPlan);
  const float speed = 3.0f;
  ballBody->SetLinearVelocity(b2Vec2(speed, 0.0f));

  RecordingSprite* vetoer = GetParam().wallVetoes ? wall.get() : ball.get();
  RecordingSprite* accepter = GetParam().wallVetoes ? ball.get() : wall.get();
  vetoer->vetoesLeft = 1;

  world.step();
  ASSERT_EQ(world.listener.contacts().size(), 1u);
  EXPECT_EQ(vetoer->preContactCalls, 1);
  EXPECT_EQ(accepter->preContactCalls, 1) << "the other side is asked too";
  // Entries 0 and 1 are the two begins, so side A's pre-contact call is the third, whichever side
  // vetoes.
  EXPECT_EQ(journal[2], sideA()->name() + ".OnPreContact(" + sideB()->name() + ")");
  EXPECT_FALSE(world.world.GetContactList()->IsEnabled());
  EXPECT_FLOAT_EQ(ballBody->GetLinearVelocity().x, speed) << "no response while vetoed";

  // Continuous collision may ask again within a step; both sides are always asked together.
  world.step();
  EXPECT_GE(vetoer->preContactCalls, 2) << "asked again in the next step";
  EXPECT_EQ(accepter->preContactCalls, vetoer->preContactCalls);
  // Box2D enables a contact anew at each update, so a veto has to be repeated to last; the vetoer
  // has none left and now accepts.
  EXPECT_TRUE(world.world.GetContactList()->IsEnabled());
  EXPECT_LT(ballBody->GetLinearVelocity().x, 0.5f) << "the wall stops the ball again";
}

INSTANTIATE_TEST_SUITE_P(EitherSide, VetoForOneStep,
                         ::testing::Values(VetoCase{"wall", true}, VetoCase{"ball", false}),
                         [](const ::testing::TestParamInfo<VetoCase>& testCase) {
                           return std::string(testCase.param.label) + "Vetoes";
                         });

TEST_F(ContactDispatch, AKeptVetoLetsTheBallPassThroughTheWall) {
  auto ball = makeSprite<RecordingSprite>("ball", &journal);
  auto wall = makeSprite<RecordingSprite>("wall", &journal);
  b2Body* ballBody = world.add(ball.get(), ballAt(-2.0f));
  BodyPlan wallPlan;
  wallPlan.type = b2_staticBody;
  wallPlan.boxHalf.Set(0.25f, 2.0f);
  world.add(wall.get(), wallPlan);
  ballBody->SetLinearVelocity(b2Vec2(4.0f, 0.0f));
  // More than enough for the 60 steps below. If the vetoes ran out while the two overlapped, from
  // x = -0.75 to 0.75, the wall would act on the ball again. At 4 m/s it travels from -2 to about
  // 2 in that second.
  wall->vetoesLeft = 1000;

  for (int i = 0; i < 60; ++i) world.step();
  EXPECT_GT(ballBody->GetPosition().x, 1.0f);
  EXPECT_GT(wall->preContactCalls, 1);
  EXPECT_TRUE(world.listener.contacts().empty()) << "the pass-through has ended";
}

TEST_F(ContactDispatch, DestroyingABodyEndsItsPairsAndKeepsTheOthers) {
  auto hub = makeSprite<RecordingSprite>("hub", &journal);
  auto left = makeSprite<RecordingSprite>("left", &journal);
  auto right = makeSprite<RecordingSprite>("right", &journal);
  world.add(hub.get(), ballAt(0.0f));
  b2Body* leftBody = world.add(left.get(), ballAt(-0.8f));
  b2Body* rightBody = world.add(right.get(), ballAt(0.8f));

  world.step();
  ASSERT_EQ(world.listener.contacts().size(), 2u);
  // A copy, since destroying the body changes the list. The pair is picked by its body because the
  // order of the two is not fixed.
  const MyContact survivor = world.listener.contacts()[0].fixtureA->GetBody() == rightBody ||
                                     world.listener.contacts()[0].fixtureB->GetBody() == rightBody
                                 ? world.listener.contacts()[0]
                                 : world.listener.contacts()[1];

  journal.clear();
  // Box2D reports the end of touching contacts from inside this call, so the list and journal are
  // checked without another step.
  world.world.DestroyBody(leftBody);
  // The sprite outlives its body here, and the pointer would otherwise dangle.
  left->body = nullptr;
  ASSERT_EQ(world.listener.contacts().size(), 1u);
  EXPECT_EQ(world.listener.contacts()[0], survivor);
  EXPECT_EQ(std::multiset<std::string>(journal.begin(), journal.end()),
            (std::multiset<std::string>{"hub.OnEndContact(left,0)", "left.OnEndContact(hub,0)"}));

  world.step();
  EXPECT_EQ(world.listener.contacts().size(), 1u) << "the other pair is still touching";
}

TEST_F(ContactDispatch, AnEndForAPairNotListedErasesNothingAndStillCallsBothHooks) {
  auto one = makeSprite<RecordingSprite>("one", &journal);
  auto two = makeSprite<RecordingSprite>("two", &journal);
  auto three = makeSprite<RecordingSprite>("three", &journal);
  world.add(one.get(), ballAt(0.0f));
  world.add(two.get(), ballAt(0.8f));
  world.add(three.get(), ballAt(-0.8f));
  world.step();
  ASSERT_EQ(world.listener.contacts().size(), 2u);
  b2Contact* contact = world.world.GetContactList();
  // Keeps the fixtures for comparison after the pair has left the list.
  const MyContact ended{contact->GetFixtureA(), contact->GetFixtureB()};

  // The first end erases its pair; the second finds nothing to erase.
  world.listener.EndContact(contact);
  ASSERT_EQ(world.listener.contacts().size(), 1u);
  EXPECT_NE(world.listener.contacts()[0], ended);

  journal.clear();
  // The ends are called by hand, so Box2D still holds the contact and the same pointer can be
  // passed twice.
  world.listener.EndContact(contact);
  ASSERT_EQ(world.listener.contacts().size(), 1u);
  EXPECT_NE(world.listener.contacts()[0], ended);
  ASSERT_EQ(journal.size(), 2u);
  // Searching backwards from position 0 can match just at the start, which makes this a prefix
  // test; the other sprite's name is left open.
  EXPECT_EQ(journal[0].rfind(sideName(ended.fixtureA) + ".OnEndContact(", 0), 0u) << journal[0];
  EXPECT_EQ(journal[1].rfind(sideName(ended.fixtureB) + ".OnEndContact(", 0), 0u) << journal[1];
}

TEST(MyContact, EqualOnlyWithBothFixturesInTheSameOrder) {
  // Made-up addresses will do because the comparison looks at the pointers and not at what they
  // point to.
  b2Fixture* a = reinterpret_cast<b2Fixture*>(0x10);
  b2Fixture* b = reinterpret_cast<b2Fixture*>(0x20);
  EXPECT_EQ((MyContact{a, b}), (MyContact{a, b}));
  EXPECT_NE((MyContact{a, b}), (MyContact{b, a}));
  EXPECT_NE((MyContact{a, b}), (MyContact{a, a}));
}

TEST_F(ContactDispatch, PassReachesOnlyTouchingPairsAndTheGroundFixture) {
  auto one = makeSprite<RecordingSprite>("one", &journal);
  auto two = makeSprite<RecordingSprite>("two", &journal);
  auto alone = makeSprite<RecordingSprite>("alone", &journal);
  world.add(one.get(), ballAt(0.0f));
  b2Body* twoBody = world.add(two.get(), ballAt(0.8f));
  world.add(alone.get(), ballAt(20.0f));
  world.step();
  ASSERT_EQ(world.listener.contacts().size(), 1u);
  const std::string a = sideA()->name();
  const std::string b = sideB()->name();

  journal.clear();
  dispatchTouchingContacts(world.listener.contacts(), nullptr);
  EXPECT_EQ(journal, (Journal{a + ".OnContact(" + b + ")", b + ".OnContact(" + a + ")"}));
  EXPECT_FALSE(one->onGround);

  // With "two" as the ground, both sides of its pair are on the ground.
  journal.clear();
  // The ground is matched by fixture, and both ground hooks come before the pair's OnContact
  // calls, so onGround is already set when those run. The distant ball is in no listed pair and
  // stays off the ground.
  dispatchTouchingContacts(world.listener.contacts(), twoBody->GetFixtureList());
  EXPECT_EQ(journal, (Journal{a + ".OnBeginContactGround()", b + ".OnBeginContactGround()",
                              a + ".OnContact(" + b + ")", b + ".OnContact(" + a + ")"}));
  EXPECT_TRUE(one->onGround);
  EXPECT_TRUE(two->onGround);
  EXPECT_FALSE(alone->onGround);
}

}  // namespace

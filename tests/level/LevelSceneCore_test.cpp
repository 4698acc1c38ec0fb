// The level layer's frame and how a part ends: the body pass (also when a
// tick takes its own object out of the world), the clock, the end that
// happens once, the saved result.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "../app/StoreTestSupport.h"
#include "app/GameData.h"
#include "app/SQLiteDatabase.h"
#include "characters/Player.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/director/TransitionFade.h"
#include "engine/text/Label.h"
#include "level/LevelScene.h"
#include "objects/Atom.h"
#include "objects/Door.h"
#include "objects/Key.h"
#include "objects/Orb.h"
#include "objects/Portal.h"
#include "physics/SpriteEX.h"
#include "screens/LevelCompletedScene.h"
#include "support/LevelFixture.h"

namespace {

using leveltest::LevelFixture;

// A body-owning object whose tick runs a test's action, and that says when it
// is deleted.
class TickProbe : public SpriteEX {
 public:
  // Builds a probe the layer's body pass can reach: the sprite joins the layer, and the body
  // carries it in its user data. Position is in world units and angle in radians, as Box2D takes
  // them.
  static TickProbe* addTo(LevelScene* level, b2Vec2 at, float angle = 0) {
    auto* probe = new TickProbe();
    // Hands the creating reference to the pool, so the probe has two holders after addChild: the
    // pool and the layer. A test that watches for deletion has to drain the pool first, or
    // removing the probe from the layer would not delete it.
    probe->autorelease();
    level->addChild(probe);
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = at;
    def.angle = angle;
    def.userData.pointer = probe->bodyUserData();
    probe->body = level->world->CreateBody(&def);
    b2CircleShape circle;
    circle.m_radius = 0.1f;
    b2FixtureDef fixture;
    fixture.shape = &circle;
    // A zero mask matches no collision category, so probes pass through the player and each other.
    // Positions then depend on velocity alone, and no contact hook disturbs a test.
    fixture.filter.maskBits = 0;
    probe->body->CreateFixture(&fixture);
    return probe;
  }
  // The flag belongs to the test and has to outlive the probe; it stays null in tests that do not
  // ask about deletion.
  ~TickProbe() override {
    if (deleted) *deleted = true;
  }
  // Counts and records before running the action, because the action may take this probe out of
  // the world. The read of getParent() afterwards touches the object again, so the caller must
  // still hold a reference at that point.
  void OnTick() override {
    ++ticks;
    if (order) order->push_back(this);
    if (action) action(this);
    // Still a whole object here, whatever the action did.
    lastTickSawParent = getParent() != nullptr;
  }

  // Stored inside the probe, so deleting the probe during the call would also destroy the function
  // that is running. The reference held across the tick prevents that.
  std::function<void(TickProbe*)> action;
  // Probes of one test may share this list, which then shows their order relative to each other.
  std::vector<TickProbe*>* order = nullptr;
  bool* deleted = nullptr;
  int ticks = 0;
  // Written after the action has run, so it is false for a tick in which the probe left its
  // parent.
  bool lastTickSawParent = false;
};

constexpr const char* kPlayerOnly = "<player x=\"40\" y=\"40\"/>";
constexpr float kFrame = 1.0f / 60;

class LevelCore : public LevelFixture {
 protected:
  // Loads the one-player level without putting it in a running scene, so a test drives update() by
  // hand. The helper returns a value, which rules out the fatal ASSERT macros; hence EXPECT for
  // the load. Clearing paused is what lets update() move the clock and the bodies.
  LevelScene* playing() {
    writeLevel("Adventures/1/1.1", kPlayerOnly);
    bool loaded = false;
    LevelScene* layer = loadLayer("Adventures/1/1.1", &loaded);
    EXPECT_TRUE(loaded);
    layer->paused = false;
    return layer;
  }
  // Saves finish in the background, so call WaitForPendingSaves() before this or it may read the
  // row as it was before the completion.
  int storedStars() { return GameData.Database->GetLevelStarCount("1.1", "medium"); }
  enginetest::LogCapture log;
};

TEST_F(LevelCore, BodyPassPutsSpritesOnTheirBodiesInListOrder) {
  LevelScene* layer = playing();
  std::vector<TickProbe*> order;
  // A quarter turn in radians. The sprite should end at (2 x 32, 3 x 32) = (64, 96), as one world
  // unit is 32 points, and at -90 degrees, since Box2D counts angles counterclockwise and the node
  // counts them clockwise.
  TickProbe* first = TickProbe::addTo(layer, b2Vec2(2, 3), 1.5707964f);
  TickProbe* second = TickProbe::addTo(layer, b2Vec2(5, 1));
  first->order = second->order = &order;
  layer->update(kFrame);
  EXPECT_NEAR(first->getPosition().x, 64, 1e-3);
  EXPECT_NEAR(first->getPosition().y, 96, 1e-3);
  EXPECT_NEAR(first->getRotation(), -90.0f, 1e-3);
  // Box2D lists the newest body first.
  ASSERT_EQ(order.size(), 2u);
  EXPECT_EQ(order[0], second);
  EXPECT_EQ(order[1], first);
}

TEST_F(LevelCore, ATickMayTakeItsOwnObjectOrAnotherOutOfTheWorld) {
  LevelScene* layer = playing();
  bool selfDeleted = false, victimDeleted = false;
  // Creation order decides the visiting order. Box2D puts new bodies at the head of its list, so
  // the pass meets self, killer, victim and then last, and the names describe those roles.
  TickProbe* last = TickProbe::addTo(layer, b2Vec2(1, 1));
  TickProbe* victim = TickProbe::addTo(layer, b2Vec2(2, 1));
  TickProbe* killer = TickProbe::addTo(layer, b2Vec2(3, 1));
  TickProbe* self = TickProbe::addTo(layer, b2Vec2(4, 1));
  self->deleted = &selfDeleted;
  victim->deleted = &victimDeleted;
  // Ticked first (newest): leaves the world and the layer in its own tick.
  bool aliveThroughItsTick = false;
  // The destructor writes selfDeleted, so sampling it right after the layer has let go tells
  // whether something else still keeps the probe alive.
  self->action = [layer, &selfDeleted, &aliveThroughItsTick](TickProbe* me) {
    layer->destroyBody(me);
    me->removeFromParent();
    aliveThroughItsTick = !selfDeleted;
  };
  // Then takes out the one the list would visit next.
  bool killed = false;
  // The second update ticks the killer again, after the victim has been freed. The killed flag
  // makes that run return before it touches the stale pointer.
  killer->action = [layer, victim, &killed](TickProbe*) {
    if (killed) return;
    killed = true;
    // Must come before the removal: with the pool drained, the layer's reference is the last one.
    victim->retain();  // the test still looks at it below
    layer->destroyBody(victim);
    victim->removeFromParent();
  };
  // Only the layer holds them now.
  engine::AutoreleasePool::shared().drain();

  layer->update(kFrame);
  EXPECT_TRUE(aliveThroughItsTick) << "the pass holds the sprite across its tick";
  EXPECT_TRUE(selfDeleted) << "released once the pass is over";
  EXPECT_EQ(killer->ticks, 1);
  EXPECT_EQ(victim->ticks, 0) << "its body went before its turn";
  // destroyBody() also clears the sprite's pointer, so a removed object does not keep the address
  // of a freed body.
  EXPECT_EQ(victim->body, nullptr);
  EXPECT_EQ(last->ticks, 1) << "the pass carries on past the removed ones";
  EXPECT_FALSE(victimDeleted);
  // Gives back the reference taken in the killer's action. It is the last one, so the destructor
  // runs here and sets victimDeleted.
  victim->release();
  EXPECT_TRUE(victimDeleted);

  // A second pass shows that the body list is still whole after two removals in the middle of the
  // first one.
  layer->update(kFrame);
  EXPECT_EQ(killer->ticks, 2);
  EXPECT_EQ(last->ticks, 2);
}

TEST_F(LevelCore, PausedLevelKeepsItsClockAndBodies) {
  LevelScene* layer = playing();
  TickProbe* probe = TickProbe::addTo(layer, b2Vec2(2, 2));
  // One unit per second along x: 60 steps of 1/60 s should carry the body from x = 2 to about x =
  // 3, while the paused steps before that leave it at 2.
  probe->body->SetLinearVelocity(b2Vec2(1, 0));
  GameData.LevelTime = 0;
  layer->paused = true;
  for (int i = 0; i < 10; ++i) layer->update(kFrame);
  // Exact comparison is right here, because a paused frame adds nothing at all; the sum after
  // resuming needs a tolerance for rounding.
  EXPECT_EQ(GameData.LevelTime, 0);
  EXPECT_EQ(probe->body->GetPosition(), b2Vec2(2, 2));
  EXPECT_EQ(probe->ticks, 0);

  layer->paused = false;
  for (int i = 0; i < 60; ++i) layer->update(kFrame);
  EXPECT_NEAR(GameData.LevelTime, 1.0, 1e-4);
  EXPECT_NEAR(probe->body->GetPosition().x, 3.0f, 0.05f);
  // One tick for each unpaused update, and none made up for the ten paused ones.
  EXPECT_EQ(probe->ticks, 60);
}

TEST_F(LevelCore, TheWorldHasNoGravitySleepsAndRunsContinuousCollision) {
  // No level file is loaded: the world and its settings, and the keypad, are there as soon as the
  // layer is created.
  LevelScene* layer = LevelScene::create();
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->world->GetGravity(), b2Vec2(0, 0));
  EXPECT_TRUE(layer->world->GetAllowSleeping());
  EXPECT_TRUE(layer->world->GetContinuousPhysics());
  EXPECT_TRUE(layer->isKeypadEnabled());
}

TEST_F(LevelCore, ALevelEndsOnceWhicheverWayItEnds) {
  // These values survive the load in playing(). Completion adds the part's 2 atoms to the earlier
  // 0 and stores 2 stars, and the time 12.9 is cut to 12, not rounded to 13.
  GameData.PreviousAtoms = 0;
  GameData.LevelAtoms = 2;
  GameData.LevelTime = 12.9;
  GameData.Atoms = 7;
  LevelScene* layer = playing();

  layer->OnLevelComplete();
  EXPECT_TRUE(layer->isEnding());
  EXPECT_TRUE(layer->paused);
  // Ending moves the part's atoms into the running total and empties the part's own count, so
  // adding them again would change nothing unless new ones were collected.
  EXPECT_EQ(GameData.PreviousAtoms, 2);
  EXPECT_EQ(GameData.LevelAtoms, 0);

  // A second door contact during the fade, a part door, the player's death.
  GameData.LevelAtoms = 1;
  // Together with the one new atom this makes a repeated end visible: a second count would raise
  // PreviousAtoms to 3, and a reset would put CurrentPart back to 1.
  GameData.CurrentPart = 2;
  layer->OnLevelComplete();
  layer->OnLevelChange();
  layer->reset();
  EXPECT_EQ(GameData.PreviousAtoms, 2) << "counted once";
  EXPECT_EQ(GameData.CurrentPart, 2) << "reset did not run";

  // The reader opens the database file separately, so the writes have to be finished before it
  // looks.
  GameData.Database->WaitForPendingSaves();
  DatabaseReader db(dataDir() + "/game.db");
  const auto rows = db.rows("SELECT id, mode, time, stars FROM level");
  ASSERT_EQ(rows.size(), 1u) << "saved once";
  EXPECT_EQ(rows[0], (std::vector<std::string>{"1.1", "medium", "12", "2"}));
  EXPECT_EQ(GameData.Database->GetVarAsInt("atoms", -1), 7);
}

TEST_F(LevelCore, TheExitFadesToTheCompletedScreenShowingTheResultAsSaved) {
  writeLevel("Adventures/1/1.1", kPlayerOnly);
  GameData.PreviousAtoms = 1;
  LevelScene* layer = startLevel("Adventures/1/1.1");
  ASSERT_NE(layer, nullptr);
  tickFrames(2);
  // Starting a level sets LevelAtoms to zero, so the count is filled in after the first frames
  // have run.
  GameData.LevelAtoms = 3;  // counted again through a door back into part 1
  GameData.LevelTime = 41.7;
  layer->OnLevelComplete();
  tickFrames(1);
  // While the fade runs, the transition itself is the running scene. Its incoming scene is
  // remembered here, to check later that this very scene has taken over.
  auto* fade = dynamic_cast<engine::TransitionFade*>(engine::Director::shared().getRunningScene());
  ASSERT_NE(fade, nullptr) << "the screen fades in";
  engine::Scene* incoming = fade->incomingScene();
  tickFrames(60);
  ASSERT_EQ(engine::Director::shared().getRunningScene(), incoming);
  ASSERT_EQ(incoming->getChildren().size(), 1u);
  auto* screen = dynamic_cast<LevelCompletedScene*>(incoming->getChildren()[0]);
  ASSERT_NE(screen, nullptr);
  std::vector<std::string> texts;
  for (engine::Node* child : screen->getChildren())
    if (auto* label = dynamic_cast<engine::LabelBMFont*>(child)) texts.push_back(label->getString());
  // The text and the saved row must agree on 3 atoms; the time 41.7 is saved as 41.
  EXPECT_NE(std::find(texts.begin(), texts.end(), "3 of 3 atoms collected."), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Level 1.1 Completed"), texts.end());

  GameData.Database->WaitForPendingSaves();
  DatabaseReader db(dataDir() + "/game.db");
  EXPECT_EQ(db.rows("SELECT id, mode, time, stars FROM level"),
            (std::vector<std::vector<std::string>>{{"1.1", "medium", "41", "3"}}));
}

TEST_F(LevelCore, ADyingPlayerCompletesNothing) {
  LevelScene* layer = playing();
  // A dying player can still be touching the door. Completion has to refuse then, leaving the
  // layer running so that the death can play out.
  layer->player->state = Character::kStateDying;
  layer->OnLevelComplete();
  EXPECT_FALSE(layer->isEnding());
  EXPECT_FALSE(layer->paused);
  // Waits even though no save is expected; otherwise a wrong save that was still pending would be
  // missed.
  GameData.Database->WaitForPendingSaves();
  EXPECT_FALSE(GameData.Database->IsLevelCompleted("1.1", "medium"));
}

TEST_F(LevelCore, StarsAreAtMostThreeAndTheBestIsKept) {
  // A door back into an earlier part reloads its atoms.
  GameData.PreviousAtoms = 3;
  // 3 earlier atoms and 2 from this part make 5, which is stored as 3 stars.
  GameData.LevelAtoms = 2;
  playing()->OnLevelComplete();
  GameData.Database->WaitForPendingSaves();
  EXPECT_EQ(storedStars(), 3);

  // The second run totals 0 + 1 = 1 star, fewer than the stored 3. It needs a new layer from
  // playing(), because a layer that has ended ignores further completions.
  GameData.PreviousAtoms = 0;
  GameData.LevelAtoms = 1;
  playing()->OnLevelComplete();
  GameData.Database->WaitForPendingSaves();
  EXPECT_EQ(storedStars(), 3) << "the best stays";
}

TEST_F(LevelCore, UnseenCompletionsAreCountedOncePerLevel) {
  for (int i = 0; i < 2; ++i) {
    // Set in both rounds so that each completion takes the unseen path. The stored flag for the
    // level is what keeps the second one from raising the count to 2, so the first save must be
    // finished before the next round.
    GameData.Unseen = true;
    playing()->OnLevelComplete();
    GameData.Database->WaitForPendingSaves();
  }
  EXPECT_TRUE(GameData.Database->GetVarAsBool("level_1.1_unseen", false));
  EXPECT_EQ(GameData.Database->GetVarAsInt("level_unseen_count", 0), 1);
}

TEST_F(LevelCore, AGonePlayerRestartsTheLevelFromItsFirstPart) {
  writeLevel("Adventures/1/1.1", kPlayerOnly);
  // Both parts need a file: play starts in the second, and the restart then opens the first.
  writeLevel("Adventures/1/1.2", kPlayerOnly);
  GameData.CurrentPart = 2;
  GameData.PreviousAtoms = 2;
  LevelScene* layer = startLevel("Adventures/1/1.2");
  ASSERT_NE(layer, nullptr);
  tickFrames(2);
  // Stands in for the end of the death sequence. The next frame sees the state and restarts the
  // level by itself, without a call from the test.
  layer->player->state = Character::kStateGone;
  tickFrames(1);
  EXPECT_TRUE(layer->isEnding());
  EXPECT_EQ(GameData.CurrentPart, 1);
  // The fade brings in the level's first part, counting atoms from zero.
  tickFrames(60);
  auto* running = engine::Director::shared().getRunningScene();
  ASSERT_NE(running, nullptr);
  // The layer is looked up again by its tag, because the restart builds a new scene with a new
  // layer.
  auto* next = dynamic_cast<LevelScene*>(running->getChildByTag(LevelScene::kLevelLayerTag));
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->levelPath, "Adventures/1/1.1");
  EXPECT_EQ(GameData.PreviousAtoms, 0);
}

TEST_F(LevelCore, CollectingAtomsLightsThePlayersRingsAndShield) {
  // Modes 13 and 14 give the shield with the third atom and mode 15 does not, while the rings
  // light up in all three.
  struct Case {
    int mode;
    bool shield;
  } cases[] = {{13, true}, {14, true}, {15, false}};
  for (const Case& c : cases) {
    GameData.GameMode = c.mode;
    GameData.PreviousAtoms = 0;
    LevelScene* layer = playing();
    Atom* core = layer->player->orb ? layer->player->orb->coreAtom : nullptr;
    ASSERT_NE(core, nullptr);
    // Indices 3 to 5 are the rings that collecting lights up; the messages count layers from one,
    // so rings[3] is ring layer 4.
    for (int ring = 3; ring < 6; ++ring) {
      ASSERT_NE(core->rings[ring], nullptr);
      EXPECT_FALSE(core->rings[ring]->isVisible()) << "ring layer " << ring + 1 << " starts hidden";
    }
    const float centreScale = core->centre->getScale();
    for (int n = 1; n <= 3; ++n) {
      // The count is set before the hook runs. Atom n lights rings[n + 2], so atom 1 shows index 3
      // and atom 3 shows index 5.
      GameData.LevelAtoms = n;
      layer->onAtomCollected();
      EXPECT_TRUE(core->rings[n + 2]->isVisible()) << "atom " << n << " shows ring layer " << n + 3;
    }
    // The centre has grown by 0.3 in total over the three atoms.
    EXPECT_NEAR(core->centre->getScale(), centreScale + 0.3f, 1e-4);
    EXPECT_EQ(layer->player->shieldOn, c.shield) << "mode " << c.mode;
  }
}

TEST_F(LevelCore, TheShieldHintOfLevelOneTwo) {
  struct Case {
    int mode;
    const char* text;  // null: no hint
  } cases[] = {{13, "Red shield lets you destroy enemies"},
               {14, "Blue shield protects you from enemies"},
               {15, nullptr}};
  // playing() loads the file of level 1.1 all the same: the hint goes by the level number in
  // GameData, not by the path of the file.
  GameData.CurrentLevel = 2;
  for (const Case& c : cases) {
    GameData.GameMode = c.mode;
    LevelScene* layer = playing();
    GameData.LevelAtoms = 1;
    layer->onAtomCollected();
    // A second atom follows in the same part to show that the hint is not added twice.
    GameData.LevelAtoms = 2;
    layer->onAtomCollected();
    std::vector<std::string> texts;
    for (engine::Node* child : layer->getChildren())
      if (child->getTag() == LevelScene::kTutorialLabelTag)
        texts.push_back(static_cast<engine::LabelBMFont*>(child)->getString());
    if (c.text) {
      ASSERT_EQ(texts.size(), 1u) << "first atom of the part only";
      EXPECT_EQ(texts[0], c.text);
    } else {
      EXPECT_TRUE(texts.empty()) << "no hint in hard mode";
    }
  }
}

TEST_F(LevelCore, KeysAndSwitchesWorkTheDoorsOfTheirIdOnly) {
  GameData.CurrentLevel = 4;  // no exit hint
  writeLevel("Adventures/1/4.1",
             "<player x=\"40\" y=\"40\"/>"
             "<door x=\"100\" y=\"100\" angle=\"0\" id=\"0\"/>"
             "<door x=\"200\" y=\"100\" angle=\"0\" id=\"-2\"/>"
             "<door x=\"300\" y=\"100\" angle=\"0\" id=\"-3\"/>"
             "<key x=\"150\" y=\"200\" image=\"crystal3.png\" id=\"-2\" angle=\"0\"/>"
             "<key x=\"250\" y=\"200\" image=\"crystal3.png\" id=\"-3\" angle=\"0\"/>");
  LevelScene* layer = loadLayer("Adventures/1/4.1");
  // Both lists follow the order in the file, so doors[1] and switches[0] share id -2, and doors[2]
  // and switches[1] share id -3.
  const std::vector<Door*> doors = childrenOf<Door>(layer);
  const std::vector<Key*> switches = childrenOf<Key>(layer);
  ASSERT_EQ(doors.size(), 3u);
  ASSERT_EQ(switches.size(), 2u);
  for (Door* door : doors) EXPECT_TRUE(door->closed);

  // A collected key with id 0 opens the door of id 0 and leaves the doors with negative ids to
  // their switches.
  layer->keyCollected(0);
  EXPECT_FALSE(doors[0]->closed);
  EXPECT_TRUE(doors[1]->closed);
  EXPECT_TRUE(doors[2]->closed);

  layer->innerKeyTouched(-2);
  EXPECT_FALSE(doors[1]->closed);
  // The switch mirrors its door: it is disabled while the door stands open and enabled again once
  // the door has closed.
  EXPECT_FALSE(switches[0]->enabled);
  EXPECT_TRUE(doors[2]->closed) << "another id";
  EXPECT_TRUE(switches[1]->enabled);
  layer->innerKeyTouched(-2);
  EXPECT_TRUE(doors[1]->closed) << "a switch toggles";
  EXPECT_TRUE(switches[0]->enabled);
  EXPECT_FALSE(doors[0]->closed);
}

TEST_F(LevelCore, TheExitHintOfLevelOneOne) {
  writeLevel("Adventures/1/1.1", "<player x=\"40\" y=\"40\"/><door x=\"455\" y=\"160\" angle=\"90\" id=\"0\"/>");
  LevelScene* layer = loadLayer("Adventures/1/1.1");
  // Taken before the key, so that the check at the end catches anything added beyond the label and
  // the arrow.
  const size_t before = layer->getChildrenCount();
  layer->keyCollected(0);
  int exitLabels = 0, arrows = 0;
  for (engine::Node* child : layer->getChildren()) {
    if (child->getTag() == LevelScene::kTutorialLabelTag &&
        static_cast<engine::LabelBMFont*>(child)->getString() == "Exit") {
      ++exitLabels;
      EXPECT_EQ(child->getPosition(), engine::Vec2(400, 130));
    }
    // The arrow is recognised by its unequal scale, since the test has no tag to find it by.
    if (child->getScaleX() == 0.5f && child->getScaleY() == 0.25f) {
      ++arrows;
      EXPECT_EQ(child->getPosition(), engine::Vec2(440, 130));
      EXPECT_EQ(child->getOpacity(), 200);
    }
  }
  EXPECT_EQ(exitLabels, 1);
  EXPECT_EQ(arrows, 1);
  EXPECT_EQ(layer->getChildrenCount(), before + 2);
}

TEST_F(LevelCore, APortalLeadsToItsPartnerOrToItself) {
  writeLevel("Adventures/1/1.1",
             "<player x=\"40\" y=\"40\"/>"
             "<portal x=\"100\" y=\"100\" image=\"orbDot.png\" id=\"1\"/>"
             "<portal x=\"300\" y=\"200\" image=\"orbDot.png\" id=\"1\"/>"
             "<portal x=\"200\" y=\"50\" image=\"orbDot.png\" id=\"2\"/>"
             "<portal x=\"400\" y=\"50\" image=\"orbDot.png\" id=\"3\"/>"
             "<portal x=\"400\" y=\"50\" image=\"orbDot.png\" id=\"3\"/>"
             "<portal x=\"50\" y=\"250\" image=\"orbDot.png\" id=\"4\"/>"
             "<portal x=\"150\" y=\"250\" image=\"orbDot.png\" id=\"4\"/>"
             "<portal x=\"250\" y=\"250\" image=\"orbDot.png\" id=\"4\"/>");
  LevelScene* layer = loadLayer("Adventures/1/1.1");
  layer->paused = false;
  layer->update(kFrame);  // the portals take their places
  // The order of the file gives indices 0 and 1 to id 1, 2 to id 2, 3 and 4 to id 3, and 5 to 7 to
  // id 4.
  const std::vector<Portal*> portals = childrenOf<Portal>(layer);
  ASSERT_EQ(portals.size(), 8u);
  EXPECT_EQ(layer->getExitPortal(portals[0]), portals[1]);
  EXPECT_EQ(layer->getExitPortal(portals[1]), portals[0]);
  EXPECT_EQ(layer->getExitPortal(portals[2]), portals[2]) << "no partner";
  EXPECT_EQ(layer->getExitPortal(portals[3]), portals[3]) << "a partner on the same spot is no exit";
  // Three of one id: the first other one in the world's body list, which
  // Box2D keeps newest first.
  EXPECT_EQ(layer->getExitPortal(portals[5]), portals[7]);
  EXPECT_EQ(layer->getExitPortal(portals[7]), portals[6]);
}

#ifndef NDEBUG
// Box2D drops a move or a removal made inside its step without a word; a
// contact hook that tries one is caught in Debug builds.
class MovesInItsContactHook : public SpriteEX {
 public:
  // Box2D calls contact hooks while the world is locked for its step, so the transform change
  // below comes at a moment when bodies must not be moved.
  void OnBeginContact(SpriteEX* other, int) override {
    (void)other;
    SetTransform(0, 0, 0);
  }
};

// The threadsafe style runs the test again in a child process for the death check, so the abort
// does not take the other tests down with it.
TEST_F(LevelCore, ChangingABodyInsideTheWorldStepIsCaughtInDebug) {
  ::testing::FLAGS_gtest_death_test_style = "threadsafe";
  // The mover starts on the player's own position with a mask that accepts every category, so a
  // contact begins within the first steps. The child has to die with the quoted text in its error
  // output; dying for another reason fails the test.
  EXPECT_DEATH(
      {
        LevelScene* layer = playing();
        auto* mover = new MovesInItsContactHook();
        mover->autorelease();
        layer->addChild(mover);
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position = layer->player->body->GetPosition();
        def.userData.pointer = mover->bodyUserData();
        mover->body = layer->world->CreateBody(&def);
        b2CircleShape circle;
        circle.m_radius = 0.5f;
        b2FixtureDef fixture;
        fixture.shape = &circle;
        fixture.filter.categoryBits = 0x0001;
        fixture.filter.maskBits = 0xFFFF;
        mover->body->CreateFixture(&fixture);
        for (int i = 0; i < 5; ++i) layer->update(kFrame);
      },
      "inside the world step");
}
#endif

}  // namespace

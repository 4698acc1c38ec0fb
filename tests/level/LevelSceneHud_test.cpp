// What the player sees and presses on top of a level: the HUD nodes, the
// pause and power-up menus as a state table, the power-ups and their time,
// the play counters, the atom counter, the tutorial texts, the failed load,
// and the overlay, stars and sliders on screens of every width.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "app/GameData.h"
#include "app/PartPath.h"
#include "app/SQLiteDatabase.h"
#include "characters/Player.h"
#include "engine/director/Director.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Menu.h"
#include "engine/system/Dialogs.h"
#include "engine/system/HeadlessDialogBackend.h"
#include "engine/text/Label.h"
#include "level/LevelHud.h"
#include "level/LevelScene.h"
#include "level/ValueSlider.h"
#include "screens/MenuScene.h"
#include "support/LevelFixture.h"

namespace {

using leveltest::LevelFixture;

// Only a size and a player: whatever else a test finds on the layer was put there by the code and
// not by the level file.
constexpr const char* kLevel = "<level width=\"480\" height=\"320\"/><player x=\"60\" y=\"160\"/>";

class LevelHudTest : public LevelFixture {
 protected:
  // Writes the parts several tests share; tests that need other levels write their own before
  // calling start().
  void SetUp() override {
    LevelFixture::SetUp();
    dialogs_ = std::make_shared<engine::HeadlessDialogBackend>();
    writeLevel("Adventures/1/1.1", kLevel);
    writeLevel("Adventures/1/1.2", kLevel);
    writeLevel("Adventures/2/4.1", kLevel);
    writeLevel("Adventures/2/4.2", kLevel);
  }

  // A test may call this several times. The previous round can end with a menu open and the
  // director paused, so the director is resumed before the engine is reset. Nodes fetched in an
  // earlier round must not be used after this.
  LevelScene* start(const std::string& path = "Adventures/1/1.1") {
    engine::Director::shared().resume();
    resetEngine();
    // The engine reset puts back the default dialogs; watch the ones shown from here on.
    engine::setDialogBackend(dialogs_);
    layer_ = startLevel(path);
    return layer_;
  }
  // HUD nodes are children of the scene and siblings of the layer, so the lookup goes through the
  // layer's parent.
  engine::Node* hud(int tag) const { return layer_->getParent()->getChildByTag(tag); }
  // A missing node counts as not shown. The checks for hidden nodes would therefore pass without
  // the node; the test of tags and depths is the one that proves the nodes exist.
  bool shown(int tag) const {
    engine::Node* node = hud(tag);
    return node && node->isVisible();
  }
  bool overlay() const { return layer_->getChildByTag(LevelScene::kOverlayTag) != nullptr; }
  // This and slidersHidden() are not opposites: if just some of the sliders are visible both
  // return false, and state() then reports Other.
  bool slidersShown() const {
    for (int tag = LevelHud::kFirstSliderTag; tag <= LevelHud::kLastSliderTag; ++tag)
      if (!shown(tag)) return false;
    return true;
  }
  bool slidersHidden() const {
    for (int tag = LevelHud::kFirstSliderTag; tag <= LevelHud::kLastSliderTag; ++tag)
      if (shown(tag)) return false;
    return true;
  }
  // Returns a marker in place of failing, so a missing or wrong node shows up as a readable
  // mismatch in the comparison.
  std::string text(int tag) const {
    auto* label = dynamic_cast<engine::LabelBMFont*>(hud(tag));
    return label ? label->getString() : "(none)";
  }
  // The default of -1 tells a key that was never stored from a stored 0.
  int stored(const std::string& key) { return GameData.Database->GetVarAsInt(key, -1); }
  // Tutorial labels are children of the layer, not of the scene, and are told apart by their
  // shared tag. The static cast relies on that tag being given to bitmap font labels alone.
  std::vector<std::string> tutorialTexts() const {
    std::vector<std::string> texts;
    for (engine::Node* child : layer_->getChildren())
      if (child->getTag() == LevelScene::kTutorialLabelTag)
        texts.push_back(static_cast<engine::LabelBMFont*>(child)->getString());
    return texts;
  }

  // Other stands for any mixture that is none of the three real states, such as an overlay left
  // behind after its menu has closed.
  enum class State { Playing, Paused, PowerUpMenu, Other };
  // Reads the state from what is visible and from both pause flags, the layer's and the
  // director's. A half-finished change of state matches none of the three conditions, so one
  // comparison in a test checks the whole HUD.
  State state() const {
    const bool directorPaused = engine::Director::shared().isPaused();
    if (!layer_->paused && !directorPaused && !overlay() && shown(LevelHud::kPauseButtonTag) &&
        shown(LevelHud::kPowerUpButtonTag) && !shown(LevelHud::kPauseMenuTag) && slidersHidden() &&
        !shown(LevelHud::kPowerUpMenuTag) && !shown(LevelHud::kPowerUpTitleTag) && !shown(LevelHud::kAtomTotalTag))
      return State::Playing;
    // The pause button stays visible in its own menu, because pressing it again resumes play; the
    // power-up button is hidden, so one menu cannot be opened over the other.
    if (layer_->paused && directorPaused && overlay() && shown(LevelHud::kPauseButtonTag) &&
        shown(LevelHud::kPauseMenuTag) && slidersShown() && !shown(LevelHud::kPowerUpButtonTag) &&
        !shown(LevelHud::kPowerUpMenuTag))
      return State::Paused;
    // The mirror image of the pause menu: here the power-up button stays as the way back, and the
    // pause button and the sliders are hidden.
    if (layer_->paused && directorPaused && overlay() && !shown(LevelHud::kPauseButtonTag) &&
        shown(LevelHud::kPowerUpButtonTag) && shown(LevelHud::kPowerUpMenuTag) && shown(LevelHud::kPowerUpTitleTag) &&
        shown(LevelHud::kAtomTotalTag) && !shown(LevelHud::kPauseMenuTag) && slidersHidden())
      return State::PowerUpMenu;
    return State::Other;
  }

  std::shared_ptr<engine::HeadlessDialogBackend> dialogs_;
  LevelScene* layer_ = nullptr;
};

TEST_F(LevelHudTest, HudNodesCarryTheirTagsAndDepths) {
  ASSERT_NE(start(), nullptr);
  engine::Node* scene = layer_->getParent();
  EXPECT_EQ(layer_->getTag(), 1);
  EXPECT_EQ(layer_->getZOrder(), 5);
  // Tag, depth and first visibility of each node. The depths of 61 and up keep the HUD above the
  // level layer, which sits at 5.
  struct Node {
    int tag, z;
    bool shown;
  } nodes[] = {{987, 61, true},  {722, 61, true},  {723, 61, true},  {8, 61, true},    {999, 61, false},
               {997, 61, false}, {996, 61, false}, {988, 61, true},  {718, 62, false}, {716, 62, false},
               {717, 62, false}, {998, 61, false}, {701, 61, false}, {705, 61, false}, {706, 1001, false},
               {711, 1001, false}, {715, 1001, false}};
  for (const Node& n : nodes) {
    engine::Node* node = scene->getChildByTag(n.tag);
    ASSERT_NE(node, nullptr) << n.tag;
    EXPECT_EQ(node->getZOrder(), n.z) << n.tag;
    EXPECT_EQ(node->isVisible(), n.shown) << n.tag;
  }
  EXPECT_EQ(hud(987)->getPosition(), engine::Vec2(480 - 25, 320 - 12));
  EXPECT_EQ(hud(988)->getPosition(), engine::Vec2(480 - 25, 25));
  EXPECT_EQ(hud(722)->getPosition(), engine::Vec2(15, 315));
  EXPECT_EQ(hud(723)->getPosition(), engine::Vec2(325, 315));
  EXPECT_EQ(text(722), "1.1");
  // The counter's text is filled in by the layer's update, so one frame has to pass before it can
  // be read.
  tickFrames(1);
  EXPECT_EQ(text(723), "0/3") << "from the first played frame";
  // The texts settle at 75 after 3 s and a 2 s fade.
  tickFrames(5 * 60 + 2);
  // 3 s and 2 s make 300 frames at 60 a second; the two extra frames absorb rounding at the end of
  // the fade.
  EXPECT_EQ(hud(722)->getOpacity(), 75);
  EXPECT_EQ(hud(8)->getOpacity(), 75);
}

TEST_F(LevelHudTest, MenuStateTable) {
  enum class Press { PauseButton, BackKey, Resume, MenuButton, Reload, PowerUpButton };
  enum class To { Playing, Paused, PowerUpMenu, LevelMenu, Restart };
  struct Row {
    State from;
    Press press;
    To to;
  } rows[] = {
      {State::Playing, Press::PauseButton, To::Paused},
      {State::Playing, Press::BackKey, To::Paused},
      {State::Playing, Press::PowerUpButton, To::PowerUpMenu},
      {State::Paused, Press::PauseButton, To::Playing},
      {State::Paused, Press::Resume, To::Playing},
      {State::Paused, Press::BackKey, To::LevelMenu},
      {State::Paused, Press::MenuButton, To::LevelMenu},
      {State::Paused, Press::Reload, To::Restart},
      {State::PowerUpMenu, Press::PowerUpButton, To::Playing},
      {State::PowerUpMenu, Press::BackKey, To::LevelMenu},
  };
  // PauseButton and Resume are separate rows of the table but go through the same handler, which
  // toggles: it opens the menu from play and closes it from the pause menu.
  auto press = [this](Press p) {
    switch (p) {
      case Press::PauseButton: layer_->onPause(nullptr); break;
      case Press::Resume: layer_->onPause(nullptr); break;  // the pause menu's resume button
      case Press::BackKey: layer_->keyBackClicked(); break;
      case Press::MenuButton: layer_->onMenu(nullptr); break;
      case Press::Reload: layer_->onRestart(nullptr); break;
      case Press::PowerUpButton: layer_->onPowerUp(nullptr); break;
    }
  };
  int n = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE("row " + std::to_string(++n));
    // Starting in part 2 separates the two ways out: a restart sets the part back to 1, while
    // leaving for the level menu keeps it at 2.
    GameData.CurrentPart = 2;
    ASSERT_NE(start("Adventures/1/1.2"), nullptr);
    tickFrames(2);
    ASSERT_EQ(state(), State::Playing);
    // Brings the level into the row's starting state; the assertion below stops the test if that
    // already went wrong, so a failure after the press belongs to the press.
    if (row.from == State::Paused) layer_->onPause(nullptr);
    if (row.from == State::PowerUpMenu) layer_->onPowerUp(nullptr);
    ASSERT_EQ(state(), row.from);

    press(row.press);
    switch (row.to) {
      case To::Playing: EXPECT_EQ(state(), State::Playing); break;
      case To::Paused: EXPECT_EQ(state(), State::Paused); break;
      case To::PowerUpMenu:
        EXPECT_EQ(state(), State::PowerUpMenu);
        EXPECT_EQ(text(LevelHud::kAtomTotalTag), "Atoms: " + std::to_string(GameData.Atoms));
        break;
      case To::LevelMenu:
      case To::Restart: {
        EXPECT_TRUE(layer_->isEnding());
        // Both menus pause the director, and a paused director would not advance the fade, so
        // leaving has to resume it.
        EXPECT_FALSE(engine::Director::shared().isPaused()) << "the director runs the fade";
        EXPECT_EQ(GameData.CurrentPart, row.to == To::Restart ? 1 : 2);
        // Long enough for the fade to finish, after which the running scene is the new one and no
        // longer the transition.
        tickFrames(40);
        engine::Scene* now = engine::Director::shared().getRunningScene();
        ASSERT_NE(now, nullptr);
        // The layers in the new scene are told apart by their type. Both flags are checked, so
        // finding neither layer or both of them fails as well.
        bool menu = false, level = false;
        for (engine::Node* child : now->getChildren()) {
          menu = menu || dynamic_cast<MenuScene*>(child);
          level = level || dynamic_cast<LevelScene*>(child);
        }
        EXPECT_EQ(menu, row.to == To::LevelMenu);
        EXPECT_EQ(level, row.to == To::Restart);
        break;
      }
    }
  }
}

TEST_F(LevelHudTest, APowerUpCostsExactlyOneHundredAtoms) {
  // The two sides of the price: 100 is just enough and leaves 0, while 99 buys nothing and must
  // stay untouched.
  for (int atoms : {100, 99}) {
    SCOPED_TRACE(atoms);
    GameData.Atoms = atoms;
    ASSERT_NE(start(), nullptr);
    tickFrames(2);
    layer_->onPowerUp(nullptr);
    layer_->onSpeedBoost(nullptr);
    if (atoms == 100) {
      EXPECT_EQ(GameData.Atoms, 0);
      // The new total is stored with the purchase itself, not first when the level ends.
      EXPECT_EQ(stored("atoms"), 0);
      EXPECT_TRUE(layer_->player->speedBoost);
      EXPECT_FALSE(layer_->paused);
      EXPECT_TRUE(shown(LevelHud::kSpeedBoostIconTag));
      EXPECT_FALSE(shown(LevelHud::kPowerUpButtonTag)) << "hidden while the power-up runs";
      EXPECT_TRUE(shown(LevelHud::kPauseButtonTag));
      EXPECT_FALSE(overlay());
    } else {
      EXPECT_EQ(GameData.Atoms, 99);
      EXPECT_EQ(state(), State::PowerUpMenu) << "the menu stays open";
      EXPECT_FALSE(layer_->player->speedBoost);
    }
  }
}

TEST_F(LevelHudTest, PowerUpTimeStandsStillWhilePausedAndASecondMayOverlap) {
  // Enough for two purchases: 250 - 100 - 100 = 50, the amount checked further down.
  GameData.Atoms = 250;
  ASSERT_NE(start(), nullptr);
  tickFrames(2);
  layer_->onPowerUp(nullptr);
  layer_->onFreeze(nullptr);
  tickFrames(4 * 60);
  layer_->togglePause();
  // 30 s is three times the life of a power-up, so if paused time counted the freeze would be long
  // over.
  tickFrames(30 * 60);
  layer_->togglePause();
  EXPECT_TRUE(shown(LevelHud::kFreezeIconTag)) << "paused time does not count";
  EXPECT_TRUE(shown(LevelHud::kPowerUpButtonTag)) << "closing the pause menu shows the button again";

  // A second power-up 4 s into the first.
  layer_->onPowerUp(nullptr);
  layer_->onSlowTime(nullptr);
  EXPECT_EQ(GameData.Atoms, 50);
  // 240 frames before the pause and 350 now make 590 played frames, just short of the 600 in 10 s;
  // the 20 frames that follow bring it to 610.
  tickFrames(6 * 60 - 10);
  EXPECT_TRUE(shown(LevelHud::kFreezeIconTag));
  tickFrames(20);
  EXPECT_FALSE(shown(LevelHud::kFreezeIconTag)) << "10 s of play after it started";
  EXPECT_TRUE(shown(LevelHud::kSlowTimeIconTag));
  EXPECT_TRUE(shown(LevelHud::kPowerUpButtonTag)) << "the first one's reset shows the button";
  // Slow time began at played frame 240 and has run 370 frames so far. These 250 take it to 620,
  // past its own 600.
  tickFrames(4 * 60 + 10);
  EXPECT_FALSE(shown(LevelHud::kSlowTimeIconTag));
}

TEST_F(LevelHudTest, EverySceneBuildCountsAPlayRestartsIncluded) {
  GameData.GameMode = 14;
  ASSERT_NE(start(), nullptr);
  EXPECT_EQ(stored("levels_played"), 1);
  // The key is made of mode, world and level, with no part in it; here it stands for mode 14,
  // world 1, level 1.
  EXPECT_EQ(stored("14.1.1_played"), 1);
  tickFrames(2);
  layer_->onPause(nullptr);
  // The restart builds a new scene, so both counters go up again. From here on layer_ still points
  // at the old layer, until start() sets it.
  layer_->onRestart(nullptr);
  tickFrames(2);
  EXPECT_EQ(stored("levels_played"), 2);
  EXPECT_EQ(stored("14.1.1_played"), 2);
  GameData.GameMode = 15;
  GameData.CurrentWorld = 2;
  GameData.CurrentLevel = 4;
  start("Adventures/2/4.1");
  EXPECT_EQ(stored("levels_played"), 3);
  // The new mode, world and level open a counter of their own at 1, while the total over all
  // levels carries on to 3.
  EXPECT_EQ(stored("15.2.4_played"), 1);
}

TEST_F(LevelHudTest, TheAtomCounterOfALaterPartStartsFromTheEarlierParts) {
  GameData.CurrentPart = 2;
  GameData.PreviousAtoms = 2;
  // A leftover from the part before. Starting the next part drops it, so the counter shows 2 and
  // not 3.
  GameData.LevelAtoms = 1;
  ASSERT_NE(start("Adventures/1/1.2"), nullptr);
  tickFrames(1);
  EXPECT_EQ(text(LevelHud::kAtomCounterTag), "2/3");
  EXPECT_EQ(GameData.LevelAtoms, 0);

  GameData.CurrentPart = 1;
  // GameData still holds the 2 earlier atoms at this point; the start of a first part clears them.
  start();
  tickFrames(1);
  EXPECT_EQ(text(LevelHud::kAtomCounterTag), "0/3") << "a first part counts from zero";

  GameData.PreviousAtoms = 5;  // a door back into an earlier part
  tickFrames(1);
  // The number shown stops at 3, although the total is 5.
  EXPECT_EQ(text(LevelHud::kAtomCounterTag), "3/3");
}

TEST_F(LevelHudTest, TutorialTextsByLevelAndMode) {
  struct Case {
    int zone, level, mode;
    std::set<std::string> texts;
  } cases[] = {
      {1, 1, 14, {"Touch to move Orb", "Collect key to open exit"}},
      {1, 2, 14, {"Watch out for enemy Orbs!"}},
      {1, 3, 14, {"Click the powerup button", "below to use powerups"}},
      {1, 4, 14, {}},
      {1, 5, 13, {"Try letting some enemies chase you"}},
      {2, 13, 14, {"Use the green portal"}},
      {3, 2, 13, {"Avoid getting trapped by forcefields"}},
      {3, 2, 14, {"Don't touch active forcefields"}},
      {3, 2, 15, {"Don't touch active forcefields"}},
      {3, 5, 15, {"Forcefields can destroy some enemies"}},
      {4, 2, 14, {"Use the buttons to open and close doors"}},
  };
  for (const Case& c : cases) {
    GameData.CurrentWorld = c.zone;
    GameData.CurrentLevel = c.level;
    GameData.GameMode = c.mode;
    // The file carries no text of its own, so what appears comes from the zone, level and mode set
    // above. They have to be set before start(), because the texts are added while the level is
    // built.
    const std::string path = levelPartPath(c.zone, c.level, 1);
    writeLevel(path, kLevel);
    ASSERT_NE(start(path), nullptr);
    const std::vector<std::string> texts = tutorialTexts();
    // Compared as sets, so the order in which the labels are added does not matter.
    EXPECT_EQ(std::set<std::string>(texts.begin(), texts.end()), c.texts) << path << " mode " << c.mode;
    int hands = 0;
    for (engine::Node* child : layer_->getChildren())
      if (child->getZOrder() == LevelScene::kTutorialHandZ) ++hands;
    // The hand is counted by its depth, and belongs to the first level of zone 1 alone.
    EXPECT_EQ(hands, c.zone == 1 && c.level == 1 ? 1 : 0) << path;
  }
}

TEST_F(LevelHudTest, ALevelThatFailedToLoadOnlyLeavesByTheBackKey) {
  // The loop covers two kinds of failure: a path for which no file is written, and a file that
  // exists but describes no playable level.
  writeLevel("Adventures/1/3.1", "<walls color=\"#ffffff\"/><atom x=\"10\" y=\"10\" patrol=\"\"/>");
  for (const char* path : {"Adventures/77/1.1", "Adventures/1/3.1"}) {
    SCOPED_TRACE(path);
    ASSERT_NE(start(path), nullptr);
    EXPECT_EQ(dialogs_->lastMessageText(), "Failed to load level");
    EXPECT_EQ(dialogs_->lastMessageTitle(), "Error");
    EXPECT_FALSE(layer_->isLoaded());
    // Remembered after the failed load, so the check does not depend on the value the clock starts
    // from.
    const double clock = GameData.LevelTime;
    tickFrames(3);
    EXPECT_TRUE(layer_->paused);
    EXPECT_EQ(GameData.LevelTime, clock) << "the part never starts";

    layer_->onPause(nullptr);
    layer_->onPowerUp(nullptr);
    // More than a power-up costs, so if the purchase is refused it is not for lack of atoms.
    GameData.Atoms = 500;
    layer_->onSpeedBoost(nullptr);
    layer_->onRestart(nullptr);
    EXPECT_TRUE(layer_->paused) << "the buttons are inert";
    EXPECT_FALSE(overlay());
    EXPECT_FALSE(engine::Director::shared().isPaused());
    EXPECT_EQ(GameData.Atoms, 500);
    EXPECT_FALSE(layer_->isEnding());
    // There is no level to steer in and no menu open, so this touch has to pass without reaching
    // for either.
    engine::Touch touch(1, engine::Vec2(240, 160));
    layer_->touchesBegan({&touch});
    layer_->touchesEnded({&touch});

    layer_->keyBackClicked();
    // The way out by the back key has to work even though the layer never left its paused state.
    EXPECT_TRUE(layer_->isEnding()) << "off to the level menu";
    tickFrames(40);
    bool menu = false;
    for (engine::Node* child : engine::Director::shared().getRunningScene()->getChildren())
      menu = menu || dynamic_cast<MenuScene*>(child);
    EXPECT_TRUE(menu);
  }
}

TEST_F(LevelHudTest, TheBackKeyTwiceLeavesForTheLevelMenu) {
  ASSERT_NE(start(), nullptr);
  tickFrames(2);
  layer_->keyBackClicked();
  EXPECT_EQ(state(), State::Paused);
  // The first press opened the pause menu, which pauses the director; the second has to leave from
  // there, and isEnding() then shields the fade from later presses.
  layer_->keyBackClicked();
  EXPECT_TRUE(layer_->isEnding());
  layer_->keyBackClicked();  // a third press during the fade changes nothing
  tickFrames(40);
  bool menu = false;
  for (engine::Node* child : engine::Director::shared().getRunningScene()->getChildren())
    menu = menu || dynamic_cast<MenuScene*>(child);
  EXPECT_TRUE(menu);
}

// On every width the overlay dims the whole window, the stars stay inside it
// and a slider's thumb lands under the finger.
TEST_F(LevelHudTest, OverlayStarsAndSlidersOnEveryScreenWidth) {
  struct Screen {
    float width, height;
  } screens[] = {{480, 320}, {568, 320}, {1024, 768}, {1280, 800}};
  for (const Screen& screen : screens) {
    SCOPED_TRACE(std::to_string(static_cast<int>(screen.width)) + "x" + std::to_string(static_cast<int>(screen.height)));
    useWindow(screen.width, screen.height);
    ASSERT_NE(start(), nullptr);
    const float s = GameData.Scale;
    // The level is centred by a whole number of points. With a scale of 1, a width of 568 leaves
    // (568 - 480) / 2 = 44 on each side.
    const int offset = LevelScene::centringOffset(engine::Size(screen.width, screen.height), s);
    EXPECT_EQ(layer_->getPosition().x, static_cast<float>(offset));
    // A white backdrop under the level shows any part the overlay misses.
    engine::LayerColor* backdrop = engine::LayerColor::create(engine::Color4B(255, 255, 255, 255));
    layer_->getParent()->addChild(backdrop, 0);
    tickFrames(2);

    size_t stars = 0;
    for (engine::Node* child : layer_->getChildren()) {
      // The stars are the children at depth -2; nothing else marks them for the test.
      if (child->getZOrder() != -2) continue;
      ++stars;
      // The lowest factor gives 75 x 4 / 10 = 30, and the highest gives 75 x 11 / 10 = 82.5, cut
      // to 82.
      EXPECT_GE(child->getOpacity(), 30);  // 75 x (4..11) / 10
      EXPECT_LE(child->getOpacity(), 82);
      // A star's position is relative to the layer, so the layer's offset is added before
      // comparing it with the edges of the window.
      const float x = child->getPosition().x + layer_->getPosition().x;
      EXPECT_GE(x, static_cast<int>(10 * s) - 1) << "a star left of the window";
      EXPECT_LE(x, screen.width - 10 * s + 1) << "a star right of the window";
    }
    // The number of stars follows the area of the window. With 480 x 320 and a scale of 1 it is
    // 4800 / 75 = 64; the cast drops any fraction.
    EXPECT_EQ(stars, static_cast<size_t>((screen.width * screen.height / 32) / (s * 75)));

    for (bool powerUpMenu : {false, true}) {
      if (powerUpMenu) layer_->onPowerUp(nullptr);
      else layer_->onPause(nullptr);
      drawWindow();
      // The probes sit one or two points inside the edges, where an overlay sized or placed for
      // the level instead of the window would leave gaps. The white backdrop would show there with
      // a red value far above 60.
      for (const engine::Vec2 probe : {engine::Vec2(1, 1), engine::Vec2(1, screen.height - 2),
                                       engine::Vec2(screen.width / 2, 1), engine::Vec2(screen.width - 2, 1),
                                       engine::Vec2(screen.width - 2, screen.height / 2)}) {
        const engine::Color4B p = pixel(probe.x, probe.y);
        EXPECT_LT(p.r, 60) << (powerUpMenu ? "power-up" : "pause") << " overlay misses " << probe.x << ","
                           << probe.y;
      }
      // The same handler closes the menu again, so the next round starts from play and the two
      // overlays do not add up.
      if (powerUpMenu) layer_->onPowerUp(nullptr);
      else layer_->onPause(nullptr);
    }

    // The game speed slider: a touch at three quarters of its track.
    layer_->onPause(nullptr);
    // The tags come from the slider's own layout for this window, so the test follows the code if
    // the layout changes.
    const ValueSlider::Layout speed =
        ValueSlider::levelLayout(ValueSlider::Kind::GameSpeed, engine::Size(screen.width, screen.height), s);
    auto* glow = hud(speed.glowTag);
    auto* thumb = hud(speed.thumbTag);
    ASSERT_NE(glow, nullptr);
    ASSERT_NE(thumb, nullptr);
    const engine::Vec2 finger(glow->getPosition().x + 40 * s, glow->getPosition().y);
    // Touches count y from the top of the view and nodes from the bottom, so the height is
    // flipped.
    engine::Touch touch(1, engine::Vec2(finger.x, screen.height - finger.y));
    layer_->touchesBegan({&touch});
    layer_->touchesEnded({&touch});
    EXPECT_NEAR(thumb->getPosition().x, finger.x, 0.5f) << "the thumb stays under the finger";
    // The default "none" cannot be mistaken for a stored speed, so this shows that the key was
    // written at all.
    EXPECT_EQ(GameData.Database->GetVar("game_speed", "none") != "none", true) << "a touch end stores the sliders";
    drawWindow();
    const engine::Color4B p = pixel(finger.x, finger.y);
    // Cyan has much more blue than red, while the dimmed white behind it has about the same of
    // both, so the difference tells the thumb from its background.
    EXPECT_GT(p.b, p.r + 60) << "the thumb's cyan is under the finger";
    layer_->onPause(nullptr);
  }
}

// While playing a touch steers the orb in the layer's coordinates; two
// fingers steer with the last.
TEST_F(LevelHudTest, TouchesReachThePlayerInLayerCoordinates) {
  // A window wider than the level, so that the layer's offset is not zero and a missing conversion
  // would show.
  useWindow(568, 320);
  ASSERT_NE(start(), nullptr);
  tickFrames(2);
  const float offset = layer_->getPosition().x;
  EXPECT_EQ(offset, 44.0f);
  engine::Touch first(1, engine::Vec2(100, 100));
  engine::Touch second(2, engine::Vec2(300, 120));
  layer_->touchesBegan({&first, &second});
  // The second finger wins: x is 300 - 44 = 256, and y is flipped to 320 - 120 = 200.
  EXPECT_EQ(layer_->player->touchTarget, engine::Vec2(300 - offset, 320 - 120));
  second.moveTo(engine::Vec2(350, 150));
  layer_->touchesMoved({&second});
  EXPECT_EQ(layer_->player->touchTarget, engine::Vec2(350 - offset, 320 - 150));

  // Paused, the touch goes to the sliders and not to the orb.
  layer_->onPause(nullptr);
  // Near a corner and far from the last target, so if this touch reached the player the target
  // would clearly change.
  engine::Touch third(3, engine::Vec2(20, 20));
  layer_->touchesBegan({&third});
  EXPECT_EQ(layer_->player->touchTarget, engine::Vec2(350 - offset, 320 - 150));
}

// Through the engine's dispatcher, as the host delivers them: a tap on a
// HUD button is taken by its menu and never moves the orb.
TEST_F(LevelHudTest, ATapOnAHudButtonDoesNotMoveTheOrb) {
  ASSERT_NE(start(), nullptr);
  tickFrames(2);
  // The other touch tests call the layer directly. Here the dispatcher decides who gets the touch,
  // which is the part under test.
  engine::TouchDispatcher& touches = engine::Director::shared().touchDispatcher();
  const engine::Vec2 before = layer_->player->touchTarget;
  // The pause button, at (455, 308) in engine points: (455, 12) in the view.
  touches.touchesBegan({{1, engine::Vec2(455, 12)}});
  touches.touchesEnded({{1, engine::Vec2(455, 12)}});
  EXPECT_EQ(state(), State::Paused);
  // The target is compared after the whole tap, so neither its begin nor its end may have reached
  // the player.
  EXPECT_EQ(layer_->player->touchTarget, before);
  layer_->onPause(nullptr);
  // The power-up button at (455, 25).
  touches.touchesBegan({{2, engine::Vec2(455, 295)}});
  touches.touchesEnded({{2, engine::Vec2(455, 295)}});
  EXPECT_EQ(state(), State::PowerUpMenu);
  EXPECT_EQ(layer_->player->touchTarget, before);
  layer_->onPowerUp(nullptr);
  // Elsewhere the level takes it.
  touches.touchesBegan({{3, engine::Vec2(240, 100)}});
  touches.touchesEnded({{3, engine::Vec2(240, 100)}});
  // This window is as wide as the level, so x stays 240 and only y is flipped, to 320 - 100 = 220.
  // It also shows that the menus let touches outside their buttons through.
  EXPECT_EQ(layer_->player->touchTarget, engine::Vec2(240, 220));
}

}  // namespace

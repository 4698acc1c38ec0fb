/*
 * Drives menus with synthetic touches and checks which button is hit, which image it shows, when
 * its callback fires and what is left for the layer below. Most touch tests use buildScreen, which
 * puts a menu above a recording layer; a touch the menu claims leaves no event on the layer, and
 * one it declines does. Buttons are made of blank sized nodes, so no picture has to be loaded.
 * Tests that loop over cases call SetUp and TearDown themselves around each case, so that no touch
 * or scene carries over from one case to the next.
 */
#include "engine/nodes/Menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/TouchDispatcher.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Scene.h"
#include "support/InputFixture.h"

using engine::Layer;
using engine::Menu;
using engine::MenuItem;
using engine::MenuItemLabel;
using engine::MenuItemSprite;
using engine::Node;
using engine::Scene;
using engine::Size;
using engine::Touch;
using engine::TouchSet;
using engine::Vec2;

namespace {

// A node with a size and nothing to draw, enough to stand in for an image where hit areas,
// visibility and colour are concerned.
Node* box(float w, float h) {
  Node* node = Node::create();
  node->setContentSize({w, h});
  return node;
}

// A button of three blank images of the given size, counting its presses.
MenuItemSprite* button(float w, float h, int* presses) {
  // The callback keeps the raw counter pointer, so the counter has to stay alive for as long as
  // the button can fire.
  return MenuItemSprite::create(box(w, h), box(w, h), box(w, h), [presses](MenuItem*) { ++*presses; });
}

// Which image a button shows.
std::string shown(const MenuItemSprite* item) {
  // Names are appended without stopping at the first match, so two images visible at once give for
  // example "normalpressed" and fail the comparison. The normal image is required; the other two
  // may be null.
  std::string s;
  if (item->getNormalImage()->isVisible()) s += "normal";
  if (item->getSelectedImage() && item->getSelectedImage()->isVisible()) s += "pressed";
  if (item->getDisabledImage() && item->getDisabledImage()->isVisible()) s += "disabled";
  return s;
}

// Records touches in both modes with the same words, so one expected list serves whichever mode
// the layer was created with.
class TouchLayer : public Layer {
 public:
  static TouchLayer* create(TouchMode mode) {
    auto* layer = engine::autoreleased(new TouchLayer());
    layer->setTouchMode(mode);
    layer->setTouchEnabled(true);
    return layer;
  }
  void touchesBegan(const TouchSet&) override { events.push_back("began"); }
  void touchesEnded(const TouchSet&) override { events.push_back("ended"); }
  bool touchBegan(Touch*) override {
    // Claims the touch in one-by-one mode. The layer would therefore take a press on the button
    // too if the menu were not asked first.
    events.push_back("began");
    return true;
  }
  void touchEnded(Touch*) override { events.push_back("ended"); }
  std::vector<std::string> events;
};

class MenuTest : public inputtest::InputFixture {
 protected:
  // A touch-enabled layer and, above it in the scene, a menu at the window's
  // centre (240, 160) holding one 40 x 20 button: it covers x 220..260, y 150..170.
  void buildScreen(Layer::TouchMode layerMode = Layer::TouchMode::AllAtOnce) {
    Scene* scene = runScene();
    // Reset here because several tests build the screen more than once within one test body.
    presses = 0;
    layer = TouchLayer::create(layerMode);
    scene->addChild(layer);
    item = button(40, 20, &presses);
    // The menu is not given a position and so keeps its default one at the window's centre, and
    // the button sits at the menu's origin.
    menu = Menu::create({item});
    scene->addChild(menu);
  }

  // Plain pointers into the running scene, which owns the nodes. They are replaced by the next
  // buildScreen and must not be used after the scene has let go of them.
  TouchLayer* layer = nullptr;
  Menu* menu = nullptr;
  MenuItemSprite* item = nullptr;
  int presses = 0;
};

TEST_F(MenuTest, AButtonTakesItsTouchBeforeTheLayerAndTouchesBesideItReachTheLayer) {
  for (Layer::TouchMode mode : {Layer::TouchMode::AllAtOnce, Layer::TouchMode::OneByOne}) {
    SetUp();
    buildScreen(mode);
    ASSERT_EQ(menu->getPosition(), Vec2(240, 160));

    tap({240, 160});
    // One point inside the lower left corner (220, 150), so the hit area is checked at its edge as
    // well as at its centre.
    tap({221, 151});
    EXPECT_EQ(presses, 2);
    EXPECT_TRUE(layer->events.empty());

    tap({200, 160});
    // Five points above the button's top edge at 170, while the tap before it lies 20 points to
    // the left of x 220.
    tap({240, 175});
    EXPECT_EQ(presses, 2);
    EXPECT_EQ(layer->events, (std::vector<std::string>{"began", "ended", "began", "ended"}));
    TearDown();
  }
}

TEST_F(MenuTest, APressShowsTheButtonPressedAndFiresOnlyWhenReleasedOnIt) {
  // The finger goes down on the button, visits each point of moves and lifts at the last one.
  // lookAfterEachMove needs one entry per move, as both lists are read with the same index.
  struct Case {
    const char* name;
    std::vector<Vec2> moves;
    std::vector<std::string> lookAfterEachMove;
    int presses;
  };
  // nearEdge is two points inside the top right corner (260, 170), off is beyond the right edge,
  // and otherButton is the centre of the second button added below.
  const Vec2 on{240, 160}, nearEdge{258, 168}, off{300, 160}, otherButton{240, 100};
  const Case cases[] = {
      {"still", {}, {}, 1},
      {"slides but stays on", {nearEdge}, {"pressed"}, 1},
      {"moves off and lets go", {off}, {"normal"}, 0},
      {"moves off and back", {off, on}, {"normal", "pressed"}, 1},
      {"moves onto another button", {otherButton}, {"normal"}, 0},
  };
  for (const Case& c : cases) {
    SetUp();
    buildScreen();
    int otherPresses = 0;
    MenuItemSprite* other = button(40, 20, &otherPresses);
    // Relative to the menu at (240, 160), this puts the second button's centre at (240, 100),
    // where it covers y 90..110 and does not overlap the first.
    other->setPosition(0, -60);
    menu->addChild(other);

    down(0, on);
    EXPECT_EQ(shown(item), "pressed") << c.name;
    for (size_t i = 0; i < c.moves.size(); ++i) {
      move(0, c.moves[i]);
      EXPECT_EQ(shown(item), c.lookAfterEachMove[i]) << c.name << " move " << i;
      // The press belongs to the button it started on, so sliding onto another one must not light
      // that one up.
      EXPECT_EQ(shown(other), "normal") << c.name;
    }
    // With no moves the finger lifts where it went down.
    up(0, c.moves.empty() ? on : c.moves.back());
    EXPECT_EQ(shown(item), "normal") << c.name;
    EXPECT_EQ(presses, c.presses) << c.name;
    EXPECT_EQ(otherPresses, 0) << c.name;
    EXPECT_TRUE(layer->events.empty()) << c.name << ": a claimed touch stays with the menu";
    TearDown();
  }
}

TEST_F(MenuTest, DisabledOrHiddenButtonsAndMenusLetTheTouchThrough) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas in the table capture nothing;
    // whatever they change is passed in.
    void (*change)(Menu*, MenuItemSprite*, Node* parent);
  };
  const Case cases[] = {
      {"disabled button", [](Menu*, MenuItemSprite* i, Node*) { i->setEnabled(false); }},
      {"hidden button", [](Menu*, MenuItemSprite* i, Node*) { i->setVisible(false); }},
      {"disabled menu", [](Menu* m, MenuItemSprite*, Node*) { m->setEnabled(false); }},
      {"hidden menu", [](Menu* m, MenuItemSprite*, Node*) { m->setVisible(false); }},
      {"hidden ancestor", [](Menu*, MenuItemSprite*, Node* p) { p->setVisible(false); }},
      {"bare menu", [](Menu* m, MenuItemSprite*, Node*) { m->setTouchEnabled(false); }},
  };
  for (const Case& c : cases) {
    SetUp();
    presses = 0;
    Scene* scene = runScene();
    layer = TouchLayer::create(Layer::TouchMode::AllAtOnce);
    scene->addChild(layer);
    // An extra node between scene and menu, so the hidden ancestor case can hide a parent without
    // hiding the touch layer next to it.
    Node* holder = Node::create();
    scene->addChild(holder);
    item = button(40, 20, &presses);
    menu = Menu::create({item});
    holder->addChild(menu);
    c.change(menu, item, holder);

    tap({240, 160});
    EXPECT_EQ(presses, 0) << c.name;
    // Exactly one began and one ended: the tap was passed on whole, with neither half kept by the
    // menu.
    EXPECT_EQ(layer->events, (std::vector<std::string>{"began", "ended"})) << c.name;
    TearDown();
  }
}

TEST_F(MenuTest, ADisabledButtonShowsItsDisabledImageAndNeverFires) {
  buildScreen();
  item->setEnabled(false);
  EXPECT_EQ(shown(item), "disabled");
  // Calls the item directly, without a touch, so the refusal to fire has to come from the button
  // itself and not from the menu's hit test.
  item->activate();
  EXPECT_EQ(presses, 0);
  item->setEnabled(true);
  EXPECT_EQ(shown(item), "normal");

  // Disabled while pressed: letting go on it does not fire.
  down(0, {240, 160});
  item->setEnabled(false);
  up(0, {240, 160});
  EXPECT_EQ(presses, 0);
  item->setEnabled(true);
  // Being disabled in mid-press also ended the press: the button comes back with its normal image,
  // not the pressed one.
  EXPECT_EQ(shown(item), "normal");

  // Without a disabled image the normal one stands in.
  MenuItemSprite* plain = MenuItemSprite::create(box(10, 10), box(10, 10), nullptr);
  plain->setEnabled(false);
  EXPECT_EQ(shown(plain), "normal");
}

TEST_F(MenuTest, ASecondFingerIsNotTakenWhileTheFirstHoldsAButton) {
  buildScreen();
  down(0, {240, 160});
  // Also inside the button (x 220..260), yet the menu follows one finger at a time, so this touch
  // falls through and gives the layer its began and ended.
  down(1, {250, 160});
  up(1, {250, 160});
  up(0, {240, 160});
  EXPECT_EQ(presses, 1);
  EXPECT_EQ(layer->events, (std::vector<std::string>{"began", "ended"}));
}

TEST_F(MenuTest, AFadeTransitionLetsGoOfAPressedButtonWithoutFiringIt) {
  buildScreen();
  down(0, {240, 160});
  director().replaceSceneWithFade(Scene::create(), 0.5f);
  // One frame of 1/60 s is far less than the 0.5 s fade, so the button is examined while the
  // transition is still running. The press must be dropped at its start, not when the old scene
  // goes away.
  director().tick(1.0 / 60);
  EXPECT_EQ(shown(item), "normal");
  up(0, {240, 160});
  EXPECT_EQ(presses, 0);
}

TEST_F(MenuTest, TheHitAreaFollowsTheMenusAndButtonsTransforms) {
  Scene* scene = runScene();
  Node* holder = Node::create();
  holder->setPosition(100, 100);
  holder->setScale(2);
  scene->addChild(holder);
  item = button(40, 20, &presses);
  menu = Menu::create({item});
  menu->setPosition(0, 0);  // the menu's origin sits on the holder's
  holder->addChild(menu);   // the button covers 60..140 x 80..120
  // The button's 40 x 20 is centred on (100, 100) and doubled by the holder to 80 x 40. Halving
  // its own x scale brings the width to 40 * 0.5 * 2 = 40 and leaves the height alone.
  item->setScaleX(0.5f);    // now 80..120 x 80..120

  struct Probe {
    Vec2 at;
    bool hits;
  };
  // The points at x 70 and 130 lie inside the 60..140 the button covered before it was narrowed,
  // so they would hit if the item's own scale were left out. (81, 81) and (119, 119) are one point
  // inside opposite corners.
  const Probe probes[] = {{{100, 100}, true}, {{81, 81}, true}, {{119, 119}, true},
                          {{70, 100}, false}, {{130, 100}, false}, {{100, 125}, false}};
  int expected = 0;
  for (const Probe& p : probes) {
    tap(p.at);
    // The running total catches a missing press and an extra one alike, and names the probe at
    // which it went wrong.
    if (p.hits) ++expected;
    EXPECT_EQ(presses, expected) << p.at.x << "," << p.at.y;
  }

  // A button scaled to nothing covers nothing, not even the points of its
  // untransformed rectangle (0..40 x 0..20).
  item->setScale(0);
  // The centre of the collapsed button, followed by a point that would count if a transform that
  // cannot be inverted were treated as no transform.
  tap({100, 100});
  tap({10, 10});
  EXPECT_EQ(presses, expected);
}

TEST_F(MenuTest, TheTopmostOfOverlappingButtonsIsPressed) {
  Scene* scene = runScene();
  int lowPresses = 0, highPresses = 0;
  MenuItemSprite* high = button(40, 40, &highPresses);
  MenuItemSprite* low = button(40, 40, &lowPresses);
  menu = Menu::create();
  // The higher button is added first, so insertion order alone would favour the other one. The z
  // order has to decide.
  menu->addChild(high, 2);
  menu->addChild(low, 1);
  scene->addChild(menu);
  tap({240, 160});
  EXPECT_EQ(highPresses, 1);
  EXPECT_EQ(lowPresses, 0);
}

TEST_F(MenuTest, AlignmentCentresButtonsOnTheMenuOriginWithPadding) {
  int unused = 0;
  // Builds a new set for each menu, since a node can have only one parent. The sizes differ so
  // that spacing by centres instead of by edges would show.
  auto buttons = [&] {
    MenuItemSprite* a = button(40, 20, &unused);
    MenuItemSprite* b = button(60, 30, &unused);
    MenuItemSprite* c = button(20, 10, &unused);
    c->setScale(2);  // counts as 40 x 20
    return std::vector<MenuItem*>{a, b, c};
  };

  Menu* row = Menu::createWithArray(buttons());
  row->alignItemsHorizontallyWithPadding(10);
  std::vector<Vec2> positions;
  for (MenuItem* i : row->items()) positions.push_back(i->getPosition());
  // The widths 40 + 60 + 40 and two gaps of 10 make 160, so the row starts at -80. The centres
  // follow at -80 + 20 = -60, then -30 + 30 = 0, then 40 + 20 = 60.
  EXPECT_EQ(positions, (std::vector<Vec2>{{-60, 0}, {0, 0}, {60, 0}}));

  Menu* column = Menu::createWithArray(buttons());
  column->alignItemsVerticallyWithPadding(5);
  positions.clear();
  for (MenuItem* i : column->items()) positions.push_back(i->getPosition());
  // The heights 20 + 30 + 20 and two gaps of 5 make 80. The column runs downwards from 40, so the
  // first item has the highest y: 40 - 10 = 30, then 0, then -30.
  EXPECT_EQ(positions, (std::vector<Vec2>{{0, 30}, {0, 0}, {0, -30}}));

  Menu* defaultRow = Menu::createWithArray(buttons());
  defaultRow->alignItemsHorizontally();
  EXPECT_EQ(defaultRow->items().front()->getPosition(), Vec2(-55, 0));  // -(140 + 2 * 5) / 2 + 20

  Menu* single = Menu::create(button(30, 30, &unused));
  single->alignItemsHorizontallyWithPadding(50);
  // Padding goes between items and not around them, so a lone button stays on the origin however
  // large the padding is.
  EXPECT_EQ(single->items().front()->getPosition(), Vec2(0, 0));
}

TEST_F(MenuTest, OpacityAndColourOfAMenuReachTheImagesOfItsButtons) {
  int unused = 0;
  MenuItemSprite* sprite = button(10, 10, &unused);
  Node* labelNode = box(30, 10);
  MenuItemLabel* text = MenuItemLabel::create(labelNode, nullptr);
  Node* decoration = box(5, 5);
  // Added as an ordinary child of the button, not as one of its images, to tell the two kinds
  // apart when the menu's opacity is passed down.
  sprite->addChild(decoration);
  menu = Menu::create({sprite, text});

  menu->setOpacity(200);
  EXPECT_EQ(menu->getOpacity(), 200);
  // The pressed and disabled images are hidden at this point but must be updated too, or a faded
  // menu would flash at full strength when a button changes state.
  for (Node* image : {sprite->getNormalImage(), sprite->getSelectedImage(), sprite->getDisabledImage()})
    EXPECT_EQ(image->getOpacity(), 200);
  EXPECT_EQ(labelNode->getOpacity(), 200);
  EXPECT_EQ(decoration->getOpacity(), 255);  // the button's own children keep theirs

  menu->setColor({10, 20, 30});
  EXPECT_EQ(sprite->getSelectedImage()->getColor(), engine::Color3B(10, 20, 30));
  EXPECT_EQ(labelNode->getColor(), engine::Color3B(10, 20, 30));
}

TEST_F(MenuTest, ReplacingAnImageKeepsTheButtonWorking) {
  buildScreen();
  Node* bigger = box(80, 40);
  item->setNormalImage(bigger);
  // The button takes its size from the normal image, and the image is anchored at its lower left
  // corner so that it fills exactly that area.
  EXPECT_EQ(item->getContentSize(), Size(80, 40));
  EXPECT_EQ(bigger->getAnchorPoint(), Vec2(0, 0));
  EXPECT_EQ(item->getNormalImage(), bigger);
  Node* pressed = box(80, 40);
  item->setSelectedImage(pressed);

  // This point lies outside the original 220..260 x 150..170, so the press succeeds only if the
  // hit area followed the new image.
  down(0, {275, 175});  // inside the larger area (200..280 x 140..180)
  EXPECT_TRUE(pressed->isVisible());
  EXPECT_FALSE(bigger->isVisible());
  up(0, {275, 175});
  EXPECT_EQ(presses, 1);
  EXPECT_TRUE(bigger->isVisible());
}

TEST_F(MenuTest, ATextButtonGrowsWhilePressedAndGreysOutWhenDisabled) {
  Scene* scene = runScene();
  Node* labelNode = box(10, 10);
  labelNode->setColor({0, 255, 255});
  MenuItem* fired = nullptr;
  MenuItemLabel* entry = MenuItemLabel::create(labelNode, [&](MenuItem* sender) { fired = sender; });
  EXPECT_EQ(entry->getContentSize(), Size(10, 10));
  EXPECT_EQ(entry->getColor(), engine::Color3B(0, 255, 255));
  // With the 1.125 scale the touch area is 112.5 wide and reaches 56.25 to either side of the
  // centre. The press at an offset of 50 is therefore inside it, though far outside the 10-wide
  // text.
  entry->setContentSize({100, 20});  // a larger touch area than the text
  entry->setScale(1.125f);
  menu = Menu::create({entry});
  scene->addChild(menu);

  down(0, {240 + 50, 160});
  // The zoom multiplies the scale the button already had. Setting it outright would lose the
  // 1.125, both now and after the release.
  EXPECT_FLOAT_EQ(entry->getScaleX(), 1.125f * MenuItemLabel::kPressedZoom);
  EXPECT_FLOAT_EQ(entry->getScaleY(), 1.125f * MenuItemLabel::kPressedZoom);
  up(0, {240 + 50, 160});
  EXPECT_EQ(fired, entry);
  EXPECT_FLOAT_EQ(entry->getScale(), 1.125f);

  entry->setEnabled(false);
  EXPECT_EQ(labelNode->getColor(), entry->getDisabledColor());
  entry->setEnabled(true);
  // The label's own colour is remembered while it is greyed out, and comes back instead of a
  // default white.
  EXPECT_EQ(labelNode->getColor(), engine::Color3B(0, 255, 255));
}

TEST_F(MenuTest, ABareMenuLeavesItsButtonsToItsOwner) {
  buildScreen();
  // Stops the menu from claiming touches, so the layer receives this one while the test plays the
  // owner and works the button by hand.
  menu->setTouchEnabled(false);
  Menu* bare = Menu::createBare({button(40, 20, &presses)});
  EXPECT_FALSE(bare->isTouchEnabled());
  // A container only: a button placed in window coordinates stays there.
  EXPECT_EQ(bare->getPosition(), Vec2(0, 0));
  MenuItem* placed = bare->items().front();
  placed->setPosition(100, 50);
  scene()->addChild(bare);
  // With the bare menu at the window's origin, the button's anchor point lands on the very
  // coordinates it was given.
  EXPECT_EQ(placed->convertToWorldSpace(placed->getAnchorPointInPoints()), Vec2(100, 50));

  // The owner finds the button under a touch and drives it.
  down(0, {240, 160});
  Touch* touch = touches().touchById(0);
  ASSERT_NE(touch, nullptr);
  ASSERT_EQ(menu->items().size(), 1u);
  MenuItem* under = menu->items().front();
  EXPECT_TRUE(under->containsWorldPoint(touch->getLocation()));
  EXPECT_FALSE(under->containsWorldPoint({300, 160}));
  // The rectangle is in the menu's coordinates: a 40 x 20 button centred on the origin begins at
  // (-20, -10).
  EXPECT_EQ(under->rect().origin, Vec2(-20, -10));
  EXPECT_EQ(under->rect().size, Size(40, 20));
  under->selected();
  EXPECT_EQ(shown(item), "pressed");
  under->unselected();
  under->activate();
  up(0, {240, 160});
  // The one press comes from the explicit activate; lifting the finger adds none, because the menu
  // is not listening.
  EXPECT_EQ(presses, 1);
  EXPECT_EQ(layer->events, (std::vector<std::string>{"began", "ended"}));
}

TEST_F(MenuTest, AButtonMayRemoveItsMenuOrEndTheSceneWhenItFires) {
  buildScreen();
  item->setCallback([&](MenuItem* sender) {
    ++presses;
    // The menu is removed while it is still handling the touch that fired the button, so
    // dispatching has to survive losing the scene's reference.
    sender->getParent()->removeFromParent();
  });
  engine::AutoreleasePool::shared().drain();  // only the scene holds the menu now
  tap({240, 160});
  EXPECT_EQ(presses, 1);
  tap({240, 160});  // the menu is gone: the layer gets it
  EXPECT_EQ(presses, 1);
  EXPECT_EQ(layer->events, (std::vector<std::string>{"began", "ended"}));

  SetUp();
  buildScreen();
  item->setCallback([&](MenuItem*) {
    ++presses;
    // Ends the whole director from inside the callback, a harsher case than removing one menu, as
    // the running scene goes too.
    director().end();
  });
  engine::AutoreleasePool::shared().drain();
  tap({240, 160});
  EXPECT_EQ(presses, 1);
  EXPECT_EQ(touches().activeTouchCount(), 0u);
}

}  // namespace

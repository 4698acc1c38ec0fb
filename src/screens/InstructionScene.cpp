/*
 * Shows the how-to-play pages by building one page layer at a time. onBack and onNext move the
 * page number, and loadPage replaces the layer and calls that page's builder. The builders'
 * helpers find the layer by its tag through pageLayer, so it has to be in the scene before they
 * run. On page 3 each demonstration is a set of timed actions on that layer, and its orb starts
 * the next cycle until the layer is removed.
 */
#include "screens/InstructionScene.h"

#include <cmath>
#include <vector>

#include "app/GameData.h"
#include "app/ScreenFlow.h"
#include "app/ScreenTransition.h"
#include "engine/actions/Actions.h"
#include "engine/core/Angles.h"
#include "engine/director/Director.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/text/Label.h"
#include "objects/Orb.h"
#include "physics/SpriteEX.h"
#include "screens/ScreenButtons.h"
#include "screens/StarField.h"

namespace {

constexpr engine::Color3B kMarkerColour{100, 185, 255};
constexpr float kSampleScale = 0.5f;

engine::Size window() { return engine::Director::shared().getWinSize(); }

// A design position in points.
engine::Vec2 design(float x, float y) { return {x * GameData.Scale, y * GameData.Scale}; }

// Ends the sequences of the demonstrations' nodes, so that finished cycles do not pile up on the
// page layer.
engine::FiniteTimeAction* remove() { return engine::RemoveSelf::create(true); }

// A button with a normal and a green pressed picture, and a disabled one when given.
engine::MenuItem* pageButton(const char* picture, const char* disabledPicture, engine::MenuItem::Callback press) {
  engine::Sprite* normal = tintedSprite(picture);
  engine::Sprite* pressed = tintedSprite(picture, kPressedGreen);
  engine::Sprite* disabled = disabledPicture ? tintedSprite(disabledPicture) : nullptr;
  // The normal and pressed pictures are required. A null disabled picture is passed on, as the
  // menu button does on purpose.
  if (!normal || !pressed) return nullptr;
  return engine::MenuItemSprite::create(normal, pressed, disabled, std::move(press));
}

}  // namespace

engine::Scene* InstructionScene::scene() { return engine::sceneWith(create()); }

InstructionScene* InstructionScene::create() { return engine::createInitialised<InstructionScene>(); }

bool InstructionScene::init() {
  const engine::Size win = window();
  const float s = GameData.Scale;
  pageCount = 3;
  page = 1;
  setKeypadEnabled(true);
  addStars();
  addGalaxyBackdrop(this);

  // The buttons are made before loadPage runs, because it switches the two arrows on or off for
  // the first page. One that could not be made stays null and is left out of the menu below.
  backItem = pageButton("backArrow.png", "backArrowDisabled.png", [this](engine::MenuItem* b) { onBack(b); });
  menuItem = pageButton("menu.png", nullptr, [this](engine::MenuItem* b) { onMenu(b); });
  nextItem = pageButton("nextArrow.png", "nextArrowDisabled.png", [this](engine::MenuItem* b) { onNext(b); });
  std::vector<engine::MenuItem*> buttons;
  for (engine::MenuItem* button : {backItem, menuItem, nextItem})
    if (button) buttons.push_back(button);
  engine::Menu* menu = engine::Menu::createWithArray(buttons);
  menu->alignItemsHorizontallyWithPadding(50 * s);
  menu->setPosition(win.width / 2, 35 * s);
  addChild(menu, 0);

  loadPage();
  return true;
}

void InstructionScene::addStars() { ::addStars(this, 0); }

engine::Node* InstructionScene::pageLayer() const { return getChildByTag(kPageLayerTag); }

void InstructionScene::loadPage() {
  // With three pages, page 1 turns the back arrow off and page 3 the next arrow.
  if (backItem) backItem->setEnabled(page > 1);
  if (nextItem) nextItem->setEnabled(page < pageCount);
  // Removing the old page with clean-up stops its demonstrations mid-cycle.
  if (engine::Node* old = pageLayer()) removeChild(old, true);
  engine::LayerColor* layer = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0));
  if (!layer) return;
  // Added before the page is built: addLabel, orbSample, demoSprite and addPathDots look the layer
  // up by this tag and add nothing without it.
  addChild(layer, kPageLayerZ, kPageLayerTag);
  switch (page) {
    case 1: loadPage1(); break;
    case 2: loadPage2(); break;
    case 3: loadPage3(); break;
    default: break;
  }
}

void InstructionScene::onBack(engine::Ref*) {
  // The page number stays within 1 to pageCount. loadPage runs even when it did not change, which
  // builds the same page afresh.
  if (page > 1) --page;
  loadPage();
}

void InstructionScene::onNext(engine::Ref*) {
  if (page < pageCount) ++page;
  loadPage();
}

void InstructionScene::onMenu(engine::Ref*) { showScreen(screenflow::zoneMenuScreen()); }

void InstructionScene::keyBackClicked() { onMenu(this); }

void InstructionScene::addLabel(const char* text, int x, int y, engine::Vec2 anchor) {
  engine::Node* layer = pageLayer();
  if (!layer) return;
  engine::LabelBMFont* label = engine::LabelBMFont::create(text, GameData.GetFontPath(eFontSmall));
  if (!label) return;
  label->setAnchorPoint(anchor);
  label->setPosition(design(static_cast<float>(x), static_cast<float>(y)));
  layer->addChild(label);
}

void InstructionScene::loadPage1() {
  const engine::Vec2 left(0, 0.5f);
  addLabel("Game Modes:", 50, 300, left);
  addLabel("Easy - Enemies move slower\nCollecting atoms gives a temporary\nshield which can destroy enemies", 50, 260,
           left);
  addLabel("Normal - Enemies move a little faster\nCollecting atoms gives a temporary\nshield that slows enemies", 50,
           180, left);
  addLabel("Hard - Enemies move even faster\nCollecting atoms gives no shield!", 50, 110, left);
}

void InstructionScene::loadPage2() {
  const engine::Vec2 left(0, 0.5f);
  addLabel("Enemy Orb Types:", 50, 300, left);
  addLabel("- Chases", 90, 260, left);
  addLabel("- Chases faster", 90, 220, left);
  addLabel("- Shoots disc", 90, 180, left);
  addLabel("- Fires shockwave when near", 90, 140, left);
  addLabel("- Chases slower/freeze disc", 90, 100, left);
  // One sample per line, each 8 units below its line; look 6 has none.
  const float sampleY[] = {252, 212, 172, 132, 92};
  // Looks count from 1 and the array from 0: look 3 takes sampleY[2], 172, beside the "Shoots
  // disc" line at 180.
  for (int look = 1; look <= 5; ++look) addOrb(look, design(60, sampleY[look - 1]));
}

void InstructionScene::loadPage3() {
  const engine::Vec2 left(0, 0.5f);
  addLabel("Movement:", 50, 300, left);
  addLabel("Touch away from orb to go\nthat direction", 50, 260, left);
  addTouchOrb();
  addLabel("Touch orb and drag path", 50, 170, left);
  addLabel("Extend path by dragging endpoint", 50, 150, left);
  addTouchDragOrb();
}

// Makes an orb at half size for show. Orb::addOrb needs an owner sprite, which is made fully
// transparent here, as is the orb's direction eye when it has one. The point is already in points,
// so callers convert with design first. Null when there is no page layer or the owner or orb
// cannot be made.
Orb* InstructionScene::orbSample(int kind, engine::Vec2 point) {
  engine::Node* layer = pageLayer();
  if (!layer) return nullptr;
  SpriteEX* owner = SpriteEX::create("purple_planet.png");
  if (!owner) return nullptr;
  owner->setOpacity(0);
  Orb* orb = Orb::addOrb(owner, kind);
  if (!orb) return nullptr;
  layer->addChild(orb, 1);
  orb->setPosition(point);
  orb->setScale(kSampleScale);
  if (orb->directionEye) orb->directionEye->setOpacity(0);
  return orb;
}

void InstructionScene::addOrb(int kind, engine::Vec2 point) { orbSample(kind, point); }

Orb* InstructionScene::addPlayerOrb(int kind, engine::Vec2 point) { return orbSample(kind, point); }

// Markers and dots pass opacity 0 and stay unseen until their FadeIn; the hand passes 50 and shows
// faintly at once. Callers must test for null, which means no page layer or no picture.
engine::Sprite* InstructionScene::demoSprite(const char* picture, float scale, uint8_t opacity, engine::Vec2 at) {
  engine::Node* layer = pageLayer();
  if (!layer) return nullptr;
  engine::Sprite* sprite = tintedSprite(picture);
  if (!sprite) return nullptr;
  sprite->setScale(scale);
  sprite->setOpacity(opacity);
  sprite->setPosition(at);
  layer->addChild(sprite);
  return sprite;
}

// One cycle lasts 5 seconds, set by the orb: 1 waiting, 3 moving, 1 resting. The hand also takes 1
// + 4 = 5, and the marker 1 + 0.05 + 4 = 5.05, so it overlaps the next cycle by a moment. When
// changing one time, keep these totals in step.
void InstructionScene::addTouchOrb() {
  if (engine::Sprite* marker = demoSprite("orbCenter.png", 0.75f, 0, design(310, 218))) {
    marker->setColor(kMarkerColour);
    marker->runAction(engine::Sequence::create({
        engine::DelayTime::create(1),
        engine::FadeIn::create(0.05),
        engine::DelayTime::create(4),
        remove(),
    }));
  }
  if (engine::Sprite* hand = demoSprite("hand.png", 0.5f, 50, design(320, 212))) {
    // Moving and shrinking together for a second makes the hand seem to press down; the marker
    // starts to fade in just as it lands.
    hand->runAction(engine::Sequence::create({
        engine::Spawn::create({engine::MoveTo::create(1, design(320, 200)), engine::ScaleTo::create(1, 0.3f)}),
        engine::DelayTime::create(4),
        remove(),
    }));
  }
  addPathDots(220, design(60, 212), design(320, 212), 0.01, 0.25);
  addDemoOrb(212, &InstructionScene::restartTouchOrb);
}

void InstructionScene::addTouchDragOrb() {
  if (engine::Sprite* marker = demoSprite("orbCenter.png", 0.75f, 0, design(70, 118))) {
    marker->setColor(kMarkerColour);
    marker->runAction(engine::Sequence::create({
        engine::DelayTime::create(1),
        engine::FadeIn::create(0.05),
        engine::MoveTo::create(0.75, design(310, 118)),
        engine::DelayTime::create(3.25),
        remove(),
    }));
  }
  if (engine::Sprite* hand = demoSprite("hand.png", 0.5f, 50, design(80, 112))) {
    hand->runAction(engine::Sequence::create({
        engine::Spawn::create({engine::MoveTo::create(1, design(80, 100)), engine::ScaleTo::create(1, 0.3f)}),
        engine::MoveTo::create(0.8, design(320, 100)),
        engine::DelayTime::create(3.2),
        remove(),
    }));
  }
  // The larger dot step, 0.045 against 0.01 in the touch demonstration, makes the path grow behind
  // the hand: the last dot at scale 1 starts to show at 0.95 + 17 * 0.045 = 1.715 seconds, just
  // before the hand stops at 1.8.
  addPathDots(120, design(60, 112), design(80, 112), 0.045, 0.22);
  addDemoOrb(112, &InstructionScene::restartTouchDragOrb);
}

// Both demonstrations share this and differ in the row and in the method that starts their next
// cycle. The sequence runs on the orb, a child of the page layer, so removing the layer on a page
// change ends the repetition too. If no orb can be made, the cycle plays once and does not repeat.
void InstructionScene::addDemoOrb(float rowY, void (InstructionScene::*restart)(engine::Node*)) {
  Orb* orb = addPlayerOrb(Orb::kLookPlayer, design(60, rowY));
  if (!orb) return;
  // The next cycle starts before this orb goes: removing a node ends the
  // actions it runs, so a call placed after the removal would never come.
  orb->runAction(engine::Sequence::create({
      engine::DelayTime::create(1),
      engine::MoveTo::create(3, design(300, rowY)),
      engine::DelayTime::create(1),
      engine::CallFuncN::create([this, restart](engine::Node* node) { (this->*restart)(node); }),
      remove(),
  }));
}

void InstructionScene::addPathDots(float rowY, engine::Vec2 orbStart, engine::Vec2 handStart, double dotStep,
                                   double pulse) {
  engine::Node* layer = pageLayer();
  if (!layer) return;
  const float s = GameData.Scale;
  engine::Vec2 previous = orbStart;
  int k = 1;
  // At scale 1, x runs 80, 93, 106 and so on up to 288, which gives 17 dots. x is cut to whole
  // points at each step.
  for (int x = static_cast<int>(80 * s); x < 300 * s; x = static_cast<int>(x + 13 * s), ++k) {
    engine::Sprite* dot = demoSprite("star.png", 1, 0, engine::Vec2(static_cast<float>(x), rowY * s));
    // All dots use the same picture, so when one cannot be made the rest are not tried.
    if (!dot) return;
    const engine::Vec2 delta = previous - handStart;
    // Passing x before y measures the angle from the vertical axis. The first dot uses the orb's
    // start as the previous point: in the touch demonstration delta is (-260, 0) at scale 1, which
    // gives -90 degrees.
    dot->setRotation(std::atan2(delta.x, delta.y) * engine::kDegreesPerRadian);
    previous = dot->getPosition();

    std::vector<engine::FiniteTimeAction*> steps = {
        engine::DelayTime::create(0.95 + k * dotStep),
        engine::FadeIn::create(0.05),
    };
    // Farther dots pulse longer, so that they last until the orb comes near. With a pulse of 0.25,
    // dots 1 to 3 get none and dot 17 gets int(5.525) = 5, each 0.5 seconds long. That dot is gone
    // at 1.12 + 0.05 + 2.5 + 0.15 = 3.82 seconds, and the orb passes its x at about 3.85.
    const int pulses = static_cast<int>(pulse * 1.3 * k);
    if (pulses > 0) {
      steps.push_back(engine::Repeat::create(
          engine::Sequence::create({engine::ScaleTo::create(pulse, 0.9f), engine::ScaleTo::create(pulse, 1.5f)}),
          static_cast<unsigned>(pulses)));
    }
    steps.push_back(engine::FadeOut::create(0.15));
    steps.push_back(remove());
    dot->runAction(engine::Sequence::create(steps));
  }
}

// The finished orb passed in is not needed: its own sequence removes it right after this call.
void InstructionScene::restartTouchOrb(engine::Node*) { addTouchOrb(); }

void InstructionScene::restartTouchDragOrb(engine::Node*) { addTouchDragOrb(); }

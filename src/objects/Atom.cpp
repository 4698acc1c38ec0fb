/*
 * Draws an atom as a coloured centre within turning rings, moves it along a patrol path and lets
 * it be collected on contact. add() builds the look and, given a level, the physics body, which
 * OnTick then steers toward the current patrol marker. The first contact that counts sets
 * collected, pays the reward and starts a flight to the player. The end of that flight only raises
 * pendingTickAction; the next OnTick removes the children and clears the pointers to them. A
 * picture that cannot be loaded leaves a null pointer, which the methods test for.
 */
#include "objects/Atom.h"

#include <cmath>

#include "app/DesignMetres.h"
#include "app/GameData.h"
#include "app/GameMode.h"
#include "app/SaturatingCount.h"
#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/nodes/Sprite.h"
#include "levelapi/LevelContext.h"
#include "levelapi/LevelPlayer.h"
#include "objects/ObjectBody.h"
#include "objects/ObjectSound.h"
#include "physics/CollisionCategories.h"

namespace {

using engine::Color3B;

constexpr const char* kCentrePicture = "atom_center.png";
constexpr const char* kRingPicture = "orbAtomRing.png";
constexpr const char* kDotPicture = "orbDot.png";
constexpr const char* kFlashAPicture = "orbA.png";
constexpr const char* kFlashCPicture = "orbC.png";
constexpr const char* kFrostPicture = "orbFrost.png";
constexpr const char* kPatrolMarkerPicture = "eOrbCenter.png";
constexpr const char* kCollectSound = "Audio/collect_atom3.wav";

// 16 × (16 × 0.4) × 0.6 ÷ 32: the patrol pace, in metres per second.
constexpr float kPatrolSpeed = 16.0f * (16.0f * 0.4f) * 0.6f / kDesignPointsPerMetre;
// In design points; OnTick multiplies it by GameData.Scale before comparing. Some tolerance is
// needed, as a body moving in steps seldom lands exactly on its marker.
constexpr float kPatrolArrivalDistance = 10.0f;
// Used at two levels: for a ring layer among the atom's children and for the ring picture within
// that layer.
constexpr int kZRing = 1;
constexpr int kZDot = 2;
constexpr int kZCentre = 6;
constexpr int kZCentreOverlay = 7;
constexpr int kZFlash = 100;
// Orders the marker among the children of the atom's parent, not among those of the atom.
constexpr int kZPatrolMarker = 98;
constexpr double kCollectFlight = 0.35;

engine::ActionInterval* forever(engine::ActionInterval* action) {
  return engine::RepeatForever::create(action);
}

// Returns null after logging a missing picture, so callers must test the result.
engine::Sprite* resourceSprite(const char* name) {
  engine::Sprite* sprite = engine::Sprite::create(GameData.getResourcePath(name));
  if (!sprite) engine::logAt(engine::LogLevel::Warning, "Atom: picture %s is missing", name);
  return sprite;
}

// One ring's settings for addRingLayerActions. The direction, 1 or -1, becomes a dot turn of 360
// or -360, and spin becomes the turn of the layer.
struct RingPlan {
  Color3B colourA;
  Color3B colourB;
  float duration;
  int direction;
  int spin;
  bool secondDot;
};

}  // namespace

Atom* Atom::create() { return engine::createInitialised<Atom>(); }

bool Atom::init() { return initWithFile(GameData.getResourcePath(kCentrePicture)); }

void Atom::add(LevelContext* level, int style) {
  level_ = level;
  // Hides the atom's own sprite; the centre sprites from addCenter show the same picture, coloured
  // and turning.
  setOpacity(0);
  setTag(kTagAtom);
  runStyle(style);
  // Without a level the atom is only a picture: with a null body OnTick does not patrol, and
  // fadeOut starts from the node's position instead.
  if (level) {
    setAnchorPoint(engine::Vec2(0.75f, 0.75f));
    createBody();
  } else {
    body = nullptr;
  }
  frost = resourceSprite(kFrostPicture);
  if (frost) {
    frost->setColor(Color3B(225, 245, 255));
    frost->setAnchorPoint(engine::Vec2(0.265f, 0.265f));
    // Added invisible, so that showing the frost later takes no more than a change of opacity.
    frost->setOpacity(0);
    addChild(frost, kZFlash);
  }
}

void Atom::createBody() {
  // The full width and height as half-extents: the level shrinks the atom to
  // 0.4 afterwards, and the box is meant to be generous. The loader puts the
  // body in its place.
  const engine::Rect box = boundingBox();
  // Half-extents double the size: a picture 64 points wide gets a box 128 wide. Shrunk to 0.4 the
  // atom shows 25.6 points, a fifth of the box.
  body = makeBoxBody(level_->physicsWorld(), this, b2_dynamicBody, b2Vec2(0.0f, 0.0f), 0.0f,
                     box.size.width / GameData.PtmRatio, box.size.height / GameData.PtmRatio, kCategoryAtom,
                     kMaskAtom);
}

// ---- the look -------------------------------------------------------------------

void Atom::runStyle(int style) {
  switch (style) {
    case kStyleBlue: startBlueActions(); break;
    case kStyleGoldBlue: startGoldBlueActions(); break;
    case kStylePurple: startPurpleActions(); break;
    case kStyleBlueSimple: startBlueSimpleActions(); break;
    case kStyleRed: startRedActions(); break;
    case kStylePurple2: startPurpleActions2(); break;
    case kStyleWhite: startWhiteActions(); break;
    case kStyleOrange: startOrangeActions(); break;
    // An unknown style adds neither rings nor centre; fadeOut then has no sprite to wait for and
    // finishes at once.
    default: break;
  }
}

namespace {

// Fills the atom's rings from index 0, so a list must not be longer than the array. A ring that
// could not be built still takes its index, which keeps the later ones in place.
void addRings(Atom& atom, std::initializer_list<RingPlan> plans) {
  int index = 0;
  for (const RingPlan& plan : plans) {
    atom.rings[index++] = atom.addRingLayerActions(plan.colourA, plan.colourB, plan.duration,
                                                   plan.direction, plan.spin, plan.secondDot);
  }
}

}  // namespace

void Atom::startBlueActions() {
  const Color3B a(0, 240, 255), b(0, 200, 220);
  addRings(*this, {{a, b, 2.4f, -1, 60, false}, {a, b, 2.6f, -1, -40, false}, {a, b, 2.8f, -1, 30, false}});
  addCenter(Color3B(100, 240, 255));
}

// The order of the plans matters: the gold rings take indexes 0 to 2 and the blue ones start at 3,
// where the loop below begins to hide them.
void Atom::startGoldBlueActions() {
  const Color3B goldA(220, 180, 0), goldB(235, 200, 0);
  const Color3B blueA(0, 240, 255), blueB(0, 200, 220);
  addRings(*this, {{goldA, goldB, 2.2f, -1, 60, false},
                   {goldA, goldB, 2.6f, 1, -40, false},
                   {goldA, goldB, 2.4f, -1, 30, false},
                   {blueA, blueB, 2.6f, 1, -50, false},
                   {blueA, blueB, 2.8f, -1, 70, false},
                   {blueA, blueB, 2.4f, 1, -35, false}});
  addCenter(Color3B(255, 255, 200));
  // The blue rings are earned: the level reveals one per collected atom.
  for (int i = 3; i < kRingCount; ++i) {
    if (rings[i]) rings[i]->setVisible(false);
  }
}

void Atom::startPurpleActions() {
  const Color3B a(255, 200, 255);
  addRings(*this, {{a, Color3B(235, 50, 235), 1.8f, -1, 85, true},
                   {a, Color3B(235, 150, 235), 2.2f, 1, -60, true},
                   {a, Color3B(235, 210, 50), 2.0f, -1, 30, true}});
  addCenter(Color3B(255, 220, 255));
}

void Atom::startBlueSimpleActions() {
  const Color3B a(100, 200, 255);
  addRings(*this, {{a, Color3B(0, 200, 200), 1.8f, -1, 70, true}, {a, Color3B(0, 200, 0), 1.6f, 1, -50, true}});
  addCenter(Color3B(200, 255, 255));
  // Must follow addCenter, which creates the sprites being scaled. Here the centre gets 0.9 and
  // the overlay 0.81.
  scaleCentre(0.9f);
}

void Atom::startRedActions() {
  const Color3B a(255, 175, 175), b(255, 130, 130);
  // Direction and spin have opposite signs in each of these plans, so the dots turn against their
  // layer: -360 against 70 for the first ring.
  addRings(*this, {{a, b, 2.8f, -1, 70, true},
                   {a, b, 2.6f, 1, -50, true},
                   {a, b, 2.2f, -1, 40, true},
                   {a, b, 2.4f, 1, -60, true}});
  addCenter(Color3B(255, 230, 230));
  scaleCentre(1.1f);
}

void Atom::startPurpleActions2() {
  const Color3B a(255, 200, 255);
  addRings(*this, {{a, Color3B(220, 120, 225), 2.0f, -1, 85, true},
                   {a, Color3B(245, 120, 225), 2.6f, 1, -60, true},
                   {a, Color3B(220, 120, 225), 2.2f, -1, 30, true}});
  addCenter(Color3B(255, 220, 255));
}

void Atom::startWhiteActions() {
  const Color3B a(255, 255, 255);
  addRings(*this, {{a, Color3B(120, 225, 225), 6.0f, -1, 75, true},
                   {a, Color3B(120, 190, 225), 5.0f, 1, -50, true},
                   {a, Color3B(100, 200, 225), 5.6f, -1, 40, true},
                   {a, Color3B(120, 225, 225), 5.4f, 1, -60, true}});
  addCenter(Color3B(200, 255, 255));
  scaleCentre(1.8f);
  // Set after addCenter, because the sprites do not exist before it and it gives the overlay an
  // opacity of its own.
  if (centre) centre->setOpacity(200);
  if (centreOverlay) centreOverlay->setOpacity(180);
}

void Atom::startOrangeActions() {
  const Color3B a(255, 200, 150);
  addRings(*this, {{a, Color3B(255, 200, 100), 2.0f, -1, 75, true},
                   {a, Color3B(255, 255, 100), 1.0f, 1, -50, true},
                   {a, Color3B(255, 225, 100), 2.2f, -1, 40, true}});
  addCenter(Color3B(255, 225, 175));
  scaleCentre(1.1f);
}

// The overlay keeps nine tenths of the centre's scale, the ratio implied by addCenter's 0.9 on an
// unscaled centre. If the centre is missing, the overlay stays as it was.
void Atom::scaleCentre(float scale) {
  if (centre) centre->setScale(scale);
  if (centreOverlay && centre) centreOverlay->setScale(centre->getScale() * 0.9f);
}

engine::Node* Atom::addRingLayerActions(Color3B colourA, Color3B colourB, float duration, int direction,
                                        int spin, bool secondDot) {
  const float s = GameData.Scale;
  // Rounded down to whole points: at a Scale of 1.5 these are 22, 21 and 45, which puts the two
  // dots at heights 1 and 43 in the layer.
  const float c = std::floor(15.0f * s);
  const float r = std::floor(14.0f * s);
  const float m = std::floor(30.0f * s);

  engine::Sprite* ring = resourceSprite(kRingPicture);
  engine::Sprite* dot1 = resourceSprite(kDotPicture);
  engine::Sprite* dot2 = resourceSprite(kDotPicture);
  engine::Sprite* satellite1 = resourceSprite(kDotPicture);
  engine::Sprite* satellite2 = resourceSprite(kDotPicture);
  // Tested before anything is attached to the atom, so one missing picture costs the whole ring
  // rather than leaving part of it.
  if (!ring || !dot1 || !dot2 || !satellite1 || !satellite2) return nullptr;
  for (engine::Sprite* satellite : {satellite1, satellite2}) {
    satellite->setScale(0.25f);
    satellite->setAnchorPoint(engine::Vec2(-1.5f, -1.5f));
  }
  // The second dot and its satellite are built even when unwanted and hidden one by one, each by
  // its own opacity; RingSpin then gets null in place of the dot.
  if (!secondDot) satellite2->setOpacity(0);
  dot1->addChild(satellite1);
  dot2->addChild(satellite2);
  dot1->setScale(1.5f);
  dot2->setScale(1.5f);

  // The layer turns about its middle, which sits on the atom's centre.
  engine::Node* layer = engine::Node::create();
  layer->setContentSize(engine::Size(30.0f * s, 30.0f * s));
  layer->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
  layer->setIgnoreAnchorPointForPosition(true);
  addChild(layer, kZRing);

  dot1->setPosition(c, c - r);
  dot1->setColor(colourB);
  dot1->setAnchorPoint(engine::Vec2(0.5f, 0.75f));
  layer->addChild(dot1, kZDot);

  dot2->setPosition(c, c + r);
  dot2->setColor(colourB);
  dot2->setAnchorPoint(engine::Vec2(0.5f, 0.25f));
  if (!secondDot) dot2->setOpacity(0);
  layer->addChild(dot2, kZDot);

  ring->setPosition(c, c);
  ring->setColor(colourA);
  ring->setRotation(90.0f);
  ring->setOpacity(220);
  // The tag is how ringDeathActions tells the ring picture from the dots.
  layer->addChild(ring, kZRing, kRingPictureTag);

  // Ranges from 0 to 11, giving layer delays of 0 to 1.1 and dot delays of half that: 6 gives 0.6
  // and 0.3. The divisors are doubles, as integer division would drop the fractions.
  const int k = static_cast<int>(engine::Random::shared().next() % 12u);
  RingSpin::Plan plan;
  plan.period = duration;
  plan.swing = m;
  plan.dotTurn = 360.0f * static_cast<float>(direction);
  plan.layerTurn = static_cast<float>(spin);
  // Staggered, so the rings of one atom and the atoms of a level do not
  // all move in step.
  plan.layerDelay = k / 10.0;
  plan.dotDelay = k / 20.0;
  if (RingSpin* motion = RingSpin::create(dot1, secondDot ? dot2 : nullptr, plan)) {
    layer->runAction(motion);
    ringSpins.pushBack(motion);
  }
  return layer;
}

void Atom::addCenter(Color3B colour) {
  // The same value as c in addRingLayerActions, so that centre and rings are laid out around the
  // same coordinates.
  const float c = std::floor(15.0f * GameData.Scale);
  centre = resourceSprite(kCentrePicture);
  centreOverlay = resourceSprite(kCentrePicture);
  flashA = resourceSprite(kFlashAPicture);
  flashC = resourceSprite(kFlashCPicture);
  if (centre) {
    centre->setPosition(c, c);
    centre->setColor(colour);
    addChild(centre, kZCentre);
    // Centre and overlay turn in opposite senses and at different rates, -40 and 70 degrees a
    // second, so the two copies of one picture shift against each other.
    centre->runAction(forever(engine::RotateBy::create(1.0, -40.0f)));
  }
  if (centreOverlay) {
    centreOverlay->setPosition(c, c);
    centreOverlay->setScale(0.9f);
    centreOverlay->setOpacity(180);
    addChild(centreOverlay, kZCentreOverlay);
    centreOverlay->runAction(forever(engine::RotateBy::create(1.0, 70.0f)));
  }
  if (flashA) {
    flashA->setPosition(c, c);
    flashA->setColor(colour);
    // Both flashes wait at zero opacity until one of the explosion methods fades them in.
    flashA->setOpacity(0);
    addChild(flashA, kZFlash);
  }
  if (flashC) {
    flashC->setPosition(c, c);
    flashC->setColor(Color3B(255, 255, 225));
    flashC->setOpacity(0);
    addChild(flashC, kZFlash);
  }
}

// ---- patrol ---------------------------------------------------------------------

void Atom::AddPatrolPathPoint(engine::Vec2 point) {
  engine::Node* parent = getParent();
  engine::Sprite* marker = resourceSprite(kPatrolMarkerPicture);
  if (!parent || !marker) return;
  marker->setPosition(point.x * GameData.Scale, point.y * GameData.Scale);
  marker->setOpacity(0);
  marker->setScale(0.5f);
  parent->addChild(marker, kZPatrolMarker);
  patrolPoints.pushBack(marker);
}

// Steps to the next point, in place. With three points and a step of 1, a circular path runs 0, 1,
// 2, 0; any other path runs 0, 1, 2, 1, 0, 1.
void Atom::nextPatrolIndex(bool circular, int count, int& index, int& step) {
  // One point is the whole path: there is nowhere to go back to.
  if (count <= 1) {
    index = 0;
    return;
  }
  index += step;
  if (index >= 0 && index < count) return;
  if (circular) {
    index = 0;
  } else {
    // Turning back undoes the overshoot and takes one step the other way: index 3 of 3 points
    // becomes 3 - 2 = 1, and index -1 becomes 1.
    step = -step;
    index += 2 * step;
  }
}

// The target is in metres. The speed is the same at any distance; only the direction changes.
void Atom::MoveTowardPoint(const b2Vec2& target) {
  if (!body) return;
  const b2Vec2 p = body->GetPosition();
  // With x given first the angle is measured from the y axis, so the sine belongs to x and the
  // cosine to y. A target 3 m across and 4 m up gives 1.92 × 0.6 = 1.152 and 1.92 × 0.8 = 1.536.
  const float theta = std::atan2(target.x - p.x, target.y - p.y);
  body->SetLinearVelocity(b2Vec2(std::sin(theta) * kPatrolSpeed, std::cos(theta) * kPatrolSpeed));
}

void Atom::OnTick() {
  // The children are removed here and not in doneFading, which can run inside an action of one of
  // those very children.
  if (pendingTickAction) {
    removeAllChildren(true);
    // These point at children that have just been removed, and later calls test them for null.
    centre = centreOverlay = flashA = flashC = frost = nullptr;
    for (engine::Node*& ring : rings) ring = nullptr;
    pendingTickAction = 0;
  }
  if (patrolPoints.empty() || !body) return;
  const int count = static_cast<int>(patrolPoints.size());
  // Brings an index from outside the path back to its first point before it is used on the list.
  if (patrolIndex < 0 || patrolIndex >= count) patrolIndex = 0;
  engine::Sprite* marker = patrolPoints[static_cast<size_t>(patrolIndex)];
  const engine::Vec2 here = getPosition();
  const engine::Vec2 there = marker->getPosition();
  const float distance = std::hypot(there.x - here.x, there.y - here.y);
  // On arrival the next marker becomes the goal in the same tick, while distance still refers to
  // the marker just reached.
  if (distance < kPatrolArrivalDistance * GameData.Scale) {
    nextPatrolIndex(patrolType == "Circular", count, patrolIndex, patrolStep);
    marker = patrolPoints[static_cast<size_t>(patrolIndex)];
  }
  const engine::Vec2 goal = marker->getPosition();
  // Sitting on the only point of its path the atom stops, rather than
  // circling it at full patrol speed.
  if (count == 1 && distance < kPatrolArrivalDistance * GameData.Scale) {
    body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
    return;
  }
  // Positions are in points and the body in metres, hence the division by PtmRatio.
  MoveTowardPoint(b2Vec2(goal.x / GameData.PtmRatio, goal.y / GameData.PtmRatio));
}

// ---- collection -----------------------------------------------------------------

bool Atom::OnPreContact(SpriteEX* other) {
  // Contact can be reported again while the atom is still flying off; without this test one atom
  // would pay more than once.
  if (collected) return false;
  // A dying player, or one leaving through a door, picks nothing up.
  if (auto* player = dynamic_cast<LevelPlayer*>(other)) {
    if (player->ignoresPickUps()) return false;
  }
  playObjectSound(kCollectSound, 1.4f);
  collected = true;
  // LevelAtoms counts pieces, one for each atom, while Atoms grows by what an atom is worth in the
  // current mode and stops at its limit.
  GameData.LevelAtoms += 1;
  GameData.Atoms = saturatingAdd(GameData.Atoms, atomWorth(GameData.GameMode));
  if (level_) level_->onAtomCollected();
  // The flight goes to the level's player, whoever made the contact; the other sprite is the
  // target only if there is no player.
  LevelPlayer* player = level_ ? level_->playerOrb() : nullptr;
  const engine::Node* target = player ? player->asNode() : other;
  if (target) fadeOut(target->getPosition());
  return false;
}

// The start comes from the body where there is one, turned into points. The way is cut to whole
// points: from 64 to 100.5 is 36.5 and becomes 36.
void Atom::fadeOut(engine::Vec2 target) {
  const b2Vec2 at = body ? body->GetPosition() : b2Vec2(getPosition().x / GameData.PtmRatio,
                                                        getPosition().y / GameData.PtmRatio);
  const engine::Vec2 d(std::trunc(target.x - at.x * GameData.PtmRatio),
                       std::trunc(target.y - at.y * GameData.PtmRatio));
  // Builds new actions at each call, because a running action belongs to one node. The move ends
  // after 0.35 s, with the part at 0.3 of full scale; shrinking to nothing takes another 0.35 s.
  auto flight = [d]() {
    return engine::Spawn::create(
        {engine::MoveBy::create(kCollectFlight, d),
         engine::Sequence::create({engine::ScaleTo::create(kCollectFlight, 0.3f),
                                   engine::ScaleTo::create(kCollectFlight, 0.0f)})});
  };
  for (int i = 0; i < 3; ++i) {
    if (rings[i]) rings[i]->runAction(flight());
  }
  auto done = [this](engine::Node* node) { doneFading(node); };
  for (engine::Sprite* part : {centre, centreOverlay}) {
    if (part) part->runAction(engine::Sequence::create({flight(), engine::CallFuncN::create(done)}));
  }
  // With no centre sprite there is no callback at the end of a flight, so the removal must be
  // requested directly.
  if (!centre && !centreOverlay) doneFading(this);
}

// Stops the motions and leaves the removal to OnTick. Centre and overlay can both call it; a
// second call changes nothing further.
void Atom::doneFading(engine::Node*) {
  stopAllActions();
  if (centre) centre->stopAllActions();
  if (centreOverlay) centreOverlay->stopAllActions();
  for (engine::Node* ring : rings) {
    if (ring) ring->stopAllActions();
  }
  pendingTickAction = 1;
}

// ---- bursts ---------------------------------------------------------------------

void Atom::startAtomExplosion() {
  if (!flashA || !flashC) return;
  // The scales are set back at each start, because an earlier burst leaves the flashes enlarged.
  // Both fades end at zero, which hides the flashes again.
  flashA->setScale(0.3f);
  flashC->setScale(0.3f);
  flashC->runAction(engine::Spawn::create(
      {engine::ScaleTo::create(1.2, 0.8f),
       engine::Sequence::create({engine::FadeTo::create(0.12, 200), engine::FadeTo::create(1.08, 0)})}));
  flashA->runAction(engine::Spawn::create(
      {engine::ScaleTo::create(0.6, 2.6f),
       engine::Sequence::create({engine::FadeTo::create(0.06, 255), engine::FadeTo::create(0.45, 175),
                                 engine::FadeTo::create(0.15, 0)})}));
}

void Atom::startAtomDeathExplosion(engine::Node*) {
  setOpacity(0);
  // The flashes are optional here: without them the centre still shrinks and the rings still break
  // up.
  if (flashA && flashC) {
    flashA->setScale(0.1f);
    flashC->setScale(0.1f);
    flashC->runAction(engine::Spawn::create(
        {engine::ScaleTo::create(0.5, 2.0f),
         engine::Sequence::create({engine::FadeTo::create(0.05, 200), engine::FadeTo::create(0.45, 0)})}));
    flashA->runAction(engine::Spawn::create(
        {engine::ScaleTo::create(0.5, 8.0f),
         engine::Sequence::create({engine::FadeTo::create(0.05, 255), engine::FadeTo::create(0.325, 175),
                                   engine::FadeTo::create(0.175, 0)})}));
  }
  if (centre) centre->runAction(engine::ScaleTo::create(0.5, 0.0f));
  if (centreOverlay) centreOverlay->runAction(engine::ScaleTo::create(0.5, 0.0f));
  for (engine::Node* ring : rings) {
    if (ring) ringDeathActions(ring);
  }
}

void Atom::ringDeathActions(engine::Node* layer) {
  // Stops the ring's motion too, its staggered start included.
  layer->stopAllActions();
  engine::Random& random = engine::Random::shared();
  for (engine::Node* child : layer->getChildren()) {
    // At a Scale of 1 each distance is 100 to 249 points before its sign. Both numbers are drawn
    // before the tag is tested, so the ring picture uses up two as well.
    float dx = std::floor(static_cast<float>((random.next() % 150u) + 100u) * GameData.Scale);
    float dy = std::floor(static_cast<float>((random.next() % 150u) + 100u) * GameData.Scale);
    if (static_cast<long>(dx) % 2 == 0) dx = -dx;
    if (static_cast<long>(dy) % 2 == 0) dy = -dy;
    if (child->getTag() == kRingPictureTag) {
      // The ring vanishes at once; only the dots fly off.
      child->setOpacity(0);
      continue;
    }
    // Ends whatever the dot is still running, so that nothing else moves it during the flight.
    child->stopAllActions();
    child->runAction(engine::Spawn::create(
        {engine::FadeOut::create(0.9), engine::MoveBy::create(0.9, engine::Vec2(dx, dy))}));
    // The satellites are separate sprites and get a fade of their own, as long as that of their
    // dot.
    for (engine::Node* satellite : child->getChildren()) satellite->runAction(engine::FadeTo::create(0.9, 0));
  }
}

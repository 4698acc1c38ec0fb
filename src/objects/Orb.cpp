/*
 * Assembles the layered ball worn by a character from tinted pictures, driven by one table row per
 * look. addOrb makes a transparent layer, attaches it to an owner that has a body, and picks the
 * method for the kind; that method calls buildLook for the shared parts, and the player and look C
 * then add their own. Sizes and offsets are multiplied by GameData.Scale during building, so a
 * later change of it does not reach parts already placed. Parts are children of the orb, and a
 * picture that fails to load is left out.
 */
#include "objects/Orb.h"

#include <cmath>

#include "app/GameData.h"
#include "app/GameMode.h"
#include "engine/actions/Actions.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/Sequence.h"
#include "engine/core/Angles.h"
#include "objects/Atom.h"
#include "physics/SpriteEX.h"

namespace {

using engine::Color3B;
using engine::Sprite;
using engine::Vec2;

// Draw order inside an orb.
constexpr int kZLayerC = 3;
constexpr int kZShieldRing = 3;
constexpr int kZDirectionEye = 6;
constexpr int kZHighlight = 7;
constexpr int kZCoreAtom = 11;
// Behind the glow layers of look C, which lie at 3 and 5.
constexpr int kZSatellite = 1;
// The orb's z inside its owner.
constexpr int kZOrbInOwner = 99;

constexpr float kRestScale = 0.6f;
constexpr float kEyeCircleRadius = 25.0f;
constexpr float kShieldRingScale = 1.2f;

// One look: the atom at its heart and the tints of its layers. A layer whose
// z is 0 is not built.
struct OrbLook {
  int atomStyle;
  Color3B eyeColour;
  bool tintEye;
  // 0 builds the eye hidden but keeps directionEye set, so it can be faded in later.
  uint8_t eyeOpacity;
  bool showLayerC;
  Color3B layerCColour;
  // orbB.png is built in every look; only orbAZ is tested for 0.
  int orbBZ;
  Color3B orbBColour;
  int orbAZ;
  Color3B orbAColour;
  uint8_t orbAOpacity;
  // The first tints the two streaks above the centre, the second the two below.
  Color3B highlight1;
  Color3B highlight2;
};

// Indexed by look code 0..6.
const OrbLook kLooks[] = {
    // The player: untinted eye, a blue inner glow and a white shell.
    {38, {255, 255, 255}, false, 255, true, {255, 155, 155}, 4, {230, 255, 255}, 5, {100, 185, 255}, 255,
     {220, 235, 235}, {200, 235, 255}},
    {41, {180, 0, 0}, true, 255, true, {255, 155, 155}, 5, {255, 160, 160}, 0, {}, 255, {255, 180, 180},
     {255, 180, 180}},
    {39, {180, 0, 0}, true, 255, true, {255, 155, 155}, 5, {255, 240, 0}, 5, {225, 205, 0}, 25,
     {255, 235, 0}, {255, 235, 0}},
    {40, {255, 50, 50}, true, 255, true, {155, 255, 155}, 5, {175, 255, 175}, 5, {100, 255, 100}, 25,
     {215, 255, 215}, {215, 255, 215}},
    // D shows no halo and starts without an eye; its inner glow pulses behind the shell.
    {42, {180, 0, 0}, true, 0, false, {255, 155, 155}, 5, {255, 185, 255}, 1, {175, 100, 255}, 255,
     {215, 175, 255}, {215, 175, 255}},
    {43, {0, 150, 180}, true, 255, true, {255, 155, 155}, 5, {150, 255, 255}, 0, {}, 255, {150, 255, 255},
     {150, 255, 255}},
    {44, {180, 0, 0}, true, 255, true, {255, 200, 50}, 5, {255, 200, 100}, 0, {}, 255, {255, 210, 150},
     {255, 210, 150}},
};

// Half the side of the 30-unit layer, cut to a whole number: a Scale of 1.5 gives 22, not 22.5.
int centreOffset() { return static_cast<int>(15.0f * GameData.Scale); }

Sprite* picture(const char* name) { return Sprite::create(GameData.getResourcePath(name)); }

// The shield's tint tells the mode: red on easy, blue on medium, the
// picture's own colours on hard.
void tintShieldRing(Sprite* ring) {
  if (GameData.GameMode == kGameModeEasy) ring->setColor(Color3B(255, 100, 100));
  if (GameData.GameMode == kGameModeMedium) ring->setColor(Color3B(0, 100, 255));
}

}  // namespace

Orb* Orb::create(engine::Color4B color, float width, float height) {
  return engine::createInitialised<Orb>(color, width, height);
}

bool Orb::init() { return initWithColor(color_, width_, height_); }

Orb* Orb::addOrb(engine::Sprite* owner, int kind) {
  const float s = GameData.Scale;
  Orb* orb = create(engine::Color4B(0, 0, 0, 0), 30.0f * s, 30.0f * s);
  if (!orb) return nullptr;
  // Set before the look is built, because buildLook ends by applying it.
  orb->restScale = kRestScale;
  orb->orbKind = kind;
  orb->setAnchorPoint(Vec2(0.0f, 0.0f));

  // Stays zero for an owner that is null or has no body; buildLook then puts the orb at minus the
  // centre offset, (-15, -15) at Scale 1.
  Vec2 p(0.0f, 0.0f);
  auto* physical = dynamic_cast<SpriteEX*>(owner);
  if (physical && physical->body) {
    orb->setAnchorPoint(Vec2(1.0f, 1.0f));
    const b2Vec2 position = physical->body->GetPosition();
    p = Vec2(position.x / s, position.y / s);
    owner->addChild(orb, kZOrbInOwner);
  }
  if (owner) owner->setOpacity(0);

  switch (kind) {
    case kLookPlayer: orb->addOrbPlayer(p); break;
    case kLookA: orb->addOrbA(p); break;
    case kLookB: orb->addOrbB(p); break;
    case kLookC: orb->addOrbC(p); break;
    case kLookD: orb->addOrbD(p); break;
    case kLookE: orb->addOrbE(p); break;
    case kLookF: orb->addOrbF(p); break;
    default: break;  // an unknown kind shows nothing
  }
  return orb;
}

// Sine feeds x and cosine y, so the angle starts at the top and runs clockwise. At Scale 1, 0
// gives (15, 40) and a quarter turn gives (40, 15).
Vec2 Orb::eyeCirclePoint(float angle) {
  const float c = static_cast<float>(centreOffset());
  const float radius = kEyeCircleRadius * GameData.Scale;
  return Vec2(c + radius * std::sin(angle), c + radius * std::cos(angle));
}

void Orb::pointDirectionEye(float heading) {
  if (!directionEye) return;
  directionEye->setRotation(heading * engine::kDegreesPerRadian);
  // Uses the rotation just stored, so the eye's place and its turn come from the same value.
  directionEye->setPosition(
      eyeCirclePoint(directionEye->getRotation() * engine::kRadiansPerDegreeSixFigures));
}

void Orb::buildLook(int kind, engine::Vec2 p) {
  // There is no range check: kind must be 0 to 6, and the rows of kLooks must stay in the order of
  // the look codes.
  const OrbLook& look = kLooks[kind];
  const float s = GameData.Scale;
  const int c = centreOffset();
  const Vec2 centre(static_cast<float>(c), static_cast<float>(c));

  setPosition(p.x / GameData.PtmRatio - static_cast<float>(c), p.y / GameData.PtmRatio - static_cast<float>(c));

  coreAtom = Atom::create();
  if (coreAtom) {
    coreAtom->setPosition(10.0f * s, 10.0f * s);
    addChild(coreAtom, kZCoreAtom);
    coreAtom->add(nullptr, look.atomStyle);
  }

  // Left without a position here; pointDirectionEye puts it on its circle.
  directionEye = picture("eye.png");
  if (directionEye) {
    if (look.tintEye) directionEye->setColor(look.eyeColour);
    directionEye->setOpacity(look.eyeOpacity);
    addChild(directionEye, kZDirectionEye);
  }

  // Two pairs of streaks: one pair above the centre, one below it (flipped).
  const Color3B highlightColours[4] = {look.highlight1, look.highlight2, look.highlight1, look.highlight2};
  // Even streaks go above, odd ones below, and 0 and 3 are widened, so each pair has one wide and
  // one normal streak.
  for (int i = 0; i < 4; ++i) {
    Sprite* streak = picture("orbHighLight.png");
    if (!streak) continue;
    const bool below = (i % 2) == 1;
    streak->setColor(highlightColours[i]);
    streak->setAnchorPoint(below ? Vec2(0.5f, 0.75f) : Vec2(0.5f, 0.25f));
    if (below) streak->setFlipY(true);
    if (i == 0 || i == 3) streak->setScaleX(1.5f);
    streak->setPosition(centre);
    addChild(streak, kZHighlight);
  }

  if (look.showLayerC) {
    layerC = picture("orbC.png");
    if (layerC) {
      layerC->setColor(look.layerCColour);
      layerC->setPosition(centre);
      addChild(layerC, kZLayerC);
    }
  }
  if (Sprite* shell = picture("orbB.png")) {
    shell->setColor(look.orbBColour);
    shell->setPosition(centre);
    addChild(shell, look.orbBZ);
  }
  if (look.orbAZ != 0) {
    if (Sprite* glow = picture("orbA.png")) {
      glow->setColor(look.orbAColour);
      glow->setOpacity(look.orbAOpacity);
      glow->setPosition(centre);
      addChild(glow, look.orbAZ);
      if (kind == kLookD) {
        // The first step shrinks from full size to 0.65; after that the glow swings between 0.4
        // and 0.65 in 4 s cycles.
        glow->runAction(engine::RepeatForever::create(engine::Sequence::create(
            {engine::ScaleTo::create(2.0, 0.65f), engine::ScaleTo::create(2.0, 0.4f)})));
      }
    }
  }
  setScale(restScale);
}

void Orb::addOrbPlayer(engine::Vec2 p) {
  buildLook(kLookPlayer, p);
  const int c = centreOffset();
  hitEye = picture("eye.png");
  if (hitEye) {
    hitEye->setOpacity(0);
    addChild(hitEye, kZDirectionEye);
  }
  shieldRing = picture("orbB.png");
  if (shieldRing) {
    tintShieldRing(shieldRing);
    // At z 3 the ring lies behind the shell, which the player's look puts at 4, so it shows as a
    // rim 1.2 times as large.
    shieldRing->setScale(kShieldRingScale);
    shieldRing->setVisible(false);
    shieldRing->setPosition(static_cast<float>(c), static_cast<float>(c));
    addChild(shieldRing, kZShieldRing);
  }
}

void Orb::addOrbA(engine::Vec2 p) { buildLook(kLookA, p); }

void Orb::addOrbB(engine::Vec2 p) { buildLook(kLookB, p); }

void Orb::addOrbC(engine::Vec2 p) {
  buildLook(kLookC, p);
  // Four green satellites swinging up, down, left and right of the centre.
  const float c = static_cast<float>(centreOffset());
  const float k = static_cast<float>(static_cast<int>(9.0f * GameData.Scale));
  const Vec2 swings[4] = {Vec2(0.0f, k), Vec2(0.0f, -k), Vec2(-k, 0.0f), Vec2(k, 0.0f)};
  for (const Vec2& swing : swings) {
    Sprite* satellite = picture("orbCenter.png");
    if (!satellite) continue;
    satellite->setPosition(c, c);
    satellite->setColor(Color3B(0, 230, 0));
    satellite->setScale(0.7f);
    addChild(satellite, kZSatellite);
    // Each move is undone by its opposite, so a satellite is back at the centre every 2 s and does
    // not drift.
    satellite->runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::MoveBy::create(1.0, swing), engine::MoveBy::create(1.0, swing * -1.0f)})));
  }
}

void Orb::addOrbD(engine::Vec2 p) { buildLook(kLookD, p); }

void Orb::addOrbE(engine::Vec2 p) { buildLook(kLookE, p); }

void Orb::addOrbF(engine::Vec2 p) { buildLook(kLookF, p); }

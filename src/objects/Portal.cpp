/*
 * Draws a teleporter as two rings of 24 sprites around a faint picture and gives it a body whose
 * pre-contact hook refuses every contact. init records the resting scale, and add builds the look
 * first and the body last. One RingPulse action, run on the portal and also retained, drives both
 * rings, so FadeDot has an effect only after add.
 */
#include "objects/Portal.h"

#include "app/DesignMetres.h"
#include "app/GameData.h"
#include "dots/RingPulse.h"
#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/nodes/Sprite.h"
#include "levelapi/LevelContext.h"
#include "objects/ObjectBody.h"
#include "physics/CollisionCategories.h"

namespace {

constexpr const char* kDotPicture = "orbDot.png";
constexpr const char* kMarkPicture = "selected_page.png";
// The strong red pair is drawn brighter so it reads on the dark floor.
constexpr int kBrightId = 5;

}  // namespace

engine::Color3B Portal::markColour(int id) {
  switch (id) {
    case 1: return engine::Color3B(0, 255, 0);
    case 2: return engine::Color3B(255, 240, 100);
    case 3: return engine::Color3B(245, 50, 245);
    case 4: return engine::Color3B(0, 255, 255);
    case 5: return engine::Color3B(200, 0, 0);
    default: return engine::Color3B(255, 130, 255);
  }
}

Portal* Portal::create(const std::string& pictureName) {
  return engine::createInitialised<Portal>(pictureName);
}

Portal::~Portal() {
  if (ringPulse_) ringPulse_->release();
}

bool Portal::init() {
  if (!initWithFile(GameData.getResourcePath(pictureName_))) return false;
  glow = this;
  glowRestScale = getScale();
  return true;
}

void Portal::add(LevelContext* level, float x, float y, const std::string&, int id) { add(level, x, y, id); }

void Portal::add(LevelContext* level, float x, float y, int id) {
  const engine::Rect box = boundingBox();
  // Half the width serves as both x and y of the ring's centre, which suits a square picture.
  const float r = box.size.width / 2;
  setTag(kTagPortal);
  setOpacity(20);
  portalId = id;
  const engine::Color3B mark = markColour(id);
  const bool bright = id == kBrightId;

  // Lets go of the pulse of an earlier add before the pointer is replaced.
  if (ringPulse_) ringPulse_->release();
  ringPulse_ = RingPulse::create();
  ringPulse_->retain();  // kept past a stop of the portal's actions, for FadeDot
  runAction(ringPulse_);
  auto pulseLater = [this](engine::Sprite* dot, double delay) { ringPulse_->addDot(dot, delay); };
  for (int i = 1; i <= kRingCount; ++i) {
    engine::Sprite* dot = engine::Sprite::create(GameData.getResourcePath(kDotPicture));
    if (!dot) break;
    dot->setColor(engine::Color3B(200, 200, 200));
    dot->setOpacity(bright ? 220 : 140);
    dot->setPosition(r, r);
    // An anchor above the picture's top edge keeps the dot off the pivot, so turning it swings it
    // round the centre; 24 steps of 15 degrees close the circle.
    dot->setAnchorPoint(engine::Vec2(0.0f, 1.2f));
    dot->setScale(0.45f);
    dot->setRotation(15.0f * static_cast<float>(i));
    addChild(dot);
    // Delays run from 0.08 s to 1.92 s, so the pulse travels round the ring.
    pulseLater(dot, i * 0.08);
  }
  for (int i = 1; i <= kRingCount; ++i) {
    engine::Sprite* tick = engine::Sprite::create(GameData.getResourcePath(kMarkPicture));
    if (!tick) break;
    tick->setColor(mark);
    tick->setOpacity(bright ? 100 : 70);
    tick->setPosition(r, r);
    tick->setAnchorPoint(engine::Vec2(0.0f, 0.8f));
    tick->setScale(1.1f);
    tick->setRotation(15.0f * static_cast<float>(i));
    addChild(tick);
    // Slightly longer steps than the dots' let the marks lag behind: the last starts at 2.16 s.
    pulseLater(tick, i * 0.09);
  }

  // Without a level the ring still glows, but no body is made.
  if (!level) {
    engine::logAt(engine::LogLevel::Error, "Portal: a body needs the level as parent");
    return;
  }
  body = makeBoxBody(level->physicsWorld(), this, b2_dynamicBody,
                     b2Vec2(x / kDesignPointsPerMetre, y / kDesignPointsPerMetre), 0.0f,
                     box.size.width / 2 / GameData.PtmRatio, box.size.height / 2 / GameData.PtmRatio,
                     kCategoryPortal, kMaskPortal);
}

bool Portal::OnPreContact(SpriteEX*) { return false; }

void Portal::FadeDot(engine::Node*, engine::Sprite* dot) {
  if (ringPulse_) ringPulse_->addDot(dot, 0);
}

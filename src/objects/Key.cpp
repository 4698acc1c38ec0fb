/*
 * Turns a level-file crystal into a sprite with a separate pulsing glow, a static body and a place
 * in the group counters, then reacts to the player's touch. add must come first, since it sets the
 * tag that later tells a switch from a collectable key and stores the level that gets the reports.
 * A touch on a collectable key counts it at once and starts the fade; a touch on a switch only
 * reports its id. The touched flag links the contact hooks: it stays set on a collected key and is
 * cleared on a switch when the player leaves.
 */
#include "objects/Key.h"

#include "app/DesignMetres.h"
#include "app/GameData.h"
#include "engine/actions/Actions.h"
#include "engine/core/Angles.h"
#include "engine/core/Log.h"
#include "engine/nodes/Sprite.h"
#include "levelapi/LevelContext.h"
#include "levelapi/LevelPlayer.h"
#include "objects/ObjectBody.h"
#include "physics/CollisionCategories.h"

namespace {

constexpr int kZKeyGlow = 49;
constexpr double kPulseHalf = 1.25;
constexpr double kPickUpSeconds = 0.5;
constexpr double kSwitchTintSeconds = 1.0;

}  // namespace

int Key::kindForPicture(const std::string& pictureName) {
  if (pictureName.find("crystal1") != std::string::npos) return kKindFirstGroup;
  if (pictureName.find("crystal2") != std::string::npos) return kKindOrange;
  if (pictureName.find("crystal3") != std::string::npos) return kKindSwitch;
  if (pictureName.find("crystal4") != std::string::npos) return kKindYellow;
  return kKindPlain;
}

Key* Key::create(const std::string& picturePath) { return engine::createInitialised<Key>(picturePath); }

bool Key::init() { return initWithFile(picturePath_); }

Key::~Key() {
  // Gives back the reference that add took with retain.
  if (keyGlow) keyGlow->release();
}

void Key::add(LevelContext* level, int x, int y, const std::string& picturePath, int id, int kind,
              int angle) {
  const float s = GameData.Scale;
  // Default tag; only the first-group and switch kinds replace it below, so yellow, orange, cyan
  // and plain keys all keep kTagKey.
  setTag(kTagKey);
  const engine::Rect box = boundingBox();
  // Half extents in metres: a box 64 points wide would give 1.0 at a PtmRatio of 32.
  const float halfWidth = box.size.width / 2 / GameData.PtmRatio;
  const float halfHeight = box.size.height / 2 / GameData.PtmRatio;

  keyId = id;
  keyKind = kind;
  switch (kind) {
    case kKindFirstGroup:
      setColor(engine::Color3B(0, 255, 0));
      setTag(kTagKeyFirstGroup);
      break;
    case kKindSwitch:
      setColor(engine::Color3B(50, 255, 50));
      setTag(kTagKeySwitch);
      break;
    case kKindCyan: setColor(engine::Color3B(0, 240, 255)); break;
    case kKindYellow: setColor(engine::Color3B(255, 240, 0)); break;
    case kKindOrange: setColor(engine::Color3B(255, 175, 0)); break;
    default: break;
  }

  level_ = level;
  keyGlow = engine::Sprite::create(picturePath);
  if (keyGlow) {
    // The glow is a sibling on the parent, not a child of the key, so this extra reference keeps
    // the pointer valid until the destructor even if the parent lets the glow go.
    keyGlow->retain();
    keyGlow->setPosition(static_cast<float>(x) * s, static_cast<float>(y) * s);
    // Turned as the level turns the key sprite from its counter-clockwise body.
    keyGlow->setRotation(-static_cast<float>(angle));
    if (getParent()) getParent()->addChild(keyGlow, kZKeyGlow);
    startKeyActions();
  }

  if (level) {
    body = makeBoxBody(
        level->physicsWorld(), this, b2_staticBody,
        b2Vec2(static_cast<float>(x) / kDesignPointsPerMetre, static_cast<float>(y) / kDesignPointsPerMetre),
        static_cast<float>(angle) * engine::kRadiansPerDegreeSixFigures, halfWidth, halfHeight, kCategoryKey,
        kMaskKey);
  } else {
    engine::logAt(engine::LogLevel::Error, "Key: a body needs the level as parent");
  }

  // Level files balance their groups on this count: every key, switches too.
  if (keyId == 0) {
    GameData.KeysTotal += 1;
  } else {
    GameData.InnerKeysTotal += 1;
  }
}

void Key::startKeyActions() {
  if (!keyGlow) return;
  const bool lightSwitch = isSwitch();
  // A switch blinks from nothing to full, a key stays between 40 and 240; one cycle lasts two
  // halves, 2.5 s.
  const uint8_t low = lightSwitch ? 0 : 40;
  const uint8_t high = lightSwitch ? 255 : 240;
  keyGlow->runAction(engine::RepeatForever::create(engine::Sequence::create(
      {engine::FadeTo::create(kPulseHalf, low), engine::FadeTo::create(kPulseHalf, high)})));
}

bool Key::OnPreContact(SpriteEX* other) {
  // A dying player, or one leaving through a door, touches nothing.
  if (auto* player = dynamic_cast<LevelPlayer*>(other)) {
    if (player->ignoresPickUps()) return false;
  }
  // The body stays in place during the half-second fade, so without this test a second contact
  // would count the same key twice.
  if (touched) return false;
  LevelContext* level = level_;
  if (isSwitch()) {
    touched = true;
    if (level) level->innerKeyTouched(keyId);
    return false;
  }
  touched = true;
  fadeOut();
  if (getTag() == kTagKey && keyId != 0) {
    GameData.InnerKeysCollected += 1;
    // One counter serves all non-zero ids, and the id reported is that of the key that completes
    // it. With a total of 3, the third pick-up reports and the first two do not.
    if (GameData.InnerKeysCollected == GameData.InnerKeysTotal && level) level->keyCollected(keyId);
  } else {
    GameData.KeysCollected += 1;
    if (GameData.KeysCollected == GameData.KeysTotal && level) level->keyCollected(keyId);
  }
  return false;
}

void Key::OnEndContact(SpriteEX* other, int) {
  if (other && other->getTag() == kTagPlayer && isSwitch() && touched) touched = false;
}

void Key::OnTick() { pendingTickAction = 0; }

void Key::fadeOut() {
  // Makes a fresh pair of actions for each node, since crystal and glow shrink and fade side by
  // side.
  auto pair = []() {
    return engine::Spawn::create(
        {engine::ScaleTo::create(kPickUpSeconds, 0.5f), engine::FadeTo::create(kPickUpSeconds, 0)});
  };
  runAction(engine::Sequence::create(
      {pair(), engine::CallFuncN::create([this](engine::Node* node) { doneFading(node); })}));
  if (keyGlow) {
    // The pulse would fight the fade for the opacity.
    keyGlow->stopAllActions();
    keyGlow->runAction(pair());
  }
}

void Key::doneFading(engine::Node*) {
  stopAllActions();
  // The glow's fade may end later in this same frame; it must not stop short.
  for (engine::Node* faded : {static_cast<engine::Node*>(this), static_cast<engine::Node*>(keyGlow)}) {
    if (!faded) continue;
    faded->stopAllActions();
    faded->setOpacity(0);
    faded->setScale(0.5f);
  }
  pendingTickAction = 1;
}

void Key::disableKey() { runAction(engine::TintTo::create(kSwitchTintSeconds, 255, 100, 100)); }

void Key::enableKey() {
  runAction(engine::TintTo::create(kSwitchTintSeconds, 0, 255, 0));
  // One pulse at a time.
  if (keyGlow) keyGlow->stopAllActions();
  startKeyActions();
}

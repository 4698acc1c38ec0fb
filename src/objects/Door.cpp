/*
 * Builds a bar from sprites and a static box body, blocks with it, and turns the player's touch
 * into an exit once it is open. The contact callbacks keep `touching` up to date; OnTick uses it
 * to run the flash and buzz while closed, and an open door starts leaving either at a new contact
 * or at the moment of opening. Leaving runs one way: leave picks the end callback,
 * exitLevelActions plays the sequence, and the callback reports to the level. add must run first,
 * since it creates the sprites and the body. Mask changes go through setMask, which may leave them
 * for OnTick.
 */
#include "objects/Door.h"

#include <cmath>

#include "app/DesignMetres.h"
#include "app/GameData.h"
#include "engine/actions/Actions.h"
#include "engine/core/Angles.h"
#include "engine/core/Log.h"
#include "engine/nodes/Sprite.h"
#include "levelapi/LevelContext.h"
#include "levelapi/LevelPlayer.h"
#include "objects/ObjectBody.h"
#include "objects/ObjectSound.h"
#include "physics/CollisionCategories.h"

namespace {

using engine::Color3B;

constexpr const char* kDoorPicture = "wall.png";
constexpr const char* kGlowPicture = "door_glow.png";
constexpr const char* kSliderPicture = "door_slider.png";
constexpr const char* kDotPicture = "orbDot.png";
constexpr const char* kOpenSound = "Audio/open_door.wav";
constexpr const char* kCloseSound = "Audio/door_close.wav";
constexpr const char* kLeaveSound = "Audio/teleport6.mp3";
// Draw order on the level layer: the slider covers the glow, and the flash covers both.
constexpr int kZGlow = 53;
constexpr int kZSlider = 54;
constexpr int kZFlashGlow = 56;
// Marks the repeating buzz among the door's actions, so openDoor can stop it alone.
constexpr int kBuzzActionTag = 0x0B22;
const Color3B kWhite(255, 255, 255);
const Color3B kInnerYellow(255, 255, 100);

// Returns null after a warning when the picture cannot be loaded, so test each sprite before use.
engine::Sprite* resourceSprite(const char* name) {
  engine::Sprite* sprite = engine::Sprite::create(GameData.getResourcePath(name));
  if (!sprite) engine::logAt(engine::LogLevel::Warning, "Door: picture %s is missing", name);
  return sprite;
}

// Gives up a reference taken in add; clearing the pointer keeps a second call from releasing
// twice.
template <typename T>
void releaseRetained(T*& node) {
  if (node) node->release();
  node = nullptr;
}

}  // namespace

Door* Door::create() { return engine::createInitialised<Door>(); }

bool Door::init() { return initWithFile(GameData.getResourcePath(kDoorPicture)); }

Door::~Door() {
  releaseRetained(glow);
  releaseRetained(flashGlow);
  releaseRetained(slider);
}

void Door::add(LevelContext* level, float x, float y, float angle, int id) {
  level_ = level;
  const float s = GameData.Scale;
  const engine::Size size = getContentSize();
  // Scaled size in points: w runs along the bar, h across it. The dots, slider and body are laid
  // out from these, so set any scale before add.
  const float w = size.width * getScaleX();
  const float h = size.height * getScaleY();

  setOpacity(0);
  glow = resourceSprite(kGlowPicture);
  flashGlow = resourceSprite(kGlowPicture);
  slider = resourceSprite(kSliderPicture);
  endDot1 = resourceSprite(kDotPicture);
  endDot2 = resourceSprite(kDotPicture);
  // The level layer, not the door, is the parent of these three and could drop them while the door
  // still holds the pointers. The end dots are the door's children and need no extra reference.
  for (engine::Sprite* part : {glow, flashGlow, slider}) {
    if (part) part->retain();
  }
  setTag(kTagDoor);

  if (endDot1) {
    endDot1->setPosition(0, h / 2);
    addChild(endDot1);
  }
  if (endDot2) {
    endDot2->setPosition(w, h / 2);
    addChild(endDot2);
  }

  doorId = id;
  // Only the flash keeps this white; the door, glow and slider are recoloured by id below.
  setColor(kWhite);
  for (engine::Sprite* part : {flashGlow, glow, slider}) {
    if (part) part->setColor(kWhite);
  }

  engine::Node* layer = getParent();
  // Sprites are placed in points (x * Scale), the body further down in metres (x /
  // kDesignPointsPerMetre), both from the same level-file position.
  const engine::Vec2 at(x * s, y * s);
  // The body turns counter-clockwise by `angle` and the level turns the door
  // sprite by its negative (node rotations run clockwise); the glow, flash
  // and slider must turn the same way, or any angle but 0 and 90 would draw
  // the mirror of the real barrier.
  levelAngle_ = angle;
  const float drawnRotation = -angle;
  if (flashGlow) {
    flashGlow->setPosition(at);
    flashGlow->setRotation(drawnRotation);
    flashGlow->setOpacity(0);
    if (layer) layer->addChild(flashGlow, kZFlashGlow);
  }
  if (glow) {
    glow->setPosition(at);
    glow->setRotation(drawnRotation);
    if (layer) layer->addChild(glow, kZGlow);
  }

  Color3B colour;
  bool tintDots = true;
  // The order of the tests matters: 99 is also positive and must be caught before the general
  // case. Id 0 gives green, 7 orange and -2 yellow; 99 gives light grey and leaves the dots
  // untinted.
  if (id == 0) {
    colour = Color3B(0, 255, 0);
  } else if (id == 99) {
    colour = Color3B(225, 225, 225);
    tintDots = false;
  } else if (id > 0) {
    colour = Color3B(255, 150, 0);
  } else {
    colour = kInnerYellow;
  }
  setColor(colour);
  for (engine::Sprite* part : {glow, slider}) {
    if (part) part->setColor(colour);
  }
  if (tintDots) {
    for (engine::Sprite* dot : {endDot1, endDot2}) {
      if (dot) dot->setColor(colour);
    }
  }

  if (slider) {
    // The slider starts 0.15 h off centre and startActions moves it 0.35 h the other way and back,
    // so it sweeps from -0.15 h to +0.2 h: for h = 40, from -6 to +8 points. Only an angle of
    // exactly 90 makes it slide along x.
    if (angle == 90.0f) {
      slider->setPosition(at.x - 0.15f * h, at.y);
    } else {
      slider->setPosition(at.x, at.y - 0.15f * h);
    }
    slider->setRotation(drawnRotation);
    if (layer) layer->addChild(slider, kZSlider);
  }
  // Needs the sprites and levelAngle_ from above. It comes before the level test, so a door
  // without a level is still animated.
  startActions();

  if (!level) {
    engine::logAt(engine::LogLevel::Error, "Door: a body needs the level as parent");
    return;
  }
  // The box is given by half extents in metres: with w = 64 and a PtmRatio of 32 the half width is
  // 1.
  body = makeBoxBody(level->physicsWorld(), this, b2_staticBody,
                     b2Vec2(x / kDesignPointsPerMetre, y / kDesignPointsPerMetre),
                     angle * engine::kRadiansPerDegree, w / 2 / GameData.PtmRatio, h / 2 / GameData.PtmRatio,
                     kCategoryDoor, kMaskDoor);
}

void Door::startActions() {
  if (!glow || !slider) return;
  const float h = getContentSize().height * getScaleY();
  const float d = 0.35f * h;
  const engine::Vec2 offset = levelAngle_ == 90.0f ? engine::Vec2(d, 0) : engine::Vec2(0, d);
  glow->runAction(engine::RepeatForever::create(engine::Spawn::create(
      {engine::Sequence::create({engine::ScaleTo::create(0.5, 1.0f, 1.05f), engine::ScaleTo::create(0.5, 1.0f, 1.1f)}),
       engine::Sequence::create({engine::FadeTo::create(0.5, 100), engine::FadeTo::create(0.5, 140)})})));
  // The two opposite moves cancel out, so the slider does not wander off over many rounds.
  slider->runAction(engine::RepeatForever::create(engine::Sequence::create(
      {engine::MoveBy::create(1.0, offset), engine::MoveBy::create(1.0, engine::Vec2(-offset.x, -offset.y))})));
}

// ---- contacts -------------------------------------------------------------------

void Door::OnBeginContact(SpriteEX* other, int) {
  if (!other || other->getTag() != kTagPlayer) return;
  // Recorded for a closed door too, because openDoor relies on it to let out a player who is
  // already pressing.
  touching = true;
  // A failed cast gives null, and leave then asks the level for the player's orb.
  if (!closed) leave(dynamic_cast<LevelPlayer*>(other));
}

void Door::OnEndContact(SpriteEX* other, int) {
  if (other && other->getTag() == kTagPlayer) touching = false;
}

void Door::OnTick() {
  mask_.flush(body);
  pendingTickAction = 0;
  if (closed) FlashDoor();
}

void Door::leave(LevelPlayer* player) {
  // A door fires once: the orb still drifts against it during the sequence.
  if (exitStarted_ || doorId < 0) return;
  if (!player && level_) player = level_->playerOrb();
  // Returning before exitStarted_ is set keeps the door usable: a later contact can still start
  // the exit.
  if (player && player->ignoresPickUps()) return;
  if (doorId == 0) {
    exitLevelActions([this](engine::Node* node) { completeLevel(node); }, player);
  } else {
    // Stored before the sequence starts, so the part is already chosen when changeLevel runs; door
    // 3 sets part 3.
    GameData.CurrentPart = doorId;
    exitLevelActions([this](engine::Node* node) { changeLevel(node); }, player);
  }
}

void Door::leaveIfTouched(LevelPlayer* player) {
  // Opening keeps a running contact, so no new begin contact will come.
  if (touching && !closed && doorId >= 0) leave(player);
}

// ---- the buzz -------------------------------------------------------------------

void Door::FlashDoor() {
  if (!flashGlow) return;
  // Acts only on a change: `flashing` remembers whether the loop runs, so repeated calls do not
  // stack loops or buzzes.
  if (!flashing && touching) {
    playSound(kBuzzSound, 1.0f, kBuzzRepeatSeconds);
    flashGlow->runAction(engine::RepeatForever::create(engine::Spawn::create(
        {engine::Sequence::create({engine::ScaleTo::create(0.1, 1.0f), engine::ScaleTo::create(0.1, 1.1f)}),
         engine::Sequence::create({engine::FadeTo::create(0.05, 50), engine::FadeTo::create(0.05, 220)})})));
    flashing = true;
  } else if (flashing && !touching) {
    flashGlow->stopAllActions();
    flashGlow->setOpacity(0);
    flashing = false;
  }
}

void Door::playSound(const std::string& soundName, float pitch, float repeatDelay) {
  playRepeatingSound(this, soundName, pitch, repeatDelay, kBuzzActionTag,
                     [this](engine::Node* node) { replaySound(node); });
}

// Each replay asks for the next one, so the buzz keeps itself going until the player lets go or
// the door opens.
void Door::replaySound(engine::Node*) {
  // Pressing an open door is a way out, not a barrier: no buzz.
  if (!touching || !closed) return;
  playSound(kBuzzSound, 1.0f, kBuzzRepeatSeconds);
}

// ---- open and close -------------------------------------------------------------

void Door::setMask(uint16_t mask) {
  // A true result means the change has to wait, and OnTick then applies it through flush.
  if (mask_.set(body, mask)) pendingTickAction = 1;
}

void Door::openDoor() {
  playObjectSound(kOpenSound, 1.4f);
  stopActionByTag(kBuzzActionTag);
  if (glow) glow->stopAllActions();
  // The slider's endless move keeps running unseen, so closeDoor only has to fade it back in.
  if (slider) slider->runAction(engine::FadeOut::create(0.1));
  if (flashGlow) {
    flashGlow->stopAllActions();
    flashGlow->setOpacity(0);
  }
  flashing = false;

  // Total time of the effect: the glow turns white and swells in 0.125 s, then fades out over
  // 1.125 s.
  const double t = 1.25;
  if (glow) {
    glow->runAction(engine::Spawn::create(
        {engine::TintTo::create(0.1 * t, kWhite),
         engine::Sequence::create({engine::ScaleTo::create(0.1 * t, 1.1f), engine::ScaleTo::create(0.9 * t, 1.0f)}),
         engine::Sequence::create({engine::FadeTo::create(0.1 * t, 255), engine::FadeTo::create(0.9 * t, 0)})}));
  }
  // An inner door leads nowhere and can drop its contacts; the others still need to meet the
  // player, since a contact is what starts leaving.
  setMask(doorId < 0 ? kMaskNone : kMaskOpenDoor);
  for (engine::Sprite* dot : {endDot1, endDot2}) {
    if (!dot) continue;
    dot->runAction(engine::TintTo::create(t, kWhite));
    if (doorId >= 0) {
      dot->runAction(engine::RepeatForever::create(
          engine::Sequence::create({engine::ScaleTo::create(t, 1.6f), engine::ScaleTo::create(t, 0.9f)})));
    }
  }
  // Must stay last: exitLevelActions stops the dots' actions before growing them, and a pulse
  // started afterwards would fight that growth. `closed` must already be false, or nothing happens
  // here.
  leaveIfTouched(level_ ? level_->playerOrb() : nullptr);
}

void Door::closeDoor() {
  playObjectSound(kCloseSound, 1.4f);
  if (glow) {
    glow->stopAllActions();
    glow->runAction(engine::FadeIn::create(1.0));
    glow->runAction(engine::RepeatForever::create(engine::Spawn::create(
        {engine::TintTo::create(0.1, kInnerYellow),
         engine::Sequence::create({engine::ScaleTo::create(1.0, 0.95f), engine::ScaleTo::create(1.0, 1.0f)}),
         engine::Sequence::create({engine::FadeTo::create(1.0, 100), engine::FadeTo::create(1.0, 140)})})));
  }
  if (slider) slider->runAction(engine::FadeIn::create(1.0));
  // Adds the blocking bits to the mask in force instead of replacing it; the cast is needed
  // because | yields an int.
  setMask(static_cast<uint16_t>(mask_.effective(body) | kMaskDoor));
  for (engine::Sprite* dot : {endDot1, endDot2}) {
    if (!dot) continue;
    // Ends the endless pulse from openDoor, which would otherwise keep changing the scale set
    // below.
    dot->stopAllActions();
    dot->runAction(engine::TintTo::create(1.0, kInnerYellow));
    dot->runAction(engine::ScaleTo::create(1.0, 1.0f));
  }
}

// ---- leaving --------------------------------------------------------------------

void Door::exitLevelActions(std::function<void(engine::Node*)> endCallback, LevelPlayer* player) {
  // Tested here as well as in leave, because this method can be called directly and a second run
  // would report to the level twice.
  if (exitStarted_) return;
  exitStarted_ = true;
  const float s = GameData.Scale;
  if (level_) level_->disableTouches();
  playObjectSound(kLeaveSound, 0.8f);
  for (engine::Sprite* dot : {endDot1, endDot2}) {
    if (!dot) continue;
    dot->stopAllActions();
    dot->runAction(engine::ScaleTo::create(kExitSeconds, 6.0f));
  }
  if (player) {
    player->setLeaving(true);
    // Body positions are metres, node positions points, hence PtmRatio. With Scale 2 a target at y
    // = 12 is under the limit of 20 and becomes -60.
    engine::Vec2 target = body ? engine::Vec2(body->GetPosition().x * GameData.PtmRatio,
                                              body->GetPosition().y * GameData.PtmRatio)
                               : getPosition();
    // A door on the bottom edge takes the orb out of the picture.
    if (target.y < 10.0f * s) target.y = -30.0f * s;
    // The orb gets a relative move, measured from the player's node. It shrinks to nothing after
    // 0.5 s of the 0.75 s move, about two thirds of the way.
    const engine::Vec2 from = player->asNode()->getPosition();
    if (engine::Node* orb = player->wornOrb()) {
      orb->runAction(engine::Spawn::create(
          {engine::ScaleTo::create(0.5, 0.0f),
           engine::MoveBy::create(kExitSeconds, engine::Vec2(target.x - from.x, target.y - from.y))}));
    }
  }
  // Waits as long as the dots grow and the orb moves, so the level hears of the exit only after
  // the animation.
  runAction(engine::Sequence::create(
      {engine::DelayTime::create(kExitSeconds), engine::CallFuncN::create(std::move(endCallback))}));
}

void Door::completeLevel(engine::Node*) {
  if (level_) level_->OnLevelComplete();
}

void Door::changeLevel(engine::Node*) {
  if (level_) level_->OnLevelChange();
}

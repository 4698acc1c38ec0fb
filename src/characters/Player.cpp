/*
 * Drives the player's orb from touch to movement and through its contacts. Touches only store a
 * target; each OnTick steers the marker toward it, drops dots along the marker's way and sends the
 * body to the oldest dot, or slowly to the marker once the dots are gone. Contact handlers set
 * flags such as frozen, teleporting, canTeleport and hitFlashing, and tick code or timed actions
 * act on them or clear them later. add must run before input or ticks have an effect, since it
 * makes the body and the marker they check for. filterMask holds the wanted collision mask, so a
 * teleport can blank the fixture's mask and restore it afterwards.
 */
#include "characters/Player.h"

#include <cmath>

#include "app/DesignMetres.h"
#include "app/GameData.h"
#include "app/GameMode.h"
#include "characters/PathDot.h"
#include "characters/PathEndMarker.h"
#include "characters/Projectile.h"
#include "characters/TrailParticle.h"
#include "dots/PathPulse.h"
#include "engine/actions/Actions.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/core/Angles.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "levelapi/LevelContext.h"
#include "objects/Atom.h"
#include "objects/ObjectBody.h"
#include "objects/ObjectSound.h"
#include "objects/Orb.h"
#include "objects/Portal.h"
#include "physics/CircleBody.h"
#include "physics/CollisionCategories.h"

namespace {

using engine::Vec2;

// Trail dots and the marker sit just under the orbs.
constexpr int kZPath = 98;
// Seconds for one step of the teleport animation; the orb shrinks, holds and grows back for one
// step each.
constexpr double kTeleportShrink = 0.15;
constexpr float kTeleportScale = 0.15f;
// Action tags, so that a new freeze or boost restarts its clock.
constexpr int kFreezeActionTag = 0x46525a;
constexpr int kSpeedBoostActionTag = 0x535042;

// Drops the fraction toward zero, so 12.7 becomes 12.
float integerPart(float value) { return static_cast<float>(static_cast<int>(value)); }

}  // namespace

Player* Player::initPlayer() { return engine::createInitialised<Player>(); }

bool Player::init() {
  if (!initWithFile(GameData.getResourcePath("crystalStar.png"))) return false;
  health = 3;
  return true;
}

// The order matters: the marker is placed at the body's position, so the body must exist first,
// and addPathEndPoint also needs level_.
void Player::add(LevelContext* level, float x, float y) {
  level_ = level;
  if (!level) {
    engine::log("Player: add needs the player on a level layer with a world");
    return;
  }
  speed = kPlayerSpeed;
  setFlipX(true);
  setTag(kTagPlayer);

  CircleBodyDef circle;
  circle.position.Set(x / kDesignPointsPerMetre, y / kDesignPointsPerMetre);
  circle.radius = getContentSize().width / GameData.PtmRatio * 1.2f;
  circle.density = 3.0f;
  circle.category = kCategoryPlayer;
  circle.mask = kMaskPlayer;
  circle.allowSleep = false;
  circle.fixedRotation = true;
  // A Box2D bullet body gets continuous collision against moving bodies too, so a fast meeting is
  // not skipped between two steps.
  circle.bullet = true;
  body = makeCircleBody(level->physicsWorld(), this, circle);
  filterMask = kMaskPlayer;

  addPathEndPoint();
  if (pathEndMarker) pathEndMarker->setOpacity(0);
  // With the sentinel in pathStart, OnTick leaves the marker unsteered until the first touch.
  pathStart = Vec2(kNoPath, kNoPath);

  orb = Orb::addOrb(this, Orb::kLookPlayer);

  // Only measured: enemies tell a touch from the shell's size.
  if (engine::Sprite* shell = engine::Sprite::create(GameData.getResourcePath("orbB.png"))) {
    addChild(shell);
    bodyRadius = shell->getContentSize().width / 2.0f;
    shell->setVisible(false);
  }
}

// Puts the marker on the layer and gives it a body where the player stands. On a missing picture
// pathEndMarker stays null, and touches and ticks then return early.
void Player::addPathEndPoint() {
  if (!level_ || !body) return;
  pathEndMarker = PathEndMarker::create();
  if (!pathEndMarker) {
    engine::log("Player: the path end marker's picture is missing");
    return;
  }
  level_->addToLayer(pathEndMarker, kZPath);
  pathEndMarker->add(level_->physicsWorld(), body->GetPosition());
}

// ---- input ----

void Player::touchesBegan(Vec2 p) {
  if (!body || !pathEndMarker) return;
  // A touch on the orb starts the trail at the finger; a touch elsewhere starts it at the orb's
  // centre. In both cases the old dots go and the marker flies out from the orb again.
  if (boundingBox().containsPoint(p)) {
    clearPathPoints();
    pathStart = lastPathPoint = p;
    pathEndMarker->setOpacity(255);
    pathEndMarker->SetTransform(GetPosition(), 0.0f);
    touchTarget = p;
  } else if (pathEndMarker->boundingBox().containsPoint(p) && !pathDots.empty()) {
    // The path goes on from the marker; nothing is cleared.
    lastPathPoint = touchTarget = p;
  } else {
    clearPathPoints();
    pathStart = lastPathPoint = getPosition();
    pathEndMarker->setOpacity(255);
    pathEndMarker->SetTransform(GetPosition(), 0.0f);
    touchTarget = p;
  }
}

// Only the target changes here; the path itself must have been started by touchesBegan.
void Player::touchesMoved(Vec2 p) {
  if (state != kStateAlive || !pathEndMarker) return;
  pathEndMarker->setOpacity(255);
  touchTarget = p;
}

void Player::touchesEnded(Vec2) {
  // The marker goes on to the last target.
}

// ---- per frame ----

void Player::OnTick() {
  Character::OnTick();
  if (!body || !pathEndMarker) return;
  // A dying orb stays where death stopped it, and an orb that a door is
  // pulling in no longer follows its trail.
  if (state != kStateAlive || leaving) return;

  // While the teleport runs, the marker is held at the entry and the path is wiped each tick, so a
  // touch made meanwhile leaves no trail. With no dots and the marker beside the orb, walk then
  // sets the velocity to zero.
  if (teleporting) {
    pathEndMarker->SetTransform(teleportEntry, 0.0f);
    pathStart = Vec2(kNoPath, kNoPath);
    pathEndMarker->setOpacity(0);
    clearPathPoints();
    walk();
    return;
  }
  if (pathStart.x != kNoPath) {
    MoveEndPoint();
    // Dots are laid up to where the marker really is, not to the target, so a marker stopped by a
    // wall ends the trail there.
    updatePath(pathEndMarker->getPosition());
  }
  walk();

  if (orb) orb->pointDirectionEye(heading);
}

// Sets the marker's velocity from its distance to the target, in bands. At Scale 1, a target 60
// points away gives k = 85 and a factor of 85 * 85 * 0.4 / 2 = 1445, divided by PtmRatio; at 4
// points k = 5 and the factor is 5 / PtmRatio. At 2 points or less the marker stops.
void Player::MoveEndPoint() {
  const float s = GameData.Scale;
  const b2Vec2 m = pathEndMarker->GetPosition();
  const b2Vec2 t(touchTarget.x / GameData.PtmRatio, touchTarget.y / GameData.PtmRatio);
  const float d = touchTarget.distance(pathEndMarker->getPosition()) / s;

  // Far targets are closed in on fast; the last few points slowly.
  int k;
  if (d > 50.0f * s) {
    k = 85;
  } else if (d > 40.0f * s) {
    k = 65;
  } else if (d > 30.0f * s) {
    k = 50;
  } else if (d > 20.0f * s) {
    k = 30;
  } else if (d > 10.0f * s) {
    k = 25;
  } else if (d > 5.0f * s) {
    k = 20;
  } else {
    k = static_cast<int>(5.0f * s);
  }
  k = static_cast<int>(static_cast<float>(k) * s);

  // With x passed first, the angle is measured from the upward axis, so the sine gives x and the
  // cosine gives y. The other angles in this code follow the same convention.
  const float a = std::atan2(t.x - m.x, t.y - m.y);
  if (d > integerPart(2.0f * s)) {
    const float step = static_cast<float>(k);
    const float factor = step * step * 0.4f / 2.0f / GameData.PtmRatio;
    pathEndMarker->SetLinearVelocity(std::sin(a) * factor, std::cos(a) * factor);
  } else {
    pathEndMarker->SetLinearVelocity(0.0f, 0.0f);
  }
}

// Fills the gap from lastPathPoint to q with dots at a fixed spacing. At Scale 1, from (0, 0) to
// (30, 0), dots land at x = 13 and x = 26; the last 4 points are under one spacing and wait for a
// later tick.
void Player::updatePath(Vec2 q) {
  const float s = integerPart(13.0f * GameData.Scale);
  // A spacing of zero would never shorten the distance, and the loop below would not end.
  if (!level_ || s <= 0.0f) return;
  while (lastPathPoint.distance(q) > s) {
    const float a = std::atan2(lastPathPoint.x - q.x, lastPathPoint.y - q.y);
    const Vec2 position = lastPathPoint - Vec2(std::sin(a), std::cos(a)) * s;
    if (PathDot* dot = PathDot::create()) {
      dot->setPosition(position);
      level_->addToLayer(dot, kZPath);
      pathDots.pushBack(dot);
      dot->setRotation(a * engine::kDegreesPerRadian);
      level_->pathPulse()->add(dot);
    }
    // Moves on even when no dot could be made, because the loop ends only by this point nearing q.
    lastPathPoint = position;
  }
}

// Chooses the speed, then the goal: the oldest dot if there is one, otherwise the marker. A boost
// is tested first, so a player both boosted and frozen moves at kBoostSpeed.
void Player::walk() {
  if (speedBoost) {
    speedOverride = kBoostSpeed;
  } else if (frozen) {
    speedOverride = kFrozenSpeed;
  }

  if (!pathDots.empty()) {
    pathEndMarker->setOpacity(255);
    // At game speed 1 the reach of 16 is wider than the dot spacing of 13, so several dots may be
    // eaten in one tick.
    const float reach = 16.0f * GameData.Scale * GameData.GameSpeed;
    while (pathDots.front()->getPosition().distance(getPosition()) < reach) {
      engine::Sprite* eaten = pathDots.front();
      eaten->stopAllActions();
      eaten->removeFromParent();
      // This gives up the list's hold on the dot, so the eaten pointer must not be used after it.
      pathDots.erase(0);
      if (pathDots.empty()) return;  // the velocity stays as it was
    }
    const Vec2 next = pathDots.front()->getPosition();
    MoveTowardPoint(b2Vec2(next.x / GameData.PtmRatio, next.y / GameData.PtmRatio));

    if (TrailParticle* spark = TrailParticle::create(level_ ? level_->sparkPicture() : nullptr)) {
      if (level_) level_->addToLayer(spark, spark->getZOrder());
      spark->setPosition(getPosition());
      spark->setRotation(static_cast<float>(engine::Random::shared().next() % 360));
      FadeParticles(spark, spark);
    }
    return;
  }

  if (getPosition().distance(pathEndMarker->getPosition()) > 5.0f * GameData.Scale) {
    // Creeping to the marker: half speed, whatever boost or freeze said.
    speedOverride = speed * 0.5f;
    MoveTowardPoint(pathEndMarker->GetPosition());
  } else {
    SetLinearVelocity(0.0f, 0.0f);
  }
  pathEndMarker->setOpacity(0);
}

void Player::FadeParticles(engine::Node*, engine::Sprite* dot) {
  if (auto* spark = dynamic_cast<TrailParticle*>(dot)) spark->drift(level_);
}

void Player::cleanupDot(engine::Node* dot) {
  if (dot) dot->removeFromParent();
}

// Taking a dot off its parent also ends its pulse, since PathPulse::step drops dots without a
// parent. The list is cleared last because it keeps the dots alive during the loop.
void Player::clearPathPoints() {
  for (engine::Sprite* dot : pathDots) {
    dot->stopAllActions();
    dot->removeFromParent();
  }
  pathDots.clear();
}

// ---- contacts ----

void Player::placeEyeToward(engine::Sprite* eye, const SpriteEX* other) const {
  const Vec2 self = getPosition();
  const Vec2 there = other->getPosition();
  const float a = std::atan2(there.x - self.x, there.y - self.y);
  eye->setPosition(Orb::eyeCirclePoint(a));
  eye->setRotation(a * engine::kDegreesPerRadian);
}

// Decides what a touch does while Box2D is still inside its step, so bodies may not be moved here.
// It returns false when the player dies or teleports, and true where the contact goes on as a
// collision.
bool Player::OnPreContact(SpriteEX* other) {
  if (!other) return true;
  const int tag = other->getTag();

  // A freeze disc slows the player down; it never kills.
  if (tag == kTagProjectile) {
    const auto* shot = dynamic_cast<const Projectile*>(other);
    if (shot && shot->discKind == Projectile::kFreezeDisc) {
      frozen = true;
      if (orb && orb->coreAtom && orb->coreAtom->frost) {
        engine::Sprite* frost = orb->coreAtom->frost;
        frost->stopAllActions();
        frost->setOpacity(255);
        frost->runAction(engine::FadeOut::create(kFreezeSeconds));
      }
      // The old thaw must go first, or it would end the new freeze early: a second disc at 2 s has
      // to thaw at 5 s, not at 3 s.
      stopActionByTag(kFreezeActionTag);
      engine::Action* thaw = runAction(engine::Sequence::create(
          {engine::DelayTime::create(kFreezeSeconds), engine::CallFunc::create([this] { resetFrozen(); })}));
      if (thaw) thaw->setTag(kFreezeActionTag);
      return true;
    }
  }

  const bool deadlyKind = tag == kTagEnemy || tag == kTagProjectile || tag == kTagForceField;
  if (deadlyKind && state == kStateAlive && !leaving) {
    engine::Sprite* eye = orb ? orb->hitEye : nullptr;
    if (eye) {
      placeEyeToward(eye, other);
      eye->setScale(2.0f);
      // During a flash the running fades own the opacity.
      if (!hitFlashing) eye->setOpacity(255);
    }
    // Enemies and discs kill whenever they get this far, as the shield keeps them out through the
    // collision mask instead. Only a force field checks the shield and the mode here.
    const bool kills = tag != kTagForceField || (GameData.GameMode != kGameModeEasy && !shieldOn);
    if (kills) {
      die();
      return false;
    }
    // The flag stops repeated calls during one long touch from stacking endless flashes;
    // OnEndContact clears it.
    if (!hitFlashing && eye) {
      eye->runAction(engine::RepeatForever::create(engine::Sequence::create(
          {engine::FadeTo::create(0.05, 100), engine::FadeTo::create(0.05, 255)})));
      hitFlashing = true;
    }
    return true;  // the field pushes the player back
  }

  if (tag == kTagPortal && canTeleport && !ignoresPickUps()) {
    auto* entry = dynamic_cast<Portal*>(other);
    if (entry && entry->body && level_) {
      // Stays false until the player leaves the exit portal; otherwise arriving on that portal
      // would send it straight back.
      canTeleport = false;
      teleportEntry = entry->GetPosition();
      Portal* exit = level_->getExitPortal(entry);
      // Without a usable partner the portal leads to itself, and the player reappears where it
      // entered.
      if (!exit || !exit->body) exit = entry;
      teleport(exit->GetPosition());
      return false;
    }
  }

  // An enemy or disc reaches this line only when the player is already dying or leaving, since a
  // live touch returned above.
  if ((tag == kTagEnemy || tag == kTagProjectile) && orb && orb->directionEye) {
    placeEyeToward(orb->directionEye, other);
  }
  return true;
}

void Player::OnEndContact(SpriteEX* other, int) {
  if (!other) return;
  // The teleporting test skips the end of contact with the entry portal, which comes when the mask
  // is blanked. Only parting from a portal after arrival makes portals usable again.
  if (other->getTag() == kTagPortal && !teleporting && !canTeleport) {
    // Leaving the exit portal: it glows once, then portals work again.
    auto* portal = dynamic_cast<Portal*>(other);
    engine::Node* glow = portal ? portal->glow : nullptr;
    auto* ready = engine::CallFunc::create([this] { resetTeleporting(); });
    if (glow) {
      // Swells by the 0.8 to 1.0 step of the pulse and settles back on its own size.
      const float rest = portal->glowRestScale;
      // A rest scale of 0.8 swells to 1.0 and returns, and only then is canTeleport set.
      glow->runAction(engine::Sequence::create(
          {engine::ScaleTo::create(0.1, rest / 0.8f), engine::ScaleTo::create(0.1, rest), ready}));
    } else {
      resetTeleporting();
    }
  } else if (other->getTag() == kTagForceField) {
    if (orb && orb->hitEye) {
      orb->hitEye->stopAllActions();
      orb->hitEye->setOpacity(0);
    }
    hitFlashing = false;
  }
}

void Player::die() {
  playObjectSound("Audio/death.mp3", 1.4f, 0.6f * GameData.SoundFXVolume);
  // Leaving the alive state keeps a second deadly contact from calling die again and stops
  // steering in OnTick.
  state = kStateDying;
  SetLinearVelocity(0.0f, 0.0f);
  if (orb && orb->hitEye) orb->hitEye->runAction(engine::FadeOut::create(1.0));
  fadeOut();
}

// ---- teleport ----

void Player::teleport(const b2Vec2& exit) {
  playObjectSound("Audio/teleport6.mp3", 1.4f);
  teleporting = true;
  if (pathEndMarker && pathEndMarker->body) pathEndMarker->SetLinearVelocity(0.0f, 0.0f);
  teleportExit = exit;
  // Nothing touches the player while it is away.
  setBodyMask(body, kMaskNone);
  // The move waits for the shrink in any case: a teleport starts inside the
  // world step, where Box2D refuses to move a body.
  auto* arrive = engine::CallFunc::create([this] { doneTeleporting(); });
  if (orb) {
    // The second step scales to the size already reached, so it is a pause. The arrival comes
    // after 0.15 + 0.15 = 0.3 s, while the orb is smallest, and the last step grows it back.
    orb->runAction(engine::Sequence::create({engine::ScaleTo::create(kTeleportShrink, kTeleportScale),
                                             engine::ScaleTo::create(kTeleportShrink, kTeleportScale), arrive,
                                             engine::ScaleTo::create(kTeleportShrink, 0.6f)}));
  } else {
    // Waits the same 0.3 s as the orb's shrink and pause.
    runAction(engine::Sequence::create({engine::DelayTime::create(2 * kTeleportShrink), arrive}));
  }
}

void Player::doneTeleporting() {
  if (!body) return;
  SetLinearVelocity(0.0f, 0.0f);
  teleporting = false;
  body->SetTransform(teleportExit, body->GetAngle());
  if (pathEndMarker && pathEndMarker->body) {
    // The marker moves along; left at the entry, it would draw the orb back there through walk.
    pathEndMarker->body->SetTransform(teleportExit, pathEndMarker->body->GetAngle());
  }
  // Uses filterMask rather than a saved copy, so a shield gained or lost during the teleport
  // counts.
  setBodyMask(body, filterMask);
}

void Player::resetTeleporting() { canTeleport = true; }

// ---- timed states ----

void Player::UpdateFilterState(uint16_t bits, bool on) {
  if (on) {
    filterMask = static_cast<uint16_t>(filterMask | bits);
  } else {
    filterMask = static_cast<uint16_t>(filterMask & ~bits);
  }
  if (!teleporting) setBodyMask(body, filterMask);
}

void Player::TurnOnShield() {
  engine::Sprite* ring = orb ? orb->shieldRing : nullptr;
  // Stops the earlier countdown, whose final callback would otherwise switch off the renewed
  // shield too soon.
  if (shieldOn && ring) ring->stopAllActions();
  UpdateFilterState(kCategoryEnemy, false);
  UpdateFilterState(kCategoryProjectile, false);
  const unsigned pulses = GameData.GameMode == kGameModeMedium ? 4 : 6;
  shieldOn = true;
  if (!ring) return;
  // The shield lasts two beats per pulse plus two for the closing shrink. At game speed 1 a beat
  // is 0.25 s, so 4 pulses give 2.5 s and 6 give 3.5 s.
  const double beat = 0.25 / GameData.GameSpeed;
  ring->setVisible(true);
  ring->runAction(engine::Sequence::create(
      {engine::Repeat::create(
           engine::Sequence::create({engine::ScaleTo::create(beat, 1.3f), engine::ScaleTo::create(beat, 1.2f)}),
           pulses),
       engine::ScaleTo::create(2.0 * beat, 0.0f), engine::CallFunc::create([this] { OnLoseShield(); })}));
}

void Player::OnLoseShield() {
  UpdateFilterState(kCategoryEnemy, true);
  UpdateFilterState(kCategoryProjectile, true);
  if (orb && orb->shieldRing) orb->shieldRing->setVisible(false);
  shieldOn = false;
}

void Player::PowerUpSpeed() {
  speedBoost = true;
  // Restarts the clock instead of adding to it. At game speed 2 the boost runs 10 / 2 = 5 s from
  // the latest pick-up.
  stopActionByTag(kSpeedBoostActionTag);
  engine::Action* reset = runAction(engine::Sequence::create(
      {engine::DelayTime::create(kSpeedBoostSeconds / GameData.GameSpeed),
       engine::CallFunc::create([this] { resetSpeedBoost(); })}));
  if (reset) reset->setTag(kSpeedBoostActionTag);
}

void Player::resetFrozen() { frozen = false; }

void Player::resetSpeedBoost() { speedBoost = false; }

engine::Node* Player::wornOrb() { return orb; }

// Passing false only lowers the flag; the path was left in place, so the next tick takes it up
// again.
void Player::setLeaving(bool on) {
  leaving = on;
  if (!on) return;
  // The door pulls the orb in from where it stands; nothing else moves it.
  if (body) SetLinearVelocity(0.0f, 0.0f);
  if (pathEndMarker && pathEndMarker->body) {
    pathEndMarker->SetLinearVelocity(0.0f, 0.0f);
    pathEndMarker->setOpacity(0);
  }
}

#include "level/LevelScene.h"

#include <algorithm>
#include <cassert>
#include <vector>

#include "app/GameData.h"
#include "app/GameMode.h"
#include "app/LevelAtoms.h"
#include "app/LevelResult.h"
#include "app/PartPath.h"
#include "app/SQLiteDatabase.h"
#include "app/ScreenFlow.h"
#include "app/ScreenTransition.h"
#include "characters/Player.h"
#include "characters/TrailParticle.h"
#include "engine/actions/Actions.h"
#include "engine/core/Angles.h"
#include "engine/core/Log.h"
#include "engine/core/NotificationCenter.h"
#include "engine/director/Director.h"
#include "engine/nodes/Sprite.h"
#include "engine/rendering/TextureCache.h"
#include "engine/text/Label.h"
#include "objects/Atom.h"
#include "objects/Door.h"
#include "objects/Key.h"
#include "objects/Orb.h"
#include "objects/Portal.h"
#include "physics/CollisionCategories.h"
#include "physics/MyContactListener.h"
#include "physics/SpriteEX.h"

namespace {

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 1;

}  // namespace

LevelScene::LevelScene() = default;

LevelScene::~LevelScene() {
  engine::NotificationCenter::shared().removeAllObservers(this);
  if (sparkTrail_) sparkTrail_->release();
  if (pathPulse_) pathPulse_->release();
  if (sparkPicture_) sparkPicture_->release();
  releaseSliders();
  if (world) {
    // The sprites may outlive the world (something else may hold them); they
    // must not keep pointing at bodies that are about to go.
    for (b2Body* body = world->GetBodyList(); body; body = body->GetNext()) {
      if (SpriteEX* sprite = SpriteEX::fromBody(body)) sprite->body = nullptr;
    }
    world->SetContactListener(nullptr);
  }
  delete contactListener;
  contactListener = nullptr;
  delete world;
  world = nullptr;
  engine::TextureCache::shared().removeUnusedTextures();
}

LevelScene* LevelScene::create() { return engine::createInitialised<LevelScene>(); }

bool LevelScene::init() {
  setKeypadEnabled(true);
  // All touches of an event at once, after the HUD's menus have taken theirs.
  setTouchMode(TouchMode::AllAtOnce);
  setTouchPriority(0);
  setTouchEnabled(true);
  GameData.EnemyCount = 0;
  GameData.LevelScore = 0;
  world = new b2World(b2Vec2(0.0f, 0.0f));
  world->SetAllowSleeping(true);
  world->SetContinuousPhysics(true);
  return true;
}

LevelPlayer* LevelScene::playerOrb() { return player; }

// ---- the frame --------------------------------------------------------------

void LevelScene::update(float dt) {
  if (paused || ending_) return;
  if (!player || !player->body) return;
  if (player->state == Character::kStateGone) {
    reset();
    return;
  }
  GameData.LevelTime += dt;
  world->Step(dt, kVelocityIterations, kPositionIterations);
  checkCollisions();
  updateBodies();
  updateDisplayInfo();
}

void LevelScene::checkCollisions() {
  if (contactListener) dispatchTouchingContacts(contactListener->contacts(), nullptr);
}

void LevelScene::updateBodies() {
  // A tick may destroy its own body (or another's) and remove its sprite from
  // the layer, so the pass works on a list taken before any tick runs, keeps
  // each sprite alive across its own tick, and skips a sprite whose body has
  // gone in the meantime (its destroyer set `body` to null).
  tickList_.clear();
  for (b2Body* body = world->GetBodyList(); body; body = body->GetNext()) {
    if (SpriteEX* sprite = SpriteEX::fromBody(body)) {
      sprite->retain();
      tickList_.push_back({sprite, body});
    }
  }
  const float ptm = GameData.PtmRatio;
  for (const TickEntry& entry : tickList_) {
    SpriteEX* sprite = entry.sprite;
    if (sprite->body == entry.body) {
      const b2Vec2 position = entry.body->GetPosition();
      sprite->setPosition(position.x * ptm, position.y * ptm);
      sprite->setRotation(-(entry.body->GetAngle() * engine::kDegreesPerRadian));
      sprite->OnTick();
    }
  }
  // Released only now: a sprite that left the layer in its tick is deleted
  // here, after every tick of the frame has run.
  for (const TickEntry& entry : tickList_) entry.sprite->release();
  tickList_.clear();
}

void LevelScene::destroyBody(SpriteEX* sprite) {
  if (!sprite || !sprite->body) return;
  assert(!world->IsLocked() && "a body must not be destroyed while the world steps");
  if (world->IsLocked()) {
    engine::logAt(engine::LogLevel::Error, "LevelScene: a body was destroyed inside the world step; ignored");
    return;
  }
  world->DestroyBody(sprite->body);
  sprite->body = nullptr;
}

// ---- what level objects report ----------------------------------------------

void LevelScene::onAtomCollected() {
  engine::log("Atom collected: %d/3", shownAtoms());
  flashAtomCounter();
  if (!player) return;
  Atom* core = player->orb ? player->orb->coreAtom : nullptr;
  if (core) {
    // The player's core shows one more ring per atom of the level: ring
    // layers 4, 5 and 6 for the first, second and third.
    const int n = GameData.LevelAtoms + GameData.PreviousAtoms;
    if (n >= 1 && n <= kAtomsPerLevel) {
      if (engine::Node* ring = core->rings[n + 2]) ring->setVisible(true);
    }
    core->startAtomExplosion();
    if (core->centre) core->centre->setScale(core->centre->getScale() + 0.1f);
  }
  if (GameData.GameMode != kGameModeHard) player->TurnOnShield();

  if (GameData.CurrentWorld == 1 && GameData.CurrentLevel == 2 && GameData.GameMode != kGameModeHard &&
      GameData.LevelAtoms == 1) {
    const char* text = GameData.GameMode == kGameModeMedium ? "Blue shield protects you from enemies"
                                                            : "Red shield lets you destroy enemies";
    if (engine::LabelBMFont* hint = addLabel(text, 235, 230))
      hint->runAction(engine::Sequence::create({engine::DelayTime::create(4.0), engine::FadeOut::create(3.0)}));
  }
}

void LevelScene::keyCollected(int id) {
  for (b2Body* body = world->GetBodyList(); body; body = body->GetNext()) {
    SpriteEX* sprite = SpriteEX::fromBody(body);
    if (!sprite || sprite->getTag() != kTagDoor) continue;
    auto* door = dynamic_cast<Door*>(sprite);
    if (!door || door->doorId != id) continue;
    door->closed = false;
    door->openDoor();
    if (GameData.CurrentWorld == 1 && GameData.CurrentLevel == 1) {
      const float s = GameData.Scale;
      addLabel("Exit", 400, 130);
      if (engine::Sprite* arrow = engine::Sprite::create(GameData.getResourcePath("boost.png"))) {
        arrow->setScaleX(0.5f);
        arrow->setScaleY(0.25f);
        arrow->setOpacity(200);
        arrow->setPosition(440 * s, 130 * s);
        addChild(arrow);
      }
    }
  }
}

void LevelScene::innerKeyTouched(int id) {
  for (b2Body* body = world->GetBodyList(); body; body = body->GetNext()) {
    SpriteEX* sprite = SpriteEX::fromBody(body);
    if (!sprite) continue;
    if (sprite->getTag() == kTagDoor) {
      auto* door = dynamic_cast<Door*>(sprite);
      if (!door || door->doorId != id) continue;
      if (door->closed) {
        door->closed = false;
        door->openDoor();
      } else {
        door->closed = true;
        door->closeDoor();
      }
    } else if (sprite->getTag() == kTagKeySwitch) {
      auto* key = dynamic_cast<Key*>(sprite);
      if (!key || key->keyId != id) continue;
      if (key->enabled) {
        key->enabled = false;
        key->disableKey();
      } else {
        key->enabled = true;
        key->enableKey();
      }
    }
  }
}

Portal* LevelScene::getExitPortal(Portal* entry) {
  if (!entry) return nullptr;
  const engine::Vec2 from = entry->getPosition();
  for (b2Body* body = world->GetBodyList(); body; body = body->GetNext()) {
    SpriteEX* sprite = SpriteEX::fromBody(body);
    if (!sprite || sprite->getTag() != kTagPortal) continue;
    auto* portal = dynamic_cast<Portal*>(sprite);
    if (!portal || portal->portalId != entry->portalId) continue;
    const engine::Vec2 at = portal->getPosition();
    if (at.x != from.x || at.y != from.y) return portal;
  }
  return entry;
}

// ---- how a part ends ----------------------------------------------------------

void LevelScene::OnLevelComplete() {
  if (ending_ || !player || player->state != Character::kStateAlive) return;
  ending_ = true;
  paused = true;
  GameData.PreviousAtoms += GameData.LevelAtoms;
  GameData.LevelAtoms = 0;
  const LevelResult result = GameData.takeLevelResult();
  // The save runs behind the screen change, on its own copy of the result.
  if (GameData.Database) GameData.Database->SaveLevelResultAsync(result);
  engine::log("Level %s complete: %d of 3 atoms in %d s", result.id().c_str(), result.stars, result.seconds);
  showScreen(screenflow::levelCompletedScreen(result));
}

void LevelScene::OnLevelChange() {
  if (ending_) return;
  ending_ = true;
  paused = true;
  GameData.PreviousAtoms += GameData.LevelAtoms;
  stopChildActions();
  leaveFor(scene(levelPartPath(GameData.CurrentWorld, GameData.CurrentLevel, GameData.CurrentPart)));
}

void LevelScene::reset() {
  if (ending_) return;
  ending_ = true;
  paused = true;
  stopAllActions();
  stopChildActions();
  GameData.CurrentPart = 1;
  leaveFor(scene(levelPartPath(GameData.CurrentWorld, GameData.CurrentLevel, 1)));
}

template <typename Driver>
Driver* LevelScene::runningDriver(Driver*& held) {
  if (held && held->isRunning()) return held;
  if (!driversNode_) {
    driversNode_ = engine::Node::create();
    addChild(driversNode_);
  }
  // One stopped with the other child actions leaves its dots where they
  // are; what comes after moves on a new one.
  if (held) held->release();
  held = Driver::create();
  held->retain();
  driversNode_->runAction(held);
  return held;
}

SparkTrail* LevelScene::sparkTrail() { return runningDriver(sparkTrail_); }

PathPulse* LevelScene::pathPulse() { return runningDriver(pathPulse_); }

engine::Texture* LevelScene::sparkPicture() {
  if (!sparkPicture_) {
    sparkPicture_ = engine::TextureCache::shared().addImage(GameData.getResourcePath(TrailParticle::kPicture));
    if (sparkPicture_) sparkPicture_->retain();
  }
  return sparkPicture_;
}

void LevelScene::stopChildActions() {
  for (engine::Node* child : getChildren()) child->stopAllActions();
}

void LevelScene::leaveFor(engine::Scene* next) {
  showScreen(next);
  engine::Director::shared().resume();
}

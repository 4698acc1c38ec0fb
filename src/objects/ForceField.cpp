/*
 * Runs a barrier that can be switched off and on: a row of dots driven by a shared FieldRhythm
 * shows it, and a static box body does the blocking. RemoveContacts and RestoreContacts change the
 * tint, the `active` flag and the collision mask together. Work the physics world cannot take
 * during a step is noted in flags and done by OnTick. The player's contact starts a buzz that
 * repeats until the contact ends.
 */
#include "objects/ForceField.h"

#include "app/DesignMetres.h"
#include "app/GameData.h"
#include "dots/FieldRhythm.h"
#include "engine/actions/Actions.h"
#include "engine/core/Angles.h"
#include "engine/core/Log.h"
#include "engine/nodes/Sprite.h"
#include "levelapi/LevelContext.h"
#include "objects/ObjectBody.h"
#include "objects/ObjectSound.h"
#include "physics/CollisionCategories.h"

namespace {

constexpr const char* kDotPicture = "orbDot.png";
// The field's own dot, bolder than the soft orb dot: a live field must stand
// out over every nebula.
constexpr const char* kFieldDotPicture = "fieldDot.png";
constexpr int kBuzzActionTag = 0x0F22;
// Far outside any level: a stop there and back makes overlapping bodies
// meet the field anew.
const b2Vec2 kAway(999.0f, 999.0f);
const engine::Color3B kOnTint(255, 125, 255);
const engine::Color3B kOffTint(255, 255, 255);

}  // namespace

ForceField* ForceField::create(const std::string& pictureName) {
  return engine::createInitialised<ForceField>(pictureName);
}

ForceField::~ForceField() {
  if (rhythm_) rhythm_->release();
}

bool ForceField::init() { return initWithFile(GameData.getResourcePath(pictureName_)); }

// Ignores the string and forwards the rest to the other overload.
void ForceField::add(LevelContext* level, float x, float y, const std::string&, float angle,
                     float startDelay) {
  add(level, x, y, angle, startDelay);
}

void ForceField::add(LevelContext* level, float x, float y, float angle, float startDelay) {
  setOpacity(0);
  setTag(kTagForceField);
  setColor(kOffTint);
  const engine::Size size = getContentSize();
  const float w = size.width * getScaleX();
  const float h = size.height * getScaleY();
  endDot1 = engine::Sprite::create(GameData.getResourcePath(kDotPicture));
  endDot2 = engine::Sprite::create(GameData.getResourcePath(kDotPicture));
  if (endDot1) {
    endDot1->setPosition(0, h / 2);
    endDot1->setScale(1.5f);
    addChild(endDot1);
  }
  if (endDot2) {
    endDot2->setPosition(w, h / 2);
    endDot2->setScale(1.5f);
    addChild(endDot2);
  }
  setRotation(angle);
  startActions(startDelay);

  // Without a level the field is a look only: `body` stays as it was, and nudgeBody returns early
  // on null.
  if (!level) {
    engine::logAt(engine::LogLevel::Error, "ForceField: a body needs the level as parent");
    return;
  }
  body = makeBoxBody(level->physicsWorld(), this, b2_staticBody,
                     b2Vec2(x / kDesignPointsPerMetre, y / kDesignPointsPerMetre),
                     angle * engine::kRadiansPerDegreeSixFigures, w / 2 / GameData.PtmRatio,
                     h / 2 / GameData.PtmRatio, kCategoryForceField, kMaskForceField);
}

void ForceField::startActions(float startDelay) {
  const float s = GameData.Scale;
  // Drops the reference to an earlier rhythm before the pointer is replaced; the destructor
  // releases only the latest one.
  if (rhythm_) rhythm_->release();
  rhythm_ = FieldRhythm::create(this);
  rhythm_->retain();  // kept past a stop of the field's actions, for FadeDot
  runAction(rhythm_);
  for (int i = 1; i <= kDotCount; ++i) {
    engine::Sprite* dot = engine::Sprite::create(GameData.getResourcePath(kFieldDotPicture));
    // All dots use the same picture, so if one cannot be made there is no point in trying the
    // rest.
    if (!dot) break;
    dot->setAnchorPoint(engine::Vec2(0.5f, 0.47f));
    dot->setOpacity(0);
    dot->setColor(engine::Color3B(255, 220, 255));
    // Dots sit 2 design points apart: with Scale 2, dot 3 is at x = 12, y = 8.
    dot->setPosition(2.0f * static_cast<float>(i) * s, 4.0f * s);
    addChild(dot);
    // Each dot comes 0.025 s after its neighbour, which makes a wave along the field; dot 4 with a
    // startDelay of 0.5 gets 0.6.
    rhythm_->addDot(dot, i * 0.025 + static_cast<double>(startDelay));
  }
}

void ForceField::FadeDot(engine::Node*, engine::Sprite* dot) {
  if (rhythm_) rhythm_->addDot(dot, 0);
}

void ForceField::RemoveContacts(engine::Node*) {
  for (engine::Sprite* dot : {endDot1, endDot2}) {
    if (dot) dot->runAction(engine::TintTo::create(0.2, kOffTint));
  }
  active = false;
  setMask(kMaskNone);
}

void ForceField::RestoreContacts(engine::Node*) {
  for (engine::Sprite* dot : {endDot1, endDot2}) {
    if (dot) dot->runAction(engine::TintTo::create(0.2, kOnTint));
  }
  active = true;
  // The mask must be back before the nudge, so that the new contacts are judged by it.
  setMask(kMaskForceField);
  nudgeBody();
}

void ForceField::setMask(uint16_t mask) {
  if (mask_.set(body, mask)) pendingTickAction = 1;
}

void ForceField::nudgeBody() {
  if (!body) return;
  // Box2D does not allow SetTransform while the world is stepping, as in a contact callback, so
  // the nudge waits for OnTick.
  if (body->GetWorld()->IsLocked()) {
    nudgePending_ = true;
    pendingTickAction = 1;
    return;
  }
  const b2Vec2 here = body->GetPosition();
  const float angle = body->GetAngle();
  body->SetTransform(kAway, angle);
  body->SetTransform(here, angle);
  // A body resting inside the field has gone to sleep, and Box2D does not
  // update the contacts of a sleeping body against a static one: wake
  // whatever overlaps, so it meets the field on the next step.
  struct WakeOverlapping : b2QueryCallback {
    bool ReportFixture(b2Fixture* fixture) override {
      b2Body* other = fixture->GetBody();
      // Static bodies are never simulated, so waking them would achieve nothing.
      if (other->GetType() != b2_staticBody) other->SetAwake(true);
      // True asks Box2D to go on; false would end the query at the first fixture found.
      return true;
    }
  } wake;
  for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
    // The query compares axis-aligned boxes, so a body merely near a turned field may be woken
    // too; that costs only a little simulation.
    for (int32 child = 0; child < fixture->GetShape()->GetChildCount(); ++child)
      body->GetWorld()->QueryAABB(&wake, fixture->GetAABB(child));
  }
}

void ForceField::OnTick() {
  // The mask goes first, for the same reason as in RestoreContacts: the nudge must meet the new
  // mask.
  mask_.flush(body);
  if (nudgePending_) {
    nudgePending_ = false;
    nudgeBody();
  }
  pendingTickAction = 0;
}

void ForceField::OnBeginContact(SpriteEX* other, int) {
  // The `touching` test keeps a second begin contact from starting another buzz beside the running
  // one.
  if (!other || other->getTag() != kTagPlayer || touching) return;
  playSound(kBuzzSound, 1.0f, kBuzzRepeatSeconds);
  touching = true;
}

void ForceField::OnEndContact(SpriteEX* other, int) {
  if (other && other->getTag() == kTagPlayer) touching = false;
}

void ForceField::playSound(const std::string& soundName, float pitch, float repeatDelay) {
  playRepeatingSound(this, soundName, pitch, repeatDelay, kBuzzActionTag,
                     [this](engine::Node* node) { replaySound(node); });
}

// Keeps the buzz going by asking for the next replay; the first replay after the player has left
// ends the chain.
void ForceField::replaySound(engine::Node*) {
  if (touching) playSound(kBuzzSound, 1.0f, kBuzzRepeatSeconds);
}

#include "objects/ForceField.h"

#include "app/GameData.h"
#include "engine/Actions.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Sprite.h"
#include "level/LevelScene.h"
#include "objects/ObjectBody.h"
#include "objects/ObjectSound.h"
#include "physics/CollisionCategories.h"

namespace {

constexpr const char* kDotPicture = "orbDot.png";
constexpr float kRadiansPerDegree = 0.0174533f;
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

bool ForceField::init() { return initWithFile(GameData.getResourcePath(pictureName_)); }

void ForceField::add(float x, float y, const std::string&, float angle, float startDelay) {
  add(x, y, angle, startDelay);
}

void ForceField::add(float x, float y, float angle, float startDelay) {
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

  LevelScene* level = LevelScene::of(this);
  if (!level || !level->world) {
    engine::logAt(engine::LogLevel::Error, "ForceField: a body needs the level as parent");
    return;
  }
  body = makeBoxBody(level->world, this, b2_staticBody, b2Vec2(x / 32.0f, y / 32.0f), angle * kRadiansPerDegree,
                     w / 2 / GameData.PtmRatio, h / 2 / GameData.PtmRatio, kCategoryForceField, kMaskForceField);
}

void ForceField::startActions(float startDelay) {
  const float s = GameData.Scale;
  for (int i = 1; i <= kDotCount; ++i) {
    engine::Sprite* dot = engine::Sprite::create(GameData.getResourcePath(kDotPicture));
    if (!dot) break;
    dot->setAnchorPoint(engine::Vec2(0.5f, 0.47f));
    dot->setOpacity(0);
    dot->setColor(engine::Color3B(255, 220, 255));
    dot->setPosition(2.0f * static_cast<float>(i) * s, 4.0f * s);
    addChild(dot);
    dot->runAction(engine::Sequence::create(
        {engine::DelayTime::create(i * 0.025 + static_cast<double>(startDelay)),
         engine::CallFuncN::create([this, dot](engine::Node* node) { FadeDot(node, dot); })}));
  }
}

void ForceField::FadeDot(engine::Node*, engine::Sprite* dot) {
  dot->setScaleX(0.75f);
  dot->setScaleY(0.75f);
  const float sx = dot->getScaleX(), sy = dot->getScaleY();
  const float s = GameData.Scale;
  const float spin = static_cast<float>(100u + engine::Random::shared().next() % 560u);
  auto pulse = [=]() {
    return engine::Spawn::create(
        {engine::Sequence::create(
             {engine::ScaleTo::create(0.5, sx - 0.1f, sy - 0.1f), engine::ScaleTo::create(0.5, sx, sy)}),
         engine::Sequence::create({engine::FadeTo::create(0.5, 150), engine::FadeTo::create(0.5, 200)}),
         engine::Sequence::create(
             {engine::MoveBy::create(0.5, engine::Vec2(0, s)), engine::MoveBy::create(0.5, engine::Vec2(0, -s))}),
         engine::RotateBy::create(1.0, spin)});
  };
  auto restore = [this](engine::Node* node) { RestoreContacts(node); };
  auto remove = [this](engine::Node* node) { RemoveContacts(node); };
  dot->runAction(engine::RepeatForever::create(engine::Sequence::create({
      engine::CallFuncN::create(restore),
      pulse(),
      pulse(),
      engine::FadeOut::create(1.0),
      engine::CallFuncN::create(remove),
      engine::DelayTime::create(3.0),
      engine::FadeTo::create(1.0, 200),
      engine::CallFuncN::create(restore),
      pulse(),
      pulse(),
  })));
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
  setMask(kMaskForceField);
  nudgeBody();
}

void ForceField::setMask(uint16_t mask) {
  if (mask_.set(body, mask)) pendingTickAction = 1;
}

void ForceField::nudgeBody() {
  if (!body) return;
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
      if (other->GetType() != b2_staticBody) other->SetAwake(true);
      return true;
    }
  } wake;
  for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
    for (int32 child = 0; child < fixture->GetShape()->GetChildCount(); ++child)
      body->GetWorld()->QueryAABB(&wake, fixture->GetAABB(child));
  }
}

void ForceField::OnTick() {
  mask_.flush(body);
  if (nudgePending_) {
    nudgePending_ = false;
    nudgeBody();
  }
  pendingTickAction = 0;
}

void ForceField::OnBeginContact(SpriteEX* other, int) {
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

void ForceField::replaySound(engine::Node*) {
  if (touching) playSound(kBuzzSound, 1.0f, kBuzzRepeatSeconds);
}

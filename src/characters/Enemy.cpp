/*
 * Runs an enemy orb: each frame it checks whether it sees the player, then chases, walks back or
 * patrols. A sighting may start an attack and, for the kinds that chase, raises the alert. A chase
 * lays invisible footprints; once it ends, the enemy follows them back to where it began and the
 * patrol resumes. Aiming, slowing and thawing are timed actions whose callbacks switch flags that
 * later frames read. Node positions are in points and body positions in metres, so values are
 * converted wherever the two meet.
 */
#include "characters/Enemy.h"

#include <cmath>
#include <vector>

#include "app/DesignMetres.h"
#include "app/GameData.h"
#include "app/GameMode.h"
#include "app/SaturatingCount.h"
#include "characters/Player.h"
#include "characters/Projectile.h"
#include "engine/actions/Actions.h"
#include "engine/core/Angles.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "levelapi/LevelContext.h"
#include "objects/Atom.h"
#include "objects/ObjectBody.h"
#include "objects/ObjectSound.h"
#include "objects/Orb.h"
#include "physics/CircleBody.h"
#include "physics/CollisionCategories.h"
#include "physics/RayCastClosestCallback.h"

namespace {
constexpr int kTrailZ = 98;
constexpr int kEyeZ = 6;
constexpr int kFrostParticleZ = 100;
// Marks the timer that ends the shield's slowing, so that it can be restarted without stopping the
// enemy's other actions.
constexpr int kSpeedResetTag = 0x5e1d;

// Field of view, degrees either side of the heading.
constexpr float kNarrowView = 75.0f;
constexpr float kWideView = 90.0f;
// Distances in design points (times Scale on screen).
constexpr float kPatrolArrival = 10.0f;
constexpr float kChaseArrival = 25.0f;
constexpr float kHomeArrival = 10.0f;
constexpr float kFootprintNear = 5.0f;
constexpr float kFootprintSpacing = 16.0f;
constexpr float kReturnTrailSpacing = 13.0f;
constexpr float kOrbCentre = 15.0f;

// The four feelers: 25 degrees either side of the way ahead, 1.3 m out, and
// 45 degrees either side, 0.8 m out.
constexpr float kNearFeelerAngle = 0.4363323f;
constexpr float kNearFeelerLength = 1.3f;
constexpr float kWideFeelerAngle = 0.7853982f;
constexpr float kWideFeelerLength = 0.8f;

// Replaces the enemy's speed outright, whatever its kind, while the two slowed factors below
// multiply the speed they are applied to.
constexpr float kShieldSlowSpeed = 0.25f;
constexpr double kShieldSlowSeconds = 3.0;
constexpr float kSlowedMoveFactor = 0.25f;
constexpr float kSlowedShotFactor = 0.35f;
// Aiming and reloading start together, so a shot is possible 0.5 s after the aim begins and the
// next aim 2 s after it, not 2.5 s.
constexpr double kAimSeconds = 0.5;
constexpr double kReloadSeconds = 2.0;
constexpr double kShockSeconds = 0.75;
constexpr float kShockSpeed = 0.4f;
// Goes with the 30 degree step written out in Shoot and Shockwave: 12 times 30 closes the circle,
// so a change here needs one there.
constexpr int kShotRays = 12;
constexpr float kShotSpeedUnit = 16.0f * 16.0f;
constexpr double kFrostParticleSeconds = 4.0;
constexpr int kFrostParticles = 20;

const engine::Color3B kAlertEye(255, 50, 50);
const engine::Color3B kAlertEyeFreezer(100, 240, 255);
const engine::Color3B kCalmEye(180, 0, 0);
const engine::Color3B kCalmEyeFreezer(0, 150, 180);

float distance(engine::Vec2 a, engine::Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Takes metres to node points; the result already includes the screen scale, unlike the design
// points used for the distance constants.
engine::Vec2 toPoints(const b2Vec2& metres) {
  return engine::Vec2(metres.x * GameData.PtmRatio, metres.y * GameData.PtmRatio);
}

b2Vec2 toMetres(engine::Vec2 points) {
  return b2Vec2(points.x / GameData.PtmRatio, points.y / GameData.PtmRatio);
}

// Box2D refuses a ray of length 0; such a ray meets nothing on its way.
bool hasLength(const b2Vec2& from, const b2Vec2& to) {
  return (to - from).LengthSquared() > b2_epsilon * b2_epsilon;
}

// Gives 0 to n - 1; n must not be 0, as it is the divisor.
uint32_t randomBelow(uint32_t n) { return engine::Random::shared().next() % n; }

}  // namespace

// ---- building ---------------------------------------------------------------

Enemy* Enemy::create() { return engine::createInitialised<Enemy>(); }

bool Enemy::init() { return initWithFile(GameData.getResourcePath("crystalStar.png")); }

float Enemy::kindSpeed(int kind) { return kind == kKindFastChaser ? 1.3f : 1.0f; }

// Takes x and y in design points. The speed is the kind's times the difficulty's factor, for
// example 1.3 * 1.1 = 1.43 for a fast chaser in hard mode. Without a level there is no body and so
// no orb, but the enemy is still counted when countIt is set.
void Enemy::add(LevelContext* level, const std::string&, float, bool flipX, float x, float y, bool countIt,
                bool, int kind) {
  setFlipX(flipX);
  setTag(kTagEnemy);
  health = kEnemyHealth;
  enemyKind = kind;

  const float width = getContentSize().width;
  level_ = level;
  if (level) {
    CircleBodyDef circle;
    circle.position = b2Vec2(x / kDesignPointsPerMetre, y / kDesignPointsPerMetre);
    circle.radius = width / GameData.PtmRatio * 1.2f;
    circle.density = 0.1f;
    circle.category = kCategoryEnemy;
    circle.mask = kMaskEnemy;
    // Keeps the body in the simulation while the enemy stands still or is frozen.
    circle.allowSleep = false;
    circle.bullet = true;
    body = makeCircleBody(level->physicsWorld(), this, circle);
    // The node takes the body's place at once, because the distance tests here compare node
    // positions.
    setPosition(toPoints(body->GetPosition()));
  }

  // In points, for the shield's touch test; the physics circle above is set separately, in metres.
  bodyRadius = width / 2.0f;
  speed = kindSpeed(kind);
  if (GameData.GameMode == kGameModeEasy) speed *= 0.9f;
  if (GameData.GameMode == kGameModeHard) speed *= 1.1f;
  // Kept with the difficulty factor included, so that resetSpeed can undo the shield's slowing
  // exactly.
  savedSpeed = speed;
  if (countIt) GameData.EnemyCount += 1;

  // Only an owner with a body keeps its orb as a child; any other orb would
  // be gone with the frame while `orb` still pointed at it.
  if (!body) {
    engine::logAt(engine::LogLevel::Error, "Enemy: a body needs the level as parent; no orb");
    return;
  }
  orb = Orb::addOrb(this, kind);
}

// Takes design points. The faint marker is itself the waypoint: patrol reads its position back, so
// an image that fails to load leaves that point out of the path. Without a parent the marker is
// not shown but still counts as a waypoint.
void Enemy::AddPatrolPathPoint(engine::Vec2 p) {
  engine::Sprite* marker = engine::Sprite::create(GameData.getResourcePath("eOrbCenter.png"));
  if (!marker) return;
  marker->setPosition(p.x * GameData.Scale, p.y * GameData.Scale);
  marker->setOpacity(60);
  marker->setScale(0.5f);
  patrolPoints.pushBack(marker);
  if (engine::Node* layer = levelLayer()) layer->addChild(marker, kTrailZ);
}

Player* Enemy::levelPlayer() const { return level_ ? level_->chasedPlayer() : nullptr; }

// Markers, footprints and shots become siblings of the enemy, so they stay where they are put
// instead of moving along with it.
engine::Node* Enemy::levelLayer() const { return getParent(); }

// ---- every frame ------------------------------------------------------------

void Enemy::OnTick() {
  if (state == kStateDying || state == kStateGone || health == 0) return;
  ticksUnseen += 1;
  // The heading must be up to date before placeEye and seesPlayer, which both use it.
  Character::OnTick();

  Player* player = levelPlayer();
  const bool playerThere = player && player->body;
  // True means the shield has just killed the enemy, so nothing more may move it or let it attack
  // this frame.
  if (playerThere && meetShield(player)) return;
  placeEye();
  if (playerThere && seesPlayer() && !frozen) reactToSighting(player);

  // Footprints left after a chase are what sends the enemy back. While it is alerted they only
  // pile up, and moveEnemy looks at alerted first.
  if (!footprints.empty() && !alerted) returning = true;
  if (footprints.empty()) returning = false;
  moveEnemy();
}

// Returns true only when the enemy dies here. In easy mode a touch kills, in medium mode it slows,
// and in any other mode the shield does nothing to the enemy.
bool Enemy::meetShield(const Player* player) {
  if (!player->shieldOn) return false;
  if (distance(getPosition(), player->getPosition()) >= player->bodyRadius + bodyRadius) return false;
  if (GameData.GameMode == kGameModeEasy) {
    if (state != kStateAlive) return false;
    death();
    return true;
  }
  if (GameData.GameMode == kGameModeMedium) {
    speed = kShieldSlowSpeed;
    // Renewed every frame of touching: the 3 s count from the last touch.
    stopActionByTag(kSpeedResetTag);
    engine::Action* reset = engine::Sequence::create(
        {engine::DelayTime::create(kShieldSlowSeconds),
         engine::CallFuncN::create([this](engine::Node* node) { resetSpeed(node); })});
    // Without the tag the next touching frame could not find this timer, and an early one would
    // end the slowing too soon. With it, 2 s of touching ends 5 s after the first touch.
    reset->setTag(kSpeedResetTag);
    runAction(reset);
  }
  return false;
}

void Enemy::placeEye() {
  if (orb) orb->pointDirectionEye(heading);
}

void Enemy::reactToSighting(const Player* player) {
  // Logs the first sighting only; this method runs on every frame in which the player is in view.
  if (!reportedSighting_) {
    reportedSighting_ = true;
    const engine::Vec2 at = getPosition();
    engine::log("Enemy (kind %d) at %.0f, %.0f sees the player", enemyKind, at.x / GameData.Scale,
                at.y / GameData.Scale);
  }
  // Divided by Scale because attack compares the distance with a range in design points.
  attack(distance(getPosition(), player->getPosition()) / GameData.Scale);
  GameData.Unseen = false;
  ticksUnseen = 0;
  if (!footprints.empty() && !alerted) {
    // Seen again on the way back: the trail goes on from its end to here.
    const float spacing = std::floor(kReturnTrailSpacing * GameData.Scale);
    // The footprint the enemy was heading for may be some way off, and the gap is filled so that
    // the trail has no hole. At Scale 1 the spacing is 13: with 40 points to cover, prints land
    // 13, 26 and 39 points along, and the last point is left.
    engine::Vec2 last = footprints.back()->getPosition();
    const engine::Vec2 here = getPosition();
    // A very small Scale floors the spacing to 0, and the loop would then never get any nearer;
    // the first test skips it.
    while (spacing > 0.0f && distance(last, here) > spacing) {
      const float a = std::atan2(last.x - here.x, last.y - here.y);
      last = engine::Vec2(last.x - spacing * std::sin(a), last.y - spacing * std::cos(a));
      layFootprint(last);
    }
  }
  // The chase measures its first footprint from here. Once alerted, the anchor is moved by chase
  // alone.
  if (!alerted) trailAnchor = getPosition();
  // Disc throwers and shock-wave enemies attack from their patrol.
  const bool chaser = enemyKind != kKindDiscShooter && enemyKind != kKindShockwave;
  if (chaser) becomeAlerted();
  // In metres, as MoveTowardPoint2 wants it. The chase heads for this spot, not for the player, so
  // it goes on when the player slips out of view.
  lastSeenPlayer = player->GetPosition();
  if (chaser) {
    setCoreAtomSpeed(3.0);
    if (orb && orb->directionEye)
      orb->directionEye->setColor(enemyKind == kKindFreezeShooter ? kAlertEyeFreezer : kAlertEye);
  }
}

void Enemy::becomeAlerted() {
  // Pulses only on the change to alerted; otherwise each frame of sight would start another pulse
  // on top of the last. Two rounds of 0.5 s bring the orb back to its rest scale.
  if (!alerted && orb) {
    const float rest = orb->restScale;
    orb->runAction(engine::Repeat::create(
        engine::Sequence::create({engine::ScaleTo::create(0.25, 0.7f), engine::ScaleTo::create(0.25, rest)}), 2));
  }
  alerted = true;
}

// Compares the bearing of the player with the heading, both clockwise from +y. The second test
// handles the jump at 180 degrees: a heading of 170 and a bearing of -170 differ by 340, which is
// above 360 - 75 = 285, so the player 20 degrees away is in view.
bool Enemy::facesPlayer(const b2Vec2& p) const {
  if (enemyKind == kKindShockwave) return true;
  const b2Vec2 e = GetPosition();
  const float a = std::atan2(p.x - e.x, p.y - e.y) * engine::kDegreesPerRadian;
  const float d = std::fabs(a - heading * engine::kDegreesPerRadian);
  const bool wide = enemyKind == kKindDiscShooter || enemyKind == kKindFreezeShooter;
  const float view = wide ? kWideView : kNarrowView;
  return d < view || d > 360.0f - view;
}

// Looks at the player's centre and at four points a quarter of its size away, so a player partly
// behind cover is still seen. One ray that meets the player first is enough.
bool Enemy::seesPlayer() const {
  Player* player = levelPlayer();
  if (!player || !player->body || !body) return false;
  const b2Vec2 p = player->GetPosition();
  if (!facesPlayer(p)) return false;
  const engine::Rect box = player->boundingBox();
  const float h = box.size.height / kDesignPointsPerMetre, w = box.size.width / kDesignPointsPerMetre;
  const b2Vec2 e = GetPosition();
  const b2Vec2 targets[] = {p, b2Vec2(p.x, p.y - h / 4), b2Vec2(p.x, p.y + h / 4), b2Vec2(p.x - w / 4, p.y),
                            b2Vec2(p.x + w / 4, p.y)};
  // One broad-phase query for all five looks.
  const b2Vec2 ends[] = {e, targets[0], targets[1], targets[2], targets[3], targets[4]};
  // Its area must take in the enemy and all five targets, as the looks below are answered from
  // what it gathered.
  const RayBundle looks(*body->GetWorld(), RayBundle::around(ends, 6), RayCastClosestCallback());
  for (const b2Vec2& t : targets) {
    if (GetClosestObjectTag(e, t, &looks) == kTagPlayer) return true;
  }
  return false;
}

// ---- rays -------------------------------------------------------------------

void Enemy::castRay(RayCastClosestCallback* callback, const b2Vec2& from, const b2Vec2& to, const RayBundle* bundle) const {
  if (bundle) {
    bundle->RayCast(callback, from, to);
  } else {
    body->GetWorld()->RayCast(callback, from, to);
  }
}

// Returns 0 when there is no body, the ray has no length, nothing is hit or what is hit has no
// sprite, so callers can compare with a tag without further checks.
int Enemy::GetClosestObjectTag(const b2Vec2& from, const b2Vec2& to, const RayBundle* bundle) const {
  if (!body || !hasLength(from, to)) return 0;
  RayCastClosestCallback callback;
  castRay(&callback, from, to, bundle);
  if (!callback.hit) return 0;
  const SpriteEX* sprite = SpriteEX::fromBody(callback.body);
  return sprite ? sprite->getTag() : 0;
}

// A free ray gives its own end back, which lets the caller read the distance to the result as the
// clear length.
b2Vec2 Enemy::GetClosestObjectPoint(const b2Vec2& from, const b2Vec2& to, const RayBundle* bundle) const {
  if (!body || !hasLength(from, to)) return to;
  RayCastClosestCallback callback;
  castRay(&callback, from, to, bundle);
  return callback.hit ? callback.point : to;
}

// ---- moving -----------------------------------------------------------------

void Enemy::moveEnemy() {
  // An override of 0 holds the body still. It is set again every frame because MoveTowardPoint
  // uses it up.
  if (frozen) speedOverride = 0.0f;
  // Deliberately after the freeze: a slowed enemy creeps even while frozen.
  if (slowed) speedOverride = speed * kSlowedMoveFactor;

  if (alerted) {
    chase();
  } else if (returning) {
    walkBack();
  } else {
    patrol();
  }
}

void Enemy::patrol() {
  const int count = static_cast<int>(patrolPoints.size());
  if (count == 0) return;
  engine::Sprite* q = patrolPoints[static_cast<size_t>(patrolIndex)];
  // Arrival has a tolerance because the body moves in steps and would seldom land exactly on the
  // marker.
  if (distance(getPosition(), q->getPosition()) < kPatrolArrival * GameData.Scale) {
    patrolIndex += patrolStep;
    if (patrolIndex < 0 || patrolIndex >= count) {
      // A circular path starts again at 0; any other turns round. With three points, leaving index
      // 2 gives 3, the step becomes -1 and the index 3 - 2 = 1; at the other end, -1 becomes 1.
      if (patrolType == "Circular") {
        patrolIndex = 0;
      } else {
        patrolStep = -patrolStep;
        patrolIndex += 2 * patrolStep;
      }
      // A path of one point has nowhere to turn back to: the enemy keeps to it.
      if (patrolIndex < 0 || patrolIndex >= count) patrolIndex = 0;
    }
    q = patrolPoints[static_cast<size_t>(patrolIndex)];
  }
  moveAtHalfSpeed(toMetres(q->getPosition()));
}

void Enemy::walkBack() {
  // False means the enemy is home or has no footprints, so it stops and the next frame goes back
  // to the patrol.
  if (!SetNextFootPrint()) {
    SetLinearVelocity(0.0f, 0.0f);
    returning = false;
    return;
  }
  const b2Vec2 target = toMetres(nextFootprint->getPosition());
  if (enemyKind == kKindFreezeShooter) {
    moveAtHalfSpeed(target);
  } else {
    MoveTowardPoint2(target);
  }
}

// Ends the chase near the last seen spot or after too long without a sighting, but still finishes
// this frame's step. If the player is in view on the next frame, reactToSighting raises the alert
// again.
void Enemy::chase() {
  const engine::Vec2 here = getPosition();
  const bool arrived = distance(here, toPoints(lastSeenPlayer)) < kChaseArrival * GameData.Scale;
  // A frozen enemy stays alerted, but its unseen ticks go on counting, so the chase may end as
  // soon as it thaws.
  if ((arrived || ticksUnseen > kChaseGiveUpTicks) && !frozen) endChase();

  // Spaces the footprints by distance covered, not by time, so a slow or frozen enemy does not
  // heap them up on one spot.
  if (distance(here, trailAnchor) > std::floor(kFootprintSpacing * GameData.Scale)) {
    layFootprint(here);
    trailAnchor = here;
  }
  if (enemyKind == kKindFreezeShooter) {
    moveAtHalfSpeed(lastSeenPlayer);
  } else {
    MoveTowardPoint2(lastSeenPlayer);
  }
}

// Leaves the footprints in place; they are what makes OnTick turn to walking back.
void Enemy::endChase() {
  alerted = false;
  if (body) SetAngularVelocity(0.0f);
  setCoreAtomSpeed(1.0);
  if (orb && orb->directionEye)
    orb->directionEye->setColor(enemyKind == kKindFreezeShooter ? kCalmEyeFreezer : kCalmEye);
}

// Lowers speed just for the call, so the stored value is unchanged afterwards. A pending override
// takes precedence over speed: a slowed enemy moves at 0.25 of its speed here, not at 0.125.
void Enemy::moveAtHalfSpeed(const b2Vec2& target) {
  const float full = speed;
  speed = full / 2.0f;
  MoveTowardPoint2(target);
  speed = full;
}

// A footprint is a fully transparent sprite whose position, in points, is all that is used.
void Enemy::layFootprint(engine::Vec2 position) {
  engine::Sprite* footprint = engine::Sprite::create(GameData.getResourcePath("orbDot.png"));
  if (!footprint) return;
  footprint->setOpacity(0);
  footprint->setPosition(position);
  footprints.pushBack(footprint);
  if (engine::Node* layer = levelLayer()) layer->addChild(footprint, kTrailZ);
}

// Keeps the footprints up to index keep and removes the newer ones: of five, a keep of 1 leaves
// two, and -1 clears the trail.
void Enemy::dropFootprintsAfter(int keep) {
  while (static_cast<int>(footprints.size()) > keep + 1) {
    engine::Sprite* footprint = footprints.back();
    // Cleared before the sprite goes, so that nextFootprint never points at a removed footprint.
    if (footprint == nextFootprint) nextFootprint = nullptr;
    footprint->removeFromParent(true);
    footprints.popBack();
  }
}

// Searches from the oldest footprint and takes the first with a clear line to the enemy, which
// cuts out the chase's detours. If footprint 2 of 0 to 5 is the first in view, it becomes the
// target and 3 to 5 are dropped. Returns false once home or when there is no trail.
bool Enemy::SetNextFootPrint() {
  const int count = static_cast<int>(footprints.size());
  const b2Vec2 e = body ? GetPosition() : toMetres(getPosition());
  for (int i = 0; i < count; ++i) {
    engine::Sprite* footprint = footprints[static_cast<size_t>(i)];
    const b2Vec2 from = toMetres(footprint->getPosition());
    bool visible = false;
    if (body && hasLength(from, e)) {
      RayCastClosestCallback callback;
      // The ray runs from the footprint to the enemy and must be able to end on it; reaching an
      // enemy first is what counts as a clear line.
      callback.DontIgnoreEnemy();
      body->GetWorld()->RayCast(&callback, from, e);
      const SpriteEX* blocker = callback.hit ? SpriteEX::fromBody(callback.body) : nullptr;
      visible = blocker && blocker->getTag() == kTagEnemy;
    }
    const float d = distance(getPosition(), footprint->getPosition());
    const float nearLimit = kFootprintNear * GameData.Scale;

    // Tested before anything else, so that reaching the oldest footprint ends the walk instead of
    // making it a target again.
    if (i == 0 && d < kHomeArrival * GameData.Scale) {
      nextFootprint = nullptr;
      dropFootprintsAfter(-1);
      return false;
    }
    if (visible && d > nearLimit) {
      nextFootprint = footprint;
      dropFootprintsAfter(i);
      return true;
    }
    // The enemy is practically on this footprint, so it moves on to the one before, even though
    // that one was not in view.
    if (visible && i > 0) {
      nextFootprint = footprints[static_cast<size_t>(i - 1)];
      dropFootprintsAfter(i - 1);
      return true;
    }
    // With none in view the newest footprint is the best guess, as it was laid nearest to where
    // the chase ended.
    if (i == count - 1) {
      nextFootprint = footprint;
      return true;
    }
  }
  // Reached only with an empty trail, since the last footprint returns from the loop either way.
  nextFootprint = nullptr;
  return false;
}

// Steers round obstacles with feelers on both sides of the way to t. When one side alone is
// blocked it aims at the end of the wide feeler on the other side, a turn of 45 degrees; with both
// or neither blocked it goes straight on.
void Enemy::MoveTowardPoint2(const b2Vec2& t) {
  if (!body) return;
  const b2Vec2 e = GetPosition();
  // The angle points from the target back to the enemy, which is why feeler subtracts its offsets
  // to reach forward.
  const float a = std::atan2(e.x - t.x, e.y - t.y);
  auto feeler = [&](float angle, float length) {
    return b2Vec2(e.x - length * std::sin(angle), e.y - length * std::cos(angle));
  };
  const b2Vec2 l1 = feeler(a - kNearFeelerAngle, kNearFeelerLength);
  const b2Vec2 r1 = feeler(a + kNearFeelerAngle, kNearFeelerLength);
  const b2Vec2 l2 = feeler(a - kWideFeelerAngle, kWideFeelerLength);
  const b2Vec2 r2 = feeler(a + kWideFeelerAngle, kWideFeelerLength);
  // One broad-phase query for all four feelers.
  const b2Vec2 ends[] = {e, l1, r1, l2, r2};
  const RayBundle feelers(*body->GetWorld(), RayBundle::around(ends, 5), RayCastClosestCallback());
  auto blocked = [&](const b2Vec2& end, float length) {
    const engine::Vec2 hit = toPoints(GetClosestObjectPoint(e, end, &feelers));
    // The spare point keeps rounding from making a free feeler look blocked. At 32 points per
    // metre the 1.3 m feeler is 41.6 points long, so a hit counts below 40.6.
    return distance(getPosition(), hit) + 1.0f < length * GameData.PtmRatio;
  };
  const bool left = blocked(l1, kNearFeelerLength) || blocked(l2, kWideFeelerLength);
  const bool right = blocked(r1, kNearFeelerLength) || blocked(r2, kWideFeelerLength);
  b2Vec2 target = t;
  if (left && !right) target = r2;
  if (right && !left) target = l2;
  // The feeler's end is close by, but MoveTowardPoint sets the same speed for any distance, so a
  // detour is no slower.
  MoveTowardPoint(target);
}

// ---- contacts and dying -----------------------------------------------------

bool Enemy::OnPreContact(SpriteEX* other) {
  if (!other || other->getTag() != kTagForceField || state != kStateAlive) return true;

  engine::log("Enemy (kind %d) dies on a force field", enemyKind);
  GameData.Atoms = saturatingAdd(GameData.Atoms, 1);
  playDeathSound();
  // Set at once, so that further contacts with a field during the fade return early and do not pay
  // a second atom.
  state = kStateDying;
  stopBody();
  if (orb && orb->directionEye) {
    // The eye looks at the field that killed it.
    engine::Sprite* eye = orb->directionEye;
    const engine::Vec2 self = getPosition(), them = other->getPosition();
    const float a = std::atan2(them.x - self.x, them.y - self.y);
    eye->setPosition(Orb::eyeCirclePoint(a));
    eye->setRotation(a * engine::kDegreesPerRadian);
    eye->setOpacity(255);
    eye->setScale(2.0f);
    eye->runAction(engine::FadeOut::create(1.0));
  }
  if (orb) {
    // Works on a copy of the child list, and stops each part's running actions so that they do not
    // work against the fade.
    const std::vector<engine::Node*> parts = orb->getChildren();
    for (engine::Node* part : parts) {
      part->stopAllActions();
      part->runAction(engine::FadeTo::create(1.0, 0));
    }
    // Opacity does not pass down to children, and no burst scatters this
    // atom: its rings and core fade with the rest, or they would go on
    // turning beside the field.
    if (orb->coreAtom) fadeDescendants(orb->coreAtom, orb->coreAtom->frost);
  }
  fadeOrbParts();
  return false;
}

// Gives every node below this one its own fade. The excepted node is passed over with its whole
// subtree, as fadeOrbParts handles the frost itself.
void Enemy::fadeDescendants(engine::Node* node, const engine::Node* except) {
  for (engine::Node* child : node->getChildren()) {
    if (child == except) continue;
    child->runAction(engine::FadeTo::create(1.0, 0));
    fadeDescendants(child, except);
  }
}

void Enemy::OnBeginContact(SpriteEX*, int) {}
void Enemy::OnEndContact(SpriteEX*, int) {}

// Called from meetShield while the enemy is alive. The state changes first, so OnTick leaves the
// enemy alone from the next frame on; fadeOut later moves it to gone.
void Enemy::death() {
  engine::log("Enemy (kind %d) destroyed by the shield", enemyKind);
  GameData.Atoms = saturatingAdd(GameData.Atoms, 1);
  playDeathSound();
  state = kStateDying;
  stopBody();
  if (orb && orb->directionEye) orb->directionEye->runAction(engine::FadeOut::create(1.0));
  fadeOut();
  // Cancels the enemy's own timers, such as aiming, reloading and the speed reset. The fade
  // started just above survives because it runs on the orb.
  stopAllActions();
  if (orb) {
    const std::vector<engine::Node*> parts = orb->getChildren();
    for (engine::Node* part : parts) part->runAction(engine::FadeTo::create(1.0, 0));
  }
  fadeOrbParts();
}

void Enemy::fadeOrbParts() {
  if (orb && orb->coreAtom && orb->coreAtom->frost) {
    // Ends a freeze still running on the frost, whose own fade would otherwise compete with this
    // one.
    orb->coreAtom->frost->stopAllActions();
    orb->coreAtom->frost->runAction(engine::FadeOut::create(1.0));
  }
  // The body stays in the world during the fade but no longer collides with anything.
  setBodyMask(body, kMaskNone);
}

void Enemy::stopBody() {
  if (body) SetLinearVelocity(0.0f, 0.0f);
}

void Enemy::playDeathSound() const {
  playObjectSound("Audio/death.mp3", 1.4f, 0.6f * GameData.SoundFXVolume);
}

void Enemy::resetSpeed(engine::Node*) { speed = savedSpeed; }

// A rate of 1 is the calm speed; alerted enemies use 3, and a freeze climbs from 0 back to 1.
void Enemy::setCoreAtomSpeed(double rate) {
  if (!orb || !orb->coreAtom) return;
  for (RingSpin* ring : orb->coreAtom->ringSpins) ring->setSpeed(rate);
}

// ---- attacks ----------------------------------------------------------------

void Enemy::attack(float playerDistance) {
  // Runs on each frame of sight, so the flags spread one shot over several calls: aim, wait, then
  // fire on the first call after mayFire is set. If the player hides in between, mayFire stays set
  // and the shot comes at the next sighting. Kinds not listed here have no shot.
  switch (enemyKind) {
    case kKindDiscShooter:
    case kKindFreezeShooter:
      if (readyToAim && !aiming) AimForShot();
      if (mayFire) Shoot(enemyKind == kKindFreezeShooter ? Projectile::kFreezeDisc : Projectile::kDisc);
      break;
    case kKindShockwave:
      if (playerDistance >= kShockwaveRange) break;
      if (readyToAim && !aiming) AimForShot();
      if (mayFire) Shockwave();
      break;
    default:
      break;
  }
}

void Enemy::AimForShot() {
  if (aiming) return;
  aiming = true;
  readyToAim = false;
  // Both timers run on the enemy itself, so its death by the shield cancels a shot being prepared.
  runAction(engine::Sequence::create(
      {engine::DelayTime::create(kAimSeconds),
       engine::CallFuncN::create([this](engine::Node* node) { AimingDone(node); })}));
  runAction(engine::Sequence::create(
      {engine::DelayTime::create(kReloadSeconds),
       engine::CallFuncN::create([this](engine::Node* node) { ReadyToAimAgain(node); })}));
}

void Enemy::AimingDone(engine::Node*) {
  mayFire = true;
  aiming = false;
}

void Enemy::ReadyToAimAgain(engine::Node*) { readyToAim = true; }

// Builds what discs and shock particles share and leaves it at the enemy's centre without a
// velocity, which the caller must set. Returns null when there is no parent, no body or no image.
Projectile* Enemy::makeShot(const std::string& imageFileName, int discKind) {
  engine::Node* layer = levelLayer();
  if (!layer || !body) return nullptr;
  Projectile* shot = Projectile::create(imageFileName);
  if (!shot) return nullptr;
  layer->addChild(shot, kTrailZ);
  shot->setTag(kTagProjectile);
  shot->discKind = discKind;

  shot->eye = engine::Sprite::create(GameData.getResourcePath("eye.png"));
  if (shot->eye) {
    shot->eye->setOpacity(0);
    shot->addChild(shot->eye, kEyeZ);
  }
  const float r = shot->getContentSize().width / 2.0f;
  shot->glow = engine::Sprite::create(GameData.getResourcePath("orbC.png"));
  if (shot->glow) {
    shot->glow->setPosition(r, r);
    shot->glow->setOpacity(0);
    shot->glow->setScale(0.2f);
    shot->addChild(shot->glow);
  }

  const b2Vec2 e = GetPosition();
  CircleBodyDef circle;
  circle.position = e;
  circle.radius = shot->getContentSize().height / GameData.PtmRatio * 0.45f;
  circle.density = 2.0f;
  circle.friction = 0.7f;
  circle.restitution = 0.1f;
  circle.category = kCategoryProjectile;
  circle.mask = kMaskProjectile;
  // Box2D then checks the shot's path between steps, so a fast one does not jump through another
  // moving body.
  circle.bullet = true;
  shot->body = makeCircleBody(body->GetWorld(), shot, circle);
  shot->setPosition(toPoints(e));
  return shot;
}

Projectile* Enemy::Shoot(int discKind) {
  if (state == kStateDying || state == kStateGone || health == 0) return nullptr;
  // Cleared before the disc is made, so a shot that fails still costs its aim and is not tried
  // again every frame.
  mayFire = false;
  Player* player = levelPlayer();
  Projectile* disc = makeShot("disc.png", discKind);
  if (!disc) return nullptr;
  const bool freezing = discKind == Projectile::kFreezeDisc;
  disc->setColor(freezing ? engine::Color3B(150, 240, 255) : engine::Color3B(255, 150, 150));
  disc->setOpacity(175);

  // A ring of rays that light up one after the other.
  const float r = disc->getContentSize().width / 2.0f;
  for (int i = 1; i <= kShotRays; ++i) {
    engine::Sprite* dot = engine::Sprite::create(GameData.getResourcePath("orbDot.png"));
    if (!dot) continue;
    dot->setColor(freezing ? engine::Color3B(200, 240, 255) : engine::Color3B(255, 200, 200));
    dot->setOpacity(255);
    dot->setPosition(r, r);
    // An anchor near the left edge makes the dot stick out from the disc's centre like a spoke and
    // turn about it.
    dot->setAnchorPoint(engine::Vec2(0.075f, 0.5f));
    dot->setScale(0.5f);
    dot->setRotation(static_cast<float>(i) * 30.0f);
    disc->addChild(dot);
    // The delays grow from 0.05 s to 0.6 s, so the pulsing runs round the ring instead of starting
    // everywhere at once.
    dot->runAction(engine::Sequence::create(
        {engine::DelayTime::create(i * 0.05),
         engine::CallFuncN::create([this, dot](engine::Node* node) { FadeDot(node, dot); })}));
  }

  const b2Vec2 e = GetPosition();
  // With no player to aim at, the target is the enemy's own place, the angle comes out as 0 and
  // the disc flies along +y.
  const b2Vec2 p = player && player->body ? player->GetPosition() : e;
  const float a = std::atan2(p.x - e.x, p.y - e.y);
  float s = GameData.GameSpeed;
  if (GameData.GameMode == kGameModeEasy) {
    s *= 1.2f;
  } else if (GameData.GameMode == kGameModeHard) {
    s *= 2.0f;
  } else {
    s *= 1.5f;
  }
  if (slowed) s *= kSlowedShotFactor;
  // With a game speed and Scale of 1 in medium mode this is 256 * 1.5 = 384 points a second, or 12
  // m/s at 32 points per metre.
  const float metresPerSecond = kShotSpeedUnit * s * GameData.Scale / GameData.PtmRatio;
  disc->SetLinearVelocity(std::sin(a) * metresPerSecond, std::cos(a) * metresPerSecond);

  runAction(engine::Sequence::create(
      {engine::DelayTime::create(1.0),
       engine::CallFuncN::create([this](engine::Node* node) { ShootingDone(node); })}));
  return disc;
}

void Enemy::ShootingDone(engine::Node*) {}

void Enemy::FadeDot(engine::Node*, engine::Sprite* dot) {
  // Never ends by itself; each round takes 2 s and swings the opacity between 10 and 150.
  dot->runAction(engine::RepeatForever::create(
      engine::Sequence::create({engine::FadeTo::create(1.0, 10), engine::FadeTo::create(1.0, 150)})));
}

// Sends twelve particles outwards, one every 30 degrees, each with its own body. The carrying
// sprite is transparent and its dot is what shows. Unlike a disc, the speed ignores the game speed
// and the difficulty. If a particle cannot be made, those already sent fly on.
void Enemy::Shockwave() {
  mayFire = false;
  for (int i = 1; i <= kShotRays; ++i) {
    Projectile* particle = makeShot("orbDot.png", Projectile::kShockParticle);
    if (!particle) return;
    particle->setColor(engine::Color3B(255, 150, 150));
    particle->setOpacity(0);

    engine::Sprite* dot = engine::Sprite::create(GameData.getResourcePath("orbDot.png"));
    const float rotation = static_cast<float>(i) * 30.0f;
    if (dot) {
      const float r = particle->getContentSize().width / 2.0f;
      dot->setColor(engine::Color3B(255, 200, 200));
      dot->setOpacity(255);
      dot->setPosition(r, r);
      dot->setScale(0.5f);
      dot->setRotation(rotation);
      particle->addChild(dot);
      FadeShockWave(particle, dot);
    }

    const float b = rotation * engine::kRadiansPerDegreeSixFigures;
    float s = kShockSpeed;
    if (slowed) s *= kSlowedShotFactor;
    const float metresPerSecond = kShotSpeedUnit * s * GameData.Scale / GameData.PtmRatio;
    particle->SetLinearVelocity(std::sin(b) * metresPerSecond, std::cos(b) * metresPerSecond);
  }
}

void Enemy::FadeShockWave(engine::Node*, engine::Sprite* particleDot) {
  // A slowed wave flies at 0.35 of the speed for 1/0.35 of the time, about 2.14 s instead of 0.75
  // s, so it reaches just as far.
  const double d = slowed ? kShockSeconds / kSlowedShotFactor : kShockSeconds;
  // The steps take 0.7, 0.2 and 0.1 of the duration. Contacts go after nine tenths, before the
  // last fade, so a vanishing particle no longer touches anything.
  particleDot->runAction(engine::Sequence::create(
      {engine::ScaleTo::create(0.7 * d, 3.0f), engine::TintTo::create(0.2 * d, 200, 200, 255),
       engine::CallFuncN::create([this, particleDot](engine::Node* node) { removeContacts(node, particleDot); }),
       engine::FadeTo::create(0.1 * d, 0),
       engine::CallFuncN::create([this, particleDot](engine::Node* node) { cleanupShockDot(node, particleDot); })}));
}

void Enemy::removeContacts(engine::Node*, engine::Sprite* particleDot) {
  // The cast gives null when the dot has no parent or its parent is no projectile, and then
  // nothing happens.
  if (auto* particle = dynamic_cast<Projectile*>(particleDot->getParent())) particle->removeContacts();
}

void Enemy::cleanupShockDot(engine::Node*, engine::Sprite* particleDot) {
  if (auto* particle = dynamic_cast<Projectile*>(particleDot->getParent())) particle->cleanupSprite();
}

// ---- power-ups ----------------------------------------------------------------

void Enemy::Freeze() {
  // A dead enemy's atom has stopped; its parts are not touched again.
  if (state != kStateAlive) return;
  // Stops new sightings and, through moveEnemy, the movement. The thaw comes after kFreezeSeconds
  // either way: at the end of the frost's fade, or from a plain timer on the enemy when there is
  // no frost.
  frozen = true;
  auto* thaw = engine::CallFuncN::create([this](engine::Node* node) { Unfreeze(node); });
  engine::Sprite* frost = orb && orb->coreAtom ? orb->coreAtom->frost : nullptr;
  if (frost) {
    frost->setOpacity(255);
    frost->runAction(engine::Sequence::create(
        {engine::DelayTime::create(kFreezeSeconds / 2), engine::FadeOut::create(kFreezeSeconds / 2), thaw}));
  } else {
    runAction(engine::Sequence::create({engine::DelayTime::create(kFreezeSeconds), thaw}));
  }
  // Makes five bursts of 20 particles, all created now; the later ones wait at the orb's centre
  // for their turn.
  for (float delay : {0.0f, 1.0f, 3.0f, 5.0f, 7.0f}) FrostEffect(delay);

  // The atom's rings stop at once and speed up again over 6 s.
  UpdateAtomSpeed(this, 0);
  // Takes tenths of the calm speed. The delays below add up to 0.1 after 1 s, 0.3 after 3 s, 0.5
  // after 4 s, 0.8 after 5 s and full speed after 6 s.
  auto speedTo = [this](int n) {
    return engine::CallFuncN::create([this, n](engine::Node* node) { UpdateAtomSpeed(node, n); });
  };
  runAction(engine::Sequence::create({engine::DelayTime::create(1.0), speedTo(1), engine::DelayTime::create(2.0),
                                      speedTo(3), engine::DelayTime::create(1.0), speedTo(5),
                                      engine::DelayTime::create(1.0), speedTo(8), engine::DelayTime::create(1.0),
                                      speedTo(10)}));
}

void Enemy::FrostEffect(float delay) {
  if (!orb) return;
  const float centre = kOrbCentre * GameData.Scale;
  for (int i = 0; i < kFrostParticles; ++i) {
    engine::Sprite* particle = engine::Sprite::create(GameData.getResourcePath("orbDot.png"));
    if (!particle) return;
    particle->setColor(engine::Color3B(220, 240, 255));
    particle->setOpacity(255);
    particle->setScale(1.2f);
    particle->setPosition(centre, centre);
    // The random rotation is also the direction of flight, which FadeFrostParticles reads back
    // later.
    particle->setRotation(static_cast<float>(randomBelow(360)));
    orb->addChild(particle, kFrostParticleZ);
    particle->runAction(engine::Sequence::create(
        {engine::DelayTime::create(delay), engine::CallFuncN::create([this, particle](engine::Node* node) {
           FadeFrostParticles(node, particle);
         })}));
  }
}

// Varies each particle: its size by 0.60 to 1.09, its distance from 20 to 79 points before Scale,
// and the share p of the 4 s before it fades from 0.4 to 0.9. With p = 0.4 it takes 1.6 s to reach
// opacity 200 and 2.4 s to vanish.
void Enemy::FadeFrostParticles(engine::Node*, engine::Sprite* particle) {
  const double t = kFrostParticleSeconds;
  const float f = static_cast<float>(randomBelow(50) + 60) / 100.0f;
  particle->setScale(particle->getScale() * f);
  const float d = std::floor(static_cast<float>(randomBelow(60) + 20) * GameData.Scale);
  const float b = particle->getRotation() * engine::kRadiansPerDegreeSixFigures;
  const engine::Vec2 offset(d * std::sin(b), -d * std::cos(b));
  const double p = static_cast<double>(randomBelow(6) + 4) / 10.0;
  // The move lasts 4.8 s and outlives the fade by 0.8 s; the particle is removed only when both
  // are over.
  particle->runAction(engine::Sequence::create(
      {engine::Spawn::create({engine::MoveBy::create(1.2 * t, offset),
                              engine::ScaleTo::create(t, 1.5f * particle->getScale()),
                              engine::Sequence::create({engine::FadeTo::create(t * p, 200),
                                                        engine::FadeOut::create(t * (1.0 - p))})}),
       engine::CallFuncN::create([this, particle](engine::Node* node) { cleanupFrostDot(node, particle); })}));
}

void Enemy::cleanupFrostDot(engine::Node*, engine::Sprite* particle) { particle->removeFromParent(true); }

void Enemy::Unfreeze(engine::Node*) { frozen = false; }

void Enemy::UpdateAtomSpeed(engine::Node*, int n) {
  // A dying enemy's rings were stopped by its burst; leave them be.
  if (state != kStateAlive) return;
  setCoreAtomSpeed(n * 0.1);
}

// Affects the movement, the speed of discs and the pace of shock waves, which each read slowed
// when they start or move; speed itself is not changed, so the shield's reset does not interfere.
void Enemy::SlowMovement() {
  if (state != kStateAlive) return;
  slowed = true;
  runAction(engine::Sequence::create(
      {engine::DelayTime::create(kSlowSeconds),
       engine::CallFuncN::create([this](engine::Node* node) { SlowDone(node); })}));
}

void Enemy::SlowDone(engine::Node*) { slowed = false; }

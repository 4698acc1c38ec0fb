#pragma once
// Who collides with whom, for the whole game, and the node tags that tell the
// kinds of object apart inside contact code.
//
// Box2D lets two fixtures touch when each one's mask holds the other's
// category bit (and at least one of the two bodies is dynamic). Every fixture
// of the game uses group index 0, is not a sensor and has no user data.
#include <cstdint>

// ---- categories (b2Filter::categoryBits): one bit per kind --------------------
constexpr uint16_t kCategoryEnemy = 0x0001;
constexpr uint16_t kCategoryPlayer = 0x0002;
// Enemy discs and shock waves; the player's path end marker shares the bit.
constexpr uint16_t kCategoryProjectile = 0x0008;
constexpr uint16_t kCategoryPathMarker = kCategoryProjectile;
// Walls, doors, keys, atoms and portals.
constexpr uint16_t kCategoryScenery = 0x0010;
constexpr uint16_t kCategoryWall = kCategoryScenery;
constexpr uint16_t kCategoryDoor = kCategoryScenery;
constexpr uint16_t kCategoryKey = kCategoryScenery;
constexpr uint16_t kCategoryAtom = kCategoryScenery;
constexpr uint16_t kCategoryPortal = kCategoryScenery;
constexpr uint16_t kCategoryForceField = 0x0020;

// ---- masks (b2Filter::maskBits) each kind of object is created with -----------
constexpr uint16_t kMaskNone = 0;
constexpr uint16_t kMaskPlayer =
    kCategoryEnemy | kCategoryProjectile | kCategoryScenery | kCategoryForceField;
constexpr uint16_t kMaskPathMarker = kCategoryProjectile | kCategoryScenery | kCategoryForceField;
constexpr uint16_t kMaskEnemy = kCategoryPlayer | kCategoryScenery | kCategoryForceField;
// Discs and shock waves.
constexpr uint16_t kMaskProjectile =
    kCategoryEnemy | kCategoryPlayer | kCategoryScenery | kCategoryForceField;
// Solid barriers stop the player, the enemies and the shots.
constexpr uint16_t kMaskBarrier = kCategoryEnemy | kCategoryPlayer | kCategoryProjectile;
constexpr uint16_t kMaskWall = kMaskBarrier;
constexpr uint16_t kMaskDoor = kMaskBarrier;
constexpr uint16_t kMaskForceField = kMaskBarrier;
// Pick-ups and teleporters meet the player only.
constexpr uint16_t kMaskKey = kCategoryPlayer;
constexpr uint16_t kMaskAtom = kCategoryPlayer;
constexpr uint16_t kMaskPortal = kCategoryPlayer;

// ---- masks set at run time -----------------------------------------------------
// The shield takes these bits out of the player's mask: enemies and shots pass.
constexpr uint16_t kShieldPassBits = kCategoryEnemy | kCategoryProjectile;
// An open exit or part door is a trigger only the player touches; an open
// inner door stops nothing (kMaskNone).
constexpr uint16_t kMaskOpenDoor = kCategoryPlayer;
// A switched-off force field, a teleporting player, a dead enemy and a spent
// shot all use kMaskNone.

static_assert(kMaskPlayer == 57 && kMaskPathMarker == 56 && kMaskEnemy == 50 &&
                  kMaskProjectile == 51 && kMaskBarrier == 11 && kMaskKey == 2,
              "the masks are part of the level design; change them deliberately");

// ---- node tags (engine::Node::getTag) ------------------------------------------
constexpr int kTagPlayer = 1;
// An enemy disc or shock wave.
constexpr int kTagProjectile = 3;
// Collectable keys of the ordinary kinds.
constexpr int kTagKey = 8;
constexpr int kTagEnemy = 10;
constexpr int kTagWall = 13;
constexpr int kTagDoor = 14;
// A key of kind 15: a switch that toggles the doors of its id.
constexpr int kTagKeySwitch = 20;
constexpr int kTagPortal = 34;
constexpr int kTagAtom = 35;
// A key of kind 16: collectable, always counted in the first group.
constexpr int kTagKeyFirstGroup = 36;
constexpr int kTagForceField = 45;
// The path end marker keeps the engine's default tag.

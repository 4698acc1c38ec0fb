// The level file: one XML file per level part, read element by element into
// the level layer. Each object builds its own look and body; walls and
// decorative space pictures are built here.
#include <algorithm>

#include "app/DesignMetres.h"
#include "app/GameData.h"
#include "characters/Enemy.h"
#include "characters/Player.h"
#include "engine/core/Angles.h"
#include "engine/core/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/nodes/Sprite.h"
#include "level/LevelMusic.h"
#include "level/LevelScene.h"
#include "levelformat/LevelAttributeValues.h"
#include "levelformat/LevelLimits.h"
#include "levelformat/PartFile.h"
#include "objects/Atom.h"
#include "objects/Door.h"
#include "objects/ForceField.h"
#include "objects/Key.h"
#include "objects/ObjectBody.h"
#include "objects/Portal.h"
#include "physics/CollisionCategories.h"
#include "physics/SpriteEX.h"

namespace {


// Draw order among the layer's children: portals lie under walls and keys, doors and force fields
// over them, enemies higher still, and the player above them all. Atoms share z 0 with the smaller
// space pictures. The player's 99 stays below the tutorial texts and a menu's overlay, both at
// 999.
constexpr int kPlayerZ = 99;
constexpr int kAtomZ = 0;
constexpr int kEnemyZ = 56;
constexpr int kWallZ = 50;
constexpr int kKeyZ = 50;
constexpr int kDoorZ = 55;
constexpr int kPortalZ = 48;
constexpr int kForceFieldZ = 55;
// Counted among the wall sprite's own children, not the layer's, so 1 is enough to lie over the
// wall.
constexpr int kWallHighlightZ = 1;

// What the game has always logged for an attribute the file leaves out; the
// value then reads as empty text.
void logMissingAttributes(const levelfile::PartElement& element) {
  for (const levelfile::AttributeValue& value : element)
    if (!value.present) engine::log("XML missing attribute: %s", value.rule->name);
}

// Whatever most recently took the `point` elements that follow it.
struct PatrolOwner {
  // At most one of the two pointers is set, because each `set` nulls the other. Neither is owned
  // here; the pieces are children of the layer.
  Atom* atom = nullptr;
  Enemy* enemy = nullptr;
  void set(Atom* a) { atom = a, enemy = nullptr; }
  void set(Enemy* e) { atom = nullptr, enemy = e; }
  void clear() { atom = nullptr, enemy = nullptr; }
};

}  // namespace

// Takes the colour as 0xRRGGBB and ignores higher bits: 0xFF8000 gives red 255, green 128, blue 0.
engine::Color3B LevelScene::colorWithHex(unsigned value) {
  return engine::Color3B(static_cast<uint8_t>((value >> 16) & 255), static_cast<uint8_t>((value >> 8) & 255),
                         static_cast<uint8_t>(value & 255));
}

engine::Color3B LevelScene::colorWithHexString(const std::string& text) {
  return colorWithHex(levelfile::parseColour(text));
}

// Runs in two stages. Reading, screening and parsing come first, and a failure there returns
// before anything is added to the layer. Then the elements are built in file order, where a
// missing picture costs only its own object. The final check for a player can still fail, and by
// then the other objects are already on the layer. `levelPath` and `GameData.CurrentLevel` must be
// set beforehand.
bool LevelScene::loadXML() {
  engine::log("currentLevel %s", levelPath.c_str());
  const std::string fileName = CGameData::string_format("%s.xml", levelPath.c_str());
  engine::FileUtils& files = engine::FileUtils::shared();
  const std::string fullPath = files.fullPathForFilename(fileName);

  std::string contents;
  std::string error;
  if (!files.readFile(fullPath, contents, error, levelfile::kMaxLevelFileBytes)) {
    engine::logAt(engine::LogLevel::Error, "Level file %s cannot be read: %s", fileName.c_str(), error.c_str());
    return false;
  }
  // `part` has to live to the end of the function: `screening` is a reference into it, and the
  // loop and the last error check read from it.
  const levelfile::PartFile part = levelfile::readPartFile(contents, fullPath);
  const levelfile::Screening& screening = part.screening;
  if (!screening.accepted) {
    // A line number is logged only when the refusal has one; zero or less means the reason belongs
    // to no particular line.
    if (screening.line > 0)
      engine::logAt(engine::LogLevel::Error, "Level file %s refused, line %d: %s", fileName.c_str(),
                    screening.line, screening.reason.c_str());
    else
      engine::logAt(engine::LogLevel::Error, "Level file %s refused: %s", fileName.c_str(),
                    screening.reason.c_str());
    return false;
  }
  // Being accepted by the screening is not enough: the parse can fail on its own, so it is checked
  // separately.
  if (!part.opened) {
    engine::logAt(engine::LogLevel::Error, "Level file %s cannot be parsed", fileName.c_str());
    return false;
  }

  using Kind = levelfile::ElementKind;
  // Carries over from one element to the next, since a `point` doesn't name the piece it belongs
  // to.
  PatrolOwner owner;
  // File order matters. A `walls` element tints only the walls that come after it, and a `point`
  // goes to the latest atom or enemy before it, even with walls or doors in between.
  for (const levelfile::PartElement& e : part.elements) {
    logMissingAttributes(e);
    if (e.kind == Kind::Level) {
      // The track follows from the current level's number or name in GameData; no attribute of the
      // element is used.
      GameData.LevelMusic = levelMusicForLevel(GameData.CurrentLevel);
    } else if (e.kind == Kind::Walls) {
      // Only stored here; `addWall` reads it as each wall is made.
      wallColour = colorWithHex(e.colour("color"));
    } else if (e.kind == Kind::Player) {
      const float x = e.number("x");
      // A negative height is raised to the floor of the level, so y = -12 becomes 0. x is taken as
      // it stands.
      const float y = std::max(0.0f, e.number("y"));
      Player* made = Player::initPlayer();
      if (!made) {
        engine::logAt(engine::LogLevel::Error, "Level file %s: the player's picture is missing", fileName.c_str());
        // No return is needed here: if no player gets made, `player` stays null and the check
        // after the loop refuses the part.
        continue;
      }
      player = made;
      // As with the other level objects below, the piece joins the layer first and then gets the
      // layer as its context in `add`.
      addChild(made, kPlayerZ);
      made->add(this, x, y);
    } else if (e.kind == Kind::Key) {
      const int x = e.integer("x");
      const int y = e.integer("y");
      const std::string picture = GameData.ResourceDir + e.text("image");
      const int id = e.integer("id");
      const int angle = e.integer("angle");
      Key* key = Key::create(picture);
      if (!key) {
        engine::logAt(engine::LogLevel::Error, "Level file %s: key picture %s is missing; skipped",
                      fileName.c_str(), picture.c_str());
        // Only this key is lost; the rest of the part is still built.
        continue;
      }
      addChild(key, kKeyZ);
      // The key's kind isn't an attribute of its own but is worked out from the picture's path.
      key->add(this, x, y, picture, id, levelfile::keyKind(picture), angle);
    } else if (e.kind == Kind::Door) {
      const float x = e.number("x");
      const float y = e.number("y");
      const float angle = e.number("angle");
      const int id = e.integer("id");
      Door* door = Door::create();
      if (!door) {
        engine::logAt(engine::LogLevel::Error, "Level file %s: the door's picture is missing; skipped",
                      fileName.c_str());
        continue;
      }
      addChild(door, kDoorZ);
      door->add(this, x, y, angle, id);
    } else if (e.kind == Kind::Portal) {
      const int x = e.integer("x");
      const int y = e.integer("y");
      const std::string image = e.text("image");
      const int id = e.integer("id");
      // The portal always starts from this one picture; the image named in the file is handed to
      // `add`. Its partner is later found by the shared id.
      Portal* portal = Portal::create("orbDot.png");
      if (!portal) {
        engine::logAt(engine::LogLevel::Error, "Level file %s: the portal's picture is missing; skipped",
                      fileName.c_str());
        continue;
      }
      addChild(portal, kPortalZ);
      portal->add(this, static_cast<float>(x), static_cast<float>(y), image, id);
    } else if (e.kind == Kind::ForceField) {
      const int x = e.integer("x");
      const int y = e.integer("y");
      const int angle = e.integer("angle");
      const float id = e.number("id");
      const std::string image = e.text("image");
      ForceField* field = ForceField::create(image);
      if (!field) {
        engine::logAt(engine::LogLevel::Error, "Level file %s: force field picture %s is missing; skipped",
                      fileName.c_str(), image.c_str());
        continue;
      }
      addChild(field, kForceFieldZ);
      field->add(this, static_cast<float>(x), static_cast<float>(y), image, static_cast<float>(angle), id);
    } else if (e.kind == Kind::Atom) {
      const int x = e.integer("x");
      const int y = e.integer("y");
      const std::string patrol = e.text("patrol");
      Atom* atom = Atom::create();
      if (!atom) {
        engine::logAt(engine::LogLevel::Error, "Level file %s: an atom's picture is missing; skipped",
                      fileName.c_str());
        // Without this, the points meant for the skipped atom would lengthen the path of whichever
        // atom or enemy came before it.
        owner.clear();
        continue;
      }
      addChild(atom, kAtomZ);
      atom->add(this, Atom::kStyleBlue);
      // `add` takes no position, so the atom is placed here through its body, with design points
      // turned into metres. An atom without a body is not moved.
      if (atom->body) atom->SetTransform(x / kDesignPointsPerMetre, y / kDesignPointsPerMetre, 0.0f);
      atom->setScale(0.4f);
      atom->patrolType = patrol;
      owner.set(atom);
    } else if (e.kind == Kind::SpaceObject) {
      const int x = e.integer("x");
      const int y = e.integer("y");
      const float scale = e.number("scale");
      const std::string image = e.text("image");
      // This element has no angle to pass on, unlike a galaxy, which otherwise goes the same way.
      addSpaceBody(x, y, scale, GameData.ResourceDir + image, 0.0f);
    } else if (e.kind == Kind::Galaxy) {
      const int x = e.integer("x");
      const int y = e.integer("y");
      const float angle = e.number("angle");
      const float scale = e.number("scale");
      const std::string image = e.text("image");
      addSpaceBody(x, y, scale, GameData.ResourceDir + image, angle);
    } else if (e.kind == Kind::Wall) {
      const float x = e.number("x");
      const float y = e.number("y");
      const int angle = e.integer("angle");
      const bool flipX = e.flag("flipX");
      const std::string image = levelfile::wallPicture(e.text("image"));
      addWall(x, y, image, static_cast<float>(angle), flipX);
    } else if (e.kind == Kind::Enemy) {
      const int x = e.integer("x");
      // Kept from going below 0, as for the player.
      const int y = std::max(0, e.integer("y"));
      const int id = e.integer("id");
      const float speed = e.number("speed");
      const std::string image = e.text("image");
      const bool flipX = e.flag("flipX");
      const std::string patrol = e.text("patrol");
      const std::string enemyName = SpriteEX::GetName(GameData.ResourceDir + image);
      Enemy* enemy = Enemy::create();
      if (!enemy) {
        engine::logAt(engine::LogLevel::Error, "Level file %s: an enemy's picture is missing; skipped",
                      fileName.c_str());
        // Same reason as for a skipped atom: its points must not reach the previous owner.
        owner.clear();
        continue;
      }
      addChild(enemy, kEnemyZ);
      enemy->add(this, enemyName, speed, flipX, static_cast<float>(x), static_cast<float>(y), true, false,
                 id);
      enemy->patrolType = patrol;
      owner.set(enemy);
    } else if (e.kind == Kind::Point) {
      const int x = e.integer("x");
      const int y = e.integer("y");
      const engine::Vec2 point(static_cast<float>(x), static_cast<float>(y));
      // A point with no owner is dropped silently. That happens before the first atom or enemy,
      // and after one that was skipped.
      if (owner.enemy) owner.enemy->AddPatrolPathPoint(point);
      else if (owner.atom) owner.atom->AddPatrolPathPoint(point);
    }
  }

  // What stands after the reader's first error is missing from the part.
  if (const levelfile::ReadError* readError = part.firstError())
    engine::logAt(engine::LogLevel::Error, "Level file %s, line %d: %s; the part is read only up to here",
                  fileName.c_str(), readError->line, readError->message.c_str());
  // Covers both a file without a player element and a player whose picture was missing. A read
  // error alone does not refuse the part, as long as the player came before it.
  if (!player) {
    engine::logAt(engine::LogLevel::Error, "Level file %s places no player", fileName.c_str());
    return false;
  }
  return true;
}

// x and y are design points and `angle` is in degrees. The sprite gets the position times the
// screen scale, while the body gets it in metres and the angle in radians.
void LevelScene::addWall(float x, float y, const std::string& image, float angle, bool flipX) {
  SpriteEX* wall = SpriteEX::create(image);
  if (!wall) {
    engine::logAt(engine::LogLevel::Error, "Level file: wall picture %s is missing; the wall is skipped",
                  image.c_str());
    return;
  }
  const float s = GameData.Scale;
  wall->setTag(kTagWall);
  // Measured before the wall is turned or flipped.
  const engine::Rect box = wall->boundingBox();
  // Dividing by `s` takes the screen scale out again, to match a body placed from unscaled x and
  // y. With s = 2, a box 128 wide gives 128 / 2 / 32 / 2 = 1.
  const float halfWidth = box.size.width / 2 / 32 / s;
  const float halfHeight = box.size.height / 2 / 32 / s;

  wall->setFlipX(flipX);
  wall->setColor(wallColour);
  addChild(wall, kWallZ);
  wall->setRotation(angle);
  wall->setPosition(x * s, y * s);

  // Optional decoration: if this picture can't be made, the wall still gets its body. As a child
  // of the wall it moves and turns with it.
  if (engine::Sprite* highlight = engine::Sprite::create(GameData.ResourceDir + image)) {
    highlight->setScaleY(0.5f);
    highlight->setOpacity(220);
    // The anchor lies half the drawn height below the picture, which lifts it by that much. On a
    // wall 40 high, the same picture is drawn 20 high and raised by 10, so it covers 10 to 30, the
    // middle band.
    highlight->setAnchorPoint(engine::Vec2(0.0f, -0.5f));
    highlight->setPosition(0.0f, 0.0f);
    wall->addChild(highlight, kWallHighlightZ);
  }

  // Walls stand on the same solid box as every level object.
  wall->body =
      makeBoxBody(world, wall, b2_staticBody, b2Vec2(x / kDesignPointsPerMetre, y / kDesignPointsPerMetre),
                  angle * engine::kRadiansPerDegree, halfWidth, halfHeight, kCategoryWall, kMaskWall);
}

// Adds a picture only: no Box2D body is made, so nothing collides with it and its place is fixed
// here.
void LevelScene::addSpaceBody(float x, float y, float scale, const std::string& imagePath, float angle) {
  engine::Sprite* picture = engine::Sprite::create(imagePath);
  if (!picture) {
    engine::logAt(engine::LogLevel::Error, "Level file: picture %s is missing; skipped", imagePath.c_str());
    return;
  }
  const float s = GameData.Scale;
  picture->setScale(scale);
  picture->setPosition(x * s, y * s);
  picture->setOpacity(255);
  // The sign is turned round, so an angle of 30 in the file becomes a rotation of -30.
  picture->setRotation(-angle);
  // Enlarged pictures go behind everything at z 0, atoms included. A scale of exactly 1 still
  // counts as small and gets z 0.
  addChild(picture, scale > 1.0f ? -1 : 0);
}

// The level file: one XML file per level part, read element by element into
// the level layer. Each object builds its own look and body; walls and
// decorative space pictures are built here.
#include <libxml/xmlreader.h>

#include <cstdlib>
#include <memory>

#include "app/DesignMetres.h"
#include "app/GameData.h"
#include "characters/Enemy.h"
#include "characters/Player.h"
#include "engine/Angles.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "level/LevelAttributeValues.h"
#include "level/LevelFileScreen.h"
#include "level/LevelLimits.h"
#include "level/LevelMusic.h"
#include "level/LevelScene.h"
#include "objects/Atom.h"
#include "objects/Door.h"
#include "objects/ForceField.h"
#include "objects/Key.h"
#include "objects/ObjectBody.h"
#include "objects/Portal.h"
#include "physics/CollisionCategories.h"
#include "physics/SpriteEX.h"

namespace {

// XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_NOBLANKS | XML_PARSE_NOCDATA
constexpr int kReaderOptions = 0x4160;
static_assert(kReaderOptions ==
                  (XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_NOBLANKS | XML_PARSE_NOCDATA),
              "the level reader's options");

constexpr int kElementStart = XML_READER_TYPE_ELEMENT;

constexpr int kPlayerZ = 99;
constexpr int kAtomZ = 0;
constexpr int kEnemyZ = 56;
constexpr int kWallZ = 50;
constexpr int kKeyZ = 50;
constexpr int kDoorZ = 55;
constexpr int kPortalZ = 48;
constexpr int kForceFieldZ = 55;
constexpr int kWallHighlightZ = 1;

struct ReaderDeleter {
  void operator()(xmlTextReader* reader) const { xmlFreeTextReader(reader); }
};

// The reader's first error, logged with its line: the file is read up to it
// and what stands after it is missing from the part.
struct FirstReadError {
  std::string fileName;
  bool logged = false;
};

void logFirstReadError(void* arg, xmlErrorPtr error) {
  auto* first = static_cast<FirstReadError*>(arg);
  if (!error || first->logged || error->level < XML_ERR_ERROR) return;
  first->logged = true;
  std::string message = error->message ? error->message : "unknown error";
  while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
  engine::logAt(engine::LogLevel::Error, "Level file %s, line %d: %s; the part is read only up to here",
                first->fileName.c_str(), error->line, message.c_str());
}

// Whatever most recently took the `point` elements that follow it.
struct PatrolOwner {
  Atom* atom = nullptr;
  Enemy* enemy = nullptr;
  void set(Atom* a) { atom = a, enemy = nullptr; }
  void set(Enemy* e) { atom = nullptr, enemy = e; }
  void clear() { atom = nullptr, enemy = nullptr; }
};

}  // namespace

std::string LevelScene::XMLGetAttribute(_xmlTextReader* reader, const std::string& name) {
  xmlChar* value = xmlTextReaderGetAttribute(reader, reinterpret_cast<const xmlChar*>(name.c_str()));
  if (!value) {
    engine::log("XML missing attribute: %s", name.c_str());
    return std::string();
  }
  std::string text(reinterpret_cast<const char*>(value));
  xmlFree(value);
  return text;
}

engine::Color3B LevelScene::colorWithHex(unsigned value) {
  return engine::Color3B(static_cast<uint8_t>((value >> 16) & 255), static_cast<uint8_t>((value >> 8) & 255),
                         static_cast<uint8_t>(value & 255));
}

engine::Color3B LevelScene::colorWithHexString(const std::string& text) {
  // "#rrggbb"; anything shorter cannot name a colour and keeps the walls white.
  if (text.size() < 7) return engine::Color3B(255, 255, 255);
  const unsigned long value = std::strtoul(text.c_str() + 1, nullptr, 16);
  return colorWithHex(static_cast<unsigned>(value & 0xFFFFFFu));
}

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
  const levelfile::Screening screening = levelfile::screenLevelFile(contents, fullPath);
  if (!screening.accepted) {
    if (screening.line > 0)
      engine::logAt(engine::LogLevel::Error, "Level file %s refused, line %d: %s", fileName.c_str(),
                    screening.line, screening.reason.c_str());
    else
      engine::logAt(engine::LogLevel::Error, "Level file %s refused: %s", fileName.c_str(),
                    screening.reason.c_str());
    return false;
  }
  std::unique_ptr<xmlTextReader, ReaderDeleter> reader(xmlReaderForMemory(
      contents.data(), static_cast<int>(contents.size()), fullPath.c_str(), nullptr, kReaderOptions));
  if (!reader) {
    engine::logAt(engine::LogLevel::Error, "Level file %s cannot be parsed", fileName.c_str());
    return false;
  }
  FirstReadError firstError{fileName};
  xmlTextReaderSetStructuredErrorHandler(reader.get(), logFirstReadError, &firstError);

  PatrolOwner owner;
  xmlTextReader* r = reader.get();
  // 1: a node was read; 0: the end of the document; -1: an error, which ends
  // the reading with what has been built so far.
  while (xmlTextReaderRead(r) == 1) {
    if (xmlTextReaderNodeType(r) != kElementStart) continue;
    const xmlChar* rawName = xmlTextReaderConstName(r);
    if (!rawName) continue;
    const std::string name(reinterpret_cast<const char*>(rawName));

    if (name == "level") {
      levelfile::parseInt(XMLGetAttribute(r, "width"));
      levelfile::parseInt(XMLGetAttribute(r, "height"));
      GameData.LevelMusic = levelMusicForLevel(GameData.CurrentLevel);
    } else if (name == "walls") {
      wallColour = colorWithHexString(XMLGetAttribute(r, "color"));
    } else if (name == "player") {
      const float x = levelfile::parseReal(XMLGetAttribute(r, "x"));
      const float y = std::max(0.0f, levelfile::parseReal(XMLGetAttribute(r, "y")));
      Player* made = Player::initPlayer();
      if (!made) {
        engine::logAt(engine::LogLevel::Error, "Level file %s: the player's picture is missing", fileName.c_str());
        continue;
      }
      player = made;
      addChild(made, kPlayerZ);
      made->add(this, x, y);
    } else if (name == "key") {
      const int x = levelfile::parseInt(XMLGetAttribute(r, "x"));
      const int y = levelfile::parseInt(XMLGetAttribute(r, "y"));
      const std::string picture = GameData.ResourceDir + XMLGetAttribute(r, "image");
      const int id = levelfile::parseInt(XMLGetAttribute(r, "id"));
      const int angle = levelfile::parseInt(XMLGetAttribute(r, "angle"));
      Key* key = Key::create(picture);
      if (!key) {
        engine::logAt(engine::LogLevel::Error, "Level file %s: key picture %s is missing; skipped",
                      fileName.c_str(), picture.c_str());
        continue;
      }
      addChild(key, kKeyZ);
      key->add(this, x, y, picture, id, levelfile::keyKind(picture), angle);
    } else if (name == "door") {
      const float x = levelfile::parseReal(XMLGetAttribute(r, "x"));
      const float y = levelfile::parseReal(XMLGetAttribute(r, "y"));
      const float angle = levelfile::parseReal(XMLGetAttribute(r, "angle"));
      const int id = levelfile::parseInt(XMLGetAttribute(r, "id"));
      Door* door = Door::create();
      if (!door) {
        engine::logAt(engine::LogLevel::Error, "Level file %s: the door's picture is missing; skipped",
                      fileName.c_str());
        continue;
      }
      addChild(door, kDoorZ);
      door->add(this, x, y, angle, id);
    } else if (name == "portal") {
      const int x = levelfile::parseInt(XMLGetAttribute(r, "x"));
      const int y = levelfile::parseInt(XMLGetAttribute(r, "y"));
      const std::string image = XMLGetAttribute(r, "image");
      const int id = levelfile::parseInt(XMLGetAttribute(r, "id"));
      Portal* portal = Portal::create("orbDot.png");
      if (!portal) {
        engine::logAt(engine::LogLevel::Error, "Level file %s: the portal's picture is missing; skipped",
                      fileName.c_str());
        continue;
      }
      addChild(portal, kPortalZ);
      portal->add(this, static_cast<float>(x), static_cast<float>(y), image, id);
    } else if (name == "forcefield") {
      const int x = levelfile::parseInt(XMLGetAttribute(r, "x"));
      const int y = levelfile::parseInt(XMLGetAttribute(r, "y"));
      const int angle = levelfile::parseInt(XMLGetAttribute(r, "angle"));
      const float id = levelfile::parseReal(XMLGetAttribute(r, "id"));
      const std::string image = XMLGetAttribute(r, "image");
      ForceField* field = ForceField::create(image);
      if (!field) {
        engine::logAt(engine::LogLevel::Error, "Level file %s: force field picture %s is missing; skipped",
                      fileName.c_str(), image.c_str());
        continue;
      }
      addChild(field, kForceFieldZ);
      field->add(this, static_cast<float>(x), static_cast<float>(y), image, static_cast<float>(angle), id);
    } else if (name == "atom") {
      const int x = levelfile::parseInt(XMLGetAttribute(r, "x"));
      const int y = levelfile::parseInt(XMLGetAttribute(r, "y"));
      const std::string patrol = XMLGetAttribute(r, "patrol");
      Atom* atom = Atom::create();
      if (!atom) {
        engine::logAt(engine::LogLevel::Error, "Level file %s: an atom's picture is missing; skipped",
                      fileName.c_str());
        owner.clear();
        continue;
      }
      addChild(atom, kAtomZ);
      atom->add(this, Atom::kStyleBlue);
      if (atom->body) atom->SetTransform(x / kDesignPointsPerMetre, y / kDesignPointsPerMetre, 0.0f);
      atom->setScale(0.4f);
      atom->patrolType = patrol;
      owner.set(atom);
    } else if (name == "spaceObject") {
      const int x = levelfile::parseInt(XMLGetAttribute(r, "x"));
      const int y = levelfile::parseInt(XMLGetAttribute(r, "y"));
      const float scale = levelfile::parseReal(XMLGetAttribute(r, "scale"));
      const std::string image = XMLGetAttribute(r, "image");
      addSpaceBody(x, y, scale, GameData.ResourceDir + image, 0.0f);
    } else if (name == "galaxy") {
      const int x = levelfile::parseInt(XMLGetAttribute(r, "x"));
      const int y = levelfile::parseInt(XMLGetAttribute(r, "y"));
      const float angle = levelfile::parseReal(XMLGetAttribute(r, "angle"));
      const float scale = levelfile::parseReal(XMLGetAttribute(r, "scale"));
      const std::string image = XMLGetAttribute(r, "image");
      addSpaceBody(x, y, scale, GameData.ResourceDir + image, angle);
    } else if (name == "wall") {
      const float x = levelfile::parseReal(XMLGetAttribute(r, "x"));
      const float y = levelfile::parseReal(XMLGetAttribute(r, "y"));
      const int angle = levelfile::parseInt(XMLGetAttribute(r, "angle"));
      const bool flipX = levelfile::parseBool(XMLGetAttribute(r, "flipX"));
      const std::string image = levelfile::wallPicture(XMLGetAttribute(r, "image"));
      addWall(x, y, image, static_cast<float>(angle), flipX);
    } else if (name == "enemy") {
      const int x = levelfile::parseInt(XMLGetAttribute(r, "x"));
      const int y = std::max(0, levelfile::parseInt(XMLGetAttribute(r, "y")));
      const int id = levelfile::parseInt(XMLGetAttribute(r, "id"));
      const float speed = levelfile::parseReal(XMLGetAttribute(r, "speed"));
      const std::string image = XMLGetAttribute(r, "image");
      const bool flipX = levelfile::parseBool(XMLGetAttribute(r, "flipX"));
      const std::string patrol = XMLGetAttribute(r, "patrol");
      const std::string enemyName = SpriteEX::GetName(GameData.ResourceDir + image);
      Enemy* enemy = Enemy::create();
      if (!enemy) {
        engine::logAt(engine::LogLevel::Error, "Level file %s: an enemy's picture is missing; skipped",
                      fileName.c_str());
        owner.clear();
        continue;
      }
      addChild(enemy, kEnemyZ);
      enemy->add(this, enemyName, speed, flipX, static_cast<float>(x), static_cast<float>(y), true, false,
                 id);
      enemy->patrolType = patrol;
      owner.set(enemy);
    } else if (name == "point") {
      const int x = levelfile::parseInt(XMLGetAttribute(r, "x"));
      const int y = levelfile::parseInt(XMLGetAttribute(r, "y"));
      const engine::Vec2 point(static_cast<float>(x), static_cast<float>(y));
      if (owner.enemy) owner.enemy->AddPatrolPathPoint(point);
      else if (owner.atom) owner.atom->AddPatrolPathPoint(point);
    }
  }

  if (!player) {
    engine::logAt(engine::LogLevel::Error, "Level file %s places no player", fileName.c_str());
    return false;
  }
  return true;
}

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
  const float halfWidth = box.size.width / 2 / 32 / s;
  const float halfHeight = box.size.height / 2 / 32 / s;

  wall->setFlipX(flipX);
  wall->setColor(wallColour);
  addChild(wall, kWallZ);
  wall->setRotation(angle);
  wall->setPosition(x * s, y * s);

  if (engine::Sprite* highlight = engine::Sprite::create(GameData.ResourceDir + image)) {
    highlight->setScaleY(0.5f);
    highlight->setOpacity(220);
    highlight->setAnchorPoint(engine::Vec2(0.0f, -0.5f));
    highlight->setPosition(0.0f, 0.0f);
    wall->addChild(highlight, kWallHighlightZ);
  }

  // Walls stand on the same solid box as every level object.
  wall->body =
      makeBoxBody(world, wall, b2_staticBody, b2Vec2(x / kDesignPointsPerMetre, y / kDesignPointsPerMetre),
                  angle * engine::kRadiansPerDegree, halfWidth, halfHeight, kCategoryWall, kMaskWall);
}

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
  picture->setRotation(-angle);
  addChild(picture, scale > 1.0f ? -1 : 0);
}

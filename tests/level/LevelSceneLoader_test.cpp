// Reading a level file into the level layer: the element rows, the patrol
// owner, picture rules, the music table, hostile files and failed loads.
#include <gtest/gtest.h>

#include <cmath>

#include "app/GameData.h"
#include "characters/Enemy.h"
#include "characters/Player.h"
#include "engine/core/Angles.h"
#include "engine/rendering/TextureCache.h"
#include "engine/system/Dialogs.h"
#include "engine/system/HeadlessDialogBackend.h"
#include "level/LevelMusic.h"
#include "level/LevelScene.h"
#include "levelformat/LevelAttributeValues.h"
#include "objects/Atom.h"
#include "objects/Key.h"
#include "physics/CollisionCategories.h"
#include "physics/SpriteEX.h"
#include "support/LevelFixture.h"

namespace {

using leveltest::LevelFixture;

// Added to most level texts below because a file without a player counts as a failed load. Tests
// that need other coordinates write their own player element.
constexpr const char* kPlayer = "<player x=\"40\" y=\"40\"/>";

// Adds wall lookup, texture lookup and a log capture to the shared level fixture. GoogleTest makes
// a new fixture object for each test, so a capture never carries over from one test to the next.
class LevelLoader : public LevelFixture {
 protected:
  // Walls have no class of their own, so the tag tells them from other SpriteEX children. The
  // tests index the result in file order, so built[0] must be the first wall element that was
  // built.
  std::vector<SpriteEX*> walls(const LevelScene* layer) {
    std::vector<SpriteEX*> found;
    for (SpriteEX* sprite : childrenOf<SpriteEX>(layer))
      if (sprite->getTag() == kTagWall) found.push_back(sprite);
    return found;
  }
  // Gives the cached texture for a picture name, so tests can compare pointers: a sprite matches
  // when it uses the very texture cached under that resource path.
  static engine::Texture* picture(const std::string& name) {
    return engine::TextureCache::shared().textureForKey(GameData.getResourcePath(name));
  }
  // Lines pile up until clear() is called, so a test that expects an exact count after a second
  // load has to clear first.
  enginetest::LogCapture log;
};

// The number parsers never reject text: they read what they can from the front and fall back to 0.
// In "12.7" the integer parser stops at the point and gives 12, without rounding.
TEST(LevelFileValues, NumbersAndFlagsFromAttributeText) {
  EXPECT_EQ(levelfile::parseInt(""), 0);
  EXPECT_EQ(levelfile::parseInt("42"), 42);
  EXPECT_EQ(levelfile::parseInt("-40"), -40);
  EXPECT_EQ(levelfile::parseInt("12.7"), 12) << "leading digits";
  EXPECT_EQ(levelfile::parseInt("7px"), 7);
  EXPECT_EQ(levelfile::parseInt("abc"), 0);
  // The text is far above the 32-bit maximum of 2147483647, so the result stays at that maximum.
  EXPECT_EQ(levelfile::parseInt("99999999999"), 2147483647) << "clamped, not wrapped";
  EXPECT_FLOAT_EQ(levelfile::parseReal("12.5"), 12.5f);
  EXPECT_FLOAT_EQ(levelfile::parseReal(""), 0.0f);
  EXPECT_FLOAT_EQ(levelfile::parseReal("-3e1"), -30.0f);
  // Words for NaN and infinity, and a number too big to represent, all read as 0. Attribute values
  // end up in Box2D body positions, where a value that is not finite would spread through the
  // simulation.
  for (const char* hostile : {"nan", "NaN", "inf", "-inf", "infinity", "1e999"})
    EXPECT_EQ(levelfile::parseReal(hostile), 0.0f) << hostile;
  EXPECT_TRUE(levelfile::parseBool("true"));
  // The match is exact: case, other words for yes and even a trailing space make the flag false.
  for (const char* no : {"", "TRUE", "1", "yes", "true "}) EXPECT_FALSE(levelfile::parseBool(no)) << no;
}

// Two lookups from picture name to meaning. The wall names ending in 2 share the picture of the
// plain name, and a folder in front is dropped, so "old/wall2.png" gives "wall.png".
TEST(LevelFileValues, PictureRules) {
  struct Case {
    const char* image;
    const char* drawnAs;
  } walls[] = {{"wall2.png", "wall.png"},           {"wall_long2.png", "wall_long.png"},
               {"wall_half2.png", "wall_half.png"}, {"wall.png", "wall.png"},
               {"wall_long.png", "wall_long.png"},  {"old/wall2.png", "wall.png"}};
  for (const Case& c : walls) EXPECT_EQ(levelfile::wallPicture(c.image), c.drawnAs) << c.image;

  // "crystal13.png" must give 16, the kind of crystal1, and not 15, the kind of crystal3. A name
  // with no numbered crystal, or an empty one, gives kind 1.
  struct Kind {
    const char* picture;
    int kind;
  } keys[] = {{"IPhone/crystal1.png", 16}, {"IPhone/crystal2.png", 19}, {"IPhone/crystal3.png", 15},
              {"IPhone/crystal4.png", 18}, {"IPhone/crystal13.png", 16}, {"IPhone/crystalStar.png", 1},
              {"", 1}};
  for (const Kind& k : keys) EXPECT_EQ(levelfile::keyKind(k.picture), k.kind) << k.picture;
}

// Levels 1 and 11 share a track, as do 10 and 20. The multiples of ten are worth their own cases
// because their remainder by ten is 0, an easy slip when indexing a table.
TEST(LevelFileValues, MusicByLevelNumber) {
  struct Case {
    int level;
    const char* track;
  } cases[] = {{1, "Audio/Deep Haze.mp3"},    {11, "Audio/Deep Haze.mp3"},     {10, "Audio/Spacial Winds.mp3"},
               {20, "Audio/Spacial Winds.mp3"}, {2, "Audio/Ambient B.mp3"},  {9, "Audio/Rising Game.mp3"},
               {25, "Audio/Martian Cowboy.mp3"}, {7, "Audio/Darkness is Coming.mp3"}};
  for (const Case& c : cases) EXPECT_EQ(levelMusicForLevel(c.level), c.track) << c.level;
}

// The text is read as two hex digits per channel after the "#": ff is 255, 80 is 128 and 00 is 0.
// In the integer form red is the highest byte.
TEST(LevelFileValues, WallColourText) {
  EXPECT_EQ(LevelScene::colorWithHexString("#ff8000"), engine::Color3B(255, 128, 0));
  EXPECT_EQ(LevelScene::colorWithHexString("#0000ff"), engine::Color3B(0, 0, 255));
  EXPECT_EQ(LevelScene::colorWithHex(0x123456), engine::Color3B(0x12, 0x34, 0x56));
  // Fewer than six digits gives white. "#12345" is the telling case, since its five digits are
  // neither padded nor read as a smaller number.
  for (const char* shortText : {"", "#", "#fff", "#12345"})
    EXPECT_EQ(LevelScene::colorWithHexString(shortText), engine::Color3B(255, 255, 255)) << shortText;
}

// The file text and path are the same on each pass and just CurrentLevel changes, so the track has
// to come from the game state and not from the level file.
TEST_F(LevelLoader, LevelElementChoosesTheTrackOfItsLevelNumber) {
  for (int level : {1, 10, 11, 20}) {
    GameData.CurrentLevel = level;
    // Without this, level 11 could pass on a track left from an earlier pass, since it shares its
    // track with level 1.
    GameData.LevelMusic.clear();
    writeLevel("Adventures/1/music", std::string("<level width=\"480\" height=\"320\"/>") + kPlayer);
    loadLayer("Adventures/1/music");
    EXPECT_EQ(GameData.LevelMusic, levelMusicForLevel(level)) << level;
  }
}

// The wall colour is a running state: a walls element sets it for the wall elements after it. Here
// it goes from the starting white to #ff8000 for the second wall, then back to white for the
// third, because "#ab" does not leave the previous orange in force.
TEST_F(LevelLoader, WallsAreBuiltTintedWithTheirHighlightAndBody) {
  writeLevel("Adventures/1/1.1",
             "<wall x=\"10\" y=\"10\" angle=\"0\" image=\"wall.png\"/>"  // before any walls element
             "<walls color=\"#ff8000\"/>"
             "<wall x=\"100\" y=\"64\" angle=\"90\" flipX=\"true\" image=\"wall_long2.png\"/>"
             "<walls color=\"#ab\"/>"
             "<wall x=\"200\" y=\"64\" angle=\"0\" image=\"wall_half2.png\"/>" +
                 std::string(kPlayer));
  bool loaded = false;
  LevelScene* layer = loadLayer("Adventures/1/1.1", &loaded);
  ASSERT_TRUE(loaded);
  const std::vector<SpriteEX*> built = walls(layer);
  ASSERT_EQ(built.size(), 3u);

  EXPECT_EQ(built[0]->getColor(), engine::Color3B(255, 255, 255)) << "walls before any walls element are white";
  EXPECT_EQ(built[1]->getColor(), engine::Color3B(255, 128, 0));
  EXPECT_EQ(built[2]->getColor(), engine::Color3B(255, 255, 255)) << "a too-short colour gives the default white";

  // The second wall has a turn, a flip and a tint at once, so the remaining checks use it.
  SpriteEX* wall = built[1];
  EXPECT_EQ(wall->getTexture(), picture("wall_long.png")) << "wall_long2.png is drawn as wall_long.png";
  EXPECT_EQ(built[2]->getTexture(), picture("wall_half.png"));
  EXPECT_EQ(wall->getZOrder(), 50);
  EXPECT_TRUE(wall->isFlipX());
  EXPECT_FLOAT_EQ(wall->getRotation(), 90.0f);
  EXPECT_EQ(wall->getPosition(), engine::Vec2(100, 64));
  ASSERT_EQ(wall->getChildrenCount(), 1u);
  engine::Node* highlight = wall->getChildren()[0];
  EXPECT_EQ(highlight->getZOrder(), 1);
  EXPECT_FLOAT_EQ(highlight->getScaleY(), 0.5f);
  EXPECT_EQ(highlight->getOpacity(), 220);
  EXPECT_EQ(highlight->getAnchorPoint(), engine::Vec2(0.0f, -0.5f));

  ASSERT_NE(wall->body, nullptr);
  EXPECT_EQ(wall->body->GetType(), b2_staticBody);
  // Body positions are in metres at 32 design points each, so x = 100 becomes 3.125.
  EXPECT_NEAR(wall->body->GetPosition().x, 100.0f / 32, 1e-6);
  // The body takes the file's angle with its sign kept, converted to radians: 90 degrees is about
  // 1.5708.
  EXPECT_NEAR(wall->body->GetAngle(), 90 * engine::kRadiansPerDegree, 1e-6);
  const b2Fixture* fixture = wall->body->GetFixtureList();
  ASSERT_NE(fixture, nullptr);
  // Box2D lets two fixtures collide when each one's mask holds the other's category, unless a
  // shared group index overrides it. The mask 0x000B accepts categories 1, 2 and 8; the walls' own
  // 0x0010 is not in it, so walls do not collide with walls.
  EXPECT_EQ(fixture->GetFilterData().categoryBits, 0x0010);
  EXPECT_EQ(fixture->GetFilterData().maskBits, 0x000B);
  EXPECT_FLOAT_EQ(fixture->GetFriction(), 0.0f);
  EXPECT_EQ(SpriteEX::fromBody(wall->body), wall);
}

// The physics size stays in design metres while the drawn size follows the window. If the two
// scales drift apart, objects would stop short of a wall or sink into its picture. The second and
// third windows are 4:3 while the design is 3:2, so the aspect ratio changes too.
TEST_F(LevelLoader, WallBodiesMatchTheirPicturesOnEveryScreen) {
  for (const engine::Size window : {engine::Size(480, 320), engine::Size(1024, 768), engine::Size(2048, 1536)}) {
    useWindow(window.width, window.height);
    writeLevel("Adventures/1/1.1", std::string("<wall x=\"100\" y=\"64\" angle=\"0\" image=\"wall.png\"/>") + kPlayer);
    LevelScene* layer = loadLayer("Adventures/1/1.1");
    const std::vector<SpriteEX*> built = walls(layer);
    ASSERT_EQ(built.size(), 1u);
    // The cast relies on the wall's first fixture being a polygon; its vertices are relative to
    // the body, not to the world.
    const auto* box = static_cast<const b2PolygonShape*>(built[0]->body->GetFixtureList()->GetShape());
    // The box is centred on the body, so the largest x and y are its half width and half height,
    // hence the doubling below. The wall has angle 0, so boundingBox() is not widened by a
    // rotation.
    float maxX = 0, maxY = 0;
    for (int i = 0; i < box->m_count; ++i) {
      maxX = std::max(maxX, box->m_vertices[i].x);
      maxY = std::max(maxY, box->m_vertices[i].y);
    }
    // The body is in metres of the 480 x 320 design; drawn, one metre is PtmRatio points.
    const engine::Size drawn = built[0]->boundingBox().size;
    EXPECT_NEAR(2 * maxX * GameData.PtmRatio, drawn.width, 0.01) << window.width;
    EXPECT_NEAR(2 * maxY * GameData.PtmRatio, drawn.height, 0.01) << window.width;
    // Takes this pass's layer out of the scene before the next window size is set; nothing read
    // from it may be used after this.
    layer->removeFromParent();
  }
}

TEST_F(LevelLoader, SpaceObjectsAndGalaxiesArePlainPictures) {
  writeLevel("Adventures/1/1.1",
             "<spaceObject x=\"50\" y=\"60\" scale=\"2.5\" image=\"planet1.png\"/>"
             "<galaxy x=\"70\" y=\"80\" angle=\"30\" scale=\"0.5\" image=\"galaxy2.png\"/>" +
                 std::string(kPlayer));
  LevelScene* layer = loadLayer("Adventures/1/1.1");
  engine::Sprite* planet = nullptr;
  engine::Sprite* galaxy = nullptr;
  // These sprites are found by texture, as the test has no tag or class to tell a planet from a
  // galaxy.
  for (engine::Sprite* sprite : childrenOf<engine::Sprite>(layer)) {
    if (sprite->getTexture() == picture("planet1.png")) planet = sprite;
    if (sprite->getTexture() == picture("galaxy2.png")) galaxy = sprite;
  }
  ASSERT_NE(planet, nullptr);
  ASSERT_NE(galaxy, nullptr);
  EXPECT_EQ(dynamic_cast<SpriteEX*>(planet), nullptr) << "no body";
  // The planet's scale of 2.5 puts it at -1, behind children at 0 such as the galaxy, whose scale
  // is 0.5.
  EXPECT_EQ(planet->getZOrder(), -1) << "scale above 1 goes behind";
  EXPECT_FLOAT_EQ(planet->getScale(), 2.5f);
  EXPECT_EQ(planet->getPosition(), engine::Vec2(50, 60));
  EXPECT_EQ(galaxy->getZOrder(), 0);
  // The picture turns opposite to the file's angle, 30 becoming -30, whereas a wall's rotation
  // keeps its sign.
  EXPECT_FLOAT_EQ(galaxy->getRotation(), -30.0f);
  EXPECT_EQ(galaxy->getOpacity(), 255);
}

// All three objects stand at y = -40. The player and the enemy are lifted to 0, while the atom
// keeps its place below the edge, at -40 / 32 = -1.25 metres. The x values are not touched by
// this.
TEST_F(LevelLoader, PlayerAndEnemiesAreRaisedToTheBottomEdgeOthersKeepNegativePlaces) {
  writeLevel("Adventures/1/1.1",
             "<player x=\"40\" y=\"-40\"/>"
             "<enemy x=\"300\" y=\"-40\" id=\"1\" speed=\"1\" image=\"crystalStar.png\" flipX=\"false\" patrol=\"\"/>"
             "<atom x=\"100\" y=\"-40\" patrol=\"\"/>");
  bool loaded = false;
  LevelScene* layer = loadLayer("Adventures/1/1.1", &loaded);
  ASSERT_TRUE(loaded);
  ASSERT_NE(layer->player, nullptr);
  EXPECT_EQ(layer->player->getZOrder(), 99);
  ASSERT_NE(layer->player->body, nullptr);
  EXPECT_NEAR(layer->player->body->GetPosition().y, 0.0f, 1e-6);
  EXPECT_NEAR(layer->player->body->GetPosition().x, 40.0f / 32, 1e-6);

  const std::vector<Enemy*> enemies = childrenOf<Enemy>(layer);
  ASSERT_EQ(enemies.size(), 1u);
  EXPECT_EQ(enemies[0]->getZOrder(), 56);
  ASSERT_NE(enemies[0]->body, nullptr);
  EXPECT_NEAR(enemies[0]->body->GetPosition().y, 0.0f, 1e-6);

  const std::vector<Atom*> atoms = childrenOf<Atom>(layer);
  ASSERT_EQ(atoms.size(), 1u);
  ASSERT_NE(atoms[0]->body, nullptr);
  EXPECT_NEAR(atoms[0]->body->GetPosition().y, -40.0f / 32, 1e-6);
  EXPECT_NEAR(atoms[0]->body->GetPosition().x, 100.0f / 32, 1e-6);
  EXPECT_FLOAT_EQ(atoms[0]->getScale(), 0.4f);
  EXPECT_EQ(atoms[0]->getZOrder(), 0);
}

// The loader remembers one current owner, replaced by each atom or enemy; other elements leave it
// alone. Here (10, 20) and (30, 40) go past the key to the enemy, then the atom takes over and
// gets (50, 60) past the wall.
TEST_F(LevelLoader, PointsBelongToTheLatestAtomOrEnemy) {
  writeLevel("Adventures/1/1.1",
             "<point x=\"1\" y=\"1\"/>"  // no owner yet: ignored
             "<enemy x=\"300\" y=\"100\" id=\"1\" speed=\"1\" image=\"crystalStar.png\" patrol=\"Circular\"/>"
             "<key x=\"50\" y=\"50\" image=\"crystal1.png\" id=\"0\" angle=\"0\"/>"
             "<point x=\"10\" y=\"20\"/><point x=\"30\" y=\"40\"/>"
             "<atom x=\"100\" y=\"100\" patrol=\"Circular\"/>"
             "<wall x=\"0\" y=\"0\" angle=\"0\" image=\"wall.png\"/>"
             "<point x=\"50\" y=\"60\"/>" +
                 std::string(kPlayer));
  LevelScene* layer = loadLayer("Adventures/1/1.1");
  const std::vector<Enemy*> enemies = childrenOf<Enemy>(layer);
  const std::vector<Atom*> atoms = childrenOf<Atom>(layer);
  ASSERT_EQ(enemies.size(), 1u);
  ASSERT_EQ(atoms.size(), 1u);
  EXPECT_EQ(enemies[0]->patrolType, "Circular");
  // Exactly two also shows that the early point at (1, 1) was dropped, not held back for the first
  // owner to come. Points keep their file order.
  ASSERT_EQ(enemies[0]->patrolPoints.size(), 2u) << "a key between enemy and points keeps the enemy";
  EXPECT_EQ(enemies[0]->patrolPoints.at(0)->getPosition(), engine::Vec2(10, 20));
  EXPECT_EQ(enemies[0]->patrolPoints.at(1)->getPosition(), engine::Vec2(30, 40));
  EXPECT_EQ(atoms[0]->patrolType, "Circular");
  ASSERT_EQ(atoms[0]->patrolPoints.size(), 1u) << "a wall between atom and point keeps the atom";
  EXPECT_EQ(atoms[0]->patrolPoints.at(0)->getPosition(), engine::Vec2(50, 60));
}

// The names here have no folder, yet give the same kinds as the "IPhone/" names. Kind and id are
// separate: crystal3 gives kind 15 while its id attribute is 2.
TEST_F(LevelLoader, KeysTakeTheirKindFromThePictureName) {
  writeLevel("Adventures/1/1.1",
             "<key x=\"50\" y=\"50\" image=\"crystal3.png\" id=\"2\" angle=\"0\"/>"
             "<key x=\"90\" y=\"50\" image=\"crystal1.png\" id=\"0\" angle=\"45\"/>" +
                 std::string(kPlayer));
  LevelScene* layer = loadLayer("Adventures/1/1.1");
  const std::vector<Key*> keys = childrenOf<Key>(layer);
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[0]->keyKind, 15);
  EXPECT_EQ(keys[0]->keyId, 2);
  EXPECT_EQ(keys[0]->getZOrder(), 50);
  EXPECT_EQ(keys[1]->keyKind, 16);
}

TEST_F(LevelLoader, MissingAttributesAreLoggedByNameAndReadEmpty) {
  writeLevel("Adventures/1/1.1", std::string("<atom x=\"100\" y=\"100\"/>") + kPlayer);
  LevelScene* layer = loadLayer("Adventures/1/1.1");
  // The atom and the player both have x and y, so patrol is the one attribute reported, and it is
  // reported once.
  EXPECT_EQ(log.countContaining("XML missing attribute: patrol"), 1u);
  const std::vector<Atom*> atoms = childrenOf<Atom>(layer);
  ASSERT_EQ(atoms.size(), 1u);
  EXPECT_EQ(atoms[0]->patrolType, "");

  // Starts the counts for the second file from zero.
  log.clear();
  writeLevel("Adventures/1/1.2", "<player/>");
  bool loaded = false;
  layer = loadLayer("Adventures/1/1.2", &loaded);
  EXPECT_TRUE(loaded) << "an object without coordinates is still made";
  EXPECT_EQ(log.countContaining("XML missing attribute: x"), 1u);
  EXPECT_EQ(log.countContaining("XML missing attribute: y"), 1u);
  ASSERT_NE(layer->player, nullptr);
  EXPECT_NEAR(layer->player->body->GetPosition().x, 0.0f, 1e-6);
}

// Trouble is handled per element: a bad number reads as 0 and a missing picture drops that one
// object, while the rest of the file still loads.
TEST_F(LevelLoader, HostileValuesAndMissingPicturesAreSkippedWithALogLine) {
  writeLevel("Adventures/1/1.1",
             "<wall x=\"nan\" y=\"inf\" angle=\"0\" image=\"wall.png\"/>"
             "<wall x=\"10\" y=\"10\" angle=\"0\" image=\"no_such_wall.png\"/>"
             "<spaceObject x=\"1\" y=\"1\" scale=\"1\" image=\"no_such_planet.png\"/>"
             "<key x=\"1\" y=\"1\" image=\"no_such_key.png\" id=\"0\" angle=\"0\"/>"
             "<forcefield x=\"1\" y=\"1\" angle=\"0\" id=\"0\" image=\"no_such_field.png\"/>"
             "<walls color=\"\"/>"
             "<wall x=\"20\" y=\"20\" angle=\"0\" image=\"wall.png\"/>"
             "<player x=\"nan\" y=\"40\"/>");
  bool loaded = false;
  // The expected number of keys: the file's one key has no picture, so none is made. The type
  // matches size().
  const size_t before = 0;
  LevelScene* layer = loadLayer("Adventures/1/1.1", &loaded);
  ASSERT_TRUE(loaded);
  const std::vector<SpriteEX*> built = walls(layer);
  ASSERT_EQ(built.size(), 2u) << "the wall without a picture is skipped";
  EXPECT_EQ(built[0]->body->GetPosition(), b2Vec2(0.0f, 0.0f)) << "nan and inf read as 0";
  EXPECT_EQ(built[1]->getColor(), engine::Color3B(255, 255, 255)) << "an empty colour keeps white";
  EXPECT_TRUE(std::isfinite(layer->player->body->GetPosition().x));
  EXPECT_EQ(childrenOf<Key>(layer).size(), before);
  for (SpriteEX* sprite : childrenOf<SpriteEX>(layer)) EXPECT_NE(sprite, nullptr);
  // At least one line must name each missing picture; the exact number is left open because more
  // than one layer may report it.
  EXPECT_GE(log.countContaining("no_such_wall.png"), 1u);
  EXPECT_GE(log.countContaining("no_such_planet.png"), 1u);
  EXPECT_GE(log.countContaining("no_such_key.png"), 1u);
  EXPECT_GE(log.countContaining("no_such_field.png"), 1u);
}

// What decides success is whether a player was built, not whether the XML was sound: a file that
// breaks after its player still loads, and the root's name and the nesting depth do not matter.
TEST_F(LevelLoader, FailedLoads) {
  struct Case {
    const char* what;
    const char* bytes;  // null: no file at all
    bool loads;
  } cases[] = {
      {"missing file", nullptr, false},
      {"empty file", "", false},
      {"no player", "<adventure><walls color=\"#ffffff\"/><atom x=\"1\" y=\"1\" patrol=\"\"/></adventure>",
       false},
      {"not XML", "this is not a level", false},
      {"broken after the player",
       "<adventure>\n<player x=\"40\" y=\"40\"/>\n<atom x=\"1\" y=\"1\" patrol=\"\"/>\n<wall <<", true},
      {"other root and nesting", "<anything><color/><group><player x=\"4\" y=\"4\"/></group></anything>",
       true},
  };
  // Numbers the files from 1 in table order. The checks after the loop name 1.1 (the missing file)
  // and 5.1 (the broken one), so moving a case means changing those paths.
  int n = 0;
  for (const Case& c : cases) {
    const std::string path = "Adventures/9/" + std::to_string(++n) + ".1";
    // Written raw because the exact bytes matter here: the root element, the line breaks and the
    // broken ending are part of the case.
    if (c.bytes) writeRawLevel(path, c.bytes);
    // Starts as the opposite of the expected result, so a load that never sets the flag fails the
    // check.
    bool loaded = !c.loads;
    LevelScene* layer = loadLayer(path, &loaded);
    EXPECT_EQ(loaded, c.loads) << c.what;
    if (c.loads) {
      EXPECT_NE(layer->player, nullptr) << c.what;
    }
  }
  // What was built before a read error stays, and the reader's error is
  // logged with its line.
  EXPECT_GE(log.countContaining("currentLevel Adventures/9/1.1"), 1u);
  // The loop has already loaded 5.1 and logged its error once; without clearing, the count below
  // would be 2.
  log.clear();
  LevelScene* layer = loadLayer("Adventures/9/5.1");
  EXPECT_EQ(childrenOf<Atom>(layer).size(), 1u);
  EXPECT_EQ(log.countContaining("Level file Adventures/9/5.1.xml, line 4: "), 1u) << log.text();
}

// A file cut off after its player loads what stands before the cut, and says
// where the reading stopped.
TEST_F(LevelLoader, AFileCutShortSaysWhereTheReadingStopped) {
  writeRawLevel("Adventures/1/1.1",
                "<?xml version=\"1.0\"?>\n<level width=\"480\" height=\"320\">\n"
                "  <walls color=\"#30C8FF\"/>\n  <player x=\"60\" y=\"140\"/>\n");
  bool loaded = false;
  LevelScene* layer = loadLayer("Adventures/1/1.1", &loaded);
  EXPECT_TRUE(loaded);
  EXPECT_NE(layer->player, nullptr);
  EXPECT_EQ(log.countContaining("Level file Adventures/1/1.1.xml, line 4: "), 1u) << log.text();
  EXPECT_EQ(log.countContaining("the part is read only up to here"), 1u);
}

// Joins copies of an element with nothing between them; zero times gives an empty string.
std::string repeated(const std::string& element, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += element;
  return text;
}

// Files the loader refuses before building anything: the part is not
// started ("Failed to load level") and one line says why.
TEST_F(LevelLoader, HostileFilesAreRefusedBeforeAnythingIsBuilt) {
  const std::string wall = "<wall x=\"240\" y=\"160\" angle=\"0\" flipX=\"false\" image=\"wall_half.png\"/>";
  const std::string enemy =
      "<enemy x=\"240\" y=\"160\" id=\"1\" speed=\"1\" image=\"crystalStar.png\" flipX=\"false\" "
      "patrol=\"\"/>";
  const std::string portal = "<portal x=\"240\" y=\"160\" image=\"orbDot.png\" id=\"2\"/>";
  const std::string field = "<forcefield x=\"240\" y=\"160\" angle=\"0\" id=\"0\" image=\"forcefield.png\"/>";
  const std::string entity(50 * 1024, 'A');
  // The count cases go one over their limit: the root counts as well, so 1 level, 1 player and 399
  // walls make 401. The wall's 3.4e38 still fits in a float, so the rule for infinite values does
  // not catch it and the distance limit of 10000 has to.
  struct Case {
    const char* what;
    std::string bytes;
    const char* logged;  // a fragment of the refusal's log line
  } cases[] = {
      {"an entity referenced 2,000 times",
       "<?xml version=\"1.0\"?>\n<!DOCTYPE level [<!ENTITY e \"" + entity + "\">]>\n<level width=\"" +
           repeated("&e;", 2000) + "\"><player x=\"40\" y=\"40\"/></level>",
       "refused, line 2: a document type declaration (<!DOCTYPE level>)"},
      {"a document type alone",
       "<!DOCTYPE level SYSTEM \"level.dtd\">\n<level>" + std::string(kPlayer) + "</level>",
       "level files take no DTD or entities"},
      {"more elements than a part holds", "<level>" + std::string(kPlayer) + repeated(wall, 399) + "</level>",
       "refused: 401 elements (1 level, 1 player, 399 wall); a part holds at most 400"},
      {"too many enemies", "<level>" + std::string(kPlayer) + repeated(enemy, 13) + "</level>",
       "refused: 13 <enemy> elements; a part holds at most 12"},
      {"too many portals", "<level>" + std::string(kPlayer) + repeated(portal, 17) + "</level>",
       "refused: 17 <portal> elements; a part holds at most 16"},
      {"too many force fields", "<level>" + std::string(kPlayer) + repeated(field, 17) + "</level>",
       "refused: 17 <forcefield> elements; a part holds at most 16"},
      {"a wall far outside the design",
       "<level>\n" + std::string(kPlayer) +
           "\n<wall x=\"3.4e38\" y=\"0\" angle=\"0\" image=\"wall.png\"/></level>",
       "refused, line 3: a <wall> at x=\"3.4e38\", more than 10000 design points"},
      {"an enemy far outside the design",
       "<level>" + std::string(kPlayer) +
           "<enemy x=\"0\" y=\"2147483647\" id=\"1\" speed=\"1\" image=\"crystalStar.png\"/></level>",
       "a <enemy> at y=\"2147483647\""},
      {"a player far outside the design", "<level><player x=\"-10001\" y=\"40\"/></level>",
       "a <player> at x=\"-10001\""},
      {"a file larger than a level file can be",
       "<level>" + std::string(kPlayer) + "<!--" + std::string(1024 * 1024, '-').replace(0, 1, " ") +
           " --></level>",
       "cannot be read: too large to read"},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string path = "Adventures/8/" + std::to_string(++n) + ".1";
    writeRawLevel(path, c.bytes);
    // Each case expects its reason exactly once, so lines from earlier cases must not be counted.
    log.clear();
    bool loaded = true;
    LevelScene* layer = loadLayer(path, &loaded);
    EXPECT_FALSE(loaded) << c.what;
    // In the count cases the player comes before the surplus elements, so a null player shows that
    // the whole file is checked before building starts. This differs from a file that breaks
    // midway, which keeps what was built. The layer itself exists even when the load fails.
    EXPECT_EQ(layer->player, nullptr) << c.what << ": nothing is built";
    EXPECT_TRUE(childrenOf<SpriteEX>(layer).empty()) << c.what;
    EXPECT_EQ(log.countContaining(c.logged), 1u) << c.what << "\n" << log.text();
  }
}

// At the bounds a part still loads.
TEST_F(LevelLoader, APartAtTheBoundsLoads) {
  const std::string wall = "<wall x=\"240\" y=\"160\" angle=\"0\" flipX=\"false\" image=\"wall_half.png\"/>";
  // The elements passed add up to the 400 allowed: 1 player, 1 walls and 398 wall elements. The
  // last wall stands at exactly 10000 and -10000, so both limits must be inclusive.
  writeLevel("Adventures/1/1.1", std::string(kPlayer) + "<walls color=\"#ffffff\"/>" + repeated(wall, 397) +
                                     "<wall x=\"10000\" y=\"-10000\" angle=\"0\" image=\"wall.png\"/>");
  bool loaded = false;
  LevelScene* layer = loadLayer("Adventures/1/1.1", &loaded);
  EXPECT_TRUE(loaded) << log.text();
  // The 397 repeated walls plus the one at the far corner: none is dropped, although the repeated
  // ones share the same place.
  EXPECT_EQ(walls(layer).size(), 398u);
}

}  // namespace

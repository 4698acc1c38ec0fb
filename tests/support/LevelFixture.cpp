/*
 * Sets up levels for tests in two ways: from XML written to a scratch directory and loaded by the
 * game's own code, or by hand from an empty LevelScene with bodies placed one by one. Levels
 * written to the scratch directory are found because it is put on the search path. Hand-built
 * levels are advanced by frames, which drives the level and the actions directly instead of
 * ticking the director. Drawing and pixel checks need a window from useWindow first.
 */
#include "support/LevelFixture.h"

#include "app/DesignMetres.h"
#include "app/SQLiteDatabase.h"
#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/rendering/TextureCache.h"
#include "engine/system/Dialogs.h"
#include "physics/MyContactListener.h"

namespace leveltest {

void LevelFixture::SetUp() {
  GameFixture::SetUp();
  if (levelOptions.window) {
    useWindow(480, 320);
  } else {
    engine::FileUtils::shared().addSearchPath(levels_.path());
  }
  // Written after the window is set up, so these choices stand over anything that step stored in
  // GameData.
  GameData.CurrentWorld = levelOptions.zone;
  GameData.CurrentLevel = levelOptions.level;
  GameData.CurrentPart = levelOptions.part;
  GameData.GameMode = levelOptions.mode;
  GameData.SoundOn = levelOptions.soundOn;
}

void LevelFixture::TearDown() {
  // Pending saves must finish while the store and its directory still exist.
  if (GameData.Database) GameData.Database->WaitForPendingSaves();
  engine::Director::shared().resume();
  engine::setDialogBackend(nullptr);
  GameFixture::TearDown();
  // The base teardown has emptied the texture cache and detached it by now; the renderer then goes
  // before the target it draws on.
  renderer_.reset();
  target_.reset();
  engine::FileUtils::shared().clearSearchPaths();
}

void LevelFixture::useWindow(float width, float height) {
  setWindow(width, height);
  // Dropped before its target is replaced, since it holds that target's SDL renderer.
  renderer_.reset();
  target_ = std::make_unique<engine::OffscreenTarget>(static_cast<int>(width), static_cast<int>(height));
  engine::TextureCache::shared().removeAll();
  engine::TextureCache::shared().setRenderer(target_->sdlRenderer());
  renderer_ = std::make_unique<engine::Renderer>(target_->sdlRenderer(), engine::Size(width, height), 1.0f);
  GameData.setDeviceSize(engine::Size(width, height));
  engine::FileUtils::shared().clearSearchPaths();
  engine::FileUtils::shared().addSearchPath(levels_.path());
}

void LevelFixture::useScale(float scale) {
  GameData.Scale = scale;
  GameData.PtmRatio = kDesignPointsPerMetre * scale;
  // Exactly 2.0 still takes the phone's resources; only a larger scale takes the tablet's.
  GameData.ResourceDir = scale > 2.0f ? "IPad/" : "IPhone/";
}

void LevelFixture::writeLevel(const std::string& path, const std::string& elements) {
  levels_.write(path + ".xml", "<?xml version=\"1.0\"?>\n<adventure>\n" + elements + "\n</adventure>\n");
}

void LevelFixture::writeRawLevel(const std::string& path, const std::string& bytes) {
  levels_.write(path + ".xml", bytes);
}

LevelScene* LevelFixture::loadLayer(const std::string& path, bool* loaded) {
  LevelScene* layer = LevelScene::create();
  scene()->addChild(layer);
  layer->levelPath = path;
  layer->contactListener = new MyContactListener();
  // The listener is in place before loadXML creates any bodies.
  layer->world->SetContactListener(layer->contactListener);
  const bool ok = layer->loadXML();
  if (loaded) *loaded = ok;
  return layer;
}

LevelScene* LevelFixture::startLevel(const std::string& path) {
  engine::Scene* built = LevelScene::scene(path);
  if (!built) return nullptr;
  engine::Director::shared().runWithScene(built);
  // Null when the scene has no child with that tag or the child is not a LevelScene.
  return dynamic_cast<LevelScene*>(built->getChildByTag(LevelScene::kLevelLayerTag));
}

void LevelFixture::drawWindow() {
  renderer_->beginFrame(engine::Color4B(0, 0, 0, 255));
  if (engine::Scene* running = engine::Director::shared().getRunningScene())
    running->visit(*renderer_, engine::AffineTransform::identity());
  renderer_->endFrame();
}

engine::Color4B LevelFixture::pixel(float x, float y) {
  const int h = target_->height();
  // Points count from the bottom, pixel rows from the top: in a 320-high window y = 0 reads row
  // 319 and y = 319 reads row 0.
  return renderer_->readPixel(static_cast<int>(x), h - 1 - static_cast<int>(y));
}

int LevelFixture::plays(const std::string& sound) {
  int count = 0;
  for (const auto& play : engine::AudioEngine::shared().effectLog())
    if (play.path == sound) ++count;
  return count;
}

void HandBuiltLevel::SetUp() {
  LevelFixture::SetUp();
  GameData.Atoms = 0;  // nothing to spend: what a test's objects give is all there is
  newLevel();
}

void HandBuiltLevel::newLevel() {
  if (level) level->removeFromParent();
  level = LevelScene::create();
  ASSERT_NE(level, nullptr);
  scene()->addChild(level, levelOptions.levelZ, levelOptions.levelTag);
  level->contactListener = new MyContactListener();
  level->world->SetContactListener(level->contactListener);
  // From here on, plays counts only sounds of the new level.
  engine::AudioEngine::shared().clearEffectLog();
}

Player* HandBuiltLevel::placePlayer(float x, float y) {
  Player* player = Player::initPlayer();
  if (!player) return nullptr;
  level->addChild(player, levelOptions.playerZ);
  player->add(level, x, y);
  level->player = player;
  return player;
}

// Centre and half are in points and are divided by PtmRatio for the physics world. Half is
// measured from the centre, so 16 by 16 gives a box 32 points wide and high.
void HandBuiltLevel::addBoxBody(SpriteEX* sprite, engine::Vec2 centre, engine::Vec2 half, uint16_t category,
                                uint16_t mask, b2BodyType type) {
  b2BodyDef def;
  def.type = type;
  def.position.Set(centre.x / GameData.PtmRatio, centre.y / GameData.PtmRatio);
  // This link lets SpriteEX::fromBody find the sprite again, which syncNodes relies on.
  def.userData.pointer = sprite->bodyUserData();
  sprite->body = level->world->CreateBody(&def);
  b2PolygonShape box;
  box.SetAsBox(half.x / GameData.PtmRatio, half.y / GameData.PtmRatio);
  b2FixtureDef fixture;
  fixture.shape = &box;
  fixture.density = 1.0f;
  fixture.filter.categoryBits = category;
  fixture.filter.maskBits = mask;
  sprite->body->CreateFixture(&fixture);
  sprite->setPosition(centre);
}

// Moves each sprite to its body's position, turning metres back into points. Bodies without a
// sprite are skipped, and rotation is not copied.
void HandBuiltLevel::syncNodes() {
  for (b2Body* body = level->world->GetBodyList(); body; body = body->GetNext()) {
    if (SpriteEX* sprite = SpriteEX::fromBody(body))
      sprite->setPosition(body->GetPosition().x * GameData.PtmRatio,
                          body->GetPosition().y * GameData.PtmRatio);
  }
}

void HandBuiltLevel::frames(int count) {
  for (int i = 0; i < count; ++i) {
    // Clears a pause before each step so the level keeps running, but leaves the flag alone once
    // the level is ending.
    if (!level->isEnding()) level->paused = false;
    level->update(static_cast<float>(kFrame));
    stepActions(1);
  }
}

Player* LevelWithPlayer::addPlayer(float x, float y) {
  player = placePlayer(x, y);
  // A null player is reported but still returned, so the caller must be ready for it.
  EXPECT_NE(player, nullptr);
  syncNodes();
  return player;
}

}  // namespace leveltest

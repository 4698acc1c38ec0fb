// Building a level scene and starting its part: the HUD, the counters of the
// store, the file, the music, the star background and the tutorial texts.
#include <algorithm>

#include "app/GameData.h"
#include "app/GameMode.h"
#include "app/LevelAtoms.h"
#include "app/SQLiteDatabase.h"
#include "characters/Player.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/director/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/system/Dialogs.h"
#include "engine/text/Label.h"
#include "level/LevelHud.h"
#include "level/LevelScene.h"
#include "physics/MyContactListener.h"

namespace {

constexpr int kStarZ = -2;
constexpr int kStarMaxOpacity = 75;

void countPlay(const std::string& key) {
  if (!GameData.Database) return;
  // Read and raised in one transaction: a failed read never becomes a count of 1.
  GameData.Database->AddToVarAsInt(key, 1);
}

}  // namespace

// The layer goes on the scene before the sliders are added, since addSlider builds on the layer's
// parent, and the HUD is built before loadSettings, which looks up its buttons and level name by
// tag. The play counts are raised even when the level fails to load.
engine::Scene* LevelScene::scene(const std::string& path) {
  engine::Scene* scene = engine::Scene::create();
  LevelScene* layer = create();
  if (!scene || !layer) return nullptr;
  layer->levelPath = path;
  scene->addChild(layer, kLevelLayerZ, kLevelLayerTag);

  LevelHud::buildTop(scene, layer);
  layer->addGameSpeedSlider();
  layer->addMusicSlider();
  layer->addSoundFXSlider();
  LevelHud::buildPowerUps(scene, layer);

  layer->loadSettings();

  countPlay("levels_played");
  countPlay(CGameData::string_format("%d.%d.%d_played", GameData.GameMode, GameData.CurrentWorld,
                                     GameData.CurrentLevel));
  return scene;
}

// Half of what the window's longer side has beyond 480 design points. A 1136 x 640 window at scale
// 2 gives (1136 - 960) / 2 = 88; a longer side below the design width gives a negative offset.
int LevelScene::centringOffset(engine::Size windowSize, float scale) {
  const int longSide = static_cast<int>(std::max(windowSize.width, windowSize.height));
  const int design = static_cast<int>(480 * scale);
  return (longSide - design) / 2;
}

void LevelScene::loadSettings() {
  paused = true;
  GameData.KeysTotal = 0;
  GameData.KeysCollected = 0;
  GameData.InnerKeysTotal = 0;
  GameData.InnerKeysCollected = 0;
  // Atoms from earlier parts carry over; only the first part starts the sum afresh.
  if (GameData.CurrentPart == 1) GameData.PreviousAtoms = 0;
  GameData.LevelAtoms = 0;
  GameData.Unseen = true;

  winSize = engine::Director::shared().getWinSize();

  contactListener = new MyContactListener();
  // Box2D keeps only this pointer and does not delete the listener, so it has to stay alive as
  // long as the world can step.
  world->SetContactListener(contactListener);

  // On failure paused stays true and scheduleUpdate is not reached, so this method starts no
  // updates for a level that did not load.
  if (!loadXML()) {
    loaded_ = false;
    // Nothing on the HUD acts now; the back key leads out.
    for (int tag : {LevelHud::kPauseButtonTag, LevelHud::kPowerUpButtonTag}) {
      if (auto* menu = dynamic_cast<engine::Layer*>(hudNode(tag))) menu->setTouchEnabled(false);
    }
    engine::showMessageBox("Failed to load level", "Error");
    return;
  }
  loaded_ = true;

  // Runs before the layer is moved at the end of this method and allows for that move itself.
  addStars(kStarMaxOpacity);
  if (auto* name = dynamic_cast<engine::LabelBMFont*>(hudNode(LevelHud::kLevelNameTag)))
    name->setString(CGameData::string_format("%d.%d", GameData.CurrentWorld, GameData.CurrentLevel));

  engine::AudioEngine& audio = engine::AudioEngine::shared();
  if (!GameData.MusicOn) {
    audio.setBackgroundMusicVolume(0.0f);
    // The menu's track, muted, must not carry on into the level: the music
    // slider would make it audible here.
    audio.stopBackgroundMusic();
  } else {
    audio.setBackgroundMusicVolume(GameData.MusicVolume);
    audio.playBackgroundMusic(GameData.LevelMusic, true);
  }

  loadInLevelInstructions();

  paused = false;
  scheduleUpdate();
  GameData.LevelTime = 0;

  const int offset = centringOffset(winSize, GameData.Scale);
  // The offset is added to the current position, so running this method twice on one layer would
  // shift it twice.
  setPosition(getPosition().x + offset, getPosition().y);
}

// The sum over the parts so far, capped so that the counter cannot go past its full count.
int LevelScene::shownAtoms() {
  return std::min(GameData.LevelAtoms + GameData.PreviousAtoms, kAtomsPerLevel);
}

void LevelScene::updateDisplayInfo() {
  // The text changes only with the count; formatting it every frame cost
  // more than all the rest of the HUD.
  const int shown = shownAtoms();
  if (shown == shownAtomCount_) return;
  auto* counter = dynamic_cast<engine::LabelBMFont*>(hudNode(LevelHud::kAtomCounterTag));
  if (!counter) return;
  counter->setString(CGameData::string_format("%d/3", shown));
  // Noted only once the label has taken the text; while the label is absent the next call tries
  // again.
  shownAtomCount_ = shown;
}

void LevelScene::flashAtomCounter() {
  for (int tag : {LevelHud::kAtomCounterTag, LevelHud::kAtomIconTag}) {
    engine::Node* node = hudNode(tag);
    if (!node) continue;
    // A new flash takes over from one still running.
    node->stopAllActions();
    node->runAction(engine::Sequence::create({engine::FadeTo::create(0.5, 255), engine::DelayTime::create(3.0),
                                              engine::FadeTo::create(2.0, LevelHud::kRestingOpacity)}));
  }
}

void LevelScene::addStars(int maxOpacity) {
  const float s = GameData.Scale;
  const float W = winSize.width, H = winSize.height;
  // For example, 960 x 640 at scale 2: 614400 / 32 = 19200, and divided by 150 that gives 128
  // stars.
  const int count = static_cast<int>((W * H / 32) / (s * 75));
  const int spanX = static_cast<int>(W) - static_cast<int>(20 * s);
  const int spanY = static_cast<int>(H) - static_cast<int>(10 * s);
  // The spans are the divisors of the remainders below, so zero has to be turned away here.
  if (count <= 0 || spanX <= 0 || spanY <= 0) return;
  // The layer is shifted to centre the level; the stars fill the window.
  const int shift = static_cast<int>(getPosition().x) + centringOffset(winSize, s);
  engine::Random& random = engine::Random::shared();
  for (int i = 0; i < count; ++i) {
    // One random number gives place, size and opacity, so these are not independent of each other.
    const uint32_t r = random.next();
    const int x = static_cast<int>(10 * s + static_cast<float>(r % static_cast<uint32_t>(spanX))) - shift;
    const int y = static_cast<int>(10 * s + static_cast<float>(r % static_cast<uint32_t>(spanY)));
    const int k = static_cast<int>(r % 7) + 1;
    engine::Sprite* star = engine::Sprite::create(GameData.getResourcePath("star.png"));
    if (!star) return;
    star->setPosition(static_cast<float>(x), static_cast<float>(y));
    star->setScale(k * 0.1f);
    // The factor runs from 0.4 to 1.1, so a maximum of 75 gives opacities from 30 to 82. The mask
    // wraps instead of clamping, so maxOpacity has to stay at 232 or lower: 232 * 1.1 is 255.2,
    // cut to 255.
    star->setOpacity(static_cast<uint8_t>(static_cast<int>(maxOpacity * ((r & 7) + 4) * 0.1) & 255));
    addChild(star, kStarZ);
  }
}

// x and y are design points in the layer, multiplied by Scale here. The result is null when the
// label cannot be made, so callers test it before they add actions.
engine::LabelBMFont* LevelScene::addLabel(const std::string& text, float x, float y) {
  engine::LabelBMFont* label = engine::LabelBMFont::create(text, GameData.GetFontPath(eFontSmall));
  if (!label) return nullptr;
  const float s = GameData.Scale;
  label->setPosition(x * s, y * s);
  addChild(label, kTutorialLabelZ, kTutorialLabelTag);
  return label;
}

// Shown for `wait` seconds, then faded over three; with a wait of 2 the text is gone after 5
// seconds. The label itself stays on the layer, fully transparent.
void LevelScene::addFadingLabel(const std::string& text, float x, float y, double wait) {
  if (engine::LabelBMFont* label = addLabel(text, x, y))
    label->runAction(engine::Sequence::create({engine::DelayTime::create(wait), engine::FadeOut::create(3.0)}));
}

void LevelScene::loadInLevelInstructions() {
  const int zone = GameData.CurrentWorld, level = GameData.CurrentLevel;
  auto is = [zone, level](int z, int l) { return zone == z && level == l; };
  if (is(1, 1)) {
    addFadingLabel("Touch to move Orb", 200, 200, 2.0);
    // Shares its place with the first text, which has faded out at 2 + 3 = 5 seconds. This one
    // starts then, is full at 6, holds until 8 and is gone at 11.
    if (engine::LabelBMFont* later = addLabel("Collect key to open exit", 200, 200)) {
      later->setOpacity(0);
      later->runAction(engine::Sequence::create({engine::DelayTime::create(5.0), engine::FadeIn::create(1.0),
                                                 engine::DelayTime::create(2.0), engine::FadeOut::create(3.0)}));
    }
    if (player) {
      if (engine::Sprite* hand = engine::Sprite::create(GameData.getResourcePath("hand.png"))) {
        const float s = GameData.Scale;
        // Where the orb shows once the first frame has put it on its body.
        const engine::Vec2 p = player->body ? engine::Vec2(player->body->GetPosition().x * GameData.PtmRatio,
                                                           player->body->GetPosition().y * GameData.PtmRatio)
                                            : player->getPosition();
        hand->setPosition(p.x + 305 * s, p.y + 40 * s);
        hand->setOpacity(50);
        addChild(hand, kTutorialHandZ);
        // Gone at 4.5 seconds, just before the second text begins at 5.
        hand->runAction(engine::Sequence::create({engine::DelayTime::create(4.5), engine::Hide::create()}));
      }
    }
  } else if (is(1, 2)) {
    addFadingLabel("Watch out for enemy Orbs!", 200, 200, 2.0);
  } else if (is(1, 3)) {
    addFadingLabel("Click the powerup button", 325, 110, 3.0);
    addFadingLabel("below to use powerups", 320, 80, 3.0);
  } else if (is(1, 5)) {
    addFadingLabel("Try letting some enemies chase you", 240, 200, 2.0);
  } else if (is(2, 13)) {
    addFadingLabel("Use the green portal", 240, 204, 2.0);
  } else if (is(3, 2)) {
    addFadingLabel(GameData.GameMode == kGameModeEasy ? "Avoid getting trapped by forcefields"
                                                      : "Don't touch active forcefields",
                   240, 204, 2.0);
  } else if (is(3, 5)) {
    addFadingLabel("Forcefields can destroy some enemies", 240, 204, 2.0);
  } else if (is(4, 2)) {
    addFadingLabel("Use the buttons to open and close doors", 240, 204, 2.0);
  }
}

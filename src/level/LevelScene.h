#pragma once
// The layer a level part is played on. It owns the part's Box2D world and its
// contact listener, steps the world every frame, puts every body's sprite on
// its body and runs its OnTick, keeps the level clock, and answers the calls
// level objects make when something happens (an atom collected, a key group
// complete, a switch touched, a portal entered, the part left or lost).
//
// A level scene is built only by LevelScene::scene(path): the layer (tag 1,
// z 5) plus the HUD around it. Level objects are children of the layer; the
// loader hands each of them the layer as their LevelContext, all of the level
// they may use.
#include <box2d/box2d.h>

#include <string>
#include <vector>

#include "dots/PathPulse.h"
#include "dots/SparkTrail.h"
#include "engine/core/Geometry.h"
#include "engine/nodes/Factory.h"
#include "engine/nodes/Layer.h"
#include "engine/rendering/Texture.h"
#include "levelapi/LevelContext.h"

namespace engine {
class LabelBMFont;
class Scene;
class Sprite;
}  // namespace engine

class MyContactListener;
class Player;
class Portal;
class SpriteEX;
class ValueSlider;

class LevelScene : public engine::Layer, public LevelContext {
 public:
  // Node tags of the scene and the HUD that other code finds again.
  static constexpr int kLevelLayerTag = 1;
  static constexpr int kLevelLayerZ = 5;
  static constexpr int kTutorialLabelTag = 333;
  static constexpr int kTutorialLabelZ = 999;
  static constexpr int kOverlayTag = 999;
  // The tutorial hand of level 1.1: above the level, below a menu's dimming
  // overlay (added at z kOverlayTag).
  static constexpr int kTutorialHandZ = kOverlayTag - 1;

  // Construct + initialise (world, key pad), autoreleased; null on failure.
  static LevelScene* create();
  // The whole level scene for one part: the layer, the HUD, and the level
  // start (file loaded, music, update scheduled). `path` is the part's file
  // without ".xml", e.g. "Adventures/2/5.1".
  static engine::Scene* scene(const std::string& path);

  ~LevelScene() override;

  // ---- level state (objects reach it only through their LevelContext) ----
  b2World* world = nullptr;                        // owned
  MyContactListener* contactListener = nullptr;    // owned
  bool paused = true;                              // the frame update does nothing
  Player* player = nullptr;                        // set by the loader; a child of the layer
  std::string levelPath;                           // the part's file without ".xml"
  engine::Color3B wallColour{255, 255, 255};       // tint of walls, set by the `walls` element
  engine::Size winSize;                            // the window size, kept at level start

  // The trail every spark the orb lays drifts on, and the pulse of the path
  // dots it has still to eat. Each runs on a node of the layer, started on
  // first use and again after the layer's child actions were stopped. Never
  // null.
  SparkTrail* sparkTrail() override;
  PathPulse* pathPulse() override;
  // The sparks' picture, looked up once a level and held while it lives;
  // null when it cannot be loaded.
  engine::Texture* sparkPicture() override;

  // True once the part is over (completed, changed or restarting): the layer
  // only waits for its scene to be replaced.
  bool isEnding() const { return ending_; }
  // False after a failed load: the level never starts and only the back key acts.
  bool isLoaded() const { return loaded_; }

  // ---- called by level objects (their LevelContext) ----
  b2World* physicsWorld() override { return world; }
  LevelPlayer* playerOrb() override;
  Player* chasedPlayer() override { return player; }
  void addToLayer(engine::Node* piece, int z) override { addChild(piece, z); }
  // An atom was picked up (LevelAtoms already counts it).
  void onAtomCollected() override;
  // Every key of group `id` is collected: opens every door of that id.
  void keyCollected(int id) override;
  // A switch of `id` was touched: toggles every door and switch of that id.
  void innerKeyTouched(int id) override;
  // The partner of `entry` (same id, other position), or `entry` itself.
  Portal* getExitPortal(Portal* entry) override;
  // The player is leaving through a door: the layer stops taking touches.
  void disableTouches() override { setTouchEnabled(false); }
  // The player left through the exit door.
  void OnLevelComplete() override;
  // The player left through an inner door; CurrentPart is already the next part.
  void OnLevelChange() override;
  // Restarts the level from its first part (player gone, or the reload button).
  void reset();
  // Takes `sprite`'s body out of the world and forgets it (`body` null). Not
  // while the world is stepping: contact hooks defer this to their OnTick.
  void destroyBody(SpriteEX* sprite) override;

  // A small-font tutorial text at design position (x, y) on the layer, z 999,
  // tag 333. Null when the font cannot be loaded.
  engine::LabelBMFont* addLabel(const std::string& text, float x, float y);

  // ---- level file ----
  // Reads the part's file (levelPath + ".xml", through levelformat/PartFile.h)
  // and builds its objects into the layer. False when the file cannot be
  // read or is refused, or holds no player.
  bool loadXML();
  void addWall(float x, float y, const std::string& image, float angle, bool flipX);
  void addSpaceBody(float x, float y, float scale, const std::string& imagePath, float angle);
  // "#rrggbb"; text shorter than 7 characters keeps white.
  static engine::Color3B colorWithHexString(const std::string& text);
  static engine::Color3B colorWithHex(unsigned value);

  // ---- level start and HUD ----
  // The start of a part: counters, listener, file, stars, music, texts, update.
  void loadSettings();
  // The atom counter "%d/3".
  void updateDisplayInfo();
  void togglePause();
  void onPause(engine::Ref* sender);
  void onMenu(engine::Ref* sender);
  void onRestart(engine::Ref* sender);
  void onPowerUp(engine::Ref* sender);
  void onSpeedBoost(engine::Ref* sender);
  void onFreeze(engine::Ref* sender);
  void onSlowTime(engine::Ref* sender);
  void ResetPowerUp(engine::Node* node, engine::Node* icon);
  void addStars(int maxOpacity);
  void loadInLevelInstructions();
  // The level layer's horizontal offset that centres a 480-point-wide level.
  static int centringOffset(engine::Size windowSize, float scale);

  // ---- the frame and input ----
  void update(float dt) override;
  void touchesBegan(const engine::TouchSet& touches) override;
  void touchesMoved(const engine::TouchSet& touches) override;
  void touchesEnded(const engine::TouchSet& touches) override;
  void touchesCancelled(const engine::TouchSet& touches) override;
  void keyBackClicked() override;

  // The pause menu's sliders, made on the layer's scene (not on the shifted
  // layer), hidden until the menu opens.
  void addGameSpeedSlider();
  void addMusicSlider();
  void addSoundFXSlider();

 protected:
  friend struct engine::FactoryAccess;
  LevelScene();
  bool init();

 private:
  void checkCollisions();
  void updateBodies();
  void stopChildActions();
  // Fades to `next` and resumes the director (the pause menu pauses it).
  void leaveFor(engine::Scene* next);
  // The event's touch point in the scene's coordinates, and in the layer's.
  engine::Vec2 touchPoint(const engine::TouchSet& touches) const;
  engine::Vec2 toLevel(engine::Vec2 scenePoint) const;
  bool takesTouches() const;
  void offerToSliders(engine::Vec2 point);
  void addSlider(ValueSlider*& slot, int kind);
  void updateSlider(engine::Vec2 point);
  void updateMusicSlider(engine::Vec2 point);
  void updateSoundFXSlider(engine::Vec2 point);
  void saveSliderSettings();
  void releaseSliders();
  static int shownAtoms();
  void flashAtomCounter();
  void addFadingLabel(const std::string& text, float x, float y, double wait);
  engine::Node* hudNode(int tag) const;
  void showSliders(bool shown);
  void addOverlay();
  void removeOverlay();
  bool menusAct() const;
  bool startPowerUp();
  void finishPowerUpStart(int iconTag);
  template <typename Visit>
  void forEachEnemy(Visit visit);

  struct TickEntry {
    SpriteEX* sprite;
    b2Body* body;
  };

  std::vector<TickEntry> tickList_;
  template <typename Driver>
  Driver* runningDriver(Driver*& held);
  engine::Node* driversNode_ = nullptr;  // a child of the layer
  SparkTrail* sparkTrail_ = nullptr;     // held
  PathPulse* pathPulse_ = nullptr;       // held
  engine::Texture* sparkPicture_ = nullptr;  // held
  int shownAtomCount_ = -1;                 // what the HUD's counter says, -1 before it was set
  bool ending_ = false;
  bool loaded_ = false;
  ValueSlider* gameSpeedSlider_ = nullptr;
  ValueSlider* musicSlider_ = nullptr;
  ValueSlider* soundFXSlider_ = nullptr;
};

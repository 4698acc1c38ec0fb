#pragma once
// The settings screen: game speed, music and sound volume sliders, music and
// sound switches, the reward-service switch and a reset of all stored game
// data behind a confirmation. Leads back to the zone menu.
#include "engine/nodes/Factory.h"
#include "engine/nodes/Layer.h"

namespace engine {
class LabelBMFont;
class MenuItemSprite;
class Ref;
class Scene;
}  // namespace engine

class ValueSlider;

class SettingsScene : public engine::Layer {
 public:
  static constexpr const char* kResetYes = "event_message_reset_yes";
  static constexpr const char* kResetNo = "event_message_reset_no";
  static constexpr const char* kResetMessage = "Resetting game data will lose all game progress. Are you sure?";
  static constexpr const char* kResetTitle = "Reset Game Data?";

  static engine::Scene* scene();
  static SettingsScene* create();
  ~SettingsScene() override;

  void onBack(engine::Ref* sender);
  void onMusicMute(engine::Ref* sender);
  void onSoundFXMute(engine::Ref* sender);
  void onReset(engine::Ref* sender);
  void onRewards(engine::Ref* sender);
  void OnResetYes(engine::Ref* object);
  void OnResetNo(engine::Ref* object);
  // Empties the store, then the zone menu.
  void ResetDB();

  void addGameSpeedSlider();
  void addMusicSlider();
  void addSoundFXSlider();
  void updateSlider(engine::Vec2 point);
  void updateMusicSlider(engine::Vec2 point);
  void updateSoundFXSlider(engine::Vec2 point);
  void saveSliderSettings();

  bool touchBegan(engine::Touch* touch) override;
  void touchMoved(engine::Touch* touch) override;
  void touchEnded(engine::Touch* touch) override;
  void touchCancelled(engine::Touch* touch) override;
  void keyBackClicked() override;

  engine::MenuItemSprite* getMusicButton() const { return musicButton; }
  engine::MenuItemSprite* getSoundButton() const { return soundButton; }
  engine::MenuItemSprite* getRewardButton() const { return rewardButton; }
  engine::LabelBMFont* getRewardLabel() const { return rewardLabel; }
  ValueSlider* getSlider(int index) const { return sliders_[index]; }

 private:
  friend struct engine::FactoryAccess;
  SettingsScene();
  bool init();
  void addSwitch(engine::MenuItemSprite*& button, bool on, const char* onPicture, const char* offPicture,
                 engine::Vec2 at, void (SettingsScene::*handler)(engine::Ref*));
  void addRewardButton();
  void addBottomMenu();
  void addSlider(int index, int kind);
  void offer(engine::Touch* touch);
  // Shows `picture` as both states of a switch.
  static void showSwitch(engine::MenuItemSprite* button, const char* picture);

  engine::MenuItemSprite* musicButton = nullptr;   // children of their menus
  engine::MenuItemSprite* soundButton = nullptr;
  engine::MenuItemSprite* rewardButton = nullptr;
  engine::LabelBMFont* rewardLabel = nullptr;
  ValueSlider* sliders_[3] = {nullptr, nullptr, nullptr};  // retained
};

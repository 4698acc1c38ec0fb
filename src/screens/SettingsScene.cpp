/*
 * Lets the player change speed, volumes, sound switches and rewards, and reset the stored data.
 * init() builds the controls, whose handlers write to GameData or its database and then update the
 * pictures or the label. Touches on the layer go to the sliders, and the settings are saved when
 * the finger lifts. A reset runs from the dialog through a notification to OnResetYes() and then
 * ResetDB(). The layer holds references to its sliders and registrations with the notification
 * centre, and the destructor gives both up.
 */
#include "screens/SettingsScene.h"

#include <vector>

#include "app/GameData.h"
#include "app/PlatformDialog.h"
#include "app/SQLiteDatabase.h"
#include "app/ScreenFlow.h"
#include "app/ScreenTransition.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/NotificationCenter.h"
#include "engine/director/Director.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/text/Label.h"
#include "level/ValueSlider.h"
#include "screens/MenuMusic.h"
#include "screens/ScreenButtons.h"
#include "screens/ScreenTitle.h"
#include "screens/StarField.h"

namespace {

constexpr engine::Color3B kRewardDisabled{150, 150, 150};
// Positions in sliders_, separate from ValueSlider::Kind, which tells a slider what it controls.
enum SliderIndex { kGameSpeedSlider, kMusicSlider, kSoundSlider };

engine::Size window() { return engine::Director::shared().getWinSize(); }

const char* rewardText(bool on) { return on ? "Kiip On" : "Kiip Off"; }

}  // namespace

engine::Scene* SettingsScene::scene() { return engine::sceneWith(create()); }

SettingsScene* SettingsScene::create() { return engine::createInitialised<SettingsScene>(); }

// The reset dialog is given these same two names, and its answer arrives here as a notification.
SettingsScene::SettingsScene() {
  engine::NotificationCenter& centre = engine::NotificationCenter::shared();
  centre.addObserver(this, kResetYes, [this](engine::Ref* object) { OnResetYes(object); });
  centre.addObserver(this, kResetNo, [this](engine::Ref* object) { OnResetNo(object); });
}

SettingsScene::~SettingsScene() {
  // The observers' lambdas hold a plain this, so they must be gone before the object is.
  engine::NotificationCenter::shared().removeAllObservers(this);
  for (ValueSlider*& slider : sliders_) {
    // Balances the retain in addSlider.
    if (slider) slider->release();
    slider = nullptr;
  }
}

bool SettingsScene::init() {
  const engine::Size win = window();
  const float s = GameData.Scale;
  // One-by-one mode hands the layer single touches through touchBegan and its companions, and
  // swallowing keeps a claimed touch from layers behind this one.
  setTouchMode(TouchMode::OneByOne);
  setTouchPriority(0);
  setSwallowsTouches(true);
  setTouchEnabled(true);
  setKeypadEnabled(true);

  addStars(this);
  playMenuMusic(kMenuTrack);

  addScreenTitle(this, "Settings", ScreenTitlePlace::kTop);
  addGalaxyBackdrop(this);
  if (engine::Sprite* panel = tintedSprite("rewardSign.png")) {
    panel->setPosition(win.width / 2, win.height / 2 + 2 * s);
    addChild(panel, 0);
  }

  addGameSpeedSlider();
  addMusicSlider();
  addSoundFXSlider();
  addRewardButton();
  addBottomMenu();
  return true;
}

// Makes a two-picture switch in a menu of its own. The button parameter is a reference to the
// member, so showSwitch can find the item later; if the picture fails to load, the member is null
// and showSwitch does nothing.
void SettingsScene::addSwitch(engine::MenuItemSprite*& button, bool on, const char* onPicture,
                              const char* offPicture, engine::Vec2 at,
                              void (SettingsScene::*handler)(engine::Ref*)) {
  button = imageButton(on ? onPicture : offPicture, [this, handler](engine::MenuItem* b) { (this->*handler)(b); });
  if (!button) return;
  engine::Menu* menu = engine::Menu::create({button});
  menu->setPosition(at);
  addChild(menu, 0);
}

// Creates the slider of the given kind and files it under index, one of the SliderIndex values.
// The kind is passed as an int and cast back here.
void SettingsScene::addSlider(int index, int kind) {
  ValueSlider* slider = ValueSlider::create(
      this, ValueSlider::settingsLayout(static_cast<ValueSlider::Kind>(kind), window(), GameData.Scale));
  if (!slider) return;
  // Keeps the slider alive for as long as sliders_ points to it, until the destructor releases it.
  slider->retain();
  // A volume slider that switches music or sound on shows it on its switch.
  slider->onSwitchedOn = [this](ValueSlider::Kind switched) {
    if (switched == ValueSlider::Kind::MusicVolume) showSwitch(musicButton, "music_on.png");
    if (switched == ValueSlider::Kind::SoundVolume) showSwitch(soundButton, "sound_on.png");
  };
  sliders_[index] = slider;
}

void SettingsScene::addGameSpeedSlider() {
  addSlider(kGameSpeedSlider, static_cast<int>(ValueSlider::Kind::GameSpeed));
}

// The switch starts with the picture that matches the saved state, and its slider takes its place
// from settingsLayout. addSoundFXSlider does the same 50 scaled points lower.
void SettingsScene::addMusicSlider() {
  const engine::Size win = window();
  const float s = GameData.Scale;
  addSwitch(musicButton, GameData.get_MusicOn(), "music_on.png", "music_off.png",
            {win.width / 2 - 155 * s, win.height / 2 + 70 * s}, &SettingsScene::onMusicMute);
  addSlider(kMusicSlider, static_cast<int>(ValueSlider::Kind::MusicVolume));
}

void SettingsScene::addSoundFXSlider() {
  const engine::Size win = window();
  const float s = GameData.Scale;
  addSwitch(soundButton, GameData.get_SoundOn(), "sound_on.png", "sound_off.png",
            {win.width / 2 - 155 * s, win.height / 2 + 20 * s}, &SettingsScene::onSoundFXMute);
  addSlider(kSoundSlider, static_cast<int>(ValueSlider::Kind::SoundVolume));
}

void SettingsScene::addRewardButton() {
  const engine::Size win = window();
  const float s = GameData.Scale;
  engine::Sprite* normal = tintedSprite("no_ads_button.png", kScreenCyan);
  engine::Sprite* pressed = tintedSprite("no_ads_button.png", kPressedGreen);
  engine::Sprite* disabled = tintedSprite("no_ads_button.png", kRewardDisabled);
  if (!normal || !pressed || !disabled) return;
  rewardButton =
      engine::MenuItemSprite::create(normal, pressed, disabled, [this](engine::MenuItem* b) { onRewards(b); });
  // The first text comes from the stored value, and false is assumed when nothing is stored yet.
  rewardLabel = engine::LabelBMFont::create(rewardText(GameData.Database->GetVarAsBool("kiip_enabled", false)),
                                            GameData.GetFontPath(eFontSmall));
  if (rewardLabel) {
    rewardLabel->setPosition(44 * s, 20 * s);
    rewardButton->addChild(rewardLabel, 3);
  }
  engine::Menu* menu = engine::Menu::create({rewardButton});
  menu->setPosition(win.width / 2 - 130 * s, win.height / 2 - 70 * s);
  addChild(menu, 3);
}

void SettingsScene::addBottomMenu() {
  const engine::Size win = window();
  const float s = GameData.Scale;
  std::vector<engine::MenuItem*> buttons;
  if (engine::MenuItem* back = imageButton("menu.png", [this](engine::MenuItem* b) { onBack(b); }))
    buttons.push_back(back);
  if (engine::MenuItem* reset = imageButton("reload.png", [this](engine::MenuItem* b) { onReset(b); }))
    buttons.push_back(reset);
  engine::Menu* menu = engine::Menu::createWithArray(buttons);
  menu->alignItemsHorizontallyWithPadding(50 * s);
  menu->setPosition(win.width / 2, win.height / 2 - 125 * s);
  addChild(menu, 0);
}

void SettingsScene::showSwitch(engine::MenuItemSprite* button, const char* picture) {
  if (!button) return;
  // Both states are replaced; otherwise the switch would show its old picture while pressed.
  if (engine::Sprite* normal = tintedSprite(picture)) button->setNormalImage(normal);
  if (engine::Sprite* pressed = tintedSprite(picture)) button->setSelectedImage(pressed);
}

void SettingsScene::onMusicMute(engine::Ref*) {
  GameData.put_MusicOn(!GameData.get_MusicOn());
  const bool on = GameData.get_MusicOn();
  // Turning music off sets the volume to 0 and leaves the track running, so turning it on again
  // makes it heard without a restart.
  engine::AudioEngine::shared().setBackgroundMusicVolume(on ? GameData.MusicVolume : 0.0f);
  showSwitch(musicButton, on ? "music_on.png" : "music_off.png");
}

void SettingsScene::onSoundFXMute(engine::Ref*) {
  // The switch changes the setting and the picture; unlike the music handler, it has no running
  // track to adjust.
  GameData.put_SoundOn(!GameData.get_SoundOn());
  showSwitch(soundButton, GameData.get_SoundOn() ? "sound_on.png" : "sound_off.png");
}

void SettingsScene::onRewards(engine::Ref*) {
  // Flips the stored value rather than the flag in memory, then brings the label and
  // RewardsEnabled into line. The level-completed screen reads that flag, so the change works
  // without a restart.
  const bool old = GameData.Database->GetVarAsBool("kiip_enabled", false);
  GameData.Database->SetVarAsBool("kiip_enabled", !old);
  if (rewardLabel) rewardLabel->setString(rewardText(!old));
  GameData.RewardsEnabled = !old;
}

// Nothing is erased here. The reset waits for the player's answer, which the observers from the
// constructor receive.
void SettingsScene::onReset(engine::Ref*) { showDialogEx(kResetMessage, kResetTitle, kResetYes, kResetNo); }

void SettingsScene::OnResetYes(engine::Ref*) {
  // The answer may come from the platform's interface thread; the reset runs
  // in the engine's next update.
  runAction(engine::CallFunc::create([this] { ResetDB(); }));
}

void SettingsScene::OnResetNo(engine::Ref*) {}

void SettingsScene::ResetDB() {
  // A level result still being saved would otherwise land in the emptied store.
  GameData.Database->WaitForPendingSaves();
  // Runs before the zone menu is built, so that screen starts from the emptied store.
  GameData.resetDatabase();
  showScreen(screenflow::zoneMenuScreen());
}

void SettingsScene::onBack(engine::Ref*) { showScreen(screenflow::zoneMenuScreen()); }

void SettingsScene::keyBackClicked() { onBack(this); }

// The three update methods differ only in the slot they use, and each skips a slot that has no
// slider.
void SettingsScene::updateSlider(engine::Vec2 point) {
  if (ValueSlider* slider = sliders_[kGameSpeedSlider]) slider->offer(point);
}

void SettingsScene::updateMusicSlider(engine::Vec2 point) {
  if (ValueSlider* slider = sliders_[kMusicSlider]) slider->offer(point);
}

void SettingsScene::updateSoundFXSlider(engine::Vec2 point) {
  if (ValueSlider* slider = sliders_[kSoundSlider]) slider->offer(point);
}

void SettingsScene::saveSliderSettings() { ValueSlider::saveSettings(); }

void SettingsScene::offer(engine::Touch* touch) {
  // Subtracting the layer's position turns the touch into layer coordinates: a touch at x 300 on a
  // layer at x 20 is offered as 280.
  const engine::Vec2 point = touch->getLocation() - getPosition();
  updateSlider(point);
  updateMusicSlider(point);
  updateSoundFXSlider(point);
}

// Offering the point at once lets a plain tap reach the sliders without any movement. Returning
// true claims the touch; without it the later moves and the end, which saves, would not arrive.
bool SettingsScene::touchBegan(engine::Touch* touch) {
  offer(touch);
  return true;
}

void SettingsScene::touchMoved(engine::Touch* touch) { offer(touch); }

// Saving waits for the end of the touch, so a long drag does not write the settings at each move.
void SettingsScene::touchEnded(engine::Touch*) { saveSliderSettings(); }

void SettingsScene::touchCancelled(engine::Touch*) {}

// The pause menu's three settings sliders.
#include "app/GameData.h"
#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "level/LevelScene.h"
#include "level/ValueSlider.h"

// Needs the layer to be on its scene already, because the slider's nodes go on getParent() and not
// on the layer; the sideways shift loadSettings gives the layer therefore leaves them in place.
// When there is no parent or create fails, the slot keeps what it held.
void LevelScene::addSlider(ValueSlider*& slot, int kind) {
  engine::Node* scene = getParent();
  if (!scene) return;
  const ValueSlider::Layout layout = ValueSlider::levelLayout(
      static_cast<ValueSlider::Kind>(kind), engine::Director::shared().getWinSize(), GameData.Scale);
  ValueSlider* slider = ValueSlider::create(scene, layout);
  if (!slider) return;
  if (layout.kind == ValueSlider::Kind::MusicVolume) {
    // Music switched on inside a level plays the level's own track.
    slider->onSwitchedOn = [](ValueSlider::Kind) {
      engine::AudioEngine& audio = engine::AudioEngine::shared();
      // apply has written the new volume to the game state before it calls this, so the track
      // starts at the volume just chosen.
      audio.setBackgroundMusicVolume(GameData.MusicVolume);
      audio.playBackgroundMusic(GameData.LevelMusic, true);
    };
  }
  for (int tag : {layout.nameTag, layout.valueTag, layout.glowTag, layout.railTag, layout.thumbTag}) {
    if (engine::Node* node = scene->getChildByTag(tag)) node->setVisible(false);
  }
  engine::assignRetained(slot, slider);
}

void LevelScene::addGameSpeedSlider() { addSlider(gameSpeedSlider_, static_cast<int>(ValueSlider::Kind::GameSpeed)); }
void LevelScene::addMusicSlider() { addSlider(musicSlider_, static_cast<int>(ValueSlider::Kind::MusicVolume)); }
void LevelScene::addSoundFXSlider() { addSlider(soundFXSlider_, static_cast<int>(ValueSlider::Kind::SoundVolume)); }

void LevelScene::updateSlider(engine::Vec2 point) {
  // offer looks only at the track area, not at whether the nodes are shown, so a call while the
  // sliders are hidden would still change the speed.
  if (gameSpeedSlider_) gameSpeedSlider_->offer(point);
}
void LevelScene::updateMusicSlider(engine::Vec2 point) {
  if (musicSlider_) musicSlider_->offer(point);
}
void LevelScene::updateSoundFXSlider(engine::Vec2 point) {
  if (soundFXSlider_) soundFXSlider_->offer(point);
}
void LevelScene::saveSliderSettings() { ValueSlider::saveSettings(); }

// Dropping a slider gives up its holds on its nodes but does not take them off the scene; the
// update calls then find an empty slot and do nothing.
void LevelScene::releaseSliders() {
  engine::assignRetained(gameSpeedSlider_, static_cast<ValueSlider*>(nullptr));
  engine::assignRetained(musicSlider_, static_cast<ValueSlider*>(nullptr));
  engine::assignRetained(soundFXSlider_, static_cast<ValueSlider*>(nullptr));
}

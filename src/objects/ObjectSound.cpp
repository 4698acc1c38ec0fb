/*
 * Plays effects through the shared audio engine, with the sound switch read at each call, and
 * spaces out repeats by an action on the owner.
 */
#include "objects/ObjectSound.h"

#include <utility>

#include "app/GameData.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/nodes/Node.h"

void playObjectSound(const std::string& path, float pitch) {
  playObjectSound(path, pitch, GameData.SoundFXVolume);
}

void playObjectSound(const std::string& path, float pitch, float gain) {
  if (!GameData.SoundOn) return;
  engine::AudioEngine::shared().playEffect(path, false, pitch, 0.0f, gain);
}

void playRepeatingSound(engine::Node* owner, const std::string& path, float pitch, float repeatDelay,
                        int actionTag, std::function<void(engine::Node*)> again) {
  if (!GameData.SoundOn) return;
  playObjectSound(path, pitch);
  // Must come before the new wait is run under the same tag. Two calls 0.1 s apart with a delay of
  // 0.3 s leave one repeat, 0.4 s after the first call.
  owner->stopActionByTag(actionTag);
  engine::Action* wait = engine::Sequence::create(
      {engine::DelayTime::create(repeatDelay), engine::CallFuncN::create(std::move(again))});
  wait->setTag(actionTag);
  owner->runAction(wait);
}

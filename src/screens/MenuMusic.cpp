/*
 * Sets the volume before it decides whether to start the track, so a new loop begins at the right
 * loudness.
 */
#include "screens/MenuMusic.h"

#include "app/GameData.h"
#include "engine/audio/AudioEngine.h"

const char* const kMenuTrack = "Audio/Ominous Intro.mp3";

void playMenuMusic(const char* track) {
  engine::AudioEngine& audio = engine::AudioEngine::shared();
  audio.setBackgroundMusicVolume(GameData.get_MusicOn() ? GameData.MusicVolume : 0.0f);
  if (!audio.isBackgroundMusicPlaying()) audio.playBackgroundMusic(track, true);
}

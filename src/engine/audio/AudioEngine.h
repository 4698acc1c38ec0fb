#pragma once
// Background music and sound effects on OpenAL, decoding through libsndfile.
// Music streams from its file in small buffers refilled by update(), so a
// long track never stalls a frame and loops without a gap. Effects are
// decoded once to mono (so they can be panned) and cached.
//
// Without an audio device everything still runs silently: what is playing,
// the music state and volume, the preloads and a log of the effects played
// are tracked the same way, so headless runs and tests can check them.
// Engine thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioEngine {
 public:
  struct EffectPlay {
    std::string path;
    float pitch;
    float pan;
    float gain;
  };

  static AudioEngine& shared();

  // Opens the default device when `useDevice` is true; without one (or with
  // false) logs once and runs silent. Returns whether a device is in use.
  // Calling it again starts over. Using the engine before init() runs silent.
  bool init(bool useDevice);
  // Stops everything, frees the device and forgets all state.
  void shutdown();
  bool hasDevice() const;

  // Called once per frame on the engine thread: refills the music stream.
  void update();

  // ---- music: one looping (or one-shot) track at a time
  // Starts `path` (a resource name) from its beginning, replacing any track.
  // A file that cannot be opened is logged and leaves the music stopped.
  void playBackgroundMusic(const std::string& path, bool loop = true);
  void stopBackgroundMusic();
  void pauseBackgroundMusic();
  void resumeBackgroundMusic();
  // 0..1, kept across tracks.
  void setBackgroundMusicVolume(float volume);
  float backgroundMusicVolume() const { return musicVolume_; }
  // True while playing; false when stopped, paused or finished.
  bool isBackgroundMusicPlaying() const { return musicState_ == MusicState::Playing; }
  bool isBackgroundMusicPaused() const { return musicState_ == MusicState::Paused; }
  // The track playing or paused; empty when stopped.
  std::string currentMusicPath() const { return musicPath_; }
  // A track asked for whose file could not be opened is remembered until
  // another is asked for or the music is stopped: where files arrive after
  // start-up (the browser fetches the music once the first screen is up), the
  // host calls this when they have come, and the track starts then, paused
  // if the game paused the music meanwhile. True when a track was started.
  bool retryMissingMusic();

  // ---- effects
  void preloadEffect(const std::string& path);
  void unloadEffect(const std::string& path);
  bool isEffectPreloaded(const std::string& path) const;
  // Pitch > 0 (1 = as recorded), pan -1 (left) .. 1 (right), gain >= 0.
  // Returns an id for stopEffect, or 0 when the file cannot be played.
  unsigned playEffect(const std::string& path, bool loop = false, float pitch = 1.0f,
                      float pan = 0.0f, float gain = 1.0f);
  void stopEffect(unsigned id);
  void stopAllEffects();

  // Every effect started, with the values the caller gave (the most recent
  // few thousand).
  const std::vector<EffectPlay>& effectLog() const { return effectLog_; }
  void clearEffectLog() { effectLog_.clear(); }

  ~AudioEngine();

 private:
  AudioEngine();
  AudioEngine(const AudioEngine&) = delete;
  AudioEngine& operator=(const AudioEngine&) = delete;

  enum class MusicState { Stopped, Playing, Paused };
  struct Device;
  struct EffectSound;
  struct MusicStream;

  void ensureStarted();
  const EffectSound* loadEffect(const std::string& path);
  void recordEffect(const std::string& path, float pitch, float pan, float gain);

  bool started_ = false;
  std::unique_ptr<Device> device_;  // null when silent
  std::unique_ptr<MusicStream> music_;
  MusicState musicState_ = MusicState::Stopped;
  std::string musicPath_;
  struct MissingMusic {
    std::string path;  // empty: none
    bool loop = true;
    bool paused = false;
  } missingMusic_;
  float musicVolume_ = 1.0f;
  std::map<std::string, std::unique_ptr<EffectSound>> effects_;
  std::vector<EffectPlay> effectLog_;
  unsigned nextEffectId_ = 1;
};

}  // namespace engine

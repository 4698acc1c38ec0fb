/*
 * Plays one streamed music track and a pool of short effects through OpenAL, or only keeps their
 * state when no device is open. Music goes from the decoder through a small ring of buffers queued
 * on one source, and update() must be called regularly to refill those that have played. Effects
 * are decoded whole on first use, cached by path and attached to a voice for each play. A null
 * device_ marks silent mode, which is tested before OpenAL is touched. Teardown runs from sources
 * to buffers to context to device.
 */
#include "engine/audio/AudioEngine.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/SoundFile.h"
#include "engine/core/Log.h"
#include "engine/files/FileUtils.h"

namespace engine {
namespace {

// Four quarter-second buffers: a second of music in flight, enough to ride
// out a slow frame (a scene being built) without a gap.
constexpr int kMusicBuffers = 4;
// At 44100 Hz a chunk is 44100 / 4 = 11025 frames.
constexpr int kMusicChunksPerSecond = 4;
// Effects that may sound at once; the oldest gives way beyond that.
constexpr size_t kMaxVoices = 32;
constexpr size_t kEffectLogLimit = 4096;

// std::clamp and std::max do not reliably remove NaN, so values pass through here before they are
// limited.
float finiteOr(float value, float fallback) { return std::isfinite(value) ? value : fallback; }

}  // namespace

// The cache holds one of these for each effect that loaded, even in silent mode, and a null
// pointer for one that failed.
struct AudioEngine::EffectSound {
  ALuint buffer = 0;  // 0 when silent
};

struct AudioEngine::MusicStream {
  SoundFile file;
  bool loop = true;
  bool ended = false;  // the decoder has given its last frame
  size_t chunkFrames = 0;
  // Kept between chunks so its memory is reused.
  std::vector<int16_t> pcm;
};

// Owns the OpenAL handles apart from the effect buffers, which belong to the entries in effects_
// and must be deleted while this context still exists.
struct AudioEngine::Device {
  struct Voice {
    ALuint source = 0;
    unsigned id = 0;  // the play it belongs to; 0 when free
    // Points into effects_ without owning; unloadEffect() clears it before the entry goes. It
    // stays set after a play is stopped, since the buffer is still attached.
    const EffectSound* sound = nullptr;
  };

  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  ALuint musicSource = 0;
  ALuint musicBuffers[kMusicBuffers] = {};
  std::vector<Voice> voices;

  // Also runs after open() failed halfway, so the music handles, context and device are tested
  // first. Sources go before the buffers because OpenAL refuses to delete a buffer that is still
  // attached to one.
  ~Device() {
    for (Voice& voice : voices) {
      alSourceStop(voice.source);
      alDeleteSources(1, &voice.source);
    }
    if (musicSource) {
      alSourceStop(musicSource);
      alSourcei(musicSource, AL_BUFFER, 0);
      alDeleteSources(1, &musicSource);
    }
    if (musicBuffers[0]) alDeleteBuffers(kMusicBuffers, musicBuffers);
    if (context) {
      alcMakeContextCurrent(nullptr);
      alcDestroyContext(context);
    }
    if (device) alcCloseDevice(device);
  }

  // On failure the handles made so far stay in the fields, and the destructor frees them.
  bool open() {
    device = alcOpenDevice(nullptr);
    if (!device) return false;
    context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) return false;
    // Clears any older error, so that the check below speaks only for the calls in between.
    alGetError();
    alGenSources(1, &musicSource);
    alGenBuffers(kMusicBuffers, musicBuffers);
    if (alGetError() != AL_NO_ERROR) return false;
    // Music is not placed in space: stereo as recorded, at the listener.
    alSourcei(musicSource, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(musicSource, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(musicSource, AL_ROLLOFF_FACTOR, 0.0f);
    return alGetError() == AL_NO_ERROR;
  }

  // A paused source still holds its play, so it counts as busy.
  static bool busy(ALuint source) {
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING || state == AL_PAUSED;
  }

  // A free voice, a new one while under the limit, or else the oldest play.
  Voice* acquireVoice() {
    // A play that runs out by itself keeps its id, so the source state is asked as well.
    for (Voice& voice : voices)
      if (voice.id == 0 || !busy(voice.source)) return &voice;
    if (voices.size() < kMaxVoices) {
      Voice voice;
      alGetError();
      alGenSources(1, &voice.source);
      if (alGetError() == AL_NO_ERROR) {
        alSourcei(voice.source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSourcef(voice.source, AL_ROLLOFF_FACTOR, 0.0f);
        voices.push_back(voice);
        return &voices.back();
      }
      // When OpenAL gives no further source, an existing voice is taken over. Null is returned
      // only if there is none at all.
      if (voices.empty()) return nullptr;
    }
    Voice* oldest = &voices.front();
    // Ids are handed out counting up, so the lowest marks the oldest play.
    for (Voice& voice : voices)
      if (voice.id < oldest->id) oldest = &voice;
    alSourceStop(oldest->source);
    return oldest;
  }
};

AudioEngine& AudioEngine::shared() {
  static AudioEngine engine;
  return engine;
}

AudioEngine::AudioEngine() = default;

AudioEngine::~AudioEngine() { shutdown(); }

bool AudioEngine::init(bool useDevice) {
  if (started_) shutdown();
  // Set before the device is tried: a silent engine counts as started too, and ensureStarted()
  // will not start it again.
  started_ = true;
  if (useDevice) {
    auto device = std::make_unique<Device>();
    if (device->open()) {
      device_ = std::move(device);
      alSourcef(device_->musicSource, AL_GAIN, musicVolume_);
      log("audio: playing on '%s'", alcGetString(device_->device, ALC_DEVICE_SPECIFIER));
      return true;
    }
  }
  // Asked for a device and none opened is a failure the game survives; silent by choice is not.
  logAt(useDevice ? LogLevel::Warning : LogLevel::Info, "audio: no device; running silent");
  return false;
}

// Runs at the head of playBackgroundMusic() and loadEffect(), so device_ is settled before they
// choose between sound and silence.
void AudioEngine::ensureStarted() {
  if (!started_) init(false);
}

void AudioEngine::shutdown() {
  // The stream and the effect buffers go before the context that owns them.
  music_.reset();
  if (device_) {
    // Voices let go of their buffers first, or the deletion below would be refused.
    for (Device::Voice& voice : device_->voices) {
      alSourceStop(voice.source);
      alSourcei(voice.source, AL_BUFFER, 0);
    }
    for (auto& entry : effects_)
      if (entry.second && entry.second->buffer) alDeleteBuffers(1, &entry.second->buffer);
  }
  effects_.clear();
  device_.reset();
  musicState_ = MusicState::Stopped;
  musicPath_.clear();
  missingMusic_ = {};
  musicVolume_ = 1.0f;
  effectLog_.clear();
  // nextEffectId_ is left running, so an id from before a restart does not name a new play.
  started_ = false;
}

bool AudioEngine::hasDevice() const { return device_ != nullptr; }

// ---- music -------------------------------------------------------------------

namespace {

// Decodes the next chunk into `buffer`, wrapping to the start for a looping
// track so the loop point falls inside one buffer and is never heard.
size_t fillMusicBuffer(SoundFile& file, bool loop, bool& ended, size_t chunkFrames,
                       std::vector<int16_t>& pcm, ALuint buffer) {
  // readStereo() appends, so the previous chunk has to be cleared here.
  pcm.clear();
  size_t have = 0;
  bool justRewound = false;
  // With 11025 frames wanted and 3000 left in a looping track, the first pass takes 3000, the
  // second gets none and rewinds, and the third reads the other 8025.
  while (have < chunkFrames) {
    size_t got = file.readStereo(chunkFrames - have, pcm);
    if (got > 0) {
      have += got;
      justRewound = false;
      continue;
    }
    // A track that yields nothing right after a rewind is empty: stop there.
    if (!loop || justRewound || !file.rewind()) {
      // This can happen with frames already gathered; that last short chunk is still uploaded and
      // counted.
      ended = true;
      break;
    }
    justRewound = true;
  }
  if (have > 0)
    alBufferData(buffer, AL_FORMAT_STEREO16, pcm.data(),
                 static_cast<ALsizei>(pcm.size() * sizeof(int16_t)), file.sampleRate());
  return have;
}

}  // namespace

void AudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
  ensureStarted();
  // Also forgets a missing track, so each early return below leaves the music stopped.
  stopBackgroundMusic();
  const std::string fullPath = FileUtils::shared().fullPathForFilename(path);
  auto stream = std::make_unique<MusicStream>();
  if (!stream->file.open(fullPath)) {
    logAt(LogLevel::Warning, "audio: cannot play music '%s': %s", fullPath.c_str(),
          stream->file.error().c_str());
    // Keeps the name the caller gave, not the full path, so that a retry looks the file up again.
    missingMusic_ = {path, loop, false};
    return;
  }
  stream->loop = loop;
  // The floor of 1024 frames applies to rates below 4096 Hz.
  stream->chunkFrames =
      std::max<size_t>(1024, static_cast<size_t>(stream->file.sampleRate() / kMusicChunksPerSecond));

  if (device_) {
    const ALuint source = device_->musicSource;
    int queued = 0;
    alGetError();
    for (ALuint buffer : device_->musicBuffers) {
      // A short one-shot track may fill fewer than four buffers; the rest stay unused.
      if (stream->ended) break;
      if (fillMusicBuffer(stream->file, loop, stream->ended, stream->chunkFrames, stream->pcm, buffer) == 0)
        break;
      alSourceQueueBuffers(source, 1, &buffer);
      ++queued;
    }
    // The decoder gave nothing or OpenAL refused a call. Unlike a file that cannot be opened, this
    // track is not kept for retryMissingMusic().
    if (queued == 0 || alGetError() != AL_NO_ERROR) {
      alSourceStop(source);
      alSourcei(source, AL_BUFFER, 0);
      logAt(LogLevel::Warning, "audio: cannot play music '%s': no playable audio", fullPath.c_str());
      return;
    }
    alSourcef(source, AL_GAIN, musicVolume_);
    alSourcePlay(source);
    // Only a stream that is playing on the device is kept, so music_ stays null in silent mode.
    music_ = std::move(stream);
  }
  // Silent: the file was checked; nothing needs decoding.
  musicPath_ = path;
  musicState_ = MusicState::Playing;
}

void AudioEngine::stopBackgroundMusic() {
  if (device_ && music_) {
    alSourceStop(device_->musicSource);
    // Detaching empties the whole queue, which OpenAL allows only once the source is stopped. The
    // buffers are then free for the next track.
    alSourcei(device_->musicSource, AL_BUFFER, 0);
  }
  music_.reset();
  musicState_ = MusicState::Stopped;
  musicPath_.clear();
  missingMusic_ = {};
}

bool AudioEngine::retryMissingMusic() {
  if (missingMusic_.path.empty()) return false;
  // A copy is needed: playBackgroundMusic() takes the path by reference and clears missingMusic_
  // before using it.
  const MissingMusic wanted = missingMusic_;
  playBackgroundMusic(wanted.path, wanted.loop);
  if (musicState_ != MusicState::Playing) return false;
  logAt(LogLevel::Info, "audio: music '%s' arrived and plays", wanted.path.c_str());
  if (wanted.paused) pauseBackgroundMusic();
  return true;
}

void AudioEngine::pauseBackgroundMusic() {
  if (!missingMusic_.path.empty()) missingMusic_.paused = true;
  if (musicState_ != MusicState::Playing) return;
  if (device_) alSourcePause(device_->musicSource);
  musicState_ = MusicState::Paused;
}

void AudioEngine::resumeBackgroundMusic() {
  missingMusic_.paused = false;
  if (musicState_ != MusicState::Paused) return;
  if (device_) alSourcePlay(device_->musicSource);
  musicState_ = MusicState::Playing;
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
  // NaN and infinity become 0, which is silence. The value is stored without a device too, so it
  // can be read back.
  musicVolume_ = std::clamp(finiteOr(volume, 0.0f), 0.0f, 1.0f);
  if (device_) alSourcef(device_->musicSource, AL_GAIN, musicVolume_);
}

void AudioEngine::update() {
  // A paused track must be left out, or the restart below would set its source playing again.
  if (!device_ || !music_ || musicState_ != MusicState::Playing) return;
  const ALuint source = device_->musicSource;
  MusicStream& stream = *music_;

  ALint processed = 0;
  alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
  // A buffer has to leave the queue before it can be filled again. Once the track has ended,
  // buffers are taken off and not put back, so the queue drains to zero.
  while (processed-- > 0) {
    ALuint buffer = 0;
    alSourceUnqueueBuffers(source, 1, &buffer);
    if (!stream.ended &&
        fillMusicBuffer(stream.file, stream.loop, stream.ended, stream.chunkFrames, stream.pcm, buffer) > 0)
      alSourceQueueBuffers(source, 1, &buffer);
  }

  ALint state = AL_STOPPED;
  ALint queued = 0;
  alGetSourcei(source, AL_SOURCE_STATE, &state);
  alGetSourcei(source, AL_BUFFERS_QUEUED, &queued);
  if (state == AL_PLAYING) return;
  if (queued > 0) {
    // The queue ran dry during a long frame; carry on from where it stopped.
    alSourcePlay(source);
    return;
  }
  // A one-shot track has played out.
  music_.reset();
  musicState_ = MusicState::Stopped;
  musicPath_.clear();
}

// ---- effects -----------------------------------------------------------------

const AudioEngine::EffectSound* AudioEngine::loadEffect(const std::string& path) {
  // Must come before the cache lookup, because init() decides whether an entry gets a real buffer.
  ensureStarted();
  auto found = effects_.find(path);
  // A file that failed once is not retried (and not logged again) until unloaded.
  if (found != effects_.end()) return found->second.get();

  const std::string fullPath = FileUtils::shared().fullPathForFilename(path);
  SoundFile file;
  std::unique_ptr<EffectSound> sound;
  std::string problem;
  if (!file.open(fullPath)) {
    problem = file.error();
  } else if (!device_) {
    // Without a device it is enough that the file opens. Buffer 0 stands in and nothing is
    // decoded.
    sound = std::make_unique<EffectSound>();
  } else {
    std::vector<int16_t> samples;
    if (!file.readAllMono(samples)) {
      problem = file.error();
    } else if (samples.empty()) {
      problem = "no audio samples";
    } else {
      auto loaded = std::make_unique<EffectSound>();
      alGetError();
      alGenBuffers(1, &loaded->buffer);
      alBufferData(loaded->buffer, AL_FORMAT_MONO16, samples.data(),
                   static_cast<ALsizei>(samples.size() * sizeof(int16_t)), file.sampleRate());
      if (alGetError() != AL_NO_ERROR) {
        // The buffer id is still 0 if it could not even be generated.
        if (loaded->buffer) alDeleteBuffers(1, &loaded->buffer);
        problem = "the audio device refused it";
      } else {
        sound = std::move(loaded);
      }
    }
  }
  if (!sound)
    logAt(LogLevel::Warning, "audio: cannot load effect '%s': %s", fullPath.c_str(), problem.c_str());
  // The entry is stored even when null, and that is how a failure is remembered.
  return (effects_[path] = std::move(sound)).get();
}

void AudioEngine::preloadEffect(const std::string& path) { loadEffect(path); }

bool AudioEngine::isEffectPreloaded(const std::string& path) const {
  auto found = effects_.find(path);
  // An entry that failed to load is present but null, so finding the path is not enough.
  return found != effects_.end() && found->second != nullptr;
}

void AudioEngine::unloadEffect(const std::string& path) {
  auto found = effects_.find(path);
  if (found == effects_.end()) return;
  if (device_ && found->second) {
    // Matched by sound, not by id, because a stopped voice has id 0 and still holds the buffer,
    // which would block its deletion.
    for (Device::Voice& voice : device_->voices) {
      if (voice.sound != found->second.get()) continue;
      alSourceStop(voice.source);
      alSourcei(voice.source, AL_BUFFER, 0);
      voice.id = 0;
      voice.sound = nullptr;
    }
    alDeleteBuffers(1, &found->second->buffer);
  }
  effects_.erase(found);
}

void AudioEngine::recordEffect(const std::string& path, float pitch, float pan, float gain) {
  // At 4096 entries the oldest 2048 go at once, so the shifting is paid for once in 2048 plays
  // instead of on each one.
  if (effectLog_.size() >= kEffectLogLimit)
    effectLog_.erase(effectLog_.begin(), effectLog_.begin() + kEffectLogLimit / 2);
  effectLog_.push_back({path, pitch, pan, gain});
}

unsigned AudioEngine::playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) {
  const EffectSound* sound = loadEffect(path);
  if (!sound) return 0;
  unsigned id = nextEffectId_++;
  // 0 means failure to the caller and a free voice to the pool, so it is skipped when the counter
  // wraps.
  if (id == 0) id = nextEffectId_++;
  // Logged before the values are limited and before the device test, so silent runs record the
  // same entries.
  recordEffect(path, pitch, pan, gain);
  if (!device_) return id;

  Device::Voice* voice = device_->acquireVoice();
  if (!voice) return id;
  // OpenAL takes only a positive pitch, so 0, -2 and NaN all become 1.
  const float finitePitch = finiteOr(pitch, 1.0f);
  const float safePitch = finitePitch > 0.0f ? finitePitch : 1.0f;
  // A pan of 0.6 puts the source at x 0.6 and z -0.8, which is a distance of 1.
  const float safePan = std::clamp(finiteOr(pan, 0.0f), -1.0f, 1.0f);
  const float safeGain = std::max(0.0f, finiteOr(gain, 0.0f));
  const ALuint source = voice->source;
  // A source must be stopped before its buffer can be changed, and the voice may have been used
  // before.
  alSourceStop(source);
  alSourcei(source, AL_BUFFER, static_cast<ALint>(sound->buffer));
  alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  alSourcef(source, AL_PITCH, safePitch);
  alSourcef(source, AL_GAIN, safeGain);
  // On the unit circle in front of the listener: left/right by pan, same loudness.
  alSource3f(source, AL_POSITION, safePan, 0.0f, -std::sqrt(1.0f - safePan * safePan));
  alSourcePlay(source);
  // Replaces the id of the voice's earlier play, so a late stopEffect() for that one finds no
  // match and leaves this sound alone.
  voice->id = id;
  voice->sound = sound;
  return id;
}

void AudioEngine::stopEffect(unsigned id) {
  // Free voices carry id 0, so 0 must not reach the search. An unknown id simply matches nothing.
  if (!device_ || id == 0) return;
  for (Device::Voice& voice : device_->voices) {
    if (voice.id != id) continue;
    alSourceStop(voice.source);
    voice.id = 0;
  }
}

void AudioEngine::stopAllEffects() {
  if (!device_) return;
  for (Device::Voice& voice : device_->voices) {
    // Voices and cached sounds are kept, so the next play needs neither a new source nor another
    // decode.
    alSourceStop(voice.source);
    voice.id = 0;
  }
}

}  // namespace engine

/*
 * Drives the shared AudioEngine through effects and background music, mostly in silent mode, where
 * playing changes state and logs but opens no device. The fixture writes short tone files into a
 * scratch directory and points the resource root there, so the relative names given to the engine
 * resolve to those files. The tests then read back the effect log, the music state and the
 * captured log lines. One last test opens an OpenAL output and calls update() regularly while
 * music streams.
 */
#include "engine/audio/AudioEngine.h"

#include <sys/stat.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

#include <gtest/gtest.h>
#include <sndfile.h>

#include "engine/TestFiles.h"
#include "engine/files/FileUtils.h"

using engine::AudioEngine;
using enginetest::LogCapture;
using enginetest::ScratchDirectory;

namespace {

// A sine tone written by libsndfile, so the tests need no sound files of their own.
bool writeTone(const std::string& path, double seconds, int channels, int format) {
  SF_INFO info{};
  // At this rate 0.2 s comes to 4410 frames, which is 8820 samples in stereo.
  info.samplerate = 22050;
  info.channels = channels;
  info.format = format;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!file) return false;
  const auto frames = static_cast<size_t>(seconds * info.samplerate);
  std::vector<short> samples(frames * static_cast<size_t>(channels));
  // Samples are interleaved, so frame i of channel c sits at i * channels + c. The second channel
  // gets twice the pitch of the first.
  for (size_t i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c)
      samples[i * channels + c] = static_cast<short>(6000 * std::sin(i * 0.05 * (c + 1)));
  // sf_writef_short counts frames, not samples, so the result is compared with frames whatever the
  // channel count. A short write makes the helper return false.
  const bool complete = sf_writef_short(file, samples.data(), static_cast<sf_count_t>(frames)) ==
                        static_cast<sf_count_t>(frames);
  // Closing writes out what the encoder still holds and completes the header, so it has to happen
  // before the engine opens the file.
  sf_close(file);
  return complete;
}

constexpr int kWav = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
constexpr int kMp3 = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;

// Gives each test its own sound files but the same process-wide engine. State left in that engine
// would leak into the next test, which is why TearDown shuts it down.
class AudioEngineTest : public testing::Test {
 protected:
  void SetUp() override {
    // The resource root is shared by the whole process, so the old one is kept here and put back
    // in TearDown.
    oldRoot_ = engine::FileUtils::shared().resourceRoot();
    engine::FileUtils::shared().setResourceRoot(dir.path());
    // sf_open creates files but no directories, so the folder must exist before the first tone is
    // written.
    std::filesystem::create_directories(dir.file("Audio"));
    ASSERT_TRUE(writeTone(dir.file("Audio/collect_atom3.wav"), 0.2, 2, kWav));
    ASSERT_TRUE(writeTone(dir.file("Audio/death.mp3"), 0.3, 1, kMp3));
    ASSERT_TRUE(writeTone(dir.file("Audio/theme.mp3"), 0.3, 2, kMp3));
    ASSERT_TRUE(writeTone(dir.file("Audio/jingle.wav"), 0.3, 2, kWav));
    // This file exists and starts like a WAV but has no valid chunks, so it fails in decoding,
    // unlike a missing file, which fails in opening.
    dir.write("Audio/broken.wav", "RIFF....WAVEnot really a sound");
  }
  void TearDown() override {
    // The engine lets go of its sounds while the scratch files and the resource root are still in
    // place.
    audio.shutdown();
    engine::FileUtils::shared().setResourceRoot(oldRoot_);
  }

  AudioEngine& audio = AudioEngine::shared();
  ScratchDirectory dir;

 private:
  std::string oldRoot_;
};

TEST_F(AudioEngineTest, SilentModeTracksPreloadsAndEffects) {
  LogCapture log;
  // init reports whether there is a device, so false is the expected answer here and the engine
  // stays usable.
  EXPECT_FALSE(audio.init(false));
  EXPECT_FALSE(audio.hasDevice());

  EXPECT_FALSE(audio.isEffectPreloaded("Audio/death.mp3"));
  audio.preloadEffect("Audio/death.mp3");
  EXPECT_TRUE(audio.isEffectPreloaded("Audio/death.mp3"));
  EXPECT_FALSE(audio.isEffectPreloaded("Audio/collect_atom3.wav"));

  const unsigned first = audio.playEffect("Audio/death.mp3", false, 1.4f, 0.0f, 0.6f);
  const unsigned second = audio.playEffect("Audio/collect_atom3.wav", false, 0.8f, -0.5f, 1.0f);
  // 0 is the id for "nothing was played", so a successful play must return something else even
  // without a device.
  EXPECT_NE(first, 0u);
  EXPECT_NE(second, 0u);
  EXPECT_NE(first, second);
  // Played without a preload: loaded and kept on the way.
  EXPECT_TRUE(audio.isEffectPreloaded("Audio/collect_atom3.wav"));
  audio.stopEffect(first);
  audio.stopAllEffects();

  // Entries stay in the order of the plays, and the stops above remove none of them.
  const auto& plays = audio.effectLog();
  ASSERT_EQ(plays.size(), 2u);
  EXPECT_EQ(plays[0].path, "Audio/death.mp3");
  EXPECT_FLOAT_EQ(plays[0].pitch, 1.4f);
  EXPECT_FLOAT_EQ(plays[0].pan, 0.0f);
  EXPECT_FLOAT_EQ(plays[0].gain, 0.6f);
  EXPECT_EQ(plays[1].path, "Audio/collect_atom3.wav");
  EXPECT_FLOAT_EQ(plays[1].pitch, 0.8f);
  EXPECT_FLOAT_EQ(plays[1].pan, -0.5f);
  EXPECT_FLOAT_EQ(plays[1].gain, 1.0f);
  audio.clearEffectLog();
  EXPECT_TRUE(audio.effectLog().empty());

  // Said once, not on every call.
  EXPECT_EQ(log.countContaining("running silent"), 1u);
  // The total is checked as well, so no other message may slip in beside the silent-mode one.
  EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(AudioEngineTest, UnplayableEffectsLogOnceAndPlayNothing) {
  audio.init(false);
  // One name has no file behind it and the other has a file that cannot be decoded. Both must
  // behave alike.
  for (const char* name : {"Audio/missing.wav", "Audio/broken.wav"}) {
    SCOPED_TRACE(name);
    // A fresh capture for each name keeps the first file's message out of the second file's count.
    LogCapture log;
    audio.preloadEffect(name);
    EXPECT_FALSE(audio.isEffectPreloaded(name));
    EXPECT_EQ(audio.playEffect(name, false, 1.0f, 0.0f, 1.0f), 0u);
    EXPECT_EQ(audio.playEffect(name, false, 1.0f, 0.0f, 1.0f), 0u);
    EXPECT_TRUE(audio.effectLog().empty());
    // One preload and two plays make three attempts but a single line, so the engine has to
    // remember the failure.
    ASSERT_EQ(log.lines().size(), 1u);
    // The message carries the full path under the resource root, not just the relative name the
    // caller passed.
    EXPECT_NE(log.lines()[0].find(dir.file(name)), std::string::npos) << log.lines()[0];
  }
  // Dropping the entry lets a file that has since appeared be tried again.
  audio.unloadEffect("Audio/missing.wav");
  ASSERT_TRUE(writeTone(dir.file("Audio/missing.wav"), 0.1, 1, kWav));
  EXPECT_NE(audio.playEffect("Audio/missing.wav"), 0u);
}

TEST_F(AudioEngineTest, AFifoAmongTheSoundsIsRefusedWithoutBlocking) {
  audio.init(false);
  const std::string fifo = dir.file("Audio/pipe.wav");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  LogCapture log;
  // Opening a FIFO for reading normally blocks until another process opens it for writing, which
  // would hang the game on a stray pipe.
  EXPECT_TRUE(enginetest::returnsWithoutAWriter(fifo, [&] { audio.preloadEffect("Audio/pipe.wav"); }))
      << "the open waited for a writer";
  EXPECT_FALSE(audio.isEffectPreloaded("Audio/pipe.wav"));
  EXPECT_EQ(log.countContaining("not a regular file"), 1u);
  // Music is checked separately from effects, as a refusal in one call says nothing about the
  // other.
  EXPECT_TRUE(enginetest::returnsWithoutAWriter(fifo, [&] { audio.playBackgroundMusic("Audio/pipe.wav"); }));
  EXPECT_FALSE(audio.isBackgroundMusicPlaying());
}

TEST_F(AudioEngineTest, SilentMusicFollowsPlayPauseResumeStop) {
  audio.init(false);
  EXPECT_FALSE(audio.isBackgroundMusicPlaying());
  EXPECT_EQ(audio.currentMusicPath(), "");

  // The volume is set before a track starts and holds across tracks.
  audio.setBackgroundMusicVolume(0.3f);
  audio.playBackgroundMusic("Audio/theme.mp3", true);
  EXPECT_TRUE(audio.isBackgroundMusicPlaying());
  EXPECT_FALSE(audio.isBackgroundMusicPaused());
  EXPECT_EQ(audio.currentMusicPath(), "Audio/theme.mp3");
  EXPECT_FLOAT_EQ(audio.backgroundMusicVolume(), 0.3f);

  audio.pauseBackgroundMusic();
  EXPECT_FALSE(audio.isBackgroundMusicPlaying());
  EXPECT_TRUE(audio.isBackgroundMusicPaused());
  EXPECT_EQ(audio.currentMusicPath(), "Audio/theme.mp3");
  // A second pause must not toggle the music back on, and the second resume below must likewise
  // change nothing.
  audio.pauseBackgroundMusic();
  EXPECT_TRUE(audio.isBackgroundMusicPaused());

  audio.resumeBackgroundMusic();
  EXPECT_TRUE(audio.isBackgroundMusicPlaying());
  audio.resumeBackgroundMusic();
  EXPECT_TRUE(audio.isBackgroundMusicPlaying());

  // Starting a track while another plays replaces it without a stop in between.
  audio.playBackgroundMusic("Audio/jingle.wav", false);
  EXPECT_EQ(audio.currentMusicPath(), "Audio/jingle.wav");
  EXPECT_FLOAT_EQ(audio.backgroundMusicVolume(), 0.3f);

  // Stopping clears the path, whereas pausing above kept it. That is how a stopped track differs
  // from a paused one.
  audio.stopBackgroundMusic();
  EXPECT_FALSE(audio.isBackgroundMusicPlaying());
  EXPECT_FALSE(audio.isBackgroundMusicPaused());
  EXPECT_EQ(audio.currentMusicPath(), "");
  // Resuming what was stopped starts nothing.
  audio.resumeBackgroundMusic();
  EXPECT_FALSE(audio.isBackgroundMusicPlaying());

  // Volumes are held to 0..1, so 1.5 becomes 1 and -0.2 becomes 0. NaN needs its own care because
  // every ordered comparison with it is false, so a plain range check could let it through.
  for (const auto& [given, kept] : {std::pair{1.5f, 1.0f}, {-0.2f, 0.0f}, {NAN, 0.0f}, {0.7f, 0.7f}}) {
    audio.setBackgroundMusicVolume(given);
    EXPECT_FLOAT_EQ(audio.backgroundMusicVolume(), kept) << given;
  }
}

TEST_F(AudioEngineTest, UnplayableMusicLeavesTheMusicStopped) {
  audio.init(false);
  // A good track is running first, so the failed request below has to end it and not leave it
  // playing under the wrong name.
  audio.playBackgroundMusic("Audio/theme.mp3", true);
  LogCapture log;
  audio.playBackgroundMusic("Audio/Deep Haze.mp3", true);
  EXPECT_FALSE(audio.isBackgroundMusicPlaying());
  EXPECT_EQ(audio.currentMusicPath(), "");
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].find(dir.file("Audio/Deep Haze.mp3")), std::string::npos) << log.lines()[0];
}

// Music that arrives after the game asked for it (the browser fetches the
// tracks once the first screen is up) starts when the host says it came, in
// the state the game left the music in meanwhile.
TEST_F(AudioEngineTest, MusicThatArrivesLaterStartsInTheStateTheGameLeftIt) {
  const std::string late = "Audio/late.wav";
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas capture nothing and receive the
    // engine as their argument.
    void (*meanwhile)(AudioEngine&);
    bool plays, paused;
  };
  const Case cases[] = {
      {"nothing else asked", [](AudioEngine&) {}, true, false},
      {"paused meanwhile", [](AudioEngine& a) { a.pauseBackgroundMusic(); }, false, true},
      {"paused and resumed", [](AudioEngine& a) { a.pauseBackgroundMusic(); a.resumeBackgroundMusic(); }, true, false},
      {"stopped meanwhile", [](AudioEngine& a) { a.stopBackgroundMusic(); }, false, false},
      {"another track asked", [](AudioEngine& a) { a.playBackgroundMusic("Audio/theme.mp3", true); }, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    audio.init(false);
    // The previous case wrote this file, so it is removed to make the track missing again.
    std::filesystem::remove(dir.file(late));
    audio.playBackgroundMusic(late, false);
    // A retry that comes too early reports false but keeps the request, or the retry after the
    // file is written could not succeed.
    EXPECT_FALSE(audio.retryMissingMusic()) << "the file has not come yet";
    c.meanwhile(audio);
    // Empty while the late track is still missing or was stopped, and "Audio/theme.mp3" once
    // another track took over.
    const std::string before = audio.currentMusicPath();
    ASSERT_TRUE(writeTone(dir.file(late), 0.2, 1, kWav));
    const bool started = audio.retryMissingMusic();
    const bool ownTrack = before.empty();
    // A paused track counts as started too. "Stopped meanwhile" has an empty path but both flags
    // false, so it expects no start; "another track asked" fails on ownTrack.
    EXPECT_EQ(started, ownTrack && (c.plays || c.paused));
    EXPECT_EQ(audio.isBackgroundMusicPlaying(), c.plays);
    EXPECT_EQ(audio.isBackgroundMusicPaused(), c.paused);
    EXPECT_EQ(audio.currentMusicPath(), ownTrack ? (started ? late : "") : before);
    EXPECT_FALSE(audio.retryMissingMusic()) << "retried once only";
  }
}

// The real OpenAL path on OpenAL Soft's null output, which mixes in real time
// without sound hardware. Skipped where even that cannot be opened.
TEST_F(AudioEngineTest, StreamsAndLoopsOnARealDevice) {
  ::setenv("ALSOFT_DRIVERS", "null", 0);
  // The driver variable is set before init because OpenAL Soft reads it when it starts up. With an
  // overwrite argument of 0, a value already in the environment wins.
  if (!audio.init(true)) GTEST_SKIP() << "no OpenAL output, not even the null one";

  audio.preloadEffect("Audio/collect_atom3.wav");
  EXPECT_TRUE(audio.isEffectPreloaded("Audio/collect_atom3.wav"));
  const unsigned id = audio.playEffect("Audio/collect_atom3.wav", false, 1.4f, 1.0f, 0.5f);
  EXPECT_NE(id, 0u);
  EXPECT_NE(audio.playEffect("Audio/death.mp3", true, 1.0f, -1.0f, 1.0f), 0u);
  audio.stopEffect(id);
  EXPECT_EQ(audio.playEffect("Audio/broken.wav"), 0u);
  // Only the two successful plays are recorded; the broken file adds no entry.
  EXPECT_EQ(audio.effectLog().size(), 2u);

  // A 0.3 s track keeps looping for longer than all its buffers hold...
  audio.playBackgroundMusic("Audio/theme.mp3", true);
  // 1.5 s is about five passes of the track. The ASSERT in the loop stops at the first moment the
  // music drops out.
  const auto start = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(1500)) {
    audio.update();
    ASSERT_TRUE(audio.isBackgroundMusicPlaying());
    std::this_thread::sleep_for(std::chrono::milliseconds(15));
  }
  // ...survives a pause longer than its queue...
  audio.pauseBackgroundMusic();
  // Nothing calls update() during this sleep, so the update after it must not take a paused source
  // for a finished one.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  audio.update();
  EXPECT_TRUE(audio.isBackgroundMusicPaused());
  audio.resumeBackgroundMusic();
  audio.update();
  EXPECT_TRUE(audio.isBackgroundMusicPlaying());

  // ...while a one-shot track ends by itself.
  audio.playBackgroundMusic("Audio/jingle.wav", false);
  const auto oneShot = std::chrono::steady_clock::now();
  // The ten-second limit turns a track that never ends into a failed check instead of a hung test.
  while (audio.isBackgroundMusicPlaying() &&
         std::chrono::steady_clock::now() - oneShot < std::chrono::seconds(10)) {
    audio.update();
    std::this_thread::sleep_for(std::chrono::milliseconds(15));
  }
  EXPECT_FALSE(audio.isBackgroundMusicPlaying());
  EXPECT_EQ(audio.currentMusicPath(), "");
  // The 0.3 s track must really have been played through, not dropped at once. The bound leaves 50
  // ms of slack.
  EXPECT_GE(std::chrono::steady_clock::now() - oneShot, std::chrono::milliseconds(250));
}

}  // namespace

// The sound effects and music: each decodes with libsndfile, is as long as its
// use needs, is not silent, does not clip, and the music tracks loop without a
// seam at matched loudness.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "resources/ResourceFiles.h"

namespace resources {
namespace {

struct Effect {
  const char* file;
  double maxSeconds;
};
// The forcefield buzz repeats every 0.333 s while pressed, so it must end by then.
const Effect kEffects[] = {{"collect_atom3.wav", 1.5}, {"death.mp3", 1.5}, {"door_close.wav", 1.5},
                           {"forcefield.wav", 0.34},   {"open_door.wav", 1.5}, {"teleport6.mp3", 1.5}};

// The level music table, the menu, level-completed and credits tracks.
const char* kMusic[] = {"Spacial Winds.mp3", "Deep Haze.mp3",        "Ambient B.mp3",         "Finding the Balance.mp3",
                        "Rising.mp3",        "Martian Cowboy.mp3",   "Chill Denoumont.mp3",   "Darkness is Coming.mp3",
                        "Chill Dark.mp3",    "Rising Game.mp3",      "Ominous Intro.mp3",     "Zizazid.mp3",
                        "Comedic Juggernaut.mp3"};

double rmsDb(const Audio& a, long from, long to) {
  double sum = 0;
  for (long i = from; i < to; ++i)
    for (int c = 0; c < a.channels; ++c) sum += a.sample(i, c) * a.sample(i, c);
  return 10 * std::log10(std::max(sum / ((to - from) * a.channels), 1e-12));
}

double peak(const Audio& a) {
  double p = 0;
  for (float s : a.samples) p = std::max(p, static_cast<double>(std::fabs(s)));
  return p;
}

Audio load(const char* file) { return loadAudio(resourcesDir() / "Audio" / file); }

TEST(Sounds, EffectsDecodeShortAudibleAndUnclipped) {
  for (const Effect& e : kEffects) {
    Audio a = load(e.file);
    ASSERT_TRUE(a.ok) << a.error;
    EXPECT_GE(a.sampleRate, 22050) << e.file;
    EXPECT_GE(a.seconds(), 0.1) << e.file;
    EXPECT_LE(a.seconds(), e.maxSeconds) << e.file;
    EXPECT_GT(rmsDb(a, 0, a.frames), -40) << e.file << " is nearly silent";
    EXPECT_LT(peak(a), 1.0) << e.file << " clips";
  }
}

TEST(Sounds, MusicDecodesAsLoopsOf45To90Seconds) {
  for (const char* file : kMusic) {
    Audio a = load(file);
    ASSERT_TRUE(a.ok) << a.error;
    EXPECT_GE(a.sampleRate, 32000) << file;
    EXPECT_GE(a.seconds(), 45) << file;
    EXPECT_LE(a.seconds(), 90) << file;
    long clipped = std::count_if(a.samples.begin(), a.samples.end(), [](float s) { return std::fabs(s) >= 0.999f; });
    EXPECT_LE(clipped, 10) << file << " clips";
  }
}

TEST(Sounds, MusicTracksHaveMatchedLoudness) {
  std::vector<std::pair<double, std::string>> levels;
  for (const char* file : kMusic) {
    Audio a = load(file);
    ASSERT_TRUE(a.ok) << a.error;
    levels.push_back({rmsDb(a, 0, a.frames), file});
  }
  std::vector<std::pair<double, std::string>> sorted = levels;
  std::sort(sorted.begin(), sorted.end());
  double median = sorted[sorted.size() / 2].first;
  for (const auto& [level, file] : levels) EXPECT_NEAR(level, median, 3.0) << file << " at " << level << " dB";
}

// The end of a loop must run on into its start: no fade at either side of the
// seam (the two seconds on each side are about as loud, allowing for a
// downbeat), and the seam is no sharper than the music itself gets.
TEST(Sounds, MusicLoopsWithoutASeam) {
  for (const char* file : kMusic) {
    Audio a = load(file);
    ASSERT_TRUE(a.ok) << a.error;
    long window = a.sampleRate * 2;
    EXPECT_NEAR(rmsDb(a, 0, window), rmsDb(a, a.frames - window, a.frames), 10.0) << file;
    auto bend = [&a](long i) {  // second difference, the sharpness of the wave at frame i
      double m = 0;
      for (int c = 0; c < a.channels; ++c) {
        double prev = a.sample((i - 1 + a.frames) % a.frames, c), next = a.sample((i + 1) % a.frames, c);
        m = std::max(m, std::fabs(next - 2 * a.sample(i, c) + prev));
      }
      return m;
    };
    double sharpest = 0;
    for (long i = 1; i + 1 < a.frames; ++i) sharpest = std::max(sharpest, bend(i));
    EXPECT_LE(std::max(bend(0), bend(a.frames - 1)), sharpest) << file << " clicks where it loops";
  }
}

}  // namespace
}  // namespace resources

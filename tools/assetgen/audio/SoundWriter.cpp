/*
 * Renders the sound effects and music tracks to audio files and prints tables describing both. The
 * effects come first, one after another, and the first one that cannot be written ends the run;
 * the music then goes to a pool of threads that draw track indices from a shared counter, where
 * one failed track does not stop the others. Effects are scaled by peak and music by loudness
 * before libsndfile encodes them, in a format picked from the file name.
 */
#include "audio/SoundWriter.h"

#include "audio/Dsp.h"
#include "audio/LoopMix.h"
#include "audio/MusicTracks.h"
#include "audio/SoundEffects.h"

#include <sndfile.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

namespace assetgen {

namespace {

// Every track is matched to this K-weighted level, so none is louder than another.
constexpr double kMusicLevelDb = -18.5;
// Fraction of full scale that an effect's loudest sample reaches, about 1.4 dB below clipping.
constexpr double kEffectPeak = 0.85;
// Accepted track length in seconds, both ends included. The error text in writeSounds spells out
// the same numbers, so change them together.
constexpr double kShortestTrack = 45.0, kLongestTrack = 90.0;
// libsndfile's 0..1 compression level for MP3; 0.6 is about 128 kbit/s.
constexpr double kMp3Compression = 0.6;

bool endsWith(const std::string& s, const std::string& suffix) {
    // The size test must come first: with a shorter `s` the unsigned subtraction would wrap
    // around.
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// `samples` is interleaved when there are two channels. `*error` is written only on failure; the
// music workers depend on that, taking an empty message as success.
bool writeAudio(const std::string& path, const std::vector<float>& samples, int channels, std::string* error) {
    SF_INFO info{};
    info.samplerate = dsp::kSampleRate;
    info.channels = channels;
    bool mp3 = endsWith(path, ".mp3");
    info.format = mp3 ? (SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III) : (SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) {
        *error = "cannot open " + path + " for writing: " + sf_strerror(nullptr);
        return false;
    }
    if (mp3) {
        double level = kMp3Compression;
        sf_command(file, SFC_SET_COMPRESSION_LEVEL, &level, sizeof level);
    }
    // libsndfile counts frames, one sample for each channel: 88200 stereo floats are 44100 frames.
    sf_count_t frames = static_cast<sf_count_t>(samples.size() / channels);
    sf_count_t written = sf_writef_float(file, samples.data(), frames);
    // Closing can still write buffered data and the final header, so its result counts as part of
    // the write.
    int closed = sf_close(file);
    if (written != frames || closed != 0) {
        *error = "writing " + path + " failed";
        return false;
    }
    return true;
}

}  // namespace

void printSoundTable() {
    std::printf("| Sound effect | Played when |\n|---|---|\n");
    for (const SoundEffect& e : soundEffects()) std::printf("| `Audio/%s` | %s |\n", e.file, e.moment);
    std::printf("\n| Music (MP3, seamless loop) | Character |\n|---|---|\n");
    for (const MusicTrack& t : musicTracks()) std::printf("| `Audio/%s` | %s |\n", t.file, t.character);
}

bool writeSounds(const std::string& audioDir, int threads) {
    namespace fs = std::filesystem;
    std::string error;
    for (const SoundEffect& effect : soundEffects()) {
        std::vector<float> samples = effect.render();
        float peak = 0;
        for (float s : samples) peak = std::max(peak, std::fabs(s));
        // A silent effect has peak 0 and stays as it is, which avoids dividing by zero.
        if (peak > 0)
            for (float& s : samples) s *= static_cast<float>(kEffectPeak / peak);
        if (!writeAudio((fs::path(audioDir) / effect.file).string(), samples, 1, &error)) {
            std::fprintf(stderr, "assetgen: %s\n", error.c_str());
            return false;
        }
    }

    // Music renders on a few threads; each track is independent and seeded, so
    // the result does not depend on which thread made it.
    const auto& tracks = musicTracks();
    std::atomic<size_t> nextTrack{0};
    std::mutex errorLock;
    bool failed = false;
    auto worker = [&] {
        // The atomic increment hands each index to exactly one worker. Every worker ends on an
        // index past the last track, so the counter finishes above tracks.size().
        for (size_t i = nextTrack++; i < tracks.size(); i = nextTrack++) {
            std::vector<float> stereo = tracks[i].render();
            // Halved because left and right samples alternate in one vector.
            double seconds = stereo.size() / 2.0 / dsp::kSampleRate;
            std::string message;
            if (seconds < kShortestTrack || seconds > kLongestTrack) {
                message = std::string(tracks[i].file) + " is " + std::to_string(seconds) + " s long, outside 45..90 s";
            } else {
                normaliseLoudness(stereo, kMusicLevelDb);
                writeAudio((fs::path(audioDir) / tracks[i].file).string(), stereo, 2, &message);
            }
            if (!message.empty()) {
                std::lock_guard<std::mutex> lock(errorLock);
                std::fprintf(stderr, "assetgen: %s\n", message.c_str());
                failed = true;
            }
        }
    };
    std::vector<std::thread> pool;
    // A thread count of zero or less still gets one worker.
    for (int t = 0; t < std::max(1, threads); ++t) pool.emplace_back(worker);
    // The workers use this function's locals by reference, so they must all finish before it
    // returns; after the joins `failed` can be read without the lock.
    for (std::thread& t : pool) t.join();
    return !failed;
}

}  // namespace assetgen

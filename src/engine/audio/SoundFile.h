#pragma once
// A decoder for one sound file (WAV, MP3 and whatever else libsndfile reads),
// giving signed 16-bit samples.
#include <cstdint>
#include <string>
#include <vector>

typedef struct sf_private_tag SNDFILE;

namespace engine {

class SoundFile {
 public:
  SoundFile() = default;
  ~SoundFile();
  SoundFile(const SoundFile&) = delete;
  SoundFile& operator=(const SoundFile&) = delete;

  // False with the reason in `error()` when the file is missing, not a
  // regular file (a FIFO is refused without waiting for a writer) or not a sound.
  bool open(const std::string& fullPath);
  void close();
  bool isOpen() const { return file_ != nullptr; }
  const std::string& error() const { return error_; }

  int channels() const { return channels_; }
  int sampleRate() const { return sampleRate_; }
  int64_t frames() const { return frames_; }

  // Reads up to `frameCount` interleaved frames into `out` (resized to what
  // was read). Returns the number of frames; 0 at the end or on error.
  size_t read(size_t frameCount, std::vector<int16_t>& out);
  // Reads up to `frameCount` frames as stereo (mono is doubled, wider
  // layouts are folded down), appended to `out`.
  size_t readStereo(size_t frameCount, std::vector<int16_t>& out);
  bool rewind();

  // Decodes the rest of the file folded down to one channel.
  bool readAllMono(std::vector<int16_t>& out);

 private:
  SNDFILE* file_ = nullptr;
  int channels_ = 0;
  int sampleRate_ = 0;
  int64_t frames_ = 0;
  std::string error_;
  std::vector<int16_t> scratch_;
};

}  // namespace engine

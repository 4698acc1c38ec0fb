#include "engine/audio/SoundFile.h"

#include <algorithm>

#include <sndfile.h>

#include "engine/files/PosixRead.h"

namespace engine {

SoundFile::~SoundFile() { close(); }

bool SoundFile::open(const std::string& fullPath) {
  close();
  // Opened here rather than by libsndfile, so that a FIFO or a device among
  // the resources is refused at once instead of blocking the open.
  size_t size = 0;
  const int fd = openRegularFile(fullPath, size, error_);
  if (fd < 0) return false;
  SF_INFO info{};
  file_ = sf_open_fd(fd, SFM_READ, &info, SF_TRUE);  // closes fd on failure too
  if (!file_) {
    error_ = sf_strerror(nullptr);
    return false;
  }
  if (info.channels <= 0 || info.samplerate <= 0) {
    error_ = "no audio channels";
    close();
    return false;
  }
  channels_ = info.channels;
  sampleRate_ = info.samplerate;
  frames_ = info.frames;
  // Floating-point data (MP3 decodes to it) overshooting full scale is
  // clipped rather than wrapped. SFC_SET_SCALE_FLOAT_INT_READ is not used: it
  // scans the whole file for its peak, 150 ms for a 90 s track.
  sf_command(file_, SFC_SET_CLIPPING, nullptr, SF_TRUE);
  error_.clear();
  return true;
}

void SoundFile::close() {
  if (file_) sf_close(file_);
  file_ = nullptr;
  channels_ = 0;
  sampleRate_ = 0;
  frames_ = 0;
}

size_t SoundFile::read(size_t frameCount, std::vector<int16_t>& out) {
  out.resize(frameCount * static_cast<size_t>(channels_));
  if (!file_ || frameCount == 0) {
    out.clear();
    return 0;
  }
  sf_count_t got = sf_readf_short(file_, out.data(), static_cast<sf_count_t>(frameCount));
  if (got < 0) got = 0;
  out.resize(static_cast<size_t>(got) * static_cast<size_t>(channels_));
  return static_cast<size_t>(got);
}

size_t SoundFile::readStereo(size_t frameCount, std::vector<int16_t>& out) {
  size_t got = read(frameCount, scratch_);
  const size_t start = out.size();
  out.resize(start + got * 2);
  int16_t* dst = out.data() + start;
  const int16_t* src = scratch_.data();
  if (channels_ == 1) {
    for (size_t i = 0; i < got; ++i) dst[2 * i] = dst[2 * i + 1] = src[i];
  } else if (channels_ == 2) {
    std::copy(src, src + got * 2, dst);
  } else {
    // Odd channels lean left, even ones right.
    for (size_t i = 0; i < got; ++i) {
      int32_t left = 0, right = 0, nl = 0, nr = 0;
      for (int c = 0; c < channels_; ++c) {
        if (c % 2 == 0) left += src[i * channels_ + c], ++nl;
        else right += src[i * channels_ + c], ++nr;
      }
      dst[2 * i] = static_cast<int16_t>(left / nl);
      dst[2 * i + 1] = static_cast<int16_t>(right / nr);
    }
  }
  return got;
}

bool SoundFile::rewind() { return file_ && sf_seek(file_, 0, SEEK_SET) == 0; }

bool SoundFile::readAllMono(std::vector<int16_t>& out) {
  out.clear();
  if (!file_) return false;
  if (frames_ > 0 && frames_ < (int64_t{1} << 31)) out.reserve(static_cast<size_t>(frames_));
  const size_t chunk = 16384;
  for (;;) {
    size_t got = read(chunk, scratch_);
    if (got == 0) break;
    for (size_t i = 0; i < got; ++i) {
      int32_t sum = 0;
      for (int c = 0; c < channels_; ++c) sum += scratch_[i * channels_ + c];
      out.push_back(static_cast<int16_t>(sum / channels_));
    }
  }
  if (sf_error(file_) != SF_ERR_NO_ERROR) {
    error_ = sf_strerror(file_);
    return false;
  }
  return true;
}

}  // namespace engine

#pragma once
// Reading the generated resources back: pictures through cairo's PNG reader,
// sounds through libsndfile (which decodes MP3 as well as WAV).
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace resources {

// The build's resources folder (IPhone/, IPad/, IPadHD/, Fonts/, Audio/).
std::filesystem::path resourcesDir();
// The repository's root folder.
std::filesystem::path sourceDir();

// The three screen classes' picture folders and the factor each one draws
// the 480 x 320 design at.
struct PictureDirectory {
  const char* name;
  double factor;
};
const std::vector<PictureDirectory>& pictureDirectories();

struct Colour {
  double r = 0, g = 0, b = 0, a = 0;  // straight alpha, 0..1
};

struct Image {
  bool ok = false;
  std::string error;
  int width = 0, height = 0;
  std::vector<uint32_t> premultiplied;  // cairo ARGB32, row after row

  Colour at(int x, int y) const;
};
Image loadPng(const std::filesystem::path& file);

struct Audio {
  bool ok = false;
  std::string error;
  int sampleRate = 0, channels = 0;
  long frames = 0;
  std::vector<float> samples;  // interleaved

  double seconds() const { return sampleRate > 0 ? static_cast<double>(frames) / sampleRate : 0; }
  double sample(long frame, int channel) const { return samples[static_cast<size_t>(frame) * channels + channel]; }
};
Audio loadAudio(const std::filesystem::path& file);

// File names (not paths) in `dir` ending in `extension` (".png"), sorted.
std::vector<std::string> filesWithExtension(const std::filesystem::path& dir, const std::string& extension);

}  // namespace resources

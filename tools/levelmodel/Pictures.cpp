/*
 * Answers which resource folders hold a picture and how large it is. Sizes come from the PNG in
 * the phone folder when it can be read, otherwise from a built-in table, and are remembered per
 * name. The two image tests at the end pass the name to the level format's own key rules.
 */
#include "Pictures.h"

#include <filesystem>
#include <fstream>

#include "levelformat/LevelAttributeValues.h"

namespace levels {

namespace {

const char* const kFolders[] = {"IPhone", "IPad", "IPadHD"};

// Design sizes of the pictures level files use, for runs without resources.
const std::map<std::string, PictureSize>& builtInSizes() {
  static const std::map<std::string, PictureSize> sizes = {
      {"wall.png", {64, 8}},         {"wall_long.png", {128, 8}}, {"wall_half.png", {32, 8}},
      {"forcefield.png", {64, 8}},   {"crystal1.png", {16, 16}},  {"crystal2.png", {16, 16}},
      {"crystal3.png", {16, 16}},    {"crystal4.png", {16, 16}},  {"orbDot.png", {12, 12}},
      {"atom_center.png", {20, 20}}, {"crystalStar.png", {8, 8}}, {"planet1.png", {64, 64}},
      {"planet2.png", {64, 64}},     {"planet3.png", {96, 64}},   {"planet4.png", {64, 64}},
      {"planet5.png", {64, 64}},     {"planet6.png", {64, 64}},   {"purple_planet.png", {40, 40}},
      {"nebula1.png", {128, 96}},    {"nebula2.png", {128, 96}},  {"nebula3.png", {128, 96}},
      {"nebula4.png", {128, 96}},    {"galaxy2.png", {96, 64}},   {"galaxy21.png", {96, 64}},
      {"galaxy22.png", {96, 64}},    {"galaxy23.png", {96, 64}},  {"galaxy29.png", {96, 64}},
      {"galaxy39.png", {96, 64}},
  };
  return sizes;
}

// Width and height from a PNG's header; false when it is not a PNG.
bool pngSize(const std::string& path, PictureSize& size) {
  std::ifstream in(path, std::ios::binary);
  unsigned char header[24] = {};
  // These 24 bytes reach just past the height field; a shorter file fails the read and leaves size
  // untouched.
  if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return false;
  static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  for (int i = 0; i < 8; ++i)
    if (header[i] != signature[i]) return false;
  // PNG stores numbers with the high byte first: 00 00 01 40 is 320. The bytes become unsigned
  // before the shift, so a high top byte cannot run into a sign bit.
  auto be32 = [&](int at) {
    return (unsigned(header[at]) << 24) | (unsigned(header[at + 1]) << 16) | (unsigned(header[at + 2]) << 8) |
           unsigned(header[at + 3]);
  };
  size.width = be32(16);
  size.height = be32(20);
  return true;
}

}  // namespace

Pictures::Pictures(std::string resourcesDir) : resourcesDir_(std::move(resourcesDir)) {}

// An empty result means either that every folder has the picture or that no resources folder was
// given; knowsResources tells the two apart. An empty name counts as missing from each folder.
std::vector<std::string> Pictures::missingFrom(const std::string& name) const {
  std::vector<std::string> missing;
  if (resourcesDir_.empty()) return missing;
  for (const char* folder : kFolders) {
    std::error_code ec;
    if (name.empty() ||
        !std::filesystem::is_regular_file(std::filesystem::path(resourcesDir_) / folder / name, ec))
      missing.push_back(folder);
  }
  return missing;
}

std::string Pictures::pathOf(const std::string& name) const {
  return (std::filesystem::path(resourcesDir_) / "IPhone" / name).string();
}

// Unknown pictures are cached as 0 x 0 too, so a file that appears later is not noticed by this
// object. The call is const yet writes cache_.
PictureSize Pictures::sizeOf(const std::string& name) const {
  auto cached = cache_.find(name);
  if (cached != cache_.end()) return cached->second;
  PictureSize size;
  // The table also steps in when a resources folder is set but the picture there is absent or not
  // a PNG.
  if (resourcesDir_.empty() || !pngSize(pathOf(name), size)) {
    auto known = builtInSizes().find(name);
    if (known != builtInSizes().end()) size = known->second;
  }
  cache_[name] = size;
  return size;
}

bool isSwitchImage(const std::string& image) { return levelfile::keyKind(image) == 15; }
bool isFirstGroupImage(const std::string& image) { return levelfile::keyKind(image) == 16; }

}  // namespace levels

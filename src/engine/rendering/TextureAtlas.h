#pragma once
// The frame table of a resource directory's atlas ("Atlas/frames.txt", made by
// tools/assetgen): which page file holds each picture, and where. Lines:
//   page FILE WIDTH HEIGHT
//   frame PICTURE PAGE X Y WIDTH HEIGHT
// Blank lines and lines starting with '#' are skipped.
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Geometry.h"

namespace engine {

class TextureAtlas {
 public:
  static constexpr const char* kFolder = "Atlas";
  static constexpr const char* kFrameTable = "frames.txt";

  struct Page {
    std::string path;  // the page's PNG, next to the table
    int width = 0, height = 0;
  };
  struct Frame {
    int page = 0;
    Rect rectInPixels;  // origin at the page's top left
  };

  // Parses a table read from `tablePath` (page files are named relative to
  // its folder). False with the line and the reason in `error` on a
  // malformed line, a frame on no page or outside its page's pixels, or a
  // picture named twice; the atlas is then empty.
  bool parse(const std::string& text, const std::string& tablePath, std::string& error);

  // Null when the picture (a file name such as "orbA.png") has no frame.
  const Frame* frameFor(const std::string& picture) const;
  const Page& page(int index) const { return pages_[static_cast<size_t>(index)]; }
  size_t pageCount() const { return pages_.size(); }
  size_t frameCount() const { return frames_.size(); }

 private:
  std::vector<Page> pages_;
  std::unordered_map<std::string, Frame> frames_;
};

}  // namespace engine

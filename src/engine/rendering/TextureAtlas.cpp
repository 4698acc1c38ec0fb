/*
 * Turns the text of an atlas table into pages and frames, then looks frames up by picture name.
 * Parsing goes line by line and stops at the first bad entry, leaving both collections empty. A
 * frame refers to its page by position, so page lines must come before the frames that use them.
 */
#include "engine/rendering/TextureAtlas.h"

#include <sstream>

namespace engine {
namespace {

bool noMoreWords(std::istringstream& words) {
  std::string extra;
  return !(words >> extra);
}

}  // namespace

bool TextureAtlas::parse(const std::string& text, const std::string& tablePath, std::string& error) {
  pages_.clear();
  frames_.clear();
  const size_t slash = tablePath.find_last_of('/');
  // Keeps the trailing slash, so "art/ui/table.txt" gives "art/ui/"; a bare file name gives an
  // empty folder.
  const std::string folder = slash == std::string::npos ? std::string() : tablePath.substr(0, slash + 1);
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  auto fail = [&](const std::string& why) {
    error = tablePath + " line " + std::to_string(number) + ": " + why;
    pages_.clear();
    frames_.clear();
    return false;
  };
  while (std::getline(lines, line)) {
    ++number;
    // getline leaves the carriage return of CRLF text in place.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream words(line);
    std::string kind;
    if (!(words >> kind) || kind[0] == '#') continue;
    if (kind == "page") {
      Page page;
      std::string file;
      if (!(words >> file >> page.width >> page.height) || !noMoreWords(words) || page.width <= 0 ||
          page.height <= 0 || file.find('/') != std::string::npos || file.find("..") != std::string::npos)
        return fail("expected: page FILE WIDTH HEIGHT");
      page.path = folder + file;
      pages_.push_back(page);
    } else if (kind == "frame") {
      std::string name;
      int page = -1, x = 0, y = 0, w = 0, h = 0;
      if (!(words >> name >> page >> x >> y >> w >> h) || !noMoreWords(words))
        return fail("expected: frame PICTURE PAGE X Y WIDTH HEIGHT");
      if (page < 0 || static_cast<size_t>(page) >= pages_.size()) return fail("frame \"" + name + "\" on no page");
      const Page& p = pages_[static_cast<size_t>(page)];
      // Subtracting avoids the overflow x + w could hit: on a page 2048 wide, a frame 100 wide may
      // start at 1948 at most.
      if (x < 0 || y < 0 || w <= 0 || h <= 0 || x > p.width - w || y > p.height - h)
        return fail("frame \"" + name + "\" lies outside its page");
      if (!frames_.emplace(name, Frame{page, Rect(float(x), float(y), float(w), float(h))}).second)
        return fail("picture \"" + name + "\" named twice");
    } else {
      return fail("unknown entry \"" + kind + "\"");
    }
  }
  return true;
}

// Null for an unknown picture; the next parse invalidates the pointer.
const TextureAtlas::Frame* TextureAtlas::frameFor(const std::string& picture) const {
  auto found = frames_.find(picture);
  return found == frames_.end() ? nullptr : &found->second;
}

}  // namespace engine

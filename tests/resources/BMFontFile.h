#pragma once
// A strict reader of the BMFont text format, as the tests hold the generated
// fonts to it: "tag key=value ..." lines, quoted strings for text values.
#include <filesystem>
#include <map>
#include <string>

namespace resources {

struct BMFontChar {
  int x = 0, y = 0, width = 0, height = 0, xoffset = 0, yoffset = 0, xadvance = 0, page = -1;
};

struct BMFontFile {
  bool ok = false;
  std::string error;
  std::string face;
  int size = 0, lineHeight = 0, base = 0, scaleW = 0, scaleH = 0, pages = 0;
  int declaredChars = -1;
  std::map<int, std::string> pageFiles;
  std::map<int, BMFontChar> chars;
  std::map<std::pair<int, int>, int> kernings;
};

BMFontFile readBMFont(const std::filesystem::path& file);

}  // namespace resources

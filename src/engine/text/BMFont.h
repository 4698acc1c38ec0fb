#pragma once
// Bitmap fonts in the BMFont text format: an .fnt file of "tag key=value ..."
// lines (info, common, page, chars, char, kernings, kerning) and one PNG per
// page, named relative to the .fnt file.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

// One character's place on its page and its metrics, all in pixels.
struct BMFontGlyph {
  int x = 0, y = 0, width = 0, height = 0;
  int xOffset = 0, yOffset = 0;  // from the pen position and the top of the line
  int xAdvance = 0;
  int page = 0;
};

class BMFontConfiguration {
 public:
  // Every position, size, offset, advance, line height, base and kerning lies
  // within ±kMaxMetric pixels (the largest picture side the texture cache
  // loads); a file with a metric beyond it is refused.
  static constexpr int kMaxMetric = 8192;

  // Parses the text of an .fnt file. `fntPath` is where it came from: page
  // files are resolved next to it, and log lines name it. Null, with a log
  // line naming the file (and the line number when one is at fault), when a
  // line cannot be read, no common line gives a positive line height, no
  // page is named, a metric is out of range (kMaxMetric), or a page or char
  // refers to a page that does not exist.
  // Lines with other tags are ignored, as are unknown keys.
  static std::unique_ptr<BMFontConfiguration> parse(const std::string& text, const std::string& fntPath);

  // The configuration of a font file (a full path or a name that FileUtils
  // resolves), parsed once and kept. Null with a log line when the file cannot
  // be read or parsed, or a page file is missing; a failure is not kept (the
  // next call tries again) but the same failure is logged only once.
  static const BMFontConfiguration* cached(const std::string& fntFile);
  static void purgeCache();

  const std::string& getPath() const { return path_; }
  const std::string& getFace() const { return face_; }
  int getSize() const { return size_; }
  int getLineHeight() const { return lineHeight_; }
  int getBase() const { return base_; }
  // Full paths of the page pictures, by page id.
  const std::vector<std::string>& getPages() const { return pages_; }

  // Null when the font has no such character.
  const BMFontGlyph* glyph(uint32_t codePoint) const;
  size_t glyphCount() const { return glyphs_.size(); }
  // Extra horizontal pen movement between a pair of characters, 0 when none.
  int kerning(uint32_t first, uint32_t second) const;
  size_t kerningCount() const { return kernings_.size(); }

 private:
  BMFontConfiguration() = default;
  // Null with the reason, naming the file and line, in `problem`; logs nothing.
  static std::unique_ptr<BMFontConfiguration> parse(const std::string& text, const std::string& fntPath,
                                                    std::string& problem);
  static uint64_t pairKey(uint32_t first, uint32_t second) { return (uint64_t(first) << 32) | second; }

  std::string path_;
  std::string face_;
  int size_ = 0;
  int lineHeight_ = 0;
  int base_ = 0;
  std::vector<std::string> pages_;
  std::unordered_map<uint32_t, BMFontGlyph> glyphs_;
  std::unordered_map<uint64_t, int> kernings_;
};

}  // namespace engine

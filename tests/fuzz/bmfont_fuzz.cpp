// The BMFont text reader on arbitrary bytes: a configuration or null, and a
// configuration that is given out must hold together (pages exist for every
// glyph, a positive line height).
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzQuiet.h"
#include "engine/text/BMFont.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzing::silenceGameLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const auto font = engine::BMFontConfiguration::parse(text, "/fuzz/fonts/1.fnt");
  if (!font) return 0;
  if (font->getLineHeight() <= 0 || font->getPages().empty()) __builtin_trap();
  for (uint32_t code = 0; code < 256; ++code) {
    if (const engine::BMFontGlyph* glyph = font->glyph(code)) {
      if (glyph->page < 0 || static_cast<size_t>(glyph->page) >= font->getPages().size()) __builtin_trap();
    }
    (void)font->kerning(code, 'A');
  }
  return 0;
}

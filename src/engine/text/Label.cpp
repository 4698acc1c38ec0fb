/*
 * Turns a string into textured quads and draws them. initWithString, setString and setAlignment
 * store what changed and call layout, which places glyphs in whole font pixels, then converts them
 * to node-space points with y up. Drawing only transforms the stored quads, so a frame costs no
 * text work. The page textures are retained by the label because the quads refer to them by index.
 */
#include "engine/text/Label.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/rendering/Texture.h"
#include "engine/rendering/TextureCache.h"
#include "engine/text/BMFont.h"

namespace engine {
namespace {

constexpr uint32_t kReplacement = 0xFFFD;

// Decodes one UTF-8 sequence at text[i], advancing i; malformed bytes give U+FFFD.
uint32_t nextCodePoint(const std::string& text, size_t& i) {
  const unsigned char lead = static_cast<unsigned char>(text[i++]);
  if (lead < 0x80) return lead;
  int extra;
  uint32_t cp;
  // The lead byte's high bits give the number of continuation bytes, its low bits the top of the
  // code point. C3 A9 starts with cp = 3 and ends as (3 << 6) | 0x29 = 0xE9.
  if ((lead & 0xE0) == 0xC0) { extra = 1; cp = lead & 0x1F; }
  else if ((lead & 0xF0) == 0xE0) { extra = 2; cp = lead & 0x0F; }
  else if ((lead & 0xF8) == 0xF0) { extra = 3; cp = lead & 0x07; }
  else return kReplacement;
  for (int k = 0; k < extra; ++k) {
    // The byte that breaks the sequence is not consumed, so the next call starts on it and a
    // cut-off sequence does not swallow the character after it.
    if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return kReplacement;
    cp = (cp << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
  }
  return cp;
}

}  // namespace

LabelBMFont* LabelBMFont::create(const std::string& text, const std::string& fntFile, TextAlignment alignment) {
  LabelBMFont* label = new LabelBMFont();
  if (!label->initWithString(text, fntFile, alignment)) {
    label->release();
    return nullptr;
  }
  return autoreleased(label);
}

LabelBMFont::LabelBMFont() { setAnchorPoint(Vec2(0.5f, 0.5f)); }

LabelBMFont::~LabelBMFont() {
  for (Texture* page : pages_) page->release();
}

bool LabelBMFont::initWithString(const std::string& text, const std::string& fntFile, TextAlignment alignment) {
  const BMFontConfiguration* font = BMFontConfiguration::cached(fntFile);
  if (!font) return false;
  // The new pages collect in a local list and members change only once all have loaded; a failed
  // call leaves the previous font, text and quads in use.
  std::vector<Texture*> pages;
  for (const std::string& file : font->getPages()) {
    Texture* page = TextureCache::shared().addImage(file);
    if (!page) {
      logAt(LogLevel::Warning, "LabelBMFont: font \"%s\" has an unusable page \"%s\"", font->getPath().c_str(),
            file.c_str());
      for (Texture* p : pages) p->release();
      return false;
    }
    page->retain();
    pages.push_back(page);
  }
  // Old pages go after the new ones are retained, so a page used by both fonts keeps a reference
  // throughout.
  for (Texture* old : pages_) old->release();
  pages_ = std::move(pages);
  font_ = font;
  alignment_ = alignment;
  text_ = text;
  layout();
  return true;
}

void LabelBMFont::setString(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  layout();
}

void LabelBMFont::setAlignment(TextAlignment alignment) {
  if (alignment == alignment_) return;
  alignment_ = alignment;
  layout();
}

Rect LabelBMFont::glyphQuadRect(size_t index) const {
  if (index >= quads_.size()) return {};
  const GlyphQuad& q = quads_[index];
  return {q.origin.x, q.origin.y, q.size.width, q.size.height};
}

void LabelBMFont::layout() {
  quads_.clear();
  if (!font_ || text_.empty()) {
    setContentSize(Size());
    return;
  }
  // First pass in font pixels, y down from the top of the first line. The
  // font's metrics are bounded, but a long text adds them up: 64 bits cannot
  // overflow on any text that fits in memory.
  struct Placed {
    int64_t left, top;
    const BMFontGlyph* glyph;
    size_t line;
  };
  std::vector<Placed> placed;
  std::vector<int64_t> lineWidths;
  const int64_t lineHeight = font_->getLineHeight();
  const BMFontGlyph* space = font_->glyph(' ');
  const int64_t spaceAdvance = space ? space->xAdvance : 0;

  // `right` is the furthest picture edge on the line, which may pass the pen: pen 20, xOffset 2,
  // width 12 and advance 10 give an edge at 34 but a pen at 30, so the line is 34 wide.
  int64_t pen = 0, right = 0;
  uint32_t previous = 0;
  bool hasPrevious = false;
  for (size_t i = 0; i < text_.size();) {
    const uint32_t cp = nextCodePoint(text_, i);
    if (cp == '\n') {
      lineWidths.push_back(std::max(pen, right));
      pen = right = 0;
      hasPrevious = false;
      continue;
    }
    if (cp == '\r') continue;
    const BMFontGlyph* g = font_->glyph(cp);
    if (!g) {
      logAt(LogLevel::Debug, "LabelBMFont: \"%s\" has no character U+%04X", font_->getPath().c_str(), cp);
      pen += spaceAdvance;
      // A missing character also breaks the pair, so its neighbours are not kerned against each
      // other.
      hasPrevious = false;
      continue;
    }
    if (hasPrevious) pen += font_->kerning(previous, cp);
    // Characters without a picture area, such as a typical space, get no quad but still kern and
    // advance.
    if (g->width > 0 && g->height > 0) {
      const int64_t left = pen + g->xOffset;
      placed.push_back({left, static_cast<int64_t>(lineWidths.size()) * lineHeight + g->yOffset, g, lineWidths.size()});
      right = std::max<int64_t>(right, left + g->width);
    }
    pen += g->xAdvance;
    previous = cp;
    hasPrevious = true;
  }
  // The last line has no "\n" to close it. Pushing it here also keeps lineWidths from being empty,
  // which max_element below relies on.
  lineWidths.push_back(std::max(pen, right));

  const int64_t width = *std::max_element(lineWidths.begin(), lineWidths.end());
  const int64_t height = static_cast<int64_t>(lineWidths.size()) * lineHeight;
  const float scale = 1.0f / Director::shared().getContentScaleFactor();

  quads_.reserve(placed.size());
  for (const Placed& p : placed) {
    const BMFontGlyph& g = *p.glyph;
    // With a widest line of 100 and this one 60, spare is 40: centring shifts by 20, right
    // alignment by 40.
    const int64_t spare = width - lineWidths[p.line];
    const int64_t shift =
        alignment_ == TextAlignment::Center ? spare / 2 : alignment_ == TextAlignment::Right ? spare : 0;
    // The index is in range because the parser refuses glyphs on pages that do not exist.
    const Texture* page = pages_[g.page];
    const float texW = static_cast<float>(std::max(1, page->getPixelsWide()));
    const float texH = static_cast<float>(std::max(1, page->getPixelsHigh()));
    const float u0 = g.x / texW, u1 = (g.x + g.width) / texW;
    const float v0 = g.y / texH, v1 = (g.y + g.height) / texH;
    GlyphQuad q;
    // Flips y: in a text 40 high, a glyph with top 5 and height 20 has its bottom at 40 - 5 - 20 =
    // 15.
    q.origin = {static_cast<float>(p.left + shift) * scale, static_cast<float>(height - p.top - g.height) * scale};
    q.size = {static_cast<float>(g.width) * scale, static_cast<float>(g.height) * scale};
    // Bottom left, bottom right, top left, top right: the same order as the corners in draw. v1 is
    // the lower edge, since picture rows run downwards.
    q.uv[0] = {u0, v1};
    q.uv[1] = {u1, v1};
    q.uv[2] = {u0, v0};
    q.uv[3] = {u1, v0};
    q.page = g.page;
    quads_.push_back(q);
  }
  if (pages_.size() > 1) {
    std::stable_sort(quads_.begin(), quads_.end(),
                     [](const GlyphQuad& a, const GlyphQuad& b) { return a.page < b.page; });
  }
  setContentSize(Size(static_cast<float>(width) * scale, static_cast<float>(height) * scale));
}

void LabelBMFont::draw(Renderer& renderer, const AffineTransform& t) {
  const uint8_t opacity = getOpacity();
  if (quads_.empty() || opacity == 0) return;
  const Color3B tint = getColor();
  const Color4B color(tint.r, tint.g, tint.b, opacity);
  for (const GlyphQuad& q : quads_) {
    const Vec2 origin = t.apply(q.origin);
    // The box edges are directions, so they take only the matrix part; the translation is already
    // in `origin`.
    const Vec2 across{t.a * q.size.width, t.b * q.size.width};
    const Vec2 up{t.c * q.size.height, t.d * q.size.height};
    const Vec2 corners[4] = {origin, origin + across, origin + up, origin + across + up};
    renderer.drawQuad(pages_[q.page], corners, q.uv, color, blend_);
  }
}

}  // namespace engine

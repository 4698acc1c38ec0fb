#pragma once
// Text drawn from a bitmap font: one quad per visible character, laid out
// once whenever the text changes. Lines are separated by "\n" and aligned
// within the widest line. Sizes in points are the font's pixels ÷ the
// director's content scale factor, as for sprites.
#include <string>
#include <vector>

#include "engine/nodes/Node.h"
#include "engine/rendering/Renderer.h"

namespace engine {

class BMFontConfiguration;
class Texture;

enum class TextAlignment { Left, Center, Right };

class LabelBMFont : public Node {
 public:
  // Null, with a log line, when the font or one of its pages cannot be loaded.
  static LabelBMFont* create(const std::string& text, const std::string& fntFile,
                             TextAlignment alignment = TextAlignment::Left);

  // Anchor point (0.5, 0.5), no font: draws nothing until initialised.
  LabelBMFont();
  ~LabelBMFont() override;
  virtual bool initWithString(const std::string& text, const std::string& fntFile,
                              TextAlignment alignment = TextAlignment::Left);

  // UTF-8. Characters the font lacks are skipped and advance the pen by the
  // width of a space.
  virtual void setString(const std::string& text);
  const std::string& getString() const { return text_; }
  void setAlignment(TextAlignment alignment);
  TextAlignment getAlignment() const { return alignment_; }
  const BMFontConfiguration* getConfiguration() const { return font_; }
  void setBlendMode(BlendMode blend) { blend_ = blend; }
  BlendMode getBlendMode() const { return blend_; }

  // The quads of the current text, for inspection: node-space rectangles in points.
  size_t glyphQuadCount() const { return quads_.size(); }
  Rect glyphQuadRect(size_t index) const;

  void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

 private:
  struct GlyphQuad {
    Vec2 origin;  // bottom left, node space, points
    Size size;
    Vec2 uv[4];
    int page;
  };
  void layout();

  const BMFontConfiguration* font_ = nullptr;  // owned by the font cache
  std::vector<Texture*> pages_;                // retained
  std::string text_;
  TextAlignment alignment_ = TextAlignment::Left;
  BlendMode blend_ = BlendMode::Alpha;
  std::vector<GlyphQuad> quads_;  // grouped by page, so one page draws as one batch
};

}  // namespace engine

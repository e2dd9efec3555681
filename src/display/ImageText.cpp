/*
 * Lays the text out in a temporary field, then draws that field into a bitmap sized from the
 * measured text.
 */
#include "display/ImageText.hpp"

#include <memory>

#include "platform/fx/display_filters.hpp"
#include "platform/text/text_field.hpp"

namespace qf {

fx::GlowFilter ImageText::defaultGlow() {
  fx::GlowFilter glow;
  glow.color = 0x000000;
  glow.alpha = 1;
  glow.blurX = 2;
  glow.blurY = 2;
  glow.strength = 5;
  glow.quality = 2;
  return glow;
}

BitmapDataPtr ImageText::Get(const std::string& text, int size, int letterSpacing,
                             const std::optional<std::vector<fx::BitmapFilter>>& filters) {
  TextFormat format;
  format.font = kFont;
  format.size = size;
  format.color = 0xFFFFFF;
  format.letterSpacing = letterSpacing;

  auto field = std::make_shared<TextField>();
  field->setWidth(600);
  field->setEmbedFonts(true);
  field->setDefaultTextFormat(format);
  field->setHtmlText(text);
  // An empty list is not the same as none: it replaces the glow with no filters at all.
  fx::setFilters(*field, filters ? *filters : std::vector<fx::BitmapFilter>{defaultGlow()});

  // Measured only after format and text are set. The cast drops fractions, so a text width of 40.6
  // gives 45 pixels.
  const int w = static_cast<int>(field->textWidth() + 5);
  const int h = static_cast<int>(field->textHeight() + 5);
  auto bitmap = std::make_shared<BitmapData>(w, h, true, 0);
  bitmap->draw(*field);
  return bitmap;
}

}  // namespace qf

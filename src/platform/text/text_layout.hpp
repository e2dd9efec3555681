#pragma once
// Line layout and drawing of styled text, with the runtime's text field geometry: a 2-pixel
// gutter on every side of the box, lines as high as their tallest face (ascent + descent)
// plus the paragraph's leading between lines.
#include <cstdint>
#include <vector>

#include "platform/display/bitmap_data.hpp"
#include "platform/text/font_library.hpp"
#include "platform/text/styled_text.hpp"

namespace qf {

inline constexpr double kTextGutter = 2;

struct LayoutOptions {
  double width = 100;  // the box, gutters included
  bool wordWrap = false;
  char32_t maskChar = 0;  // non-zero: every character is drawn as this one (passwords)
};

struct PlacedGlyph {
  std::size_t index = 0;  // character index in the text
  double x = 0;           // pen position from the box's left edge
  double advance = 0;     // including letter spacing
  const Glyph* glyph = nullptr;
  std::uint32_t color = 0;
  bool underline = false;
  const FontMetrics* metrics = nullptr;
};

struct LayoutLine {
  std::size_t begin = 0, end = 0;  // characters [begin, end), without the line break
  double x = 0;                    // left of the first glyph from the box's left edge
  double top = 0;                  // from the box's top edge
  double width = 0;                // without trailing blanks
  double inset = 0;                // margins, indents and bullet room around the line
  double ascent = 0, descent = 0, leading = 0;
  double baseline() const { return top + ascent; }
  double height() const { return ascent + descent; }
  std::vector<PlacedGlyph> glyphs;  // trailing blanks included
  PlacedGlyph bullet;               // glyph == nullptr when the paragraph has none
};

struct TextLayout {
  std::vector<LayoutLine> lines;  // at least one, also for empty text
  double textWidth = 0;           // widest line
  double textHeight = 0;          // all lines with the leading between them
  double contentWidth = 0;        // widest line with its margins: the box width less gutters

  // The line holding character position pos (0..size); a position at a line break belongs
  // to the line the break ends.
  std::size_t lineOf(std::size_t pos) const;
  // Caret x (from the box's left edge) for position pos on its line.
  double caretX(std::size_t pos) const;
  // Nearest character position to a point in box coordinates (scroll already removed).
  std::size_t positionAt(double x, double y) const;
};

TextLayout layoutText(const StyledText& text, const LayoutOptions& options, FontLibrary& fonts,
                      const CharStyle& emptyStyle);
// The same into `out`, in the room its lines and their glyph lists already have: laying a
// field out again allocates nothing once it has held as much text.
void layoutTextInto(TextLayout& out, const StyledText& text, const LayoutOptions& options, FontLibrary& fonts,
                    const CharStyle& emptyStyle);

struct DrawOptions {
  double dx = 0, dy = 0;  // where the box's top-left lands in the target
  IntRect clip;           // target pixels that may change (intersected with the bitmap)
  double alpha = 1;
  // Lines from firstLine on are drawn, moved up so that firstLine is at the box's top.
  std::size_t firstLine = 0;
  double scrollX = 0;
};

// Blends the glyph coverage of every line into a premultiplied ARGB bitmap.
void drawLayout(const TextLayout& layout, BitmapData& target, const DrawOptions& options);

}  // namespace qf

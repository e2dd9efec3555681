/*
 * Converts between the sparse TextFormat and the fully set CharStyle, and reduces two formats to
 * what they share. The functions keep no state and go through the members by hand, so a member
 * added to either struct has to be added in each of them. One that toFormat misses stays unset,
 * and commonFormat then treats it as mixed.
 */
#include "platform/text/text_format.hpp"

namespace qf {

CharStyle CharStyle::with(const TextFormat& f) const {
  CharStyle s = *this;
  if (f.font) s.font = *f.font;
  if (f.size) s.size = *f.size;
  // The top byte is dropped so that equal colours compare equal: 0xFF336699 is stored as 0x336699.
  if (f.color) s.color = *f.color & 0xFFFFFF;
  if (f.bold) s.bold = *f.bold;
  if (f.italic) s.italic = *f.italic;
  if (f.underline) s.underline = *f.underline;
  if (f.align) s.align = *f.align;
  if (f.letterSpacing) s.letterSpacing = *f.letterSpacing;
  if (f.leading) s.leading = *f.leading;
  if (f.leftMargin) s.leftMargin = *f.leftMargin;
  if (f.rightMargin) s.rightMargin = *f.rightMargin;
  if (f.indent) s.indent = *f.indent;
  if (f.blockIndent) s.blockIndent = *f.blockIndent;
  if (f.bullet) s.bullet = *f.bullet;
  if (f.kerning) s.kerning = *f.kerning;
  return s;
}

TextFormat CharStyle::toFormat() const {
  TextFormat f(font, size, color, bold, italic, underline);
  f.align = align;
  f.letterSpacing = letterSpacing;
  f.leading = leading;
  f.leftMargin = leftMargin;
  f.rightMargin = rightMargin;
  f.indent = indent;
  f.blockIndent = blockIndent;
  f.bullet = bullet;
  f.kerning = kerning;
  return f;
}

namespace {
template <class T>
void keepIfEqual(std::optional<T>& out, const std::optional<T>& a, const std::optional<T>& b) {
  // A member unset on either side counts as a disagreement, so folding several formats one after
  // another never brings back a dropped member. Sizes 12 and 12 keep 12; 12 and 14, or 12 and
  // unset, leave it unset.
  out = (a && b && *a == *b) ? a : std::nullopt;
}
}  // namespace

TextFormat commonFormat(const TextFormat& a, const TextFormat& b) {
  TextFormat r;
  keepIfEqual(r.font, a.font, b.font);
  keepIfEqual(r.size, a.size, b.size);
  keepIfEqual(r.color, a.color, b.color);
  keepIfEqual(r.bold, a.bold, b.bold);
  keepIfEqual(r.italic, a.italic, b.italic);
  keepIfEqual(r.underline, a.underline, b.underline);
  keepIfEqual(r.align, a.align, b.align);
  keepIfEqual(r.letterSpacing, a.letterSpacing, b.letterSpacing);
  keepIfEqual(r.leading, a.leading, b.leading);
  keepIfEqual(r.leftMargin, a.leftMargin, b.leftMargin);
  keepIfEqual(r.rightMargin, a.rightMargin, b.rightMargin);
  keepIfEqual(r.indent, a.indent, b.indent);
  keepIfEqual(r.blockIndent, a.blockIndent, b.blockIndent);
  keepIfEqual(r.bullet, a.bullet, b.bullet);
  keepIfEqual(r.kerning, a.kerning, b.kerning);
  return r;
}

}  // namespace qf

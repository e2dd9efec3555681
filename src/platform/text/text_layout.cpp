/*
 * Breaks styled text into placed lines, maps between character positions and points, and blends
 * the result into a bitmap. Layouter takes the text a paragraph at a time: it measures the
 * characters into a scratch buffer, chooses the breaks, and has finishLine place each line below
 * the one before. The caret queries and the drawing then read only the finished TextLayout, not
 * the text. That layout holds pointers to glyphs and metrics obtained through the font library, so
 * these must stay alive as long as it is used.
 */
#include "platform/text/text_layout.hpp"

#include <algorithm>
#include <cmath>

namespace qf {

namespace {

// The no-break space 0xA0 is left out on purpose of wrapping: a line does not break after it, and
// at a line's end it counts towards the width.
bool isBlank(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

// Both pointers are null when no font was found. A control character has metrics but no glyph, so
// it adds to the line's height but not to its width.
struct CharBox {
  const Glyph* glyph = nullptr;
  const FontMetrics* metrics = nullptr;
  double advance = 0;       // with letter spacing
  double glyphAdvance = 0;  // without
};

class Layouter {
 public:
  Layouter(TextLayout& out, const StyledText& text, const LayoutOptions& o, FontLibrary& fonts,
           const CharStyle& emptyStyle, std::vector<CharBox>& boxes)
      : text_(text), o_(o), fonts_(fonts), emptyStyle_(emptyStyle), boxes_(boxes), out_(out) {}

  // Good for one run per object, since used_ and y_ are not reset together. The loop lays out a
  // paragraph before it tests for the end, so empty text still gets a line, and "a\n" gets a
  // second, empty one from the paragraph starting at 2.
  void run() {
    const std::size_t n = text_.size();
    out_.textWidth = out_.textHeight = out_.contentWidth = 0;
    y_ = kTextGutter;
    std::size_t p = 0;
    for (;;) {
      const std::size_t pe = text_.paragraphEnd(p);
      paragraph(p, pe);
      if (pe >= n) break;
      p = pe + 1;
    }
    // Cuts off lines left over from an earlier, longer layout, which the totals below would
    // otherwise count.
    out_.lines.resize(used_);
    double h = 0;
    for (std::size_t i = 0; i < out_.lines.size(); ++i) {
      const auto& l = out_.lines[i];
      h += l.height() + (i + 1 < out_.lines.size() ? l.leading : 0);
      out_.textWidth = std::max(out_.textWidth, l.width);
      out_.contentWidth = std::max(out_.contentWidth, l.width + l.inset);
    }
    out_.textHeight = h;
  }

 private:
  // No character stands at p when the text is empty or ends in a line break; the last character's
  // style then carries on, or emptyStyle if there is none.
  const CharStyle& paragraphStyle(std::size_t p) const {
    if (p < text_.size()) return text_.styleAt(p);
    if (!text_.empty()) return text_.styleAt(text_.size() - 1);
    return emptyStyle_;
  }

  SizedFont* fontFor(const CharStyle& s) { return fonts_.font(s.font, s.bold, s.italic, s.size); }

  CharBox box(std::size_t i) {
    const CharStyle& s = text_.styleAt(i);
    CharBox b;
    SizedFont* f = fontFor(s);
    if (!f) return b;
    b.metrics = &f->metrics();
    char32_t c = o_.maskChar ? o_.maskChar : text_.chars()[i];
    // The tab is noted and turned into a space before the control character test, which would
    // otherwise drop it. It is four spaces wide, with letter spacing added once.
    const bool tab = c == U'\t';
    if (tab) c = U' ';
    if (c < 0x20 || c == 0x7F) return b;  // other control characters take no room
    if (c == 0xA0) c = U' ';
    b.glyph = &fonts_.glyph(*f, c, s.bold, s.italic, s.size);
    b.glyphAdvance = b.glyph->advance * (tab ? 4 : 1);
    b.advance = b.glyphAdvance + s.letterSpacing;
    return b;
  }

  // Greedy wrapping: x is the pen on the current line and lastBreak the latest index at which a
  // new line may start.
  void paragraph(std::size_t p, std::size_t pe) {
    const CharStyle& ps = paragraphStyle(p);
    boxes_.clear();
    for (std::size_t i = p; i < pe; ++i) boxes_.push_back(box(i));
    const double bulletRoom = ps.bullet ? std::round(ps.size * 1.5) : 0;
    // With a width of 100, an indent of 10 and no margins or bullet, the first line has 86 pixels
    // and later ones 96.
    auto avail = [&](bool first) {
      return o_.width - 2 * kTextGutter - ps.leftMargin - ps.rightMargin - ps.blockIndent - bulletRoom -
             (first ? ps.indent : 0);
    };
    bool first = true;
    std::size_t lineStart = p;
    std::size_t lastBreak = SIZE_MAX;
    double x = 0;
    const auto& chars = text_.chars();
    for (std::size_t i = p; i < pe; ++i) {
      const CharBox& b = boxes_[i - p];
      const bool blank = !o_.maskChar && isBlank(chars[i]);
      // Blanks may hang past the edge rather than start a line. Requiring i > lineStart leaves at
      // least one character on each wrapped line, so a box too narrow for anything still makes
      // progress. The width without letter spacing is tested, as spacing after the last character
      // needs no room.
      if (o_.wordWrap && i > lineStart && !blank && x + b.glyphAdvance > avail(first)) {
        // Without a break opportunity on this line, the word is split before character i.
        const std::size_t at = (lastBreak != SIZE_MAX && lastBreak > lineStart) ? lastBreak : i;
        finishLine(ps, lineStart, at, p, first, false, bulletRoom, avail(first));
        first = false;
        lineStart = at;
        lastBreak = SIZE_MAX;
        x = 0;
        // Characters between the break and i move to the new line, so their advances are counted
        // again. In "ab cd" with advances of 10 and 45 available, d overflows, the line ends at 3,
        // and x restarts at 10 for c.
        for (std::size_t k = at; k < i; ++k) x += boxes_[k - p].advance;
      }
      x += b.advance;
      // A hyphen allows a break only after a non-blank on the same line, so the one in " -5" stays
      // with its number. Masked text offers no breaks here and wraps between any two characters.
      if (blank || (!o_.maskChar && chars[i] == U'-' && i > lineStart && !isBlank(chars[i - 1])))
        lastBreak = i + 1;
    }
    finishLine(ps, lineStart, pe, p, first, true, bulletRoom, avail(first));
  }

  // Takes the range [b, e) of the paragraph starting at p; p is needed because boxes_ is indexed
  // from there. The first pass measures, the second places, since alignment needs the full width
  // first.
  void finishLine(const CharStyle& ps, std::size_t b, std::size_t e, std::size_t p, bool first, bool last,
                  double bulletRoom, double avail) {
    LayoutLine& line = nextLine();
    line.begin = b;
    line.end = e;
    line.leading = ps.leading;
    line.inset = ps.leftMargin + ps.rightMargin + ps.blockIndent + bulletRoom + (first ? ps.indent : 0);
    const auto& chars = text_.chars();
    double pen = 0, width = 0;
    std::size_t blanks = 0, lastInk = b;
    for (std::size_t i = b; i < e; ++i) {
      const CharBox& cb = boxes_[i - p];
      if (cb.metrics) {
        line.ascent = std::max(line.ascent, cb.metrics->ascent);
        line.descent = std::max(line.descent, cb.metrics->descent);
      }
      const bool blank = !o_.maskChar && isBlank(chars[i]);
      if (!blank) {
        // Trailing blanks and the last character's letter spacing stay out of the width: for "ab "
        // with glyphs 10 wide and spacing 2, it is 22.
        width = pen + cb.glyphAdvance;
        lastInk = i + 1;
      }
      pen += cb.advance;
    }
    for (std::size_t i = b; i < lastInk; ++i) blanks += (!o_.maskChar && isBlank(chars[i])) ? 1 : 0;
    // An empty line has no characters to take its height from, so the paragraph's font gives it
    // one.
    if (b == e) {
      if (SizedFont* f = fontFor(ps)) {
        line.ascent = f->metrics().ascent;
        line.descent = f->metrics().descent;
      }
    }
    line.width = width;
    double start = kTextGutter + ps.leftMargin + ps.blockIndent + bulletRoom + (first ? ps.indent : 0);
    double spread = 0;
    switch (ps.align) {
      case TextAlign::Center:
        // Text wider than the room gives a negative offset: 116 in 96 starts 10 pixels further
        // left.
        start += (avail - width) / 2;
        break;
      case TextAlign::Right:
        start += avail - width;
        break;
      case TextAlign::Justify:
        // The paragraph's last line keeps its natural spacing. Otherwise the slack is shared among
        // the blanks before the last ink: 12 spare pixels over 3 blanks add 4 to each.
        if (!last && blanks > 0 && o_.wordWrap)
          spread = std::max(0.0, avail - width) / static_cast<double>(blanks);
        break;
      default:
        break;
    }
    line.x = start;
    line.top = y_;
    pen = start;
    for (std::size_t i = b; i < e; ++i) {
      const CharBox& cb = boxes_[i - p];
      const CharStyle& s = text_.styleAt(i);
      double adv = cb.advance;
      if (spread > 0 && i < lastInk && isBlank(chars[i])) adv += spread;
      // Characters without a glyph get an entry too, so that caretX and positionAt can find them.
      line.glyphs.push_back({i, pen, adv, cb.glyph, s.color, s.underline, cb.metrics});
      pen += adv;
    }
    if (ps.bullet && first) {
      if (SizedFont* f = fontFor(ps)) {
        const Glyph& g = fonts_.glyph(*f, U'\u2022', ps.bold, ps.italic, ps.size);
        line.bullet = {p, start - bulletRoom, g.advance, &g, ps.color, false, &f->metrics()};
      }
    }
    y_ += line.height() + line.leading;
  }

  // The next line of the output, blank, in the room a line of an earlier layout left.
  LayoutLine& nextLine() {
    if (used_ == out_.lines.size()) out_.lines.emplace_back();
    LayoutLine& line = out_.lines[used_++];
    // The glyph list is moved out before the line is reset, which keeps its capacity. The returned
    // reference holds only until the next call, as emplace_back may move the lines.
    std::vector<PlacedGlyph> glyphs = std::move(line.glyphs);
    glyphs.clear();
    line = LayoutLine{};
    line.glyphs = std::move(glyphs);
    return line;
  }

  const StyledText& text_;
  const LayoutOptions& o_;
  FontLibrary& fonts_;
  const CharStyle& emptyStyle_;
  std::vector<CharBox>& boxes_;
  TextLayout& out_;
  std::size_t used_ = 0;
  double y_ = 0;
};

// The coverage must not exceed 255, or inv wraps round. White at 128 over opaque black gives
// 0xFF808080.
inline std::uint32_t blendOver(std::uint32_t dst, std::uint32_t rgb, unsigned a) {
  // Source-over of colour rgb at coverage a (0..255) onto a premultiplied pixel.
  const unsigned inv = 255 - a;
  auto keep = [&](int shift) { return (((dst >> shift) & 0xFF) * inv + 127) / 255; };
  auto ch = [&](int shift) {
    return std::min(255u, (((rgb >> shift) & 0xFF) * a + 127) / 255 + keep(shift));
  };
  return (std::min(255u, a + keep(24)) << 24) | (ch(16) << 16) | (ch(8) << 8) | ch(0);
}

void blitGlyph(BitmapData& target, const IntRect& clip, const Glyph& g, int penX, int baseline,
               std::uint32_t color, double alpha) {
  const int x0 = penX + g.left, y0 = baseline - g.top;
  const IntRect r = IntRect{x0, y0, g.width, g.height}.intersect(clip);
  if (r.empty()) return;
  // Scaling to 256 keeps full coverage exact at alpha 1: 255 * 256 >> 8 is 255, where a factor of
  // 255 would give 254.
  const unsigned a256 = static_cast<unsigned>(std::lround(std::clamp(alpha, 0.0, 1.0) * 256));
  for (int y = r.y; y < r.y + r.height; ++y) {
    std::uint32_t* row = target.row(y);
    // Rows are counted from the unclipped top y0, so a glyph starting 3 rows above the clip is
    // read from its row 3.
    const std::uint8_t* cov = g.coverage.data() + static_cast<std::ptrdiff_t>(y - y0) * g.width;
    for (int x = r.x; x < r.x + r.width; ++x) {
      const unsigned c = (cov[x - x0] * a256) >> 8;
      if (c) row[x] = blendOver(row[x], color, c);
    }
  }
}

void fillSpan(BitmapData& target, const IntRect& clip, IntRect r, std::uint32_t color, double alpha) {
  r = r.intersect(clip);
  const unsigned a = static_cast<unsigned>(std::lround(std::clamp(alpha, 0.0, 1.0) * 255));
  for (int y = r.y; y < r.y + r.height; ++y) {
    std::uint32_t* row = target.row(y);
    for (int x = r.x; x < r.x + r.width; ++x) row[x] = blendOver(row[x], color, a);
  }
}

}  // namespace

TextLayout layoutText(const StyledText& text, const LayoutOptions& options, FontLibrary& fonts,
                      const CharStyle& emptyStyle) {
  TextLayout out;
  layoutTextInto(out, text, options, fonts, emptyStyle);
  return out;
}

// The scratch buffer is shared by all layouts on a thread, so one must not start while another is
// running there.
void layoutTextInto(TextLayout& out, const StyledText& text, const LayoutOptions& options, FontLibrary& fonts,
                    const CharStyle& emptyStyle) {
  // The per-character boxes of one paragraph, kept between layouts.
  thread_local std::vector<CharBox> boxes;
  Layouter(out, text, options, fonts, emptyStyle, boxes).run();
}

// Relies on lines being in text order. With lines [0, 3) and [3, 5) from a wrap, position 3
// belongs to the second; with [0, 3) and [4, 6) around a line break, to the first.
std::size_t TextLayout::lineOf(std::size_t pos) const {
  std::size_t found = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].begin <= pos)
      found = i;
    else
      break;
  }
  return found;
}

double TextLayout::caretX(std::size_t pos) const {
  if (lines.empty()) return kTextGutter;
  const LayoutLine& l = lines[lineOf(pos)];
  for (const auto& g : l.glyphs) {
    if (g.index == pos) return g.x;
  }
  // A position at the line's end has no glyph of its own and takes the right edge of the last one,
  // trailing blanks included.
  if (!l.glyphs.empty()) return l.glyphs.back().x + l.glyphs.back().advance;
  return l.x;
}

std::size_t TextLayout::positionAt(double x, double y) const {
  if (lines.empty()) return 0;
  std::size_t li = lines.size() - 1;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Leading belongs to the line above it; points above the text fall on the first line, points
    // below on the last.
    if (y < lines[i].top + lines[i].height() + lines[i].leading) {
      li = i;
      break;
    }
  }
  const LayoutLine& l = lines[li];
  for (const auto& g : l.glyphs) {
    // The middle of the advance decides: for a glyph at 10 with advance 8, 13 lands before it and
    // 14 after.
    if (x < g.x + g.advance / 2) return g.index;
  }
  // Past the end of a wrapped line: before the blank the line broke at.
  if (li + 1 < lines.size() && lines[li + 1].begin == l.end && l.end > l.begin) return l.end - 1;
  return l.end;
}

void drawLayout(const TextLayout& layout, BitmapData& target, const DrawOptions& o) {
  const IntRect clip = o.clip.intersect(target.rect());
  if (clip.empty() || layout.lines.empty() || o.firstLine >= layout.lines.size()) return;
  // Measured from the first line's top, so the gutter stays: with tops 2 and 16, scrolling to the
  // second line shifts by 14 and draws it at 2.
  const double shiftY = layout.lines[o.firstLine].top - layout.lines[0].top;
  for (std::size_t li = o.firstLine; li < layout.lines.size(); ++li) {
    const LayoutLine& line = layout.lines[li];
    const int baseline = static_cast<int>(std::lround(o.dy + line.baseline() - shiftY));
    const double top = o.dy + line.top - shiftY;
    // Tops run downwards, so nothing after this line can reach the clip, while a line above it is
    // merely skipped.
    if (top > clip.y + clip.height) break;
    if (top + line.height() < clip.y) continue;
    auto penX = [&](double x) { return static_cast<int>(std::lround(o.dx + x - o.scrollX)); };
    if (line.bullet.glyph) {
      blitGlyph(target, clip, *line.bullet.glyph, penX(line.bullet.x), baseline, line.bullet.color, o.alpha);
    }
    for (const auto& g : line.glyphs) {
      if (g.glyph) blitGlyph(target, clip, *g.glyph, penX(g.x), baseline, g.color, o.alpha);
      if (g.underline && g.metrics) {
        const int uy = baseline + static_cast<int>(std::lround(g.metrics->underlinePosition));
        // Both ends are rounded as pen positions, so neighbouring underlines meet: one from 10.4
        // to 15.6 fills 10 to 16, and the next starts at 16.
        const int x0 = penX(g.x), x1 = penX(g.x + g.advance);
        fillSpan(target, clip, {x0, uy, x1 - x0, static_cast<int>(g.metrics->underlineThickness)}, g.color,
                 o.alpha);
      }
    }
  }
}

}  // namespace qf

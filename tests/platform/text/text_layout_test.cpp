/*
 * Exercises text layout from end to end: a family name is resolved to a face, the face gives glyph
 * advances, the advances become lines, and the lines are drawn into a bitmap. The results depend
 * on the fonts installed on the machine, so many expectations compare two layouts instead of
 * naming pixel figures. Text comes in through a small helper with one style, or through the HTML
 * parser where bullets, colours or indents are wanted. Box widths include a gutter of 2 on both
 * sides, so a box of 200 leaves 196 for text.
 */
#include "platform/text/text_layout.hpp"

#include <gtest/gtest.h>

#include "platform/text/html_text.hpp"
#include "platform/text/utf8.hpp"

namespace qf {
namespace {

CharStyle sans(double size = 12) {
  CharStyle s;
  s.font = "Verdana";
  s.size = size;
  return s;
}

// The style is passed twice, for the run and as the layout's own default. An empty string has no
// run to take a height from, so the default is what gives it one.
TextLayout layout(const std::string& utf8, const CharStyle& style, double width = 1000, bool wrap = false) {
  StyledText t;
  t.append(text::decodeUtf8(utf8), style);
  LayoutOptions o;
  o.width = width;
  o.wordWrap = wrap;
  return layoutText(t, o, FontLibrary::shared(), style);
}

TEST(FontLibrary, ResolvesFamiliesAndFallsBackToTheUiFace) {
  FontLibrary& lib = FontLibrary::shared();
  ASSERT_NE(lib.font("DejaVu Sans", false, false, 12), nullptr) << "DejaVu Sans must be installed";
  EXPECT_EQ(lib.resolveFamily("Verdana"), "dejavu sans");
  EXPECT_EQ(lib.resolveFamily("_sans"), "dejavu sans");
  EXPECT_EQ(lib.resolveFamily("No Such Face"), "dejavu sans");
  // A comma list is tried name by name: the unknown first name is passed over and the second one
  // found.
  EXPECT_EQ(lib.resolveFamily("Nope, Rozarozev"), "rozarozev");
  EXPECT_EQ(lib.resolveFamily("ROZAROZEV"), "rozarozev");
  EXPECT_TRUE(lib.hasFamily("Rozarozev"));
  // Every style is a distinct face of its own file, and a size is made once.
  SizedFont* regular = lib.font("Arial", false, false, 12);
  EXPECT_NE(regular, lib.font("Arial", true, false, 12));
  EXPECT_NE(regular, lib.font("Arial", false, true, 12));
  // Pointer equality shows that aliases share one cached object: both names lead to the same face
  // at the same size.
  EXPECT_EQ(regular, lib.font("Verdana", false, false, 12));
  EXPECT_NE(lib.font("Rozarozev", false, false, 12), regular);
}

TEST(FontLibrary, FindsFilesByNameWithoutFontconfig) {
  EXPECT_EQ(FontLibrary::findFontFile("DejaVuSans.ttf"), "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  EXPECT_FALSE(FontLibrary::findFontFile("FreeSansBold.ttf").empty());
  EXPECT_TRUE(FontLibrary::findFontFile("no-such-font-file.ttf").empty());
  FontLibrary own;
  // A family whose regular file cannot be found is refused, and its name then resolves like an
  // unknown one.
  EXPECT_FALSE(own.addFamily("Broken", {"no-such-font-file.ttf", "", "", ""}));
  EXPECT_EQ(own.resolveFamily("Broken"), "dejavu sans");
}

TEST(FontLibrary, GlyphsMissingFromAFaceComeFromTheUiFace) {
  FontLibrary& lib = FontLibrary::shared();
  SizedFont* display = lib.font("Rozarozev", false, false, 20);
  ASSERT_NE(display, nullptr);
  const char32_t arrow = U'\u21E8';  // in DejaVu Sans, not in FreeSans
  // The test proves nothing unless the display face really lacks the arrow, so this is checked
  // before the fallback glyph is asked for.
  ASSERT_FALSE(display->hasGlyph(arrow));
  const Glyph& g = lib.glyph(*display, arrow, false, false, 20);
  EXPECT_GT(g.width, 0);
  EXPECT_GT(g.advance, 0);
}

TEST(TextLayout, LongerTextIsWiderAndBoldIsWider) {
  const CharStyle s = sans();
  CharStyle bold = s;
  bold.bold = true;
  const double shortW = layout("Hello", s).textWidth;
  EXPECT_GT(shortW, 20);
  EXPECT_GT(layout("Hello there", s).textWidth, shortW);
  EXPECT_GT(layout("Hello", bold).textWidth, shortW);
  // Double size should give about double width; 1.8 leaves room for advances that do not scale
  // exactly.
  EXPECT_GT(layout("Hello", sans(24)).textWidth, shortW * 1.8);
}

TEST(TextLayout, LetterSpacingAddsBetweenLetters) {
  CharStyle s = sans();
  const double plain = layout("abcd", s).textWidth;
  s.letterSpacing = 3;
  // Four letters have three gaps, so a spacing of 3 adds 9, not 12: nothing is counted after the
  // last letter.
  EXPECT_NEAR(layout("abcd", s).textWidth, plain + 3 * 3, 0.01);
  s.letterSpacing = -2;
  EXPECT_NEAR(layout("abcd", s).textWidth, plain - 3 * 2, 0.01);
}

TEST(TextLayout, WrapsAtWordsWithinTheWidth) {
  const CharStyle s = sans();
  const std::string words = "one two three four five six seven eight nine ten";
  const double full = layout(words, s).textWidth;
  // The extra 4 pays for the two gutters, so the text has exactly its own width to fit into and
  // must not wrap.
  const TextLayout single = layout(words, s, full + 4, true);
  EXPECT_EQ(single.lines.size(), 1u);
  const TextLayout wrapped = layout(words, s, full / 3 + 4, true);
  // Three lines are the least that can hold the text at a third of its width; breaking at words
  // wastes some room, which may cost a fourth.
  EXPECT_GE(wrapped.lines.size(), 3u);
  EXPECT_LE(wrapped.lines.size(), 4u);
  const auto& chars = text::decodeUtf8(words);
  for (const auto& l : wrapped.lines) {
    EXPECT_LE(l.width, full / 3 + 0.01);
    // Lines start at a word and never split one.
    EXPECT_NE(chars[l.begin], U' ');
    // The blank at a break belongs to the line before it. The first line has nothing before it,
    // and an index of begin - 1 would wrap around there.
    if (l.begin > 0) {
      EXPECT_EQ(chars[l.begin - 1], U' ');
    }
  }
  // Without wrapping the width does not matter.
  EXPECT_EQ(layout(words, s, 30, false).lines.size(), 1u);
}

TEST(TextLayout, AWordLongerThanTheLineIsBrokenByLetters) {
  const TextLayout l = layout("abcdefghijklmnopqrstuvwxyz", sans(), 60, true);
  EXPECT_GT(l.lines.size(), 2u);
  // A line without a letter would mean the breaking makes no progress.
  for (const auto& line : l.lines) EXPECT_GT(line.end, line.begin);
}

TEST(TextLayout, LineBreaksAndHeights) {
  const CharStyle s = sans();
  const TextLayout one = layout("A", s);
  const TextLayout three = layout("A\nB\n\nC", s);
  // Lines are A, B, an empty one and C. The empty line takes a full line height, as the next check
  // shows.
  ASSERT_EQ(three.lines.size(), 4u);
  EXPECT_NEAR(three.textHeight, 4 * one.textHeight, 0.01);
  EXPECT_NEAR(one.textHeight, 12 * 1.164, 0.2);  // DejaVu Sans ascent + descent
  EXPECT_NEAR(three.lines[0].top, kTextGutter, 1e-9);
  EXPECT_EQ(layout("", s).lines.size(), 1u);
  EXPECT_EQ(layout("", s).textWidth, 0);
  EXPECT_NEAR(layout("", s).textHeight, one.textHeight, 0.01);
  // A closing line break opens one more, empty line, where a caret can stand.
  EXPECT_EQ(layout("A\n", s).lines.size(), 2u);
  CharStyle led = s;
  led.leading = 5;
  // Leading goes between lines: two lines gain 5 once, not twice.
  EXPECT_NEAR(layout("A\nB", led).textHeight, 2 * one.textHeight + 5, 0.01);
}

TEST(TextLayout, AlignmentPlacesLinesInTheBox) {
  CharStyle s = sans();
  const double w = layout("mid", s).textWidth;
  s.align = TextAlign::Center;
  // Of the 200, 196 lie between the gutters, and half of what the text leaves free goes before it.
  EXPECT_NEAR(layout("mid", s, 200).lines[0].x, kTextGutter + (196 - w) / 2, 0.01);
  s.align = TextAlign::Right;
  EXPECT_NEAR(layout("mid", s, 200).lines[0].x, 198 - w, 0.01);
  s.align = TextAlign::Left;
  s.leftMargin = 10;
  EXPECT_NEAR(layout("mid", s, 200).lines[0].x, kTextGutter + 10, 0.01);
  s.align = TextAlign::Justify;
  s.leftMargin = 0;
  const TextLayout j = layout("aa bb cc dd ee ff gg hh", s, 80, true);
  ASSERT_GT(j.lines.size(), 1u);
  const auto& first = j.lines[0];
  // The last glyph of a wrapped line is the blank it broke at, so the ink ends one glyph earlier.
  // It has to reach 78, the box of 80 less the right gutter.
  const auto& lastInk = first.glyphs[first.glyphs.size() - 2];  // before the trailing blank
  EXPECT_NEAR(lastInk.x + lastInk.glyph->advance, 78, 0.5);
}

TEST(TextLayout, BulletsIndentTheirParagraph) {
  const CharStyle s = sans();
  const StyledText t = parseHtml("<ul><li>item</li></ul>plain", s);
  LayoutOptions o;
  o.width = 300;
  const TextLayout l = layoutText(t, o, FontLibrary::shared(), s);
  ASSERT_EQ(l.lines.size(), 2u);
  // The glyph pointer doubles as the flag: null means the line has no bullet.
  EXPECT_NE(l.lines[0].bullet.glyph, nullptr);
  EXPECT_EQ(l.lines[1].bullet.glyph, nullptr);
  EXPECT_GT(l.lines[0].x, l.lines[1].x + 10);
}

TEST(TextLayout, CaretPositionsAndHits) {
  // Positions count characters: a is 0, the break is 5, e is 6, and 8 is the end of the text. A
  // hit right of the first line gives 5, before the break, and a hit below the text falls to the
  // last line.
  const TextLayout l = layout("ab cd\nef", sans(), 1000);
  EXPECT_EQ(l.lineOf(0), 0u);
  EXPECT_EQ(l.lineOf(5), 0u);  // at the break
  EXPECT_EQ(l.lineOf(6), 1u);
  EXPECT_DOUBLE_EQ(l.caretX(0), kTextGutter);
  EXPECT_GT(l.caretX(2), l.caretX(1));
  EXPECT_EQ(l.positionAt(0, 5), 0u);
  EXPECT_EQ(l.positionAt(1000, 5), 5u);
  EXPECT_EQ(l.positionAt(l.caretX(1) + 0.1, 5), 1u);
  EXPECT_EQ(l.positionAt(1000, 100), 8u);
}

// Every placed figure of a layout, as text.
std::string describe(const TextLayout& l) {
  // Figures are written with six decimals, so smaller differences between two layouts do not show.
  std::string out = std::to_string(l.textWidth) + " " + std::to_string(l.textHeight) + " " +
                    std::to_string(l.contentWidth) + "\n";
  for (const LayoutLine& line : l.lines) {
    out += std::to_string(line.begin) + "-" + std::to_string(line.end) + " x" + std::to_string(line.x) + " top" +
           std::to_string(line.top) + " w" + std::to_string(line.width) + " in" + std::to_string(line.inset) +
           " a" + std::to_string(line.ascent) + " d" + std::to_string(line.descent) + " l" +
           std::to_string(line.leading) + (line.bullet.glyph ? " bullet" : "") + ":";
    for (const PlacedGlyph& g : line.glyphs)
      out += " " + std::to_string(g.index) + "@" + std::to_string(g.x) + (g.underline ? "u" : "") + "#" +
             std::to_string(g.color);
    out += "\n";
  }
  return out;
}

// One layout laid out into again and again (a field's kept room) matches a fresh layout of
// each text, also when the text before had more lines, bullets or wider lines.
TEST(TextLayout, LayingOutIntoAnEarlierLayoutMatchesAFreshOne) {
  const CharStyle s = sans();
  struct Case {
    const char* markup;
    double width;
    bool wrap;
  };
  const Case cases[] = {
      {"<ul><li>one</li><li>two</li></ul><p align='center'><u>three</u> words here</p>", 60, true},
      {"<b>12</b>", 100, false},
      {"<textformat leading='5' indent='8'>a long line that wraps a few times over</textformat>", 80, true},
      {"", 100, false},
      {"<font color='#FF0000'>x</font>\n\ny", 100, false},
  };
  // Declared outside the loop on purpose: each case has to overwrite what the case before left.
  // The first one leaves several lines and bullets, which the short texts after it must clear.
  TextLayout kept;
  for (const Case& c : cases) {
    const StyledText t = parseHtml(c.markup, s);
    LayoutOptions o;
    o.width = c.width;
    o.wordWrap = c.wrap;
    layoutTextInto(kept, t, o, FontLibrary::shared(), s);
    EXPECT_EQ(describe(kept), describe(layoutText(t, o, FontLibrary::shared(), s))) << c.markup;
  }
}

TEST(DrawLayout, InkStaysInsideTheClipAndTakesTheColour) {
  CharStyle s = sans(20);
  s.color = 0xFF0000;
  StyledText t;
  t.append(U"Wide WWW", s);
  LayoutOptions o;
  o.width = 400;
  const TextLayout l = layoutText(t, o, FontLibrary::shared(), s);
  BitmapData bmp(200, 60, true, 0);
  DrawOptions d;
  d.dx = 10;
  d.dy = 5;
  // The clip is x, y, width and height, so ink may fall on columns 10 to 69 and rows 5 to 34.
  d.clip = {10, 5, 60, 30};
  drawLayout(l, bmp, d);
  int inside = 0;
  for (int y = 0; y < bmp.height(); ++y) {
    for (int x = 0; x < bmp.width(); ++x) {
      const std::uint32_t p = bmp.getPixel32(x, y);
      const bool in = x >= 10 && x < 70 && y >= 5 && y < 35;
      if (!in) {
        ASSERT_EQ(p, 0u) << x << "," << y;
      }
      // Only fully opaque pixels are held to the exact colour; edge pixels are partly covered and
      // are checked for place alone.
      if (in && (p >> 24) == 0xFF) {
        ++inside;
        ASSERT_EQ(p & 0xFFFFFF, 0xFF0000u);
      }
    }
  }
  // Without this count a drawing that left the bitmap empty would pass.
  EXPECT_GT(inside, 20);
}

}  // namespace
}  // namespace qf

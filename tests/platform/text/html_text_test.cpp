/*
 * Checks the path from markup to styled text and back. Most tests parse markup over a base style
 * and compare the result as a list of printed runs, one per stretch of equal style, so text and
 * styling are checked together. Others cover reuse of one text object, escaping, writing markup
 * from styled text, and formats applied to a range. Where runs are compared, the parser and the
 * printer must be given the same base style, because runs show only differences from it.
 */
#include "platform/text/html_text.hpp"

#include <gtest/gtest.h>

#include <cstdio>

#include "platform/text/utf8.hpp"

namespace qf {
namespace {

// Styled text as readable runs: "[b,i,u,#RRGGBB,sN,face,ls,align,bullet]text", only members that
// differ from the base style listed.
std::vector<std::string> runs(const StyledText& t, const CharStyle& base) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < t.size()) {
    // A run extends while the style id stays the same, so i to e is a half-open range of
    // characters that share one style.
    std::size_t e = i + 1;
    while (e < t.size() && t.styleIdAt(e) == t.styleIdAt(i)) ++e;
    const CharStyle& s = t.styleAt(i);
    std::string tags;
    auto add = [&](const std::string& x) { tags += (tags.empty() ? "" : ",") + x; };
    if (s.bold) add("b");
    if (s.italic) add("i");
    if (s.underline) add("u");
    if (s.color != base.color) {
      // The buffer holds '#', the hex digits and the terminator. Six digits are padded with zeros,
      // so 0x0000FF prints as #0000FF, and hex letters come out in upper case however the markup
      // wrote them.
      char buf[16];
      std::snprintf(buf, sizeof buf, "#%06X", s.color);
      add(buf);
    }
    // Sizes, letter spacing and leading are cut to whole numbers for printing, so expected strings
    // carry no decimals.
    if (s.size != base.size) add("s" + std::to_string(static_cast<int>(s.size)));
    if (s.font != base.font) add(s.font);
    if (s.letterSpacing != base.letterSpacing) add("ls" + std::to_string(static_cast<int>(s.letterSpacing)));
    if (s.align == TextAlign::Center) add("center");
    if (s.align == TextAlign::Right) add("right");
    if (s.bullet) add("bullet");
    if (s.leading != base.leading) add("lead" + std::to_string(static_cast<int>(s.leading)));
    // Indices count UTF-32 characters, not bytes; the slice is turned into UTF-8 only for
    // comparing with the literals.
    out.push_back("[" + tags + "]" + text::encodeUtf8(std::u32string_view(t.chars()).substr(i, e - i)));
    i = e;
  }
  return out;
}

struct HtmlCase {
  const char* markup;
  std::vector<std::string> expected;
};

class HtmlParse : public ::testing::TestWithParam<HtmlCase> {};

TEST_P(HtmlParse, GivesRuns) {
  // Font and size are pinned because expectations depend on them: size '+4' on 12 gives s16, and
  // the nested '-2' gives s14, relative to the enclosing tag and not to the base.
  CharStyle base;
  base.font = "DejaVu Sans";
  base.size = 12;
  EXPECT_EQ(runs(parseHtml(GetParam().markup, base), base), GetParam().expected) << GetParam().markup;
}

// Some results are easy to misread. The break between paragraphs is added when more text follows,
// so "<p>one</p>two" has one break and "<p>left</p>" ends without any. The break after a list item
// carries no bullet. Closing an outer tag also closes what was opened inside it: in
// "<b>a<i>b</b>c" the c is neither bold nor italic. Code points 0 and 0xD800 become U+FFFD, while
// 99999999 stays as written.
INSTANTIATE_TEST_SUITE_P(
    Cases, HtmlParse,
    ::testing::Values(
        HtmlCase{"plain", {"[]plain"}}, HtmlCase{"<b>Hi</b> there", {"[b]Hi", "[] there"}},
        HtmlCase{"<B>up<I>per</I></B>", {"[b]up", "[b,i]per"}},
        HtmlCase{"<u>a</u><i>b</i>", {"[u]a", "[i]b"}}, HtmlCase{"a<br>b<br/>c<BR />", {"[]a\nb\nc\n"}},
        HtmlCase{"<font color=\"#FF0000\">red</font>", {"[#FF0000]red"}},
        // Blanks around '=' and single quotes, as the game's own texts write them.
        HtmlCase{"<b><font color = '#00ff00'>x</font></b>", {"[b,#00FF00]x"}},
        HtmlCase{"<font size=\"20\" face=\"Rozarozev\">t</font>", {"[s20,Rozarozev]t"}},
        HtmlCase{"<font size='+4'>a<font size='-2'>b</font></font>", {"[s16]a", "[s14]b"}},
        HtmlCase{"<font letterSpacing='3' color=nothex>a</font>", {"[ls3]a"}},
        HtmlCase{"<p align=\"center\">mid</p><p>left</p>", {"[center]mid", "[]\nleft"}},
        HtmlCase{"<p>one</p>two", {"[]one\ntwo"}},
        HtmlCase{"<ul><li>x</li><li>y</li></ul>after", {"[bullet]x", "[]\n", "[bullet]y", "[]\nafter"}},
        HtmlCase{"<textformat leading='4'>a</textformat>", {"[lead4]a"}},
        // Entities, named and numeric; unknown ones stay as written.
        HtmlCase{"&amp;&lt;&gt;&quot;&apos;&#65;&#x42;&#X43;&bogus;&", {"[]&<>\"'ABC&bogus;&"}},
        HtmlCase{"a&nbsp;b", {"[]a\u00A0b"}},
        HtmlCase{"&#0;&#xD800;&#99999999;", {"[]\uFFFD\uFFFD&#99999999;"}},
        // Unknown tags vanish, their content stays; comments vanish.
        HtmlCase{"<blink>on</blink><img src='x'><span class='c'>s</span><!-- note -->.", {"[]ons."}},
        // Malformed: a lone '<', an unterminated tag, stray and crossed closing tags.
        HtmlCase{"a < b", {"[]a < b"}}, HtmlCase{"x <b", {"[]x <b"}}, HtmlCase{"</b>a</i>", {"[]a"}},
        HtmlCase{"<b>a<i>b</b>c", {"[b]a", "[b,i]b", "[]c"}}, HtmlCase{"<b>unclosed", {"[b]unclosed"}},
        HtmlCase{"<font color=\"#0000FF\">a<b>b</font>c", {"[#0000FF]a", "[b,#0000FF]b", "[]c"}},
        HtmlCase{"<>x<  >y<=>", {"[]<>x<  >y<=>"}}, HtmlCase{"line\r\nnext\rlast", {"[]line\nnext\nlast"}},
        HtmlCase{"caf\xC3\xA9 \xFF!", {"[]caf\u00E9 \uFFFD!"}}, HtmlCase{"", {}}));

// One text read into again and again (as a field given new markup keeps its room) reads
// each markup as written: nothing of the markup before it stays open or set.
TEST(HtmlParse, ReadingIntoKeptTextReadsEachMarkupAsWritten) {
  CharStyle base;
  base.font = "DejaVu Sans";
  // The order matters: the first markup leaves a paragraph, font, bold and italic open, and the
  // next is plain text that would show any of them left over. In the nested font case the inner
  // tag sets nothing, so b stays red and one run "ab" results.
  const HtmlCase cases[] = {
      {"<p align='right'><font color='#123456' size='18' face='Rozarozev'><b>deep<i>er",
       {"[b,#123456,s18,Rozarozev,right]deep", "[b,i,#123456,s18,Rozarozev,right]er"}},
      {"plain after unclosed tags", {"[]plain after unclosed tags"}},
      {"<ul><li>x</li><li><textformat leading='4'>y</textformat></li></ul>", {"[bullet]x", "[]\n", "[bullet,lead4]y"}},
      {"<font size='20'><b>123</b></font>", {"[b,s20]123"}},
      {"</font></b>closers with nothing open", {"[]closers with nothing open"}},
      {"<font color=\"#FF0000\">a<font>b</font></font>&amp;", {"[#FF0000]ab", "[]&"}},
      {"", {}},
      {"<b>12</b>", {"[b]12"}},
  };
  // Shared by all cases on purpose; a fresh text for each would not exercise the reset.
  StyledText kept;
  for (const HtmlCase& c : cases) {
    parseHtmlInto(kept, c.markup, base);
    EXPECT_EQ(runs(kept, base), c.expected) << c.markup;
  }
}

TEST(EscapeHtml, EscapedTextShowsLiterally) {
  CharStyle base;
  // Contains tags, both quote kinds, a bare ampersand and a ready-made "&amp;". The last must come
  // back as five characters, so escaping has to treat the ampersand of an existing entity too.
  const std::string outside = "<b>boss</b> & \"friends\" 'n' &amp; <font color='#FF0000'>x";
  const std::string markup = "<i>" + escapeHtml(outside) + "</i>";
  const StyledText t = parseHtml(markup, base);
  EXPECT_EQ(text::encodeUtf8(t.chars()), outside);
  // Every character must keep the italic of the wrapper and gain nothing else. A tag that got
  // through escaping would show as bold or as a changed colour.
  for (std::size_t i = 0; i < t.size(); ++i) {
    ASSERT_TRUE(t.styleAt(i).italic);
    ASSERT_FALSE(t.styleAt(i).bold);
    ASSERT_EQ(t.styleAt(i).color, base.color);
  }
}

TEST(ToHtml, ParsesBackToTheSameTextAndStyles) {
  CharStyle base;
  base.font = "DejaVu Sans";
  const char* markups[] = {
      "<p align='right'><b>A</b> &lt;b&gt; <font color='#123456' size='18'>c</font></p><p>second</p>",
      "<ul><li>one</li></ul>tail<br><br>",
      "<textformat leading='4' leftmargin='3' rightmargin='2' indent='5' blockindent='1'><ul><li>one</li></ul>"
      "</textformat>a<textformat leading='7'>b</textformat>",
      "",
  };
  for (const char* m : markups) {
    const StyledText first = parseHtml(m, base);
    // The written markup is not compared, since it may differ from the source and still mean the
    // same. Only the runs after a second parse must match those of the first.
    const StyledText again = parseHtml(toHtml(first), base);
    EXPECT_EQ(runs(again, base), runs(first, base)) << m << " -> " << toHtml(first);
  }
}

TEST(StyledText, ParagraphFormatCoversWholeParagraphs) {
  CharStyle base;
  StyledText t;
  t.append(U"ab\ncd\nef", base);
  TextFormat f;
  f.align = TextAlign::Center;
  f.bold = true;
  // Characters count from 0 with breaks included: c is 3, d is 4, and the end index 5 is
  // exclusive. Alignment spreads to the whole paragraph, so c is centred too, while bold reaches d
  // alone.
  t.applyFormat(4, 5, f);  // "d" of the middle paragraph
  EXPECT_EQ(t.styleAt(3).align, TextAlign::Center);
  EXPECT_EQ(t.styleAt(4).align, TextAlign::Center);
  EXPECT_FALSE(t.styleAt(3).bold);
  EXPECT_TRUE(t.styleAt(4).bold);
  EXPECT_EQ(t.styleAt(0).align, TextAlign::Left);
  EXPECT_EQ(t.styleAt(7).align, TextAlign::Left);
  // Covers c and d. They differ in bold, so that member is unset; they share the alignment, so it
  // is reported.
  const TextFormat mixed = t.formatOf(3, 5);
  EXPECT_FALSE(mixed.bold.has_value());
  EXPECT_EQ(mixed.align, TextAlign::Center);
}

}  // namespace
}  // namespace qf

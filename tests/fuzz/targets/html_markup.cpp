// The rich-text reader fed arbitrary markup: parsed, written back as markup and parsed again
// (the same text), read into the room of earlier text (the same text and styles), shown in a
// text field, and, as outside text, escaped into markup (it then reads back literally).
#include <algorithm>
#include <cstdlib>

#include "fuzz_game.hpp"
#include "fuzz_target.hpp"
#include "platform/text/html_text.hpp"
#include "platform/text/text_field.hpp"
#include "platform/text/utf8.hpp"

namespace {

bool sameStyledText(const qf::StyledText& a, const qf::StyledText& b) {
  if (a.chars() != b.chars()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (!(a.styleAt(i) == b.styleAt(i))) return false;
  return true;
}

}  // namespace

QF_FUZZ_TARGET(html_markup) {
  using namespace qf;
  const std::string markup = fuzz::text(data, size);
  CharStyle base;
  base.font = "DejaVu Sans";
  const StyledText first = parseHtml(markup, base);
  for (std::size_t i = 0; i < first.size(); ++i) (void)first.styleAt(i);  // every character has a style
  // Written back as markup, the text reads back the same. (Its styles mostly do too, but not
  // an empty paragraph's or a line break's own, nor numbers past what markup writes.)
  if (parseHtml(toHtml(first), base).chars() != first.chars()) std::abort();

  // Read into the room of earlier text, as a field given new markup does.
  StyledText kept = parseHtml("<b>earlier</b> <font size='30'>text</font>", base);
  parseHtmlInto(kept, markup, base);
  if (!sameStyledText(kept, first)) std::abort();

  // Escaped, the same bytes are plain text (a carriage return, alone or before a line feed, is
  // a line break, as in any text).
  std::u32string plain;
  for (const char32_t c : text::decodeUtf8(markup)) {
    if (c == U'\n' && !plain.empty() && plain.back() == U'\r') plain.pop_back();
    plain.push_back(c);
  }
  std::replace(plain.begin(), plain.end(), U'\r', U'\n');
  if (parseHtml(escapeHtml(markup), base).chars() != plain) std::abort();

  TextField field;
  field.setWidth(200);
  field.setWordWrap(true);
  field.setHtmlText(markup);
  (void)field.numLines();
  (void)field.textWidth();
  field.setHtmlText(field.htmlText());
  return 0;
}

#pragma once
// The rich-text subset text fields read: <b> <i> <u> <br> <p align> <font size color face
// letterSpacing> <textformat leading leftmargin rightmargin indent blockindent> <ul> <li>
// and character entities. Unknown tags are dropped with their content kept; markup that
// does not parse is shown as text. Only the game's own texts may carry markup: anything
// from outside goes through escapeHtml first.
#include <string>
#include <string_view>

#include "platform/text/styled_text.hpp"

namespace qf {

// Parses markup into styled text; `base` is the style of text outside every tag.
StyledText parseHtml(std::string_view html, const CharStyle& base);
// The same into `out`, in the room it already has (a field given new markup like its last).
void parseHtmlInto(StyledText& out, std::string_view html, const CharStyle& base);

// Text made safe to place inside markup: & < > " ' become entities, so it shows literally.
std::string escapeHtml(std::string_view text);
// The same appended to `out`, in the room it already has.
void appendEscapedHtml(std::string& out, std::string_view text);
// The plain text of escaped text: its character entities decoded, so escapeHtml's result
// reads back as what it was made from.
std::string unescapeHtml(std::string_view text);

// Markup that parses back to the same text and styles (what a field reports as htmlText).
std::string toHtml(const StyledText& text);

}  // namespace qf

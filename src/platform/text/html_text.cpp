/*
 * Converts between the small HTML dialect of text fields and StyledText, and escapes or unescapes
 * plain strings. On the way in, HtmlReader cuts the markup into text and tags: text is decoded,
 * its line ends are normalised and it is appended in the current style, while tags change that
 * style and save the earlier one on a stack for their closing tag. Paragraph breaks are held back
 * until something follows them. The buffers live in a per-thread ReaderRoom and are reused from
 * read to read. On the way out, toHtml walks the paragraphs and their runs of equal style.
 */
#include "platform/text/html_text.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/text/utf8.hpp"

using qf::text::appendDecodedUtf8;
using qf::text::appendUtf8;
using qf::text::decodeUtf8;
using qf::text::encodeUtf8;

namespace qf {

namespace {

// s in lower case, in out's room.
void assignLower(std::string& out, std::string_view s) {
  out.assign(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

std::string lower(std::string_view s) {
  std::string r;
  assignLower(r, s);
  return r;
}

struct Attr {
  std::string name;  // lower case
  std::string value;
};

// One tag as read; a tag read again reuses the room of the attributes before it.
struct Tag {
  std::string name;  // lower case
  bool closing = false;
  std::vector<Attr> attrs;  // the first `count` are this tag's
  std::size_t count = 0;
  // With a repeated attribute the first one wins. The pointer holds until the tag is read again.
  const std::string* attr(std::string_view n) const {
    for (std::size_t i = 0; i < count; ++i) {
      if (attrs[i].name == n) return &attrs[i].value;
    }
    return nullptr;
  }
  // The value is cleared here because an attribute without '=' never assigns one and would show
  // that of an earlier tag. The caller overwrites the name. The reference holds only until the
  // next call, which may grow the vector.
  Attr& addAttr() {
    if (count == attrs.size()) attrs.emplace_back();
    Attr& a = attrs[count++];
    a.value.clear();
    return a;
  }
};

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
// Digits count too, so "<3>" is read as a tag with an unknown name and dropped, while "< 3" stays
// text.
bool isNameChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == ':';
}

// Reads the tag body between '<' and '>' (exclusive) into t.
void parseTag(std::string_view body, Tag& t) {
  t.closing = false;
  t.count = 0;
  std::size_t i = 0;
  auto skip = [&] {
    while (i < body.size() && isSpace(body[i])) ++i;
  };
  skip();
  // Only a slash before the name closes; the one in "br/" is skipped below as junk.
  if (i < body.size() && body[i] == '/') t.closing = true, ++i;
  skip();
  std::size_t n = i;
  while (i < body.size() && isNameChar(body[i])) ++i;
  assignLower(t.name, body.substr(n, i - n));
  while (i < body.size()) {
    skip();
    if (i >= body.size()) break;
    if (!isNameChar(body[i])) {
      ++i;  // stray '/', quote or other junk
      continue;
    }
    std::size_t a = i;
    while (i < body.size() && isNameChar(body[i])) ++i;
    // For "font size='+2' bold" this gives size with value "+2" and bold with an empty value.
    Attr& attr = t.addAttr();
    assignLower(attr.name, body.substr(a, i - a));
    skip();
    if (i < body.size() && body[i] == '=') {
      ++i;
      skip();
      if (i < body.size() && (body[i] == '"' || body[i] == '\'')) {
        const char q = body[i++];
        std::size_t v = i;
        while (i < body.size() && body[i] != q) ++i;
        attr.value.assign(body.substr(v, i - v));
        // Steps over the closing quote. Without one, the value has already run to the end of the
        // body.
        if (i < body.size()) ++i;
      } else {
        // An unquoted value ends only at white space, so a slash directly before '>' stays part of
        // it.
        std::size_t v = i;
        while (i < body.size() && !isSpace(body[i])) ++i;
        attr.value.assign(body.substr(v, i - v));
      }
    }
  }
}

// "&name;" starting at s[0] == '&'; returns the length consumed, 0 when not an entity.
std::size_t decodeEntity(std::string_view s, char32_t& out) {
  const std::size_t semi = s.find(';');
  // Semicolon positions 2 to 10 allow names of 1 to 9 characters, enough for "#x10FFFF". A longer
  // stretch is a plain '&' with a semicolon somewhere later.
  if (semi == std::string_view::npos || semi < 2 || semi > 10) return 0;
  const std::string_view name = s.substr(1, semi - 1);
  if (name[0] == '#') {
    const bool hex = name.size() > 1 && (name[1] == 'x' || name[1] == 'X');
    const std::string_view digits = name.substr(hex ? 2 : 1);
    if (digits.empty()) return 0;
    std::uint32_t v = 0;
    for (char c : digits) {
      int d;
      if (c >= '0' && c <= '9')
        d = c - '0';
      else if (hex && c >= 'a' && c <= 'f')
        d = c - 'a' + 10;
      else if (hex && c >= 'A' && c <= 'F')
        d = c - 'A' + 10;
      else
        return 0;
      v = v * (hex ? 16 : 10) + d;
      // Checked after each digit, so v never exceeds 0x10FFFF before the next multiplication and
      // cannot overflow 32 bits, however many digits come.
      if (v > 0x10FFFF) return 0;
    }
    // Zero and surrogates are not characters that can be written as UTF-8 text, so they become the
    // replacement character.
    if (v == 0 || (v >= 0xD800 && v <= 0xDFFF)) v = 0xFFFD;
    out = v;
    return semi + 1;
  }
  static const std::pair<std::string_view, char32_t> kNamed[] = {
      {"amp", U'&'}, {"lt", U'<'}, {"gt", U'>'}, {"quot", U'"'}, {"apos", U'\''}, {"nbsp", 0xA0},
  };
  // Names match in any case: "&AMP;" is '&' as well.
  const std::string n = lower(name);
  for (const auto& [k, v] : kNamed) {
    if (n == k) {
      out = v;
      return semi + 1;
    }
  }
  return 0;
}

// The code points of s with its entities decoded, in out's room.
void decodeEntities(std::string_view s, std::u32string& out) {
  out.clear();
  std::size_t start = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '&') continue;
    char32_t c;
    // For "a&lt;b" the '&' is at 1 and n is 4: "a" and '<' are appended, i moves to 4 and start to
    // 5, leaving "b" for the end. An '&' that begins no entity stays in the pending stretch.
    // Decoded output is not scanned again, so "&amp;lt;" gives "&lt;".
    if (std::size_t n = decodeEntity(s.substr(i), c)) {
      appendDecodedUtf8(out, s.substr(start, i - start));
      out.push_back(c);
      i += n - 1;
      start = i + 1;
    }
  }
  appendDecodedUtf8(out, s.substr(start));
}

// The prefix is optional, and colour names fail unless they happen to be hex digits. Short forms
// are not expanded: "#f00" is 0x000F00. Eight digits are the limit, which fits 32 bits; the top
// two are then masked off. On failure out is left alone.
bool parseColor(std::string_view v, std::uint32_t& out) {
  std::string s = lower(v);
  s.erase(std::remove_if(s.begin(), s.end(), [](char c) { return isSpace(c); }), s.end());
  if (s.starts_with("#"))
    s.erase(0, 1);
  else if (s.starts_with("0x"))
    s.erase(0, 2);
  if (s.empty() || s.size() > 8) return false;
  std::uint32_t c = 0;
  for (char ch : s) {
    if (!std::isxdigit(static_cast<unsigned char>(ch))) return false;
    c = c * 16 +
        static_cast<std::uint32_t>(std::isdigit(static_cast<unsigned char>(ch)) ? ch - '0' : ch - 'a' + 10);
  }
  out = c & 0xFFFFFF;
  return true;
}

// Trailing text is ignored, so "12px" gives 12. out is written even on failure, so callers read
// into a local and use it only on true.
bool parseNumber(std::string_view v, double& out) {
  std::string s(v);
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return end != s.c_str() && std::isfinite(out);
}

TextAlign parseAlign(std::string_view v, TextAlign dflt) {
  const std::string a = lower(v);
  if (a == "left") return TextAlign::Left;
  if (a == "center" || a == "centre") return TextAlign::Center;
  if (a == "right") return TextAlign::Right;
  if (a == "justify") return TextAlign::Justify;
  return dflt;
}

// What a read needs besides its output, kept from one read to the next so that reading
// markup like the last allocates nothing.
struct ReaderRoom {
  // `before` is the style in force outside the tag, which close() puts back.
  struct Open {
    std::string name;
    CharStyle before;
  };
  CharStyle style;
  std::vector<Open> stack;  // the first `depth` are open
  Tag tag;
  std::u32string decoded, normalised;
};

// Works directly in the room it is given, so two readers must not use one room at the same time.
// Each reader is meant for one read, as its depth and pending break start fresh only at
// construction.
class HtmlReader {
 public:
  HtmlReader(const CharStyle& base, StyledText& out, ReaderRoom& room)
      : style_(room.style), stack_(room.stack), tag_(room.tag), room_(room), out_(out) {
    // Copied before out is cleared, so base may refer to a style held by out.
    style_ = base;
    out_.clear();
  }

  // Text from textStart up to i has been scanned but not yet emitted. Each tag or comment flushes
  // it first; a '<' that proves to be text just stays in the stretch.
  void read(std::string_view html) {
    std::size_t textStart = 0;
    std::size_t i = 0;
    while (i < html.size()) {
      if (html[i] != '<') {
        ++i;
        continue;
      }
      if (html.substr(i).starts_with("<!--")) {
        // The search starts behind the opening four characters, so the dashes of "<!-->" do not
        // close it. In "a<!--x-->b" the end is at 6 and reading goes on at 9.
        const std::size_t end = html.find("-->", i + 4);
        if (end == std::string_view::npos) break;  // an unclosed comment: shown as text
        text(html.substr(textStart, i - textStart));
        i = textStart = end + 3;
        continue;
      }
      const std::size_t close = html.find('>', i + 1);
      // Another '<' before the '>' means this one was never finished: in "<b <i>x" the "<b " is
      // shown and <i> is the tag.
      const std::size_t nextOpen = html.find('<', i + 1);
      // A '<' that starts no tag ("a < b", or an unterminated tag) is text.
      if (close == std::string_view::npos || (nextOpen != std::string_view::npos && nextOpen < close) ||
          i + 1 >= html.size() || !(isNameChar(html[i + 1]) || html[i + 1] == '/')) {
        ++i;
        continue;
      }
      // Flushed before the tag is applied, so the text keeps the style that held when it was
      // written.
      text(html.substr(textStart, i - textStart));
      parseTag(html.substr(i + 1, close - i - 1), tag_);
      tag(tag_);
      i = textStart = close + 1;
    }
    text(html.substr(textStart));
  }

 private:
  void emit(std::u32string_view s) {
    if (s.empty()) return;
    // A break left by a closed block is written only once text follows, so "<p>a</p>b" gives
    // "a\nb" and a last closed paragraph leaves no empty line behind it.
    if (pendingBreak_) {
      pendingBreak_ = false;
      out_.append(U"\n", style_);
    }
    out_.append(s, style_);
  }

  void text(std::string_view raw) {
    if (raw.empty()) return;
    std::u32string& s = room_.decoded;
    decodeEntities(raw, s);
    // Line ends of every kind become '\n'.
    std::u32string& norm = room_.normalised;
    norm.clear();
    for (std::size_t k = 0; k < s.size(); ++k) {
      // Runs after entity decoding, so a carriage return written as "&#13;" is normalised too. A
      // CR LF pair counts as one line end.
      if (s[k] == U'\r') {
        if (k + 1 < s.size() && s[k + 1] == U'\n') ++k;
        norm.push_back(U'\n');
      } else {
        norm.push_back(s[k]);
      }
    }
    emit(norm);
  }

  // Starts a block (paragraph, list item) on a line of its own.
  void openBlock() {
    // A closed block's pending break ends it; otherwise break only mid-line.
    if (pendingBreak_ || (!out_.empty() && out_.chars().back() != U'\n')) out_.append(U"\n", style_);
    pendingBreak_ = false;
  }

  // Has to come before the tag changes style_, or closing the tag would restore the changed style.
  // Slots above depth_ are left over from earlier tags and are overwritten.
  void push(const std::string& name) {
    if (depth_ == stack_.size()) stack_.emplace_back();
    ReaderRoom::Open& open = stack_[depth_++];
    open.name.assign(name);
    open.before = style_;
  }

  void tag(const Tag& t) {
    if (t.name.empty()) return;
    if (t.closing) {
      close(t.name);
      return;
    }
    const std::string& n = t.name;
    if (n == "br") {
      // Goes through emit so that a pending break comes first: "<p>a</p><br>b" gives "a\n\nb".
      emit(U"\n");
      return;
    }
    if (n == "b" || n == "strong") {
      push(n);
      style_.bold = true;
    } else if (n == "i" || n == "em") {
      push(n);
      style_.italic = true;
    } else if (n == "u") {
      push(n);
      style_.underline = true;
    } else if (n == "font") {
      push(n);
      font(t);
    } else if (n == "p") {
      // The block opens before the style is saved and changed, so the line break carries the style
      // outside the paragraph and not its new alignment.
      openBlock();
      push(n);
      if (const auto* a = t.attr("align")) style_.align = parseAlign(*a, style_.align);
    } else if (n == "ul") {
      openBlock();
      push(n);
    } else if (n == "li") {
      openBlock();
      push(n);
      style_.bullet = true;
    } else if (n == "textformat") {
      push(n);
      textFormat(t);
    } else if (n == "a" || n == "span") {
      push(n);  // kept for nesting; no style of its own
    }
    // Anything else (img, script, unknown names) is dropped.
  }

  void font(const Tag& t) {
    if (const auto* v = t.attr("color")) {
      std::uint32_t c;
      if (parseColor(*v, c)) style_.color = c;
    }
    if (const auto* v = t.attr("size")) {
      double d;
      if (parseNumber(*v, d)) {
        // A sign makes the size relative to the current one: at 12, "+2" gives 14 and "-20" is
        // clamped to 1.
        const bool relative = !v->empty() && ((*v)[0] == '+' || (*v)[0] == '-');
        style_.size = std::clamp(relative ? style_.size + d : d, 1.0, 256.0);
      }
    }
    // Kept as valid UTF-8, as it is written back.
    if (const auto* v = t.attr("face"); v && !v->empty()) style_.font = encodeUtf8(decodeUtf8(*v));
    if (const auto* v = t.attr("letterspacing")) {
      double d;
      if (parseNumber(*v, d)) style_.letterSpacing = d;
    }
    // Any other value turns kerning off; a missing attribute leaves it as it was.
    if (const auto* v = t.attr("kerning")) style_.kerning = *v == "1" || lower(*v) == "true";
  }

  void textFormat(const Tag& t) {
    const std::pair<const char*, double CharStyle::*> members[] = {
        {"leading", &CharStyle::leading},         {"leftmargin", &CharStyle::leftMargin},
        {"rightmargin", &CharStyle::rightMargin}, {"indent", &CharStyle::indent},
        {"blockindent", &CharStyle::blockIndent},
    };
    for (const auto& [name, member] : members) {
      double d;
      // A missing or unreadable attribute keeps the value of the surrounding style.
      if (const auto* v = t.attr(name); v && parseNumber(*v, d)) style_.*member = d;
    }
  }

  void close(const std::string& name) {
    // Close the innermost open tag of that name and everything opened inside it; a closing
    // tag with no open partner is ignored.
    std::size_t k = depth_;
    while (k > 0 && stack_[k - 1].name != name) --k;
    if (k == 0) return;
    // This undoes the tags opened inside as well: in "<b><i>x</b>y" the y is plain, and a later
    // </i> finds no partner.
    style_ = stack_[k - 1].before;
    depth_ = k - 1;
    // A flag and not a count, so the closing </li></ul> together make one break.
    if (name == "p" || name == "li" || name == "ul") pendingBreak_ = true;
  }

  CharStyle& style_;
  std::vector<ReaderRoom::Open>& stack_;
  std::size_t depth_ = 0;
  Tag& tag_;
  ReaderRoom& room_;
  StyledText& out_;
  bool pendingBreak_ = false;
};

void appendEscaped(std::string& out, std::u32string_view s) {
  for (char32_t c : s) {
    switch (c) {
      case U'&':
        out += "&amp;";
        break;
      case U'<':
        out += "&lt;";
        break;
      case U'>':
        out += "&gt;";
        break;
      case U'"':
        out += "&quot;";
        break;
      case U'\'':
        out += "&apos;";
        break;
      default:
        appendUtf8(out, c);
    }
  }
}

std::string colorText(std::uint32_t c) {
  // Room for '#', six digits and the terminator; the mask keeps the number to six digits.
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%06X", c & 0xFFFFFF);
  return buf;
}

// Six significant digits without trailing zeros: 12 is "12" and 12.5 is "12.5".
std::string numberText(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

const char* alignText(TextAlign a) {
  switch (a) {
    case TextAlign::Center:
      return "CENTER";
    case TextAlign::Right:
      return "RIGHT";
    case TextAlign::Justify:
      return "JUSTIFY";
    default:
      return "LEFT";
  }
}

}  // namespace

StyledText parseHtml(std::string_view html, const CharStyle& base) {
  StyledText out;
  parseHtmlInto(out, html, base);
  return out;
}

void parseHtmlInto(StyledText& out, std::string_view html, const CharStyle& base) {
  // One room per thread, so reads on different threads do not share buffers.
  thread_local ReaderRoom room;
  HtmlReader(base, out, room).read(html);
}

std::string escapeHtml(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  appendEscapedHtml(out, text);
  return out;
}

// Decodes entities only; tags and carriage returns stay as they are.
std::string unescapeHtml(std::string_view escaped) {
  std::u32string decoded;
  decodeEntities(escaped, decoded);
  return text::encodeUtf8(decoded);
}

// Works on bytes: those of a multi-byte UTF-8 character are all 0x80 or above, so none is mistaken
// for one of the five escaped characters.
void appendEscapedHtml(std::string& out, std::string_view text) {
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      default:
        out.push_back(c);
    }
  }
}

std::string toHtml(const StyledText& text) {
  // One <p> per paragraph (with the paragraph's alignment), and per run of equal style a
  // <font> with <b>/<i>/<u> inside (in a <textformat> when it has spacing), as the runtime
  // writes it.
  std::string out;
  const auto& chars = text.chars();
  std::size_t i = 0;
  do {
    const std::size_t pEnd = text.paragraphEnd(i);
    // At the end of the text, as after a final line break, there is no character to take a style
    // from, so a default one stands in. An empty paragraph elsewhere uses the style of its line
    // break.
    const CharStyle& ps = i < text.size() ? text.styleAt(i) : CharStyle{};
    out += "<P ALIGN=\"";
    out += alignText(ps.align);
    out += "\">";
    // Reads back as a single line: <LI> directly after <P> finds nothing written on the line and
    // adds no break.
    if (ps.bullet) out += "<LI>";
    std::size_t k = i;
    // Runs stop at the paragraph's end, so the line break itself is not written; the paragraph
    // tags stand for it.
    while (k < pEnd) {
      std::size_t runEnd = k + 1;
      while (runEnd < pEnd && text.styleIdAt(runEnd) == text.styleIdAt(k)) ++runEnd;
      const CharStyle& s = text.styleAt(k);
      // Spacing members other than the defaults go in a <textformat> around the run, so that
      // they read back too.
      const bool spaced = s.leading != 0 || s.leftMargin != 0 || s.rightMargin != 0 || s.indent != 0 || s.blockIndent != 0;
      if (spaced)
        out += "<TEXTFORMAT LEADING=\"" + numberText(s.leading) + "\" LEFTMARGIN=\"" + numberText(s.leftMargin) +
               "\" RIGHTMARGIN=\"" + numberText(s.rightMargin) + "\" INDENT=\"" + numberText(s.indent) +
               "\" BLOCKINDENT=\"" + numberText(s.blockIndent) + "\">";
      out += "<FONT FACE=\"";
      appendEscaped(out, decodeUtf8(s.font));
      out += "\" SIZE=\"" + numberText(s.size) + "\" COLOR=\"" + colorText(s.color) + "\" LETTERSPACING=\"" +
             numberText(s.letterSpacing) + "\">";
      if (s.bold) out += "<B>";
      if (s.italic) out += "<I>";
      if (s.underline) out += "<U>";
      appendEscaped(out, std::u32string_view(chars).substr(k, runEnd - k));
      if (s.underline) out += "</U>";
      if (s.italic) out += "</I>";
      if (s.bold) out += "</B>";
      out += "</FONT>";
      if (spaced) out += "</TEXTFORMAT>";
      k = runEnd;
    }
    if (ps.bullet) out += "</LI>";
    out += "</P>";
    // Steps over the line break. For "a\n" i becomes 2, equal to the size, and one more pass
    // writes the empty last paragraph. Empty text likewise gets its one <P>.
    i = pEnd + 1;
  } while (i <= text.size());
  return out;
}

}  // namespace qf

/*
 * Holds styled text and turns it into laid-out lines, scroll positions, a selection and pixels.
 * Changes to the text or the box end in relayout, which lays out at once for an auto-sized field
 * and otherwise just sets layoutDirty_; code that reads layout_ directly must call layOut first
 * when that flag is set. Typed characters go through userInsert, which applies the filter and the
 * length limit, while text set by the program bypasses both. The change event is sent from the key
 * and text handlers, not from the setters.
 */
#include "platform/text/text_field.hpp"

#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/display/keycodes.hpp"
#include "platform/display/render.hpp"
#include "platform/display/stage.hpp"
#include "platform/text/html_text.hpp"
#include "platform/text/utf8.hpp"

namespace qf {

namespace {

constexpr char32_t kPasswordChar = U'*';
constexpr std::uint32_t kSelectionColor = 0x3875D7;

// The content model breaks lines at '\n' alone, so "a\r\nb\rc" becomes "a\nb\nc", with a pair
// counting as one break.
std::u32string normaliseBreaks(std::u32string s) {
  std::u32string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == U'\r') {
      if (i + 1 < s.size() && s[i + 1] == U'\n') ++i;
      out.push_back(U'\n');
    } else {
      out.push_back(s[i]);
    }
  }
  return out;
}

// Each channel becomes value * multiplier + offset, rounded and held to 0..255: 200 with
// multiplier 1.5 gives 255. alpha is read and written, gaining the alpha offset, so callers pass a
// fresh copy for each colour. With no transform, or an alpha-only one, both stay as they are.
std::uint32_t applyColor(const ColorTransform* ct, std::uint32_t rgb, double& alpha) {
  if (!ct || ct->isAlphaOnly()) return rgb;
  auto ch = [](double v, double m, double o) {
    return static_cast<std::uint32_t>(std::clamp(std::lround(v * m + o), 0L, 255L));
  };
  const std::uint32_t r = ch((rgb >> 16) & 0xFF, ct->redMultiplier, ct->redOffset);
  const std::uint32_t g = ch((rgb >> 8) & 0xFF, ct->greenMultiplier, ct->greenOffset);
  const std::uint32_t b = ch(rgb & 0xFF, ct->blueMultiplier, ct->blueOffset);
  alpha = std::clamp(alpha + ct->alphaOffset / 255.0, 0.0, 1.0);
  return (r << 16) | (g << 8) | b;
}

// clip must lie inside the target, because the rows are addressed without further checks once r
// has been cut to it. One premultiplied row is built and blended onto each line of the rectangle.
void fillBlend(BitmapData& target, const IntRect& clip, IntRect r, std::uint32_t rgb, double alpha) {
  r = r.intersect(clip);
  if (r.empty() || alpha <= 0) return;
  const std::uint32_t a = static_cast<std::uint32_t>(std::lround(std::min(alpha, 1.0) * 255));
  const std::uint32_t src = BitmapData::premultiply((a << 24) | (rgb & 0xFFFFFF));
  const std::vector<std::uint32_t> span(static_cast<std::size_t>(r.width), src);
  for (int y = r.y; y < r.y + r.height; ++y)
    blendSpan(target.row(y) + r.x, span.data(), r.width, BlendMode::Normal);
}

}  // namespace

TextField::TextField(FontLibrary& fonts) : fonts_(fonts) { installListeners(); }

TextField::~TextField() = default;

void TextField::installListeners() {
  on<KeyboardEvent>(events::kKeyDown, [this](KeyboardEvent& e) { onKeyDown(e); });
  on<TextEvent>(events::kTextInput, [this](TextEvent& e) { onTextInput(e); });
  on<MouseEvent>(events::kMouseDown, [this](MouseEvent& e) { onMouseDown(e); });
}

CharStyle TextField::defaultStyle() const { return CharStyle{}.with(defaultFormat_); }

// The text's size is itself a valid result: it is the caret position after the last character.
std::size_t TextField::clampIndex(int i) const {
  return static_cast<std::size_t>(std::clamp(i, 0, static_cast<int>(content_.size())));
}

// ---- content ----

std::string TextField::text() const { return text::encodeUtf8(content_.chars()); }

void TextField::setText(std::string_view utf8) {
  content_.clear();
  content_.append(normaliseBreaks(text::decodeUtf8(utf8)), defaultStyle());
  caret_ = anchor_ = content_.size();
  contentChanged();
}

std::string TextField::htmlText() const { return toHtml(content_); }

void TextField::setHtmlText(std::string_view markup) {
  parseHtmlInto(content_, markup, defaultStyle());
  caret_ = anchor_ = content_.size();
  contentChanged();
}

void TextField::appendText(std::string_view utf8) {
  // Appended text continues the style of the last character, and the caret and selection stay
  // where they are.
  const CharStyle style = content_.empty() ? defaultStyle() : content_.styleAt(content_.size() - 1);
  content_.append(normaliseBreaks(text::decodeUtf8(utf8)), style);
  contentChanged();
}

void TextField::replaceText(int begin, int end, std::string_view utf8) {
  std::size_t b = clampIndex(begin), e = clampIndex(end);
  if (e < b) std::swap(b, e);
  // Copied before the erase, which removes the character it comes from and may renumber the style
  // table. The new text thus looks like the first character it replaces.
  const CharStyle style = b < content_.size() ? content_.styleAt(b) : defaultStyle();
  const std::u32string s = normaliseBreaks(text::decodeUtf8(utf8));
  content_.erase(b, e);
  content_.insert(b, s, style);
  caret_ = anchor_ = b + s.size();
  contentChanged();
}

void TextField::replaceSelectedText(std::string_view utf8) {
  const std::size_t b = std::min(anchor_, caret_), e = std::max(anchor_, caret_);
  const std::u32string s = normaliseBreaks(text::decodeUtf8(utf8));
  content_.erase(b, e);
  // Unlike replaceText, this puts the new text in the default style, whatever the selection looked
  // like.
  content_.insert(b, s, defaultStyle());
  caret_ = anchor_ = b + s.size();
  contentChanged();
}

std::string TextField::getLineText(int lineIndex) const {
  if (layoutDirty_) layOut();
  if (lineIndex < 0 || lineIndex >= numLines()) return {};
  const LayoutLine& l = layout_.lines[static_cast<std::size_t>(lineIndex)];
  return text::encodeUtf8(std::u32string_view(content_.chars()).substr(l.begin, l.end - l.begin));
}

// ---- formats ----

void TextField::setDefaultTextFormat(const TextFormat& f) {
  // Members the new format leaves unset keep their current value, as in the runtime.
  const CharStyle merged = defaultStyle().with(f);
  defaultFormat_ = merged.toFormat();
  // Characters already present carry their own styles, so the new default needs a fresh layout
  // just when there are none.
  if (content_.empty()) relayout();
}

void TextField::setTextFormat(const TextFormat& f, int begin, int end) {
  // Negative arguments mean "not given": (-1, -1) is the whole text, (3, -1) is the single
  // character [3, 4), and (-1, 5) is [0, 5). b + 1 may pass the end; applyFormat cuts it back.
  std::size_t b = begin < 0 ? 0 : clampIndex(begin);
  std::size_t e = end < 0 ? (begin < 0 ? content_.size() : b + 1) : clampIndex(end);
  if (e < b) std::swap(b, e);
  content_.applyFormat(b, e, f);
  relayout();
}

TextFormat TextField::getTextFormat(int begin, int end) const {
  if (content_.empty()) return defaultFormat_;
  std::size_t b = begin < 0 ? 0 : clampIndex(begin);
  std::size_t e = end < 0 ? (begin < 0 ? content_.size() : b + 1) : clampIndex(end);
  // An empty or reversed range reports the character at b, or the last one when b is at the end.
  // The subtraction cannot wrap, since empty content has returned above.
  if (e <= b) {
    const std::size_t at = std::min(b, content_.size() - 1);
    return content_.styleAt(at).toFormat();
  }
  return content_.formatOf(b, e);
}

std::uint32_t TextField::textColor() const {
  if (content_.empty()) return defaultFormat_.color.value_or(0);
  return content_.styleAt(0).color;
}

void TextField::setTextColor(std::uint32_t rgb) {
  TextFormat f;
  f.color = rgb & 0xFFFFFF;
  // Recolours both the existing characters and the default, so text set or typed later gets the
  // same colour.
  defaultFormat_.color = f.color;
  content_.applyFormat(0, content_.size(), f);
  relayout();
}

// ---- box and layout ----

void TextField::setWidth(double w) {
  // NaN and infinities become 0, as do negative widths; drawing later converts the size to int,
  // which needs a finite value.
  width_ = std::max(0.0, std::isfinite(w) ? w : 0.0);
  relayout();
}

void TextField::setHeight(double h) {
  height_ = std::max(0.0, std::isfinite(h) ? h : 0.0);
  relayout();
}

void TextField::setSize(double w, double h) {
  width_ = std::max(0.0, std::isfinite(w) ? w : 0.0);
  height_ = std::max(0.0, std::isfinite(h) ? h : 0.0);
  relayout();
}

void TextField::setAutoSize(TextFieldAutoSize a) {
  // The same value lays out the same text again.
  if (autoSize_ == a) return;
  autoSize_ = a;
  relayout();
}

void TextField::setWordWrap(bool v) {
  if (wordWrap_ == v) return;
  wordWrap_ = v;
  relayout();
}

void TextField::setDisplayAsPassword(bool v) {
  if (password_ == v) return;
  password_ = v;
  relayout();
}

void TextField::setType(TextFieldType t) {
  if (type_ == t) return;
  type_ = t;
  relayout();
}

void TextField::contentChanged() {
  caret_ = std::min(caret_, content_.size());
  anchor_ = std::min(anchor_, content_.size());
  // The remembered position of the last typed key refers to the old text, so a text event arriving
  // now must not replace anything there.
  keyTyped_.pending = false;
  relayout();
}

// Const because readers run it on first need; everything it writes is a mutable cache or a scroll
// position. Scrolling is clamped last, since its limits follow from the new lines.
void TextField::layOut() const {
  layoutDirty_ = false;
  layoutChanges_.markAll();
  LayoutOptions o;
  o.wordWrap = wordWrap_;
  o.maskChar = password_ ? kPasswordChar : 0;
  o.width = width_;
  layoutTextInto(layout_, content_, o, fonts_, defaultStyle());
  clampScroll();
}

void TextField::clampScroll() const {
  scrollV_ = std::clamp(scrollV_, 1, maxScrollV());
  scrollH_ = std::clamp(scrollH_, 0.0, maxScrollH());
}

// Without auto-size the work is put off, so several setters in a row cost one layout. With it, the
// layout runs now, because position and size are results of it that callers may read next.
void TextField::relayout() {
  layoutDirty_ = true;
  if (autoSize_ == TextFieldAutoSize::None) return;
  layoutDirty_ = false;
  layoutChanges_.markAll();
  LayoutOptions o;
  o.wordWrap = wordWrap_;
  o.maskChar = password_ ? kPasswordChar : 0;
  const CharStyle empty = defaultStyle();
  o.width = width_;
  layoutTextInto(layout_, content_, o, fonts_, empty);
  if (autoSize_ != TextFieldAutoSize::None) {
    // Without wrapping, the width follows the text and x moves to keep the anchor: going from 100
    // to 60, Center shifts x by 20 and Right by 40, while Left leaves it. The second layout gives
    // the lines the final width. With wrapping the width is kept and the height alone follows.
    if (!wordWrap_) {
      const double w = layout_.contentWidth + 2 * kTextGutter;
      if (autoSize_ == TextFieldAutoSize::Center) setX(x() + (width_ - w) / 2);
      if (autoSize_ == TextFieldAutoSize::Right) setX(x() + (width_ - w));
      if (w != width_) {
        width_ = w;
        o.width = w;
        layoutTextInto(layout_, content_, o, fonts_, empty);
      }
    }
    height_ = layout_.textHeight + 2 * kTextGutter;
  }
  clampScroll();
}

int TextField::maxScrollV() const {
  // The last first line that still fills the box (counted from the bottom).
  const auto& lines = layout().lines;
  if (lines.empty()) return 1;
  const double bottom = lines.back().top + lines.back().height();
  const double room = height_ - 2 * kTextGutter;
  // The half pixel absorbs fractional line heights. Five 20-pixel lines in a room of 60 give 3, as
  // 100 - 40 fits. When even the last line is too tall for the box, the loop falls through to that
  // line.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (bottom - lines[i].top <= room + 0.5) return static_cast<int>(i) + 1;
  }
  return static_cast<int>(lines.size());
}

int TextField::bottomScrollV() const {
  const auto& lines = layout().lines;
  const std::size_t first = static_cast<std::size_t>(scrollV_ - 1);
  if (first >= lines.size()) return scrollV_;
  const double limit = lines[first].top + height_ - 2 * kTextGutter + 0.5;
  std::size_t last = first;
  while (last + 1 < lines.size() && lines[last + 1].top + lines[last + 1].height() <= limit) ++last;
  return static_cast<int>(last) + 1;
}

void TextField::setScrollV(int line) {
  if (layoutDirty_) layOut();
  scrollV_ = std::clamp(line, 1, maxScrollV());
}

double TextField::maxScrollH() const {
  if (wordWrap_) return 0;
  return std::max(0.0, layout().contentWidth - (width_ - 2 * kTextGutter));
}

void TextField::setScrollH(double px) {
  if (layoutDirty_) layOut();
  scrollH_ = std::clamp(std::isfinite(px) ? px : 0.0, 0.0, maxScrollH());
}

void TextField::scrollToCaret() {
  if (layoutDirty_) layOut();
  const double cx = layout_.caretX(caret_) - scrollH_;
  // Scrolls sideways by the least that brings the caret to the nearer inner edge of the box.
  if (cx < kTextGutter) scrollH_ = layout_.caretX(caret_) - kTextGutter;
  if (cx > width_ - kTextGutter) scrollH_ = layout_.caretX(caret_) - (width_ - kTextGutter);
  scrollH_ = std::clamp(scrollH_, 0.0, maxScrollH());
  // Going up, the caret's line becomes the first one. Going down, the field steps a line at a
  // time, because lines can differ in height; the maxScrollV bound ends the loop when the box is
  // too low to show the line.
  const int line = static_cast<int>(layout_.lineOf(caret_)) + 1;
  if (line < scrollV_) scrollV_ = line;
  while (line > bottomScrollV() && scrollV_ < maxScrollV()) ++scrollV_;
}

// ---- restrict ----

void TextField::setRestrict(std::optional<std::string> r) {
  restrict_ = std::move(r);
  restrictRanges_.clear();
  if (!restrict_) return;
  const std::u32string s = text::decodeUtf8(*restrict_);
  // The start decides what happens to characters no range names: "A-Z" begins closed and accepts
  // just the letters listed, while "^0-9" begins open and refuses just digits.
  restrictStartsOpen_ = !s.empty() && s[0] == U'^';
  bool include = true;
  for (std::size_t i = 0; i < s.size(); ++i) {
    char32_t c = s[i];
    if (c == U'^') {
      // Each later caret flips the sense again, so "^0-9^5" refuses the digits but takes 5 back
      // in.
      include = !include;
      // A caret at the start excludes what follows from the full set.
      if (i == 0) include = false;
      continue;
    }
    // A backslash makes the next character literal, so a caret or a hyphen can be listed; at the
    // very end it stands for itself.
    if (c == U'\\' && i + 1 < s.size()) c = s[++i];
    char32_t hi = c;
    // A hyphen forms a range only with a character on both sides; in "a-" it is an ordinary entry.
    // The upper end may be escaped as well, and reversed ends are sorted when stored.
    if (i + 2 < s.size() && s[i + 1] == U'-') {
      hi = s[i + 2];
      i += 2;
      if (hi == U'\\' && i + 1 < s.size()) hi = s[++i];
    }
    restrictRanges_.push_back({std::min(c, hi), std::max(c, hi), include});
  }
}

bool TextField::accepts(char32_t c) const {
  if (!restrict_) return true;
  bool ok = restrictStartsOpen_;
  // The last range holding the character wins, so this must run through the whole list: for
  // "A-Z^Q" the letter Q is first accepted, then refused.
  for (const auto& r : restrictRanges_) {
    if (c >= r.lo && c <= r.hi) ok = r.include;
  }
  return ok;
}

// ---- selection and editing ----

void TextField::setSelection(int begin, int end) {
  // begin becomes the fixed end and end the moving one, so a selection made backwards keeps its
  // caret on the left. Code needing the range sorts the two.
  anchor_ = clampIndex(begin);
  caret_ = clampIndex(end);
  keyTyped_.pending = false;
  scrollToCaret();
}

bool TextField::focused() const {
  const Stage* s = stage();
  return s && s->focus() == this;
}

void TextField::moveCaret(std::size_t pos, bool extend) {
  // Callers may pass a position past the end, as the Right key does; it is held here.
  caret_ = std::min(pos, content_.size());
  if (!extend) anchor_ = caret_;
  scrollToCaret();
}

void TextField::dispatchChange() {
  Event change(events::kChange, true);
  dispatchEvent(change);
}

// Replaces the selection with what survives the filters and returns the number of characters
// inserted. Zero does not mean nothing happened: a selection may still have been removed, which
// callers must check for themselves.
std::size_t TextField::userInsert(std::u32string s) {
  s = normaliseBreaks(std::move(s));
  std::u32string kept;
  for (char32_t c : s) {
    // Breaks depend on multiline_ alone and skip the restrict filter; other control characters are
    // dropped.
    if (c == U'\n' ? !multiline_ : (c < 0x20 || c == 0x7F)) continue;
    if (c != U'\n' && !accepts(c)) continue;
    kept.push_back(c);
  }
  const std::size_t b = std::min(anchor_, caret_), e = std::max(anchor_, caret_);
  if (maxChars_ > 0) {
    // The selection counts as free room: limit 10, 9 characters and 3 of them selected leave room
    // for 4. The inner min stops the unsigned subtraction from wrapping when text set by the
    // program is already over the limit. Excess input is cut, not refused.
    const std::size_t room =
        static_cast<std::size_t>(maxChars_) - std::min<std::size_t>(maxChars_, content_.size() - (e - b));
    if (kept.size() > room) kept.resize(room);
  }
  if (kept.empty() && b == e) return 0;
  content_.erase(b, e);
  content_.insert(b, kept, defaultStyle());
  caret_ = anchor_ = b + kept.size();
  relayout();
  scrollToCaret();
  return kept.size();
}

bool TextField::userErase(std::size_t begin, std::size_t end) {
  // Returning false for an empty range is what keeps Delete at the end of the text from sending a
  // change event.
  if (begin >= end) return false;
  content_.erase(begin, end);
  caret_ = anchor_ = begin;
  relayout();
  scrollToCaret();
  return true;
}

void TextField::onKeyDown(KeyboardEvent& e) {
  // The movement keys below read layout_ directly, so it must match the text before any of them
  // runs.
  if (layoutDirty_) layOut();
  if (type_ != TextFieldType::Input) {
    if (selectable_ && e.ctrlKey && (e.keyCode == 'A')) setSelection(0, length());
    return;
  }
  keyTyped_.pending = false;
  const std::size_t b = std::min(anchor_, caret_), en = std::max(anchor_, caret_);
  const bool shift = e.shiftKey;
  bool changed = false;
  switch (e.keyCode) {
    case keys::kBackspace:
      changed = b != en ? userErase(b, en) : (caret_ > 0 && userErase(caret_ - 1, caret_));
      break;
    case keys::kDelete:
      changed = b != en ? userErase(b, en) : userErase(caret_, std::min(caret_ + 1, content_.size()));
      break;
    case keys::kLeft:
      // Without shift, a selection collapses to its left edge instead of moving a character
      // further; Right does the same with the right edge.
      moveCaret(shift ? (caret_ > 0 ? caret_ - 1 : 0) : (b != en ? b : (caret_ > 0 ? caret_ - 1 : 0)), shift);
      break;
    case keys::kRight:
      moveCaret(shift ? caret_ + 1 : (b != en ? en : caret_ + 1), shift);
      break;
    case keys::kHome:
      // Home and End work on the laid-out line, which under word wrap can be part of a paragraph;
      // with ctrl they go to the ends of the text.
      moveCaret(e.ctrlKey ? 0 : layout_.lines[layout_.lineOf(caret_)].begin, shift);
      break;
    case keys::kEnd:
      moveCaret(e.ctrlKey ? content_.size() : layout_.lines[layout_.lineOf(caret_)].end, shift);
      break;
    case keys::kUp:
    case keys::kDown: {
      const std::size_t line = layout_.lineOf(caret_);
      const bool up = e.keyCode == keys::kUp;
      if ((up && line == 0) || (!up && line + 1 >= layout_.lines.size())) {
        moveCaret(up ? 0 : content_.size(), shift);
      } else {
        const LayoutLine& target = layout_.lines[up ? line - 1 : line + 1];
        // Aims at the caret's x, half a pixel below the target line's top so the point falls
        // within it. The x is taken afresh at each press, so passing through a short line loses
        // the original column.
        moveCaret(layout_.positionAt(layout_.caretX(caret_), target.top + 0.5), shift);
      }
      break;
    }
    case keys::kEnter:
      if (multiline_) changed = userInsert(U"\n") > 0;
      break;
    default:
      // Ctrl without alt is a shortcut and types nothing. With alt held nothing is typed here
      // either; such characters can still come through onTextInput.
      if (e.ctrlKey && !e.altKey) {
        if (e.keyCode == 'A') setSelection(0, length());
        break;
      }
      if (e.charCode >= 0x20 && e.charCode != 0x7F && !e.altKey) {
        const std::size_t before = std::min(anchor_, caret_);
        const std::size_t replaced = std::max(anchor_, caret_) - before;
        const std::size_t n = userInsert(std::u32string(1, static_cast<char32_t>(e.charCode)));
        // A refused character still counts as a change if it removed a selection.
        changed = n > 0 || replaced > 0;
        // Records where the character went, so the text event of the same key press can swap it
        // instead of typing it twice.
        keyTyped_ = {true, before, n};
      }
  }
  if (changed) dispatchChange();
}

void TextField::onTextInput(TextEvent& e) {
  if (type_ != TextFieldType::Input) return;
  const std::u32string typed = text::decodeUtf8(e.text);
  // Compared at the end, because erasing and inserting again may leave the text as it was, and
  // then no change event is due.
  const std::u32string before = content_.chars();
  if (keyTyped_.pending) {
    // The same key press already typed through keyDown: the text event's character (which
    // knows the keyboard layout) takes its place.
    keyTyped_.pending = false;
    // Replaces the key's character only while the caret still stands right after it. If keyDown
    // put "q" at 4 and the event brings "a", [4, 5) is erased and "a" goes through userInsert.
    // When both agree, the text and its change event are already done.
    if (keyTyped_.count > 0 && caret_ == keyTyped_.pos + keyTyped_.count && anchor_ == caret_) {
      if (content_.chars().compare(keyTyped_.pos, keyTyped_.count, typed) == 0) return;
      content_.erase(keyTyped_.pos, caret_);
      caret_ = anchor_ = keyTyped_.pos;
    }
  }
  userInsert(typed);
  if (content_.chars() != before) dispatchChange();
}

void TextField::onMouseDown(MouseEvent& e) {
  if (type_ != TextFieldType::Input && !selectable_) return;
  if (type_ == TextFieldType::Input) {
    if (Stage* s = stage(); s && s->focus() != this) s->setFocus(shared_from_this());
  }
  if (layoutDirty_) layOut();
  const Point local = globalToLocal({e.stageX, e.stageY});
  // Turns a point in the box into one in the layout by adding what is scrolled away: with 20-pixel
  // lines and scrollV_ 3, that is 40 pixels.
  const double firstTop = layout_.lines[static_cast<std::size_t>(scrollV_ - 1)].top - layout_.lines[0].top;
  moveCaret(layout_.positionAt(local.x + scrollH_, local.y + firstTop), e.shiftKey);
}

std::string TextField::cursorHint() const { return type_ == TextFieldType::Input ? "ibeam" : ""; }

// ---- drawing ----

void TextField::drawInto(BitmapData& target, int dx, int dy, double alpha,
                         const ColorTransform* color) const {
  drawClipped(target, dx, dy, alpha, color, target.rect());
}

// Paints from back to front: background, selection, glyphs, caret, border. Everything is cut to
// the box, the outer clip and the bitmap, which fillBlend relies on.
void TextField::drawClipped(BitmapData& target, int dx, int dy, double alpha, const ColorTransform* color,
                            const IntRect& outerClip) const {
  if (layoutDirty_) layOut();
  const IntRect box{dx, dy, static_cast<int>(std::ceil(width_)), static_cast<int>(std::ceil(height_))};
  const IntRect clip = box.intersect(outerClip).intersect(target.rect());
  if (clip.empty()) return;
  target.markChanged(clip);
  if (background_) {
    double a = alpha;
    fillBlend(target, clip, box, applyColor(color, backgroundColor_, a), a);
  }
  const std::size_t first = static_cast<std::size_t>(scrollV_ - 1);
  const double shiftY = layout_.lines[first].top - layout_.lines[0].top;
  const bool showFocus = focused() && (type_ == TextFieldType::Input || selectable_);
  const std::size_t sb = std::min(anchor_, caret_), se = std::max(anchor_, caret_);
  if (showFocus && sb != se) {
    for (const auto& line : layout_.lines) {
      for (const auto& g : line.glyphs) {
        if (g.index < sb || g.index >= se) continue;
        // Both edges are rounded, not the width, so neighbours meet exactly: a glyph from 10.4 to
        // 15.7 fills 10 to 16 and the next starts at 16. A gap or an overlap would show in the
        // half-transparent colour.
        const int x0 = static_cast<int>(std::lround(dx + g.x - scrollH_));
        const int x1 = static_cast<int>(std::lround(dx + g.x + g.advance - scrollH_));
        const int y0 = static_cast<int>(std::lround(dy + line.top - shiftY));
        fillBlend(target, clip, {x0, y0, x1 - x0, static_cast<int>(std::ceil(line.height()))},
                  kSelectionColor, alpha * 0.5);
      }
    }
  }
  TextLayout colored;
  const TextLayout* draw = &layout_;
  double textAlpha = alpha;
  if (color && !color->isAlphaOnly()) {
    // The tint goes onto a copy, so the cached layout keeps its own colours for the next draw.
    // Each glyph starts from the same alpha, so the value left by the last one holds for all.
    colored = layout_;
    for (auto& line : colored.lines) {
      for (auto& g : line.glyphs) {
        double a = alpha;
        g.color = applyColor(color, g.color, a);
        textAlpha = a;
      }
      double a = alpha;
      line.bullet.color = applyColor(color, line.bullet.color, a);
    }
    draw = &colored;
  }
  DrawOptions o;
  o.dx = dx;
  o.dy = dy;
  o.clip = clip;
  o.alpha = textAlpha;
  o.firstLine = first;
  o.scrollX = scrollH_;
  drawLayout(*draw, target, o);
  if (showFocus && type_ == TextFieldType::Input && sb == se) {
    const LayoutLine& line = layout_.lines[layout_.lineOf(caret_)];
    const int cx = static_cast<int>(std::lround(dx + layout_.caretX(caret_) - scrollH_));
    const int cy = static_cast<int>(std::lround(dy + line.top - shiftY));
    // Takes the colour of the character after the caret, or of the last one when the caret is at
    // the end.
    const std::uint32_t caretColor = content_.empty()
                                         ? defaultStyle().color
                                         : content_.styleAt(std::min(caret_, content_.size() - 1)).color;
    fillBlend(target, clip, {cx, cy, 1, static_cast<int>(std::ceil(line.height()))}, caretColor, alpha);
  }
  if (border_) {
    double a = alpha;
    const std::uint32_t c = applyColor(color, borderColor_, a);
    fillBlend(target, clip, {box.x, box.y, box.width, 1}, c, a);
    fillBlend(target, clip, {box.x, box.y + box.height - 1, box.width, 1}, c, a);
    // The sides leave out the top and bottom rows, so a translucent border does not blend its
    // corners twice.
    fillBlend(target, clip, {box.x, box.y + 1, 1, box.height - 2}, c, a);
    fillBlend(target, clip, {box.x + box.width - 1, box.y + 1, 1, box.height - 2}, c, a);
  }
}

std::uint64_t TextField::contentKey() const {
  // Pending edits reach the version number only through a layout, so it must run before the key is
  // read.
  if (layoutDirty_) layOut();
  std::uint64_t k = layoutChanges_.version();
  // Whatever changes the picture without a new layout, such as focus, caret or scrolling, has to
  // be mixed in here, or a change to it leaves the key the same. The flags take bits 0 to 5 and
  // the type starts at bit 6, so they do not overlap.
  for (std::uint64_t v : {std::uint64_t(border_) | std::uint64_t(background_) << 1 | std::uint64_t(embedFonts_) << 2 |
                              std::uint64_t(multiline_) << 3 | std::uint64_t(focused()) << 4 |
                              std::uint64_t(password_) << 5 | std::uint64_t(type_) << 6,
                          std::uint64_t(borderColor_), std::uint64_t(backgroundColor_), std::uint64_t(caret_),
                          std::uint64_t(anchor_), std::uint64_t(scrollV_), std::bit_cast<std::uint64_t>(scrollH_),
                          std::bit_cast<std::uint64_t>(width_), std::bit_cast<std::uint64_t>(height_)})
    k = mixKey(k, v);
  return k;
}

void TextField::renderSelf(RenderContext& ctx) const {
  // A field without area stops here, before a bitmap of zero width or height would be made below.
  if (!ctx.target || width_ <= 0 || height_ <= 0) return;
  const Matrix& m = ctx.matrix;
  if (m.isTranslation() && ctx.blend == BlendMode::Normal && ctx.color.isAlphaOnly()) {
    // Straight into the target at whole pixels, so glyphs stay crisp.
    BitmapData& t = *ctx.target;
    const int dx = static_cast<int>(std::lround(m.tx)), dy = static_cast<int>(std::lround(m.ty));
    drawClipped(t, dx, dy, ctx.color.alphaMultiplier, nullptr, ctx.clip);
    return;
  }
  // Scaled, rotated, tinted or blended: draw the box into a bitmap and let the context
  // place it.
  BitmapData box(static_cast<int>(std::ceil(width_)), static_cast<int>(std::ceil(height_)), true, 0);
  drawInto(box, 0, 0);
  ctx.drawBitmap(box, true);
}

}  // namespace qf

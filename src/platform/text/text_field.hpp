#pragma once
// The runtime's text field: a box of styled text (plain or rich), laid out with word wrap
// and alignment, optionally sizing itself to its text, and, as an input field, edited
// with the keyboard while it has the stage's focus.
//
// Width and height set the box (text is never scaled); use setWidth/setHeight on the
// TextField itself, as DisplayObject's scale to reach a size. Lines are separated by '\n'.
//
// A field of a fixed box lays its text out when the layout is first needed (its metrics,
// lines or scroll read, a hit test, a draw), so a field set up in several steps is laid out
// once. A field that sizes itself (autoSize) lays out at every change, since its box and place
// follow.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/display/display_object.hpp"
#include "platform/text/font_library.hpp"
#include "platform/text/styled_text.hpp"
#include "platform/text/text_format.hpp"
#include "platform/text/text_layout.hpp"

namespace qf {

enum class TextFieldAutoSize { None, Left, Center, Right };
enum class TextFieldType { Dynamic, Input };

class TextField : public DisplayObject {
 public:
  // Make with std::make_shared<TextField>(). The font library must outlive the field.
  explicit TextField(FontLibrary& fonts = FontLibrary::shared());
  ~TextField() override;

  // Content. Setting text never reads markup; it takes the default format.
  std::string text() const;
  void setText(std::string_view utf8);
  // Markup as the field would write it back; setting reads the markup subset of html_text.hpp.
  std::string htmlText() const;
  void setHtmlText(std::string_view markup);
  void appendText(std::string_view utf8);
  // Replaces [begin, end) with plain text in the format of the first replaced character.
  void replaceText(int begin, int end, std::string_view utf8);
  void replaceSelectedText(std::string_view utf8);
  int length() const { return static_cast<int>(content_.size()); }
  std::string getLineText(int lineIndex) const;

  // Formats. begin/end of -1 mean the whole text (setTextFormat) / the whole text (getTextFormat).
  const TextFormat& defaultTextFormat() const { return defaultFormat_; }
  void setDefaultTextFormat(const TextFormat& f);
  void setTextFormat(const TextFormat& f, int begin = -1, int end = -1);
  TextFormat getTextFormat(int begin = -1, int end = -1) const;
  // Colour of all text (and of text inserted later).
  std::uint32_t textColor() const;
  void setTextColor(std::uint32_t rgb);

  // Box and layout.
  double boxWidth() const { return width_; }
  double boxHeight() const { return height_; }
  void setWidth(double w);
  void setHeight(double h);
  void setSize(double w, double h);
  TextFieldAutoSize autoSize() const { return autoSize_; }
  void setAutoSize(TextFieldAutoSize a);
  bool wordWrap() const { return wordWrap_; }
  void setWordWrap(bool v);
  // Multiline matters for input: Enter makes a new line only in multiline fields, and text
  // typed or pasted into a single-line field loses its line breaks.
  bool multiline() const { return multiline_; }
  void setMultiline(bool v) { multiline_ = v; }
  double textWidth() const { return layout().textWidth; }
  double textHeight() const { return layout().textHeight; }
  int numLines() const { return static_cast<int>(layout().lines.size()); }
  const TextLayout& layout() const {
    if (layoutDirty_) layOut();
    return layout_;
  }

  // Vertical scrolling by whole lines (1-based as in the runtime) and horizontal by pixels.
  int scrollV() const {
    if (layoutDirty_) layOut();
    return scrollV_;
  }
  void setScrollV(int line);
  int maxScrollV() const;
  int bottomScrollV() const;
  double scrollH() const {
    if (layoutDirty_) layOut();
    return scrollH_;
  }
  void setScrollH(double px);
  double maxScrollH() const;

  // Looks.
  bool border() const { return border_; }
  void setBorder(bool v) { border_ = v; }
  std::uint32_t borderColor() const { return borderColor_; }
  void setBorderColor(std::uint32_t rgb) { borderColor_ = rgb & 0xFFFFFF; }
  bool background() const { return background_; }
  void setBackground(bool v) { background_ = v; }
  std::uint32_t backgroundColor() const { return backgroundColor_; }
  void setBackgroundColor(std::uint32_t rgb) { backgroundColor_ = rgb & 0xFFFFFF; }
  // Glyphs always come from the font library; kept for code that sets it.
  bool embedFonts() const { return embedFonts_; }
  void setEmbedFonts(bool v) { embedFonts_ = v; }

  // Interaction.
  TextFieldType type() const { return type_; }
  void setType(TextFieldType t);
  bool selectable() const { return selectable_; }
  void setSelectable(bool v) { selectable_ = v; }
  bool displayAsPassword() const { return password_; }
  void setDisplayAsPassword(bool v);
  // Most characters the user may enter; 0 for no limit. Code may set longer text.
  int maxChars() const { return maxChars_; }
  void setMaxChars(int n) { maxChars_ = std::max(0, n); }
  // The runtime's character set syntax ("A-Za-z", "^0-9", "\\-" for a dash); none = any.
  const std::optional<std::string>& restrict() const { return restrict_; }
  void setRestrict(std::optional<std::string> r);
  // Whether the user may enter c (the restrict set only).
  bool accepts(char32_t c) const;

  int caretIndex() const { return static_cast<int>(caret_); }
  int selectionBeginIndex() const { return static_cast<int>(std::min(anchor_, caret_)); }
  int selectionEndIndex() const { return static_cast<int>(std::max(anchor_, caret_)); }
  // Selects [begin, end); the caret goes to end.
  void setSelection(int begin, int end);

  // Display object hooks.
  void renderSelf(RenderContext& ctx) const override;
  std::uint64_t contentKey() const override;
  Rect selfBounds() const override { return {0, 0, width_, height_}; }
  bool hitTestSelf(double lx, double ly) const override {
    if (layoutDirty_) layOut();
    return selfBounds().contains(lx, ly);
  }
  bool interactive() const override { return true; }
  bool focusable() const override { return type_ == TextFieldType::Input; }
  std::string cursorHint() const override;

  // Draws the field (background, border, text, and caret/selection while focused) into a
  // bitmap with the box's top-left at (dx, dy), clipped to the box.
  void drawInto(BitmapData& target, int dx, int dy, double alpha = 1,
                const ColorTransform* color = nullptr) const;

 private:
  void drawClipped(BitmapData& target, int dx, int dy, double alpha, const ColorTransform* color,
                   const IntRect& clip) const;
  void installListeners();
  // Marks the layout stale; a field that sizes itself is laid out again at once and resized.
  void relayout();
  // Lays the text out in the current box and keeps the scroll within it.
  void layOut() const;
  void clampScroll() const;
  void contentChanged();
  bool focused() const;
  CharStyle defaultStyle() const;
  std::size_t clampIndex(int i) const;

  // Editing (user actions: they obey maxChars and restrict and send "change").
  void onKeyDown(KeyboardEvent& e);
  void onTextInput(TextEvent& e);
  void onMouseDown(MouseEvent& e);
  // Inserts what the user typed in place of the selection; returns the inserted count.
  std::size_t userInsert(std::u32string s);
  bool userErase(std::size_t begin, std::size_t end);
  void moveCaret(std::size_t pos, bool extend);
  void dispatchChange();
  void scrollToCaret();

  FontLibrary& fonts_;
  StyledText content_;
  TextFormat defaultFormat_;
  // The layout and the scroll it bounds follow the content when first read (see layOut).
  mutable TextLayout layout_;
  mutable ChangeLog layoutChanges_;
  mutable bool layoutDirty_ = true;
  double width_ = 100, height_ = 100;
  TextFieldAutoSize autoSize_ = TextFieldAutoSize::None;
  bool wordWrap_ = false, multiline_ = false;
  mutable int scrollV_ = 1;
  mutable double scrollH_ = 0;
  bool border_ = false, background_ = false, embedFonts_ = false;
  std::uint32_t borderColor_ = 0x000000, backgroundColor_ = 0xFFFFFF;
  TextFieldType type_ = TextFieldType::Dynamic;
  bool selectable_ = true, password_ = false;
  int maxChars_ = 0;
  std::optional<std::string> restrict_;
  struct RestrictRange {
    char32_t lo, hi;
    bool include;
  };
  std::vector<RestrictRange> restrictRanges_;
  bool restrictStartsOpen_ = true;
  std::size_t caret_ = 0, anchor_ = 0;
  // A character typed through keyDown; the text-input event of the same key press replaces
  // it (presenters send both, and the text event knows the keyboard layout).
  struct KeyTyped {
    bool pending = false;
    std::size_t pos = 0, count = 0;
  } keyTyped_;
};

using TextFieldPtr = std::shared_ptr<TextField>;

}  // namespace qf

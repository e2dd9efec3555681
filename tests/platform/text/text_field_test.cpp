/*
 * Checks text fields through their public calls, their pixels and simulated input. The drawing
 * tests render a field to a bitmap, alone or through a stage, and count dark pixels instead of
 * comparing with stored images. The input tests send clicks, keys and text through a stage, which
 * passes them to the focused field, and then read back text, caret, selection and change events.
 * Many expected sizes are derived from the field's own metrics, so they don't depend on exact
 * glyph widths.
 */
#include "platform/text/text_field.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/display/keycodes.hpp"
#include "platform/display/render.hpp"
#include "platform/display/stage.hpp"
#include "platform/text/html_text.hpp"

namespace qf {
namespace {

TextFormat verdana(double size = 12) { return TextFormat("Verdana", size, 0x000000); }

// The default format is set before the text, because it applies only to text set afterwards.
// Without automatic sizing the field keeps its default box, which later tests rely on being 100 by
// 100.
TextFieldPtr makeField(const std::string& text, TextFieldAutoSize a = TextFieldAutoSize::None) {
  auto f = std::make_shared<TextField>();
  f->setDefaultTextFormat(verdana());
  f->setAutoSize(a);
  f->setText(text);
  return f;
}

// The minimums start huge and the maximums at -1, so the first dark pixel replaces them all. With
// no ink they stay that way and the bounds mean nothing, which is why tests assert the count
// before using them.
struct Ink {
  int count = 0;
  int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
};

// Pixels darker than mid grey on a white frame.
Ink darkPixels(const BitmapData& b) {
  Ink ink;
  for (int y = 0; y < b.height(); ++y) {
    for (int x = 0; x < b.width(); ++x) {
      const std::uint32_t p = b.getPixel32(x, y);
      // A plain average of the three channels; alpha is ignored. Grey 0x40 gives 64 and counts as
      // ink, and pure red gives 255 / 3 = 85 and counts too, so this can't tell coloured ink from
      // black.
      const int lum = (((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF)) / 3;
      if (lum >= 128) continue;
      ++ink.count;
      ink.minX = std::min(ink.minX, x), ink.maxX = std::max(ink.maxX, x);
      ink.minY = std::min(ink.minY, y), ink.maxY = std::max(ink.maxY, y);
    }
  }
  return ink;
}

BitmapData drawAlone(const TextField& f) {
  // Rounds up so that a fractional box keeps its last partly covered column and row: a width of
  // 53.2 gives 54 pixels.
  BitmapData b(static_cast<int>(std::ceil(f.boxWidth())), static_cast<int>(std::ceil(f.boxHeight())), true,
               0xFFFFFFFF);
  f.drawInto(b, 0, 0);
  return b;
}

TEST(TextField, PlainTextIsNeverReadAsMarkup) {
  auto f = makeField("<b>not bold</b> &amp;");
  EXPECT_EQ(f->text(), "<b>not bold</b> &amp;");
  // The fallback of true makes an unset member fail as well, so this demands that bold is known
  // and off for the whole text.
  EXPECT_FALSE(f->getTextFormat().bold.value_or(true));
  f->setHtmlText("<b>bold</b> " + escapeHtml("<i>x</i>"));
  EXPECT_EQ(f->text(), "bold <i>x</i>");
  EXPECT_TRUE(*f->getTextFormat(0, 4).bold);
  EXPECT_FALSE(f->getTextFormat(5, 12).italic.value_or(true));
  EXPECT_FALSE(f->getTextFormat().bold.has_value());  // mixed
  // The markup the field writes back reads as the same text.
  auto g = makeField("");
  g->setHtmlText(f->htmlText());
  EXPECT_EQ(g->text(), f->text());
  // Both "\r\n" and a lone "\r" become one "\n", so three lines result and not four.
  f->setText("a\r\nb\rc");
  EXPECT_EQ(f->text(), "a\nb\nc");
  EXPECT_EQ(f->numLines(), 3);
}

TEST(TextField, AutoSizeFitsTheBoxToTheText) {
  auto left = makeField("Some words here", TextFieldAutoSize::Left);
  // The 4 is the blank gutter of both sides together; the same holds for top and bottom.
  EXPECT_NEAR(left->boxWidth(), left->textWidth() + 4, 0.01);
  EXPECT_NEAR(left->boxHeight(), left->textHeight() + 4, 0.01);
  EXPECT_EQ(left->x(), 0);

  auto center = makeField("", TextFieldAutoSize::Center);
  center->setX(100);
  // Sets the anchor: x 100 plus half of 200. Each new text changes the width, so the field must
  // move its x to keep that centre, and a second text shows that the anchor does not drift.
  center->setWidth(200);  // centre at 200
  center->setText("Centred text");
  EXPECT_NEAR(center->x() + center->boxWidth() / 2, 200, 0.01);
  center->setText("Centred text that is longer");
  EXPECT_NEAR(center->x() + center->boxWidth() / 2, 200, 0.01);

  auto right = makeField("", TextFieldAutoSize::Right);
  right->setX(50);
  right->setWidth(100);  // right edge at 150
  right->setText("Right");
  EXPECT_NEAR(right->x() + right->boxWidth(), 150, 0.01);

  // With wrapping only the height follows the text.
  auto wrap = makeField("");
  wrap->setWordWrap(true);
  wrap->setWidth(80);
  // The width is set before automatic sizing goes on, and wrapping keeps it at 80 while the height
  // grows with the lines.
  wrap->setAutoSize(TextFieldAutoSize::Left);
  wrap->setText("one two three four five six seven eight");
  EXPECT_EQ(wrap->boxWidth(), 80);
  EXPECT_GT(wrap->numLines(), 2);
  EXPECT_NEAR(wrap->boxHeight(), wrap->textHeight() + 4, 0.01);

  auto fixed = makeField("A very long line of text for a small box");
  EXPECT_EQ(fixed->boxWidth(), 100);
  EXPECT_EQ(fixed->boxHeight(), 100);
  EXPECT_EQ(fixed->numLines(), 1);
}

TEST(TextField, WrapAtAWidthGivesTheLineCount) {
  auto f = makeField("");
  const double word = [] {
    auto m = makeField("word", TextFieldAutoSize::Left);
    return m->textWidth();
  }();
  // The width of a blank is taken as the difference between the two texts, so it needs no
  // assumption about how a trailing blank is measured.
  const double blank = [] {
    auto a = makeField("word word", TextFieldAutoSize::Left);
    auto b = makeField("wordword", TextFieldAutoSize::Left);
    return a->textWidth() - b->textWidth();
  }();
  f->setWordWrap(true);
  // Room for exactly two words a line.
  f->setWidth(2 * word + blank + 4 + 1);
  f->setText("word word word word word");
  EXPECT_EQ(f->numLines(), 3);
  EXPECT_EQ(f->getLineText(0), "word word ");
  EXPECT_EQ(f->getLineText(2), "word");
  f->setWordWrap(false);
  EXPECT_EQ(f->numLines(), 1);
}

TEST(TextField, BoldIsWiderThanRegular) {
  auto plain = makeField("Bold words", TextFieldAutoSize::Left);
  auto bold = makeField("", TextFieldAutoSize::Left);
  bold->setHtmlText("<b>Bold words</b>");
  EXPECT_GT(bold->textWidth(), plain->textWidth() + 2);
  EXPECT_GT(darkPixels(drawAlone(*bold)).count, darkPixels(drawAlone(*plain)).count);
}

TEST(TextField, RichTextInkStaysInsideTheBoxOnTheStage) {
  auto stage = std::make_shared<Stage>(200, 80);
  auto f = std::make_shared<TextField>();
  f->setDefaultTextFormat(verdana(14));
  f->setAutoSize(TextFieldAutoSize::Left);
  f->setHtmlText("<b>Hi</b> there");
  f->setPosition(30, 20);
  stage->addChild(f);
  const BitmapData& frame = renderStage(*stage);
  const Ink ink = darkPixels(frame);
  ASSERT_GT(ink.count, 30);
  EXPECT_GE(ink.minX, 30 + 2);
  EXPECT_GE(ink.minY, 20 + 1);
  EXPECT_LT(ink.maxX, 30 + f->boxWidth());
  EXPECT_LT(ink.maxY, 20 + f->boxHeight());
  // The bold word is darker per column than the regular one.
  int boldInk = 0, plainInk = 0;
  // The x of the caret after "Hi" is relative to the field, so the field's position of 30 is added
  // to compare it with stage pixels.
  const double split = 30 + f->layout().caretX(2);
  for (int y = 0; y < frame.height(); ++y) {
    for (int x = 0; x < frame.width(); ++x) {
      if ((frame.getPixel32(x, y) & 0xFF) >= 128) continue;
      (x < split ? boldInk : plainInk)++;
    }
  }
  // A deliberately loose bound: with 200 dark pixels in "there", "Hi" needs more than 40.
  EXPECT_GT(boldInk * 5, plainInk);  // "Hi" is 2 of 8 letters
}

TEST(TextField, TextIsClippedToTheBox) {
  auto f = makeField("A long line that does not fit in the box at all");
  f->setHeight(30);
  // The bitmap is larger than the 100 by 30 box, so ink that spills over would land in it and be
  // counted.
  BitmapData b(300, 60, true, 0xFFFFFFFF);
  f->drawInto(b, 0, 0);
  const Ink ink = darkPixels(b);
  ASSERT_GT(ink.count, 0);
  EXPECT_LT(ink.maxX, 100);
  EXPECT_LT(ink.maxY, 30);
}

TEST(TextField, ScaledFieldsDrawThroughTheRenderer) {
  auto stage = std::make_shared<Stage>(300, 100);
  auto f = makeField("Wide", TextFieldAutoSize::Left);
  f->setScale(2);
  f->setPosition(10, 10);
  stage->addChild(f);
  const Ink ink = darkPixels(renderStage(*stage));
  ASSERT_GT(ink.count, 0);
  // Unscaled text could not span 1.5 times its own width. The factor stays below 2 because glyphs
  // leave some blank at their edges.
  EXPECT_GT(ink.maxX - ink.minX, f->textWidth() * 1.5);
  EXPECT_LT(ink.maxX, 10 + 2 * f->boxWidth());
}

TEST(TextField, TintedFieldsTakeTheColourTransform) {
  auto stage = std::make_shared<Stage>(120, 40);
  auto f = makeField("Tint", TextFieldAutoSize::Left);
  ColorTransform red;
  red.setColor(0xFF0000);
  f->setColorTransform(red);
  stage->addChild(f);
  const BitmapData& frame = renderStage(*stage);
  int redInk = 0;
  for (int y = 0; y < frame.height(); ++y) {
    for (int x = 0; x < frame.width(); ++x) {
      const std::uint32_t p = frame.getPixel32(x, y);
      // White paper and red ink both have a full red channel, and so does any blend of the two. A
      // pixel with less red would be ink the transform missed.
      ASSERT_GE((p >> 16) & 0xFF, 0xF0u) << "no dark ink may remain";
      // Compares green and blue as one 16-bit number, so it is mostly a test for low green: white
      // gives 0xFFFF and full red ink gives 0.
      if ((p & 0xFFFF) < 0x4040) ++redInk;
    }
  }
  EXPECT_GT(redInk, 10);
}

TEST(TextField, BackgroundAndBorderFillTheBox) {
  auto f = makeField("");
  f->setSize(20, 10);
  f->setBackground(true);
  f->setBackgroundColor(0x00FF00);
  f->setBorder(true);
  f->setBorderColor(0x0000FF);
  BitmapData b(30, 20, true, 0);
  // Drawn at 5,5 with size 20 by 10, the box covers columns 5 to 24 and rows 5 to 14. The border
  // lies inside it, so 24,14 is blue while 4,4 and 25,15 stay untouched.
  f->drawInto(b, 5, 5);
  EXPECT_EQ(b.getPixel32(4, 4), 0u);
  EXPECT_EQ(b.getPixel32(5, 5), 0xFF0000FFu);
  EXPECT_EQ(b.getPixel32(24, 14), 0xFF0000FFu);
  EXPECT_EQ(b.getPixel32(10, 10), 0xFF00FF00u);
  EXPECT_EQ(b.getPixel32(25, 15), 0u);
}

TEST(TextField, PasswordModeShowsNoLetters) {
  auto secret = makeField("abc", TextFieldAutoSize::Left);
  secret->setDisplayAsPassword(true);
  auto stars = makeField("***", TextFieldAutoSize::Left);
  auto letters = makeField("abc", TextFieldAutoSize::Left);
  EXPECT_EQ(secret->text(), "abc");
  EXPECT_NEAR(secret->textWidth(), stars->textWidth(), 0.01);
  const BitmapData a = drawAlone(*secret), s = drawAlone(*stars), l = drawAlone(*letters);
  // Equal widths are required before the buffers are compared, since the pixel count for both is
  // taken from the first bitmap.
  ASSERT_EQ(a.width(), s.width());
  EXPECT_TRUE(std::equal(a.data(), a.data() + a.width() * a.height(), s.data()));
  EXPECT_EQ(darkPixels(a).count, darkPixels(s).count);
  // Guards the comparison above: if letters and stars had equal ink, a match would prove little.
  EXPECT_NE(darkPixels(a).count, darkPixels(l).count);
}

TEST(TextField, TextFormatsApplyToRanges) {
  auto f = makeField("abcdef");
  TextFormat red;
  red.color = 0xFF0000;
  red.bold = true;
  // The range is half-open: characters 2 and 3 change. A query over 0 to 6 then finds two colours
  // and leaves the colour unset, while the shared font is still reported.
  f->setTextFormat(red, 2, 4);
  EXPECT_EQ(f->getTextFormat(2, 4).color, 0xFF0000u);
  EXPECT_EQ(f->getTextFormat(0, 2).color, 0x000000u);
  EXPECT_FALSE(f->getTextFormat(0, 6).color.has_value());
  EXPECT_EQ(f->getTextFormat(0, 6).font, "Verdana");
  TextFormat centre;
  centre.align = TextAlign::Center;
  f->setTextFormat(centre, 0, 1);
  EXPECT_EQ(f->getTextFormat(5, 6).align, TextAlign::Center);  // a paragraph member
  // The default format reaches new text only.
  TextFormat big;
  big.size = 30;
  f->setDefaultTextFormat(big);
  EXPECT_EQ(f->getTextFormat(0, 1).size, 12);
  f->appendText("g");
  // Replaces only the first character. Setting a new default leaves existing text at size 12; the
  // full setText below is what picks up size 30.
  f->replaceText(0, 1, "Z");
  EXPECT_EQ(f->text(), "Zbcdefg");
  EXPECT_EQ(f->defaultTextFormat().font, "Verdana");  // unset members keep their value
  f->setText("new");
  EXPECT_EQ(f->getTextFormat().size, 30);
  f->setTextColor(0x123456);
  EXPECT_EQ(f->getTextFormat().color, 0x123456u);
}

TEST(TextField, ScrollsByLines) {
  auto f = makeField("1\n2\n3\n4\n5\n6\n7\n8\n9\n10");
  const double line = f->layout().lines[0].height();
  // Room for three lines, 4 for the gutters and 1 to spare. Scroll positions count lines from 1,
  // so the last top line is 10 - 3 + 1 = 8, and the bottom line is the top one plus 2. Values
  // beyond either end are clamped to 8 or 1.
  f->setHeight(3 * line + 4 + 1);
  EXPECT_EQ(f->numLines(), 10);
  EXPECT_EQ(f->maxScrollV(), 8);
  EXPECT_EQ(f->bottomScrollV(), 3);
  f->setScrollV(5);
  EXPECT_EQ(f->scrollV(), 5);
  EXPECT_EQ(f->bottomScrollV(), 7);
  f->setScrollV(99);
  EXPECT_EQ(f->scrollV(), 8);
  f->setScrollV(-3);
  EXPECT_EQ(f->scrollV(), 1);
}

// An input field on a stage, focused by a click.
struct InputFixture : ::testing::Test {
  StagePtr stage = std::make_shared<Stage>(300, 100);
  TextFieldPtr field = std::make_shared<TextField>();
  int changes = 0;

  void SetUp() override {
    field->setDefaultTextFormat(verdana(14));
    field->setType(TextFieldType::Input);
    field->setSize(200, 24);
    field->setPosition(10, 10);
    stage->addChild(field);
    field->addEventListener(events::kChange, [this](Event&) { ++changes; });
  }
  // A whole key press, down and then up. Without a character it is a pure command key such as
  // Backspace.
  void key(int code, std::uint32_t ch = 0, KeyMods mods = {}) {
    stage->injectKey(events::kKeyDown, code, ch, mods);
    stage->injectKey(events::kKeyUp, code, ch, mods);
  }
  void type(const std::string& s) { stage->injectText(s); }
};

TEST_F(InputFixture, ClickFocusesAndTextEventsType) {
  EXPECT_NE(stage->focus(), field.get());
  stage->injectClick(50, 20);
  ASSERT_EQ(stage->focus(), field.get());
  type("héllo");
  EXPECT_EQ(field->text(), "héllo");
  // The caret counts characters: "héllo" is 5, though it takes 6 bytes in UTF-8.
  EXPECT_EQ(field->caretIndex(), 5);
  // One text event gives one change however many characters it brings. The total of 6 below adds
  // Backspace, Delete, "X", "!" and the deletion of the whole selection; moving the caret or
  // selecting adds nothing.
  EXPECT_EQ(changes, 1);
  key(keys::kBackspace);
  EXPECT_EQ(field->text(), "héll");
  key(keys::kHome);
  key(keys::kDelete);
  EXPECT_EQ(field->text(), "éll");
  key(keys::kRight);
  type("X");
  EXPECT_EQ(field->text(), "éXll");
  key(keys::kEnd);
  key(keys::kLeft, 0, {false, true, false});  // shift: select the last letter
  EXPECT_EQ(field->selectionBeginIndex(), 3);
  EXPECT_EQ(field->selectionEndIndex(), 4);
  type("!");
  EXPECT_EQ(field->text(), "éXl!");
  key('A', 'a', {true, false, false});  // select all
  EXPECT_EQ(field->selectionBeginIndex(), 0);
  EXPECT_EQ(field->selectionEndIndex(), 4);
  key(keys::kBackspace);
  EXPECT_EQ(field->text(), "");
  EXPECT_EQ(changes, 6);
  // Keys at an empty field change nothing and report nothing.
  key(keys::kBackspace);
  key(keys::kDelete);
  EXPECT_EQ(changes, 6);
  // A click outside takes the focus away; typing then goes nowhere.
  stage->injectClick(290, 90);
  EXPECT_NE(stage->focus(), field.get());
  type("z");
  EXPECT_EQ(field->text(), "");
}

TEST_F(InputFixture, AKeyPressTypesOnceWhetherOrNotATextEventFollows) {
  stage->setFocus(field);
  key('A', 'a');  // keyDown with a character only
  EXPECT_EQ(field->text(), "a");
  // The key is held back from key() so that the text event arrives between down and up. A
  // character from the key press alone must be typed, but text that follows it must take its place
  // and not be added: 'b' then "B" gives one B.
  stage->injectKey(events::kKeyDown, 'B', 'b');
  type("B");  // the same press as text: its character wins
  stage->injectKey(events::kKeyUp, 'B', 'b');
  EXPECT_EQ(field->text(), "aB");
  stage->injectKey(events::kKeyDown, 'C', 'c');
  type("c");
  EXPECT_EQ(field->text(), "aBc");
  type("d");  // text without a key press
  EXPECT_EQ(field->text(), "aBcd");
  // Shift+1 arrives as '1' on the key and '!' as text; only the text's character is allowed.
  field->setRestrict(std::string("!"));
  // Taken after the earlier typing, so the next lines count only their own events. The restriction
  // applies to new input; "aBcd" stays although none of it would be allowed now.
  const int before = changes;
  stage->injectKey(events::kKeyDown, '1', '1', {false, true, false});
  type("!");
  EXPECT_EQ(field->text(), "aBcd!");
  EXPECT_EQ(changes, before + 1);
  // Refused characters change nothing and report nothing.
  key('Z', 'z');
  type("q");
  EXPECT_EQ(field->text(), "aBcd!");
  EXPECT_EQ(changes, before + 1);
}

TEST_F(InputFixture, ClickPlacesTheCaret) {
  field->setText("abcdef");
  // One pixel left of the boundary between c and d, with the field's x of 10 added. The click
  // falls on c, yet the caret goes to the nearer boundary, 3.
  stage->injectClick(10 + field->layout().caretX(3) - 1, 20);
  EXPECT_EQ(field->caretIndex(), 3);
  type("-");
  EXPECT_EQ(field->text(), "abc-def");
}

TEST_F(InputFixture, MaxCharsLimitsTypingOnly) {
  field->setMaxChars(4);
  stage->setFocus(field);
  type("abcdef");
  EXPECT_EQ(field->text(), "abcd");
  key('X', 'x');
  EXPECT_EQ(field->text(), "abcd");
  // Typing over a selection may replace it.
  field->setSelection(1, 3);
  // Characters 1 and 2 are replaced, which leaves a and d and room for two more under the limit of
  // 4. So X and Y go in and Z is dropped.
  type("XYZ");
  EXPECT_EQ(field->text(), "aXYd");
  field->setText("longer than four");  // code is not limited
  EXPECT_EQ(field->text(), "longer than four");
}

struct RestrictCase {
  const char* restrict;
  const char* typed;
  const char* kept;
};

class Restrict : public ::testing::TestWithParam<RestrictCase> {};

// Every case sends its text in a single event, so refused characters must be filtered out one by
// one and not cause the whole event to be dropped.
TEST_P(Restrict, KeepsOnlyAllowedCharacters) {
  auto stage = std::make_shared<Stage>(100, 50);
  auto f = std::make_shared<TextField>();
  f->setType(TextFieldType::Input);
  f->setRestrict(std::string(GetParam().restrict));
  stage->addChild(f);
  stage->setFocus(f);
  stage->injectText(GetParam().typed);
  EXPECT_EQ(f->text(), GetParam().kept) << "restrict \"" << GetParam().restrict << "\"";
}

// A leading '^' starts from everything and takes characters away, while a later one removes from
// what was allowed before: "a-z^q" turns "quick" into "uick". After the C++ escape, "\\-0-9" reads
// as a literal dash and then the digits, and "\\^" as a literal caret. In the second case both
// blanks survive around the dropped 5.
INSTANTIATE_TEST_SUITE_P(Cases, Restrict,
                         ::testing::Values(RestrictCase{"0-9", "a1b2-3", "123"},
                                           RestrictCase{"A-Za-z ", "Hi 5 you!", "Hi  you"},
                                           RestrictCase{"^0-9", "a1b2", "ab"},
                                           RestrictCase{"a-z^q", "quick", "uick"},
                                           RestrictCase{"\\-0-9", "-12x-", "-12-"},
                                           RestrictCase{"\\^", "a^b", "^"}, RestrictCase{"", "abc", ""}));

TEST_F(InputFixture, EnterBreaksLinesOnlyInMultilineFields) {
  stage->setFocus(field);
  type("a");
  key(keys::kEnter);
  type("b\nc");  // pasted breaks are dropped in a single-line field
  EXPECT_EQ(field->text(), "abc");
  field->setMultiline(true);
  key(keys::kEnter);
  type("d");
  EXPECT_EQ(field->text(), "abc\nd");
  // The caret stands at 5, after d in the second line. Up keeps the horizontal place, so it lands
  // after the a, at index 1.
  key(keys::kUp);
  EXPECT_EQ(field->caretIndex(), 1);
}

TEST_F(InputFixture, FocusedFieldDrawsACaretAndPasswordsStayMasked) {
  field->setDisplayAsPassword(true);
  stage->setFocus(field);
  type("secret");
  EXPECT_EQ(field->text(), "secret");
  const BitmapData b = drawAlone(*field);
  auto plain = std::make_shared<TextField>();
  plain->setDefaultTextFormat(verdana(14));
  plain->setSize(200, 24);
  plain->setText("******");
  const BitmapData p = drawAlone(*plain);
  // Same ink as the stars plus the caret's column.
  const int caretInk = darkPixels(b).count - darkPixels(p).count;
  // The caret sits past the last star, so its pixels add to the count. The upper bound of 24 is
  // the height of the box: a caret one pixel wide stays below it, while a wider one or unmasked
  // text would probably not fit the range.
  EXPECT_GT(caretInk, 5);
  EXPECT_LT(caretInk, 24);
}

TEST_F(InputFixture, LongInputScrollsToKeepTheCaretInView) {
  field->setSize(60, 24);
  stage->setFocus(field);
  type("a long line of typed text");
  EXPECT_GT(field->scrollH(), 0);
  // The layout does not know the scroll, so the offset is subtracted to get the caret's place
  // inside the box. It must stay left of the right gutter; 0.01 allows for rounding.
  const double caret = field->layout().caretX(field->caretIndex()) - field->scrollH();
  EXPECT_LE(caret, 60 - kTextGutter + 0.01);
  key(keys::kHome);
  EXPECT_EQ(field->scrollH(), 0);
}

TEST(TextField, DynamicFieldsIgnoreTyping) {
  auto stage = std::make_shared<Stage>(100, 50);
  auto f = makeField("fixed");
  stage->addChild(f);
  // The focus is set directly, so the field itself has to ignore the input and can't rely on never
  // being focused.
  stage->setFocus(f);
  stage->injectText("x");
  stage->injectKey(events::kKeyDown, keys::kBackspace);
  EXPECT_EQ(f->text(), "fixed");
  EXPECT_FALSE(f->focusable());
}

// A field of a fixed box lays out when its layout is needed: whatever reads it after a change
// (metrics, scroll, the drawn key, the pixels) sees the text as it now stands.
TEST(TextField, ReadsAfterAChangeSeeTheNewLayout) {
  auto f = makeField("1\n2\n3\n4\n5\n6");
  const double line = f->layout().lines[0].height();
  f->setHeight(2 * line + 4 + 1);
  // Two of six lines are visible, so the last top line is 5 and 4 is kept as it is. The new text
  // has one line, which forces the scroll back to 1.
  f->setScrollV(4);
  const std::uint64_t key = f->contentKey();
  f->setText("a wider line than before");
  EXPECT_NE(f->contentKey(), key) << "the drawn look changed";
  EXPECT_EQ(f->scrollV(), 1) << "the scroll is kept within the new text";
  EXPECT_EQ(f->numLines(), 1);
  const double wide = f->textWidth();
  f->setText("a");
  // Follows setText with no read in between, so one later layout must take in both changes. A
  // single letter is narrower than the old line even at twice the size, but taller.
  f->setTextFormat(TextFormat("Verdana", 24, 0x000000));
  EXPECT_LT(f->textWidth(), wide);
  EXPECT_GT(f->textHeight(), line);
  EXPECT_EQ(f->getLineText(0), "a");

  // Set up in steps or at once, the field draws the same.
  auto steps = std::make_shared<TextField>();
  steps->setDefaultTextFormat(verdana());
  steps->setText("first");
  // The box changes between two texts, so a layout kept from "first" or from the default box would
  // show as a difference in the pixels.
  steps->setSize(60, 20);
  steps->setText("done");
  auto once = std::make_shared<TextField>();
  once->setSize(60, 20);
  once->setDefaultTextFormat(verdana());
  once->setText("done");
  BitmapData a(60, 20, false, 0xFFFFFFFF), b(60, 20, false, 0xFFFFFFFF);
  steps->drawInto(a, 0, 0);
  once->drawInto(b, 0, 0);
  EXPECT_TRUE(std::equal(a.data(), a.data() + 60 * 20, b.data()));
  // Two blank bitmaps would be equal too, so some ink is required.
  EXPECT_GT(darkPixels(a).count, 0);
}

}  // namespace
}  // namespace qf

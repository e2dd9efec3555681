// Buttons and the check box: the frame rules, the tab buttons' label colours, the label,
// disabled clicks, the cached picture, the check box's release and Replace, the spinners.
#include <gtest/gtest.h>

#include "platform/fx/display_filters.hpp"
#include "platform/text/text_field.hpp"
#include "shell/KEYS.hpp"
#include "support/english.hpp"
#include "ui/Button.hpp"
#include "ui/UiLibrary.hpp"
#include "ui/spinners.hpp"
#include "ui_fixture.hpp"

namespace qf {
namespace {

// The empty subclass gives these tests their own suite name; their set-up is inherited from
// UiTest.
class ButtonTest : public test::UiTest {};

TEST_F(ButtonTest, FrameRuleByStateAndPointer) {
  // state is the frame once the three setters have run, over and out the frames after Over() and
  // Out(). The rows fix an order of precedence: highlight beats disabled ({true, false, false}
  // rests on 4, not 3), and disabled beats selected ({false, false, true} rests on 3, not 2).
  struct Case {
    bool highlight, enabled, selected;
    int state, over, out;  // 0: the frame stays
  };
  const Case cases[] = {
      {false, true, false, 1, 2, 1}, {false, true, true, 2, 2, 2}, {false, false, false, 3, 0, 0},
      {false, false, true, 3, 0, 0}, {true, true, false, 4, 5, 4},  {true, false, false, 4, 5, 4},
      {true, true, true, 4, 5, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.highlight << c.enabled << c.selected);
    auto b = Button::create();
    b->Highlight(c.highlight);
    b->Selected(c.selected);
    b->Enabled(c.enabled);
    EXPECT_EQ(b->currentFrame(), c.state);
    b->Over();
    EXPECT_EQ(b->currentFrame(), c.over ? c.over : c.state);
    // Puts the resting frame back by hand, so that Out is judged from there and not from the frame
    // Over left behind.
    b->gotoAndStop(c.state);
    b->Out();
    EXPECT_EQ(b->currentFrame(), c.out ? c.out : c.state);
    // Pointer events on the stage run the same rule.
    b->Update();
    b->dispatchEvent(MouseEvent(events::kRollOver, false));
    EXPECT_EQ(b->currentFrame(), c.over ? c.over : c.state);
  }
}

TEST_F(ButtonTest, TheLabel) {
  auto b = Button::create();
  const auto& field = b->labelField();
  ASSERT_TRUE(field);
  EXPECT_EQ(field->text(), "xxxx");
  EXPECT_EQ(field->boxWidth(), 64);
  EXPECT_EQ(field->boxHeight(), 20);
  EXPECT_EQ(field->x(), 1);
  // The label's y is cut to a whole pixel: an art height of 31 would give 15.5 - 8 = 7.5, and so
  // 7.
  EXPECT_EQ(field->y(), std::trunc(b->artHeight() / 2 - 8));
  const TextFormat f = field->getTextFormat(0, 1);
  EXPECT_EQ(f.font, "DejaVu Sans");
  EXPECT_EQ(f.size, 9);
  EXPECT_EQ(f.color, 0x333333u);
  EXPECT_FALSE(field->selectable());

  b->Setup("Build");
  EXPECT_EQ(field->text(), "Build");
  EXPECT_TRUE(field->getTextFormat(0, 1).bold.value_or(false));
  // The size still applies when the label is empty, so a caller can resize a button without naming
  // its text again.
  b->Setup("", true, 132, 44);
  EXPECT_EQ(field->text(), "Build") << "an empty label keeps the text";
  EXPECT_EQ(b->label(), "Build");
  EXPECT_DOUBLE_EQ(b->width(), 132);
  EXPECT_DOUBLE_EQ(b->height(), 44);
  EXPECT_EQ(field->y(), 2) << "a tab's label sits higher";

  // The texts must be loaded and KEYS marked as set up before SetupKey, which looks the text up at
  // once: "btn_ok" becomes "OK", while a key without a text is shown as it is.
  test::useEnglish();
  KEYS::_setup() = true;
  b->SetupKey("btn_ok");
  EXPECT_EQ(b->labelKey(), "btn_ok");
  EXPECT_EQ(field->text(), "OK");
  b->Setup("Other");
  EXPECT_EQ(b->labelKey(), "btn_ok") << "Setup keeps the key";
  b->SetupKey("btn_missing");
  EXPECT_EQ(field->text(), "btn_missing");

  // Disabling halves the label's alpha and drops the hand cursor; enabling has to undo both.
  b->Enabled(false);
  EXPECT_DOUBLE_EQ(field->alpha(), 0.5);
  EXPECT_FALSE(b->useHandCursor());
  b->Enabled(true);
  EXPECT_DOUBLE_EQ(field->alpha(), 1);
  EXPECT_TRUE(b->useHandCursor());
}

// Enabled changes the look, not the delivery of events. A listener that must do nothing on a
// disabled button has to check Enabled() itself.
TEST_F(ButtonTest, ADisabledButtonStillReportsClicks) {
  auto b = Button::create();
  b->Setup("Go");
  GLOBAL::_layerTop()->addChild(b);
  b->setPosition(100, 100);
  b->Enabled(false);
  int clicks = 0;
  b->addEventListener(events::kClick, [&](Event&) { ++clicks; });
  click(*b);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(b->currentFrame(), 3);
}

TEST_F(ButtonTest, TheCachedPictureIsRedrawnOnlyOnAFrameOrLabelChange) {
  auto b = Button::create();
  b->Setup("Go");
  GLOBAL::_layerTop()->addChild(b);
  auto& cache = fx::effectsOf(*b);
  ASSERT_TRUE(cache.cacheAsBitmap());
  // Renders the stage once and returns the running total of content redraws, so the checks below
  // compare against a first reading instead of absolute counts.
  auto draws = [&] {
    stage->render();
    return cache.contentRenders();
  };
  const int first = draws();
  EXPECT_EQ(draws(), first);
  b->setPosition(40, 40);
  EXPECT_EQ(draws(), first) << "moving reuses the picture";
  // The highlight moves the button to another frame, which costs one redraw; the later Setup
  // changes the label alone and costs one more.
  b->Highlight(true);
  EXPECT_EQ(draws(), first + 1);
  b->Setup("Stop");
  EXPECT_EQ(draws(), first + 2);
}

TEST_F(ButtonTest, TabButtonLabelColours) {
  constexpr std::uint32_t dark = ButtonBrown::_onColor, light = ButtonBrown::_offColor;
  // The selected row is the odd one: its label is light after Update but dark after both Over and
  // Out. In the disabled row neither pointer call touches the colour.
  struct Case {
    bool highlight, enabled, selected;
    std::uint32_t update, over, out;  // 0: unchanged
  };
  const Case cases[] = {
      {true, true, false, dark, light, dark},  {false, true, true, light, dark, dark},
      {false, true, false, light, dark, light}, {false, false, false, light, 0, 0},
      {true, false, false, dark, light, dark},
  };
  // Reads the format of the first character; a colour that is not set comes back as 0.
  auto colour = [](const ButtonBrown& b) { return b.labelField()->getTextFormat(0, 1).color.value_or(0); };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.highlight << c.enabled << c.selected);
    auto b = ButtonBrown::create();
    b->SetupColour("Tab", false, 0, 0, "#ECBF88");
    b->Highlight(c.highlight);
    b->Selected(c.selected);
    b->Enabled(c.enabled);
    b->Update();
    EXPECT_EQ(colour(*b), c.update);
    b->Over();
    EXPECT_EQ(colour(*b), c.over ? c.over : c.update);
    // Brings the resting colour back, so that Out does not start from the hover colour.
    b->Update();
    b->Out();
    EXPECT_EQ(colour(*b), c.out ? c.out : c.update);
  }
  // There is no Update call here: SetupColour by itself must already leave the label in a state
  // colour.
  auto b = ButtonBrown::create();
  b->SetupColour("Tab", false, 0, 0, "#ECBF88");
  EXPECT_EQ(colour(*b), light) << "after Setup the label shows a state colour";
}

// Frames 1 and 2 are rest and hover, 3 and 4 the same pair highlighted. Highlight goes straight to
// the resting frame of its pair, even after Over, so the hover frame comes back with the next
// Over.
TEST_F(ButtonTest, SmallButtonShowsItsHighlightAtOnce) {
  auto b = SmallButton::create();
  EXPECT_EQ(b->currentFrame(), 1);
  b->Over();
  EXPECT_EQ(b->currentFrame(), 2);
  b->Highlight(true);
  EXPECT_EQ(b->currentFrame(), 3);
  b->Over();
  EXPECT_EQ(b->currentFrame(), 4);
  b->Highlight(false);
  EXPECT_EQ(b->currentFrame(), 1) << "also while the pointer is over it";
  b->Out();
  EXPECT_EQ(b->currentFrame(), 1);
}

// The frame is a base plus one when ticked: base 1 at rest, 3 under the pointer, 5 disabled, 7
// pressed. Disabled beats pressed and pressed beats hover, so {true, false, true, false} gives 5 +
// 1 = 6.
TEST_F(ButtonTest, CheckboxFramesAndRelease) {
  struct Case {
    bool ticked, enabled, pressed, over;
    int frame;
  };
  for (const Case& c : {Case{false, true, false, false, 1}, Case{true, true, false, false, 2},
                        Case{false, true, false, true, 3}, Case{true, true, false, true, 4},
                        Case{false, false, true, true, 5}, Case{true, false, true, false, 6},
                        Case{false, true, true, true, 7}, Case{true, true, true, false, 8}})
    EXPECT_EQ(Checkbox::frameFor(c.ticked, c.enabled, c.pressed, c.over), c.frame);

  auto box = Checkbox::create();
  int changes = 0;
  box->addEventListener(Checkbox::CHECK_EVENT, [&](Event&) { ++changes; });
  // Pressing changes the picture alone, to the unticked pressed frame 7. The tick and CHECK_EVENT
  // come with the release.
  box->dispatchEvent(MouseEvent(events::kMouseDown));
  EXPECT_EQ(box->currentFrame(), 7);
  box->dispatchEvent(MouseEvent(events::kMouseUp));
  EXPECT_TRUE(box->Checked());
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(box->currentFrame(), 2);

  box->Enabled(false);
  box->dispatchEvent(MouseEvent(events::kMouseDown));
  EXPECT_EQ(box->currentFrame(), 6) << "pressed plays no part while disabled";
  box->dispatchEvent(MouseEvent(events::kMouseUp));
  EXPECT_TRUE(box->Checked()) << "a disabled box ignores a release";
  EXPECT_EQ(changes, 1);
  // onClick respects the disabled state just as a release does; toggle below does not, and it also
  // raises CHECK_EVENT.
  box->onClick();
  EXPECT_EQ(changes, 1);
  box->toggle();
  EXPECT_FALSE(box->Checked()) << "toggle flips whether or not enabled";
  EXPECT_EQ(changes, 2);

  box->Enabled(true);
  // fromInt sets the state silently: changes is still 2 at the end of the test, so loading a
  // stored value raises no CHECK_EVENT.
  box->fromInt(1);
  EXPECT_EQ(box->toInt(), 1);
  EXPECT_EQ(box->currentFrame(), 1) << "the frame waits for the next Update";
  box->Update();
  EXPECT_EQ(box->currentFrame(), 2);
  // After Remove the box no longer reacts to a release, although the object is still alive here.
  box->Remove();
  box->dispatchEvent(MouseEvent(events::kMouseUp));
  EXPECT_EQ(changes, 2);
}

TEST_F(ButtonTest, ReplaceTakesThePlaceholdersPlace) {
  auto parent = std::make_shared<Sprite>();
  auto placeholder = uiLibrary().create<clips::LibraryClip>(Checkbox::kArt);
  placeholder->setName("cbFeed");
  placeholder->setPosition(12, 34);
  placeholder->setScaleX(1.5);
  placeholder->gotoAndStop(2);
  parent->addChild(placeholder);
  // The second child makes the index check below count: a box merely appended after the
  // placeholder's removal would land at 1, not 0.
  parent->addChild(std::make_shared<Sprite>());
  auto box = Checkbox::Replace(placeholder);
  EXPECT_EQ(parent->getChildIndex(box.get()), 0);
  EXPECT_EQ(placeholder->parent(), nullptr);
  EXPECT_EQ(box->name(), "cbFeed");
  EXPECT_DOUBLE_EQ(box->x(), 12);
  EXPECT_DOUBLE_EQ(box->scaleX(), 1.5);
  // The frame is copied from the placeholder but the tick is not, so picture and state disagree
  // until Update draws frame 1 from the state.
  EXPECT_EQ(box->currentFrame(), 2);
  EXPECT_FALSE(box->Checked()) << "shown ticked, its state is clear until its first Update";
  box->Update();
  EXPECT_EQ(box->currentFrame(), 1);
  // A placeholder without a parent is accepted too; the new box then has no parent either.
  auto loose = Checkbox::Replace(uiLibrary().create<clips::LibraryClip>(Checkbox::kArt));
  EXPECT_EQ(loose->parent(), nullptr);
}

TEST_F(ButtonTest, SpinnersTurnEachFrameAndTheButtonSpinnerOnlyWhileVisible) {
  auto loading = uiLibrary().create<loading_52>("loading_52");
  auto inButton = uiLibrary().create<button_spinner_235>("button_spinner_235");
  auto always = uiLibrary().create<button_spinner>("button_spinner");
  // Three frames at -12 degrees each give -36 for the loading spinner, and at 4 degrees each give
  // 12 for the two button spinners.
  for (int i = 0; i < 3; ++i) nextFrame();
  EXPECT_DOUBLE_EQ(loading->rotation(), -36);
  EXPECT_DOUBLE_EQ(inButton->rotation(), 12);
  EXPECT_DOUBLE_EQ(always->rotation(), 12);
  inButton->setVisible(false);
  always->setVisible(false);
  // The hidden button_spinner_235 stands still at 12, while button_spinner turns on though hidden:
  // 12 + 5 * 4 = 32.
  for (int i = 0; i < 5; ++i) nextFrame();
  EXPECT_DOUBLE_EQ(inButton->rotation(), 12);
  EXPECT_DOUBLE_EQ(always->rotation(), 32);
  inButton->setVisible(true);
  nextFrame();
  EXPECT_DOUBLE_EQ(inButton->rotation(), 16) << "it resumes where it stopped";
}

}  // namespace
}  // namespace qf

// The message box: its picture, layout by button count, callbacks after closing, blockers
// and the close sound.
#include <gtest/gtest.h>

#include <stdexcept>

#include "boxes_fixture.hpp"
#include "platform/media/recording_audio.hpp"
#include "platform/text/text_field.hpp"
#include "shell/MESSAGE.hpp"
#include "shell/SOUNDS.hpp"
#include "ui/frame.hpp"

namespace qf {
namespace {

using value::Json;

// Finds the parts of an open box by child name and counts blockers in the display tree, so the
// tests can hold what is on the top layer against GLOBAL's own blocker list.
class MessageBoxTest : public test::BoxesTest {
 protected:
  static std::shared_ptr<frame> frameOf(const MESSAGE& box) {
    return box.child<frame>("mcBG");
  }
  static std::shared_ptr<TextField> textOf(const MESSAGE& box) { return box.child<TextField>("tMessage"); }
  // Adds the result of the name comparison as 0 or 1, so the boxes in the same layer add nothing;
  // only direct children are looked at.
  int blockersOnTop() const {
    int n = 0;
    for (const auto& c : GLOBAL::_layerTop()->children()) n += c->name() == "popup_bg";
    return n;
  }
};

TEST_F(MessageBoxTest, TwoButtonBoxShowsTitleBodyAndLabels) {
  auto box = GLOBAL::Message(
      "<b>The river camp</b>\nThe caravan left at dawn with forty crates.", "Accept", [](const Json&) {},
      nullptr, "Decline", [](const Json&) {});
  // The picture and the onStage rectangles below must describe the same settled box, so the
  // opening animation is run out first.
  finishAnimations();
  const BitmapData& frame = shoot("message_box");

  ASSERT_EQ(box->parent(), GLOBAL::_layerTop().get());
  EXPECT_EQ(blockersOnTop(), 1);
  // The blocker lies under the box.
  EXPECT_LT(GLOBAL::_layerTop()->getChildIndex(GLOBAL::_blockerList().back().get()),
            GLOBAL::_layerTop()->getChildIndex(box.get()));

  // Dark ink on both lines of the text: the bold title above, the body below.
  auto text = textOf(*box);
  // Stops here on any other line count, because the next lines cut the text rectangle in halves
  // and take the upper one for the title and the lower one for the body.
  ASSERT_EQ(text->numLines(), 2);
  Rect t = onStage(*text);
  Rect titleLine{t.x, t.y, t.width, t.height / 2}, bodyLine{t.x, t.y + t.height / 2, t.width, t.height / 2};
  EXPECT_GT(ink(frame, titleLine), 120);
  EXPECT_GT(ink(frame, bodyLine), 120);
  // The frame's parchment is light around the text.
  EXPECT_GT(
      test::BoxesTest::luminance(frame.getPixel32(static_cast<int>(t.x) + 2, static_cast<int>(t.y) - 6)),
      180);

  for (const auto& [button, label] :
       {std::pair{box->bAction(), "Accept"}, std::pair{box->bAction2(), "Decline"}}) {
    SCOPED_TRACE(label);
    EXPECT_TRUE(button->visible());
    EXPECT_EQ(button->label(), label);
    auto tLabel = button->child<TextField>("tLabel");
    EXPECT_EQ(tLabel->text(), label);
    EXPECT_GT(ink(frame, onStage(*tLabel), 90), 40);
    // The buttons stand inside the frame, below the text.
    Rect b = onStage(*button), f = onStage(*frameOf(*box));
    // Text, button and frame are compared in stage coordinates, so their different parents don't
    // matter.
    EXPECT_GE(b.y, t.y + t.height);
    EXPECT_LE(b.y + b.height, f.y + f.height);
  }
  // Nothing is drawn far from the box: the blocker dims the rest evenly.
  EXPECT_EQ(frame.getPixel32(5, 5), frame.getPixel32(750, 660));
}

// Opens and closes one box per case and checks its geometry against the number of labelled
// buttons; positions are relative to the box's own origin.
TEST_F(MessageBoxTest, LayoutFollowsTheButtonsAndTheCloseFlag) {
  struct Case {
    std::string label1, label2;
    bool closable;
    int buttons;
  };
  // The count is the number of labels that are not empty. The two cases without labels differ only
  // in the close flag, which shows that the flag adds no height.
  const std::vector<Case> cases = {{"", "", true, 0},
                                   {"", "", false, 0},
                                   {"OK", "", true, 1},
                                   {"", "Later", false, 1},
                                   {"Yes", "No", true, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label1 + "|" + c.label2 + (c.closable ? " closable" : ""));
    auto box = GLOBAL::Message("A line of text", c.label1, {}, nullptr, c.label2, {}, nullptr, 1, c.closable);
    auto bg = frameOf(*box);
    auto text = textOf(*box);
    // A text 20 high with one button gives a frame of 20 + 45 + 30 = 95. Its top is then at
    // -trunc(47.5) = -47, the text at -27 and the buttons at -47 + 95 - 45 = 3.
    EXPECT_DOUBLE_EQ(bg->artHeight(), text->height() + 45 + 30 * c.buttons);
    EXPECT_DOUBLE_EQ(bg->y(), -std::trunc(bg->artHeight() / 2));
    EXPECT_DOUBLE_EQ(text->y(), bg->y() + 20);
    EXPECT_EQ(box->bAction()->visible(), !c.label1.empty());
    EXPECT_EQ(box->bAction2()->visible(), !c.label2.empty());
    // The height is checked on both buttons, including one that is hidden for want of a label.
    for (const auto& b : {box->bAction(), box->bAction2()})
      EXPECT_DOUBLE_EQ(b->y(), bg->y() + bg->artHeight() - 45);
    // A lone button is centred on the box's origin, whichever of the two it is: a button 100 wide
    // would have its left edge at -50.
    if (c.buttons == 1) {
      auto lone = c.label1.empty() ? box->bAction2() : box->bAction();
      EXPECT_DOUBLE_EQ(lone->x() + lone->artWidth() / 2, 0);
    }
    EXPECT_EQ(bg->closeHolder() != nullptr, c.closable);
    // Closing here keeps blockers from piling up over the cases; the empty list after the loop
    // depends on it.
    box->Hide();
  }
  EXPECT_EQ(GLOBAL::_blockerList().size(), 0u);
}

TEST_F(MessageBoxTest, ButtonsCloseTheBoxThenCallTheirCallbacks) {
  std::vector<std::string> calls;
  // Declared before the call because the first callback captures it by reference and reads it at
  // the click, when it already holds the box.
  std::shared_ptr<MESSAGE> box;
  box = GLOBAL::Message(
      "Pick one", "First",
      [&](const Json& args) {
        // The box is already closed when its callback runs.
        calls.push_back("first " + args.dump() + (box->shown() ? " open" : " closed"));
      },
      Json::array({"x", 2}), "Second", [&](const Json& args) { calls.push_back("second " + args.dump()); },
      Json::array({true}));
  finishAnimations();
  click(*box->bAction());
  // Comparing the whole list also proves that the second button's callback did not run.
  EXPECT_EQ(calls, (std::vector<std::string>{"first [\"x\",2] closed"}));
  EXPECT_EQ(box->parent(), nullptr);
  EXPECT_EQ(GLOBAL::_blockerList().size(), 0u);

  // Here the first button has no callback and the second gets null for its arguments, which
  // reaches the callback as an empty array.
  auto other = GLOBAL::Message(
      "Again", "First", {}, nullptr, "Second",
      [&](const Json& args) { calls.push_back("second " + args.dump()); }, nullptr);
  finishAnimations();
  click(*other->bAction2());
  EXPECT_EQ(calls.back(), "second []");
  EXPECT_FALSE(other->shown());
}

// The first button passes on up to four arguments and the second up to three. One more and the
// callback is skipped, yet the box still closes.
TEST_F(MessageBoxTest, ArgumentListsLongerThanTheButtonTakesCallNothing) {
  struct Case {
    bool second;
    int count;
    bool called;
  };
  for (const Case& c : std::vector<Case>{
           {false, 0, true}, {false, 4, true}, {false, 5, false}, {true, 3, true}, {true, 4, false}}) {
    SCOPED_TRACE(std::to_string(c.count) + (c.second ? " second" : " first"));
    // Starts as an array, so a count of 0 passes an empty list and not null.
    Json args = Json::array();
    for (int i = 0; i < c.count; ++i) args.push_back(i);
    Json got;
    bool called = false;
    MessageAction record = [&](const Json& a) {
      called = true;
      got = a;
    };
    auto box = c.second ? GLOBAL::Message("t", "A", {}, nullptr, "B", record, args)
                        : GLOBAL::Message("t", "A", record, args);
    c.second ? box->Action2() : box->Action();
    EXPECT_EQ(called, c.called);
    if (c.called) {
      EXPECT_EQ(got, args);
    }
    EXPECT_FALSE(box->shown());
  }
}

// Action swallows what its callback throws, while Action2 lets it out to the caller. The second
// box is closed in spite of the exception, so closing must come before the call.
TEST_F(MessageBoxTest, FirstCallbackFailureIsCaughtSecondIsNot) {
  auto throwing = [](const Json&) { throw std::runtime_error("bad target"); };
  auto first = GLOBAL::Message("t", "A", throwing, nullptr);
  EXPECT_NO_THROW(first->Action());
  EXPECT_FALSE(first->shown());
  auto second = GLOBAL::Message("t", "A", {}, nullptr, "B", throwing, nullptr);
  EXPECT_THROW(second->Action2(), std::runtime_error);
  EXPECT_FALSE(second->shown());
}

TEST_F(MessageBoxTest, CloseButtonClosesWithoutCallingAndEachCloseGivesBackOneBlocker) {
  bool called = false;
  auto a = GLOBAL::Message("first", "Go", [&](const Json&) { called = true; });
  // This box has no buttons, so its close button is the way out that a player sees.
  auto b = GLOBAL::Message("second box", "", {}, nullptr, "", {}, nullptr, 1, true);
  ASSERT_EQ(GLOBAL::_blockerList().size(), 2u);
  finishAnimations();
  click(*frameOf(*b)->closeHolder());
  EXPECT_FALSE(b->shown());
  EXPECT_FALSE(called);
  EXPECT_EQ(GLOBAL::_blockerList().size(), 1u);
  // Closing a closed box again leaves the other box's blocker alone.
  b->Hide();
  EXPECT_EQ(GLOBAL::_blockerList().size(), 1u);
  EXPECT_TRUE(a->shown());
  a->Hide();
  EXPECT_TRUE(GLOBAL::_blockerList().empty());
}

TEST_F(MessageBoxTest, CloseSoundFollowsTheSoundSwitches) {
  media::RecordingAudio* audio = SOUNDS::recording();
  ASSERT_NE(audio, nullptr);
  // Hide looks for a sound under this id; without the entry even the normal case would record no
  // start.
  SOUNDS::state().sounds["close"].sound = audio->addSound("close", 200);
  struct Case {
    const char* name;
    bool catchup;
    int muted;
    std::size_t starts;
  };
  for (const Case& c :
       {Case{"normal", false, 0, 1}, Case{"catch-up", true, 0, 0}, Case{"muted", false, 1, 0}}) {
    SCOPED_TRACE(c.name);
    audio->clearEvents();
    GLOBAL::_catchup() = c.catchup;
    SOUNDS::state().muted = c.muted;
    // No frame passes between the cases, so the starts counted per id are cleared by hand and
    // can't refuse a start in a later case.
    SOUNDS::state().concurrent.clear();
    GLOBAL::Message("t", "OK")->Hide();
    // Starts of any sound are counted, so opening and closing the box together must give exactly
    // one in the normal case.
    EXPECT_EQ(audio->eventsOf(media::AudioEvent::Kind::Start).size(), c.starts);
  }
}

TEST_F(MessageBoxTest, ResizeCentresOnTheScreen) {
  auto box = GLOBAL::Message("t", "OK");
  EXPECT_DOUBLE_EQ(box->x(), 380);
  EXPECT_DOUBLE_EQ(box->y(), 285);  // 50 above the centre when opened
  stage->resize(1000, 800);
  GLOBAL::RefreshScreen();
  GLOBAL::ResizeLayer(GLOBAL::_layerTop());
  // After the resize the box sits on the centre itself, without the 50 it was raised by on
  // opening.
  EXPECT_DOUBLE_EQ(box->x(), GLOBAL::_SCREENCENTER().x);
  EXPECT_DOUBLE_EQ(box->y(), GLOBAL::_SCREENCENTER().y);
}

}  // namespace
}  // namespace qf

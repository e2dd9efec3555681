// The two depth gauges of the descent on the fake clock: the next yard's popup on the
// descent's scale of 13 and the top bar's warning on its scale of 7, their bars, which texts
// show and how they take turns each second, the popup's slide and the warning's help tip.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "maproom_ashdeep/DescentBasePopup.hpp"
#include "maproom_ashdeep/DescentDebuffPopup.hpp"
#include "platform/text/text_field.hpp"
#include "support/english.hpp"
#include "support/whole_texts.hpp"
#include "ui/UI2.hpp"
#include "ui/UI_TOP.hpp"
#include "ui/ui_fixture.hpp"

namespace qf {
namespace descent_depth_test {

using Json = value::Json;

// Tests move the fake clock with pass() and read the gauge's two text fields by visibility alone,
// so a text that is empty but visible still counts as shown.
class DescentDepthTest : public test::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    useEnglish();
  }
  // Which texts show: "label", "warning" or "both".
  static std::string shown(const DescentDepthGauge& g) {
    const bool a = g.tDepth->visible(), b = g.tDepth2->visible();
    return a && b ? "both" : a ? "label" : b ? "warning" : "none";
  }
};

// The bar is 100 x level / 13, so level 8 gives 61.538. It is not capped, as 14 gives 107.692, and
// level 0 still leaves a bar 1 wide. Up to 8 both texts stay on; from 9 they take turns. The turns
// follow the level and not the warning, since 14 alternates with an empty one.
TEST_F(DescentDepthTest, TheBasePopupsBarAndTextsFollowTheDepth) {
  struct Case {
    int level;
    double bar;
    std::string warning;
    const char* first;   // what shows when opened
    const char* second;  // a second later
  } cases[] = {
      {8, 61.538, "", "both", "both"},
      {9, 69.231, test::english("descent_depthBarWarn1"), "label", "warning"},
      {10, 76.923, test::english("descent_depthBarWarn1"), "label", "warning"},
      {11, 84.615, test::english("descent_depthBarWarn2"), "label", "warning"},
      {13, 100, test::english("descent_depthBarWarn3"), "label", "warning"},
      {14, 107.692, "", "label", "warning"},
      {0, 1, "", "both", "both"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    auto popup = DescentBasePopup::create();
    popup->Show(c.level);
    EXPECT_NEAR(popup->gauge.mcBar->width(), c.bar, 0.01);
    EXPECT_EQ(popup->gauge.depthTxt, test::english("descent_depthBar"));
    EXPECT_EQ(popup->gauge.depthTxt2, c.warning);
    for (const auto& t : {popup->gauge.tDepth, popup->gauge.tDepth2}) EXPECT_EQ(test::cutOf(*t), "") << t->text();
    EXPECT_EQ(shown(popup->gauge), c.first);
    pass(1000);
    EXPECT_EQ(shown(popup->gauge), c.second);
    // A second turn must bring back the opening state, which shows that the texts alternate and do
    // not just switch once.
    pass(1000);
    EXPECT_EQ(shown(popup->gauge), c.first);
    popup->Hide();
  }
}

TEST_F(DescentDepthTest, ABasePopupOpenedTwiceStillTurnsOnceASecondAndHideStopsIt) {
  auto popup = DescentBasePopup::create();
  popup->Show(9, 40, -200);
  // The first timer would turn the texts 1000 after the first opening, which is 600 after the
  // second. If Show left it running, the 999 passed below would include that turn.
  pass(400);
  popup->Show(9, 40, -200);
  const std::string atOpen = shown(popup->gauge);
  pass(999);
  EXPECT_EQ(shown(popup->gauge), atOpen) << "the first timer was stopped";
  pass(1);
  EXPECT_NE(shown(popup->gauge), atOpen);
  pass(1000);
  EXPECT_EQ(shown(popup->gauge), atOpen);
  popup->Hide();
  EXPECT_FALSE(popup->gauge.running());
  // Three seconds is an odd number of turns, so a timer still running would leave the other text
  // showing. After two seconds the texts would look unchanged either way.
  pass(3000);
  EXPECT_EQ(shown(popup->gauge), atOpen);
}

TEST_F(DescentDepthTest, ShowSlidesInFromFifteenPixelsLeftOfItsPlace) {
  auto popup = DescentBasePopup::create();
  popup->setPosition(20, -250);
  // Called without arguments, Show takes the current position as the resting place, starts 15 to
  // its left (20 - 15 = 5) and draws the smallest bar.
  popup->Show();  // no place: it stays where it is
  EXPECT_DOUBLE_EQ(popup->x(), 5);
  EXPECT_DOUBLE_EQ(popup->y(), -250);
  EXPECT_NEAR(popup->gauge.mcBar->width(), 1, 1e-9);
  finishAnimations();
  EXPECT_DOUBLE_EQ(popup->x(), 20);

  popup->Show(3, 15, -225);
  EXPECT_DOUBLE_EQ(popup->x(), 0);
  EXPECT_DOUBLE_EQ(popup->y(), -225);
  // The tween is updated partway so that x is no longer at its start when Show is called again.
  // The popup must return to 0, which is the remembered place 15 less 15; taking the current x as
  // the place would shift it a little at each reopening.
  clock->advance(100);
  GLOBAL::tweener().update();
  // Reopened mid-slide it slides to the same place, not from where the slide had got to.
  popup->Show(3);
  EXPECT_DOUBLE_EQ(popup->x(), 0);
  finishAnimations();
  EXPECT_DOUBLE_EQ(popup->x(), 15);
  popup->Hide();
}

// This gauge's scale is 7, so level 7 fills the bar to 100 and level 10 runs past it to 142.857.
// Level 7 shows both texts and the toxicity lines; 10 and 13 take turns and leave the description
// empty.
TEST_F(DescentDepthTest, TheWidgetsBarTextsAndToxicityLinesFollowTheLevel) {
  struct Case {
    int level;
    double bar;
    std::string warning;
    bool toxic;  // the description's two lines show, bold throughout; else both lines are empty
    const char* first;
    const char* second;
  } cases[] = {
      {7, 100, test::english("descent_depthBarWarn1"), true, "both", "both"},
      {10, 142.857, "", false, "label", "warning"},
      {13, 185.714, "", false, "label", "warning"},
  };
  const std::string line1 = test::english("ash_descent_toxicity_desc");
  const std::string line2 = test::english("ash_descent_toxicity_desc_low");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    auto widget = DescentDebuffPopup::create();
    widget->Show(c.level);
    EXPECT_NEAR(widget->gauge.mcBar->width(), c.bar, 0.01);
    EXPECT_EQ(widget->gauge.depthTxt2, c.warning);
    for (const auto& t : {widget->gauge.tDepth, widget->gauge.tDepth2, widget->tDesc})
      EXPECT_EQ(test::cutOf(*t), "") << t->text();
    // The line break stays even when both lines are empty, so the text is then a single newline
    // and not an empty string.
    EXPECT_EQ(widget->tDesc->text(), c.toxic ? line1 + "\n" + line2 : "\n");
    if (c.toxic) {
      // The second line begins one past the first because of the line break: lengths of 30 and 20
      // give the ranges 0 to 30 and 31 to 51. Bold is checked for each line separately.
      const int first = static_cast<int>(line1.size()), second = first + 1 + static_cast<int>(line2.size());
      EXPECT_TRUE(widget->tDesc->getTextFormat(0, first).bold.value_or(false));
      EXPECT_TRUE(widget->tDesc->getTextFormat(first + 1, second).bold.value_or(false));
    }
    EXPECT_EQ(shown(widget->gauge), c.first);
    pass(1000);
    EXPECT_EQ(shown(widget->gauge), c.second);
    widget->Hide();
  }
}

TEST_F(DescentDepthTest, TheWidgetsTipFollowsTheMouseAndHideTwiceChangesNothing) {
  // Show puts the widget under the top bar held in UI2::_top(), so the bar has to be set before it
  // is called.
  auto top = std::make_shared<UI_TOP>();
  UI2::_top() = top;
  auto widget = DescentDebuffPopup::create();
  top->_descentDebuff = widget;
  widget->Show(7);
  ASSERT_EQ(widget->parent(), top.get());
  EXPECT_DOUBLE_EQ(widget->x(), GLOBAL::_SCREEN().x + GLOBAL::_SCREEN().width - DescentDebuffPopup::kFromRight);

  widget->dispatchEvent(MouseEvent(events::kMouseOver));
  ASSERT_TRUE(widget->debuffTip);
  EXPECT_EQ(widget->debuffTip->parent(), widget.get());
  EXPECT_DOUBLE_EQ(widget->debuffTip->x(), DescentDebuffPopup::kTipX);
  // The tip's height is part of its offset, so the expected place is worked out from the built tip
  // and not from a fixed number.
  EXPECT_DOUBLE_EQ(widget->debuffTip->y(), widget->debuffTip->height() + DescentDebuffPopup::kTipBelow);
  EXPECT_EQ(widget->debuffTip->child<TextField>("mcText")->text(), test::english("ash_descent_toxicity_help"));
  EXPECT_EQ(test::cutOf(*widget->debuffTip->child<TextField>("mcText")), "");
  widget->dispatchEvent(MouseEvent(events::kMouseOut));
  EXPECT_FALSE(widget->debuffTip);

  // The tip is opened again so that Hide is called with it still up: Hide must drop the tip,
  // detach the widget, clear the top bar's hold and stop the timer.
  widget->dispatchEvent(MouseEvent(events::kMouseOver));
  widget->Hide();
  EXPECT_FALSE(widget->debuffTip);
  EXPECT_FALSE(widget->parent());
  EXPECT_FALSE(top->_descentDebuff);
  EXPECT_FALSE(widget->gauge.running());
  top->_descentDebuff = widget;  // a later widget's hold, which a second Hide must leave
  // The widget has no parent by now, so this Hide must leave the top bar's hold alone. Clearing it
  // here would drop a widget that was put up in the meantime.
  widget->Hide();
  EXPECT_EQ(top->_descentDebuff, widget);
  // _top() is shared static state, so it is released here to keep this test's bar from reaching
  // the tests that follow.
  UI2::_top().reset();
}

}  // namespace descent_depth_test
}  // namespace qf

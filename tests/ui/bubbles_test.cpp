// The info bubbles: width fit, placement against the anchor and the visible area, the row
// shapes, the buff bubble's shortening, the small animations and the storage-full warning's
// own sequence, on the real clip art and text layout.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/fx/display_filters.hpp"
#include "shell/boxes_fixture.hpp"
#include "shell/debug/CallTrace.hpp"
#include "ui/bubblepopup.hpp"
#include "yard/BASE.hpp"

namespace qf {
namespace {

// Drives the info bubbles on the fixture's stage and clock, then reads positions, sizes, texts and
// filters back from them. Geometry is checked right after a bubble's Setup, Update, SizeFor or
// Resize, while animations need run() to move the clock and the tweener together. Most expected
// values are relations between a bubble's own parts, so they hold for whatever width the text
// layout gives. The warning's end is seen through the shared call trace, where hides() counts the
// requests made to the top bar.
class Bubbles : public test::BoxesTest {
 protected:
  void SetUp() override {
    BoxesTest::SetUp();
    CallTrace::state().on = true;
  }
  // A display wider than the layout: the visible area starts left of the layout's 0.
  void widen(int width) {
    stage->resize(width, 670);
    GLOBAL::RefreshScreen();
  }
  // The extra width is split evenly between both sides: a 960 wide stage gives -(960 - 760) / 2 =
  // -100, and 760 gives 0.
  double left() const { return -(stage->stageWidth() - 760) / 2.0; }
  // Runs the tweens for `ms` in steps of 50 ms.
  void run(int ms) {
    // The clock moves before the tweener looks at it, so each update sees the new time. A time
    // that is no multiple of 50 rounds up: 120 runs 150 ms.
    for (int t = 0; t < ms; t += 50) {
      clock->advance(50);
      GLOBAL::tweener().update();
    }
  }
  int hides() const {
    int n = 0;
    // The count covers the whole trace, so a test that expects one hide reads 0 before it and 1
    // from then on.
    for (const auto& c : CallTrace::state().calls) n += c == "UI2.OverchargeHide";
    return n;
  }
};

// One row of the placement table. The bubble is built by a function rather than stored, because
// its anchor depends on the left edge, which is known only after the stage has been resized for
// that row.
struct Place {
  const char* name;
  int display;  // display width
  std::function<std::shared_ptr<bubblepopup>(double left)> make;
  std::function<void(const bubblepopup&, double left, double width)> check;
};

// Without a space to break at, it cannot be made narrower by wrapping.
const std::string kLong(260, 'W');  // one word far wider than the area

// The bubble stays on the top layer until the caller takes it off.
std::shared_ptr<bubblepopup> plain(double x, const std::string& text) {
  auto b = bubblepopup::create();
  GLOBAL::_layerTop()->addChild(b);
  b->Setup(x, 300, text);
  return b;
}

TEST_F(Bubbles, PlacementAgainstTheAnchorAndTheVisibleArea) {
  const std::vector<Place> cases = {
      {"SetupRightOfCentreWithoutTextExtendsLeft", 760, [](double) { return plain(451, ""); },
       [](const bubblepopup& b, double, double) {
         // An anchor at 451 gets this shape and one at 450 the centred one, so the two rows stand
         // on both sides of the switch. The background's right edge ends 25 px right of the
         // anchor: a width of 100 gives x = -75.
         auto bg = b.mcBG();
         EXPECT_EQ(bg->x(), -(bg->artWidth() - 25));
         EXPECT_EQ(b.mcText()->x(), bg->x() + 10);
       }},
      {"SetupLeftOfCentreWithoutTextIsCentred", 760, [](double) { return plain(450, ""); },
       [](const bubblepopup& b, double, double) { EXPECT_EQ(b.mcBG()->x(), -std::trunc(b.mcBG()->artWidth() / 2)); }},
      {"CentredOverTheAnchorAboveIt", 760, [](double) { return plain(300, "Twigs"); },
       [](const bubblepopup& b, double, double) {
         // For a text 18 high, the text starts at -32 and the background is 28 high from -36 to
         // -8, which leaves 4 px above the text and 6 below. Across, the 16 extra pixels are 8 on
         // each side.
         auto bg = b.mcBG();
         auto text = b.mcText();
         EXPECT_EQ(bg->artWidth(), text->boxWidth() + 16);
         EXPECT_EQ(bg->x(), -std::trunc(bg->artWidth() * 0.5));
         EXPECT_EQ(text->y(), std::trunc(-14 - text->boxHeight()));
         EXPECT_EQ(bg->artHeight(), std::trunc(text->boxHeight() + 10));
         EXPECT_EQ(bg->y() + bg->artHeight(), -8) << "ends 8 px above the anchor";
         EXPECT_EQ(text->x(), bg->x() + 8);
       }},
      {"AnchorNearTheLeftEdgeStartsTenInside", 960, [](double l) { return plain(l + 5, "Pebbles and twigs"); },
       [](const bubblepopup& b, double l, double) { EXPECT_EQ(b.x() + b.mcBG()->x(), l + 10); }},
      {"TextWiderThanTheAreaKeepsItsRightEdgeTenInside", 960, [](double l) { return plain(l + 200, kLong); },
       [](const bubblepopup& b, double l, double w) {
         // On the 960 wide stage the area runs from -100 to 860, so the right edge must land on
         // 850. A background wider than 940 cannot keep both margins, and the left one gives way.
         auto bg = b.mcBG();
         EXPECT_GT(bg->artWidth(), w - 20);
         EXPECT_EQ(b.x() + bg->x() + bg->artWidth(), l + w - 10);
         EXPECT_LT(b.x() + bg->x(), l + 10) << "overflows on the left";
       }},
      {"RightBubbleLiesLeftOfItsAnchor", 760,
       [](double) {
         auto b = bubblepopupRight::create();
         GLOBAL::_layerTop()->addChild(b);
         b->Setup(400, 300, "Idle");
         return std::static_pointer_cast<bubblepopup>(b);
       },
       [](const bubblepopup& b, double, double) {
         // The right edge stays 8 px left of the anchor, and the bubble is centred on it
         // vertically: a text 18 high starts at -9 in a background 24 high that starts at -12.
         auto bg = b.mcBG();
         auto text = b.mcText();
         EXPECT_EQ(bg->x(), -(bg->artWidth() + 8));
         EXPECT_EQ(text->y(), std::trunc(-text->boxHeight() / 2));
         EXPECT_EQ(bg->artHeight(), std::trunc(text->boxHeight() + 6));
         EXPECT_EQ(bg->y(), text->y() - 3);
       }},
  };
  for (const Place& c : cases) {
    SCOPED_TRACE(c.name);
    // The resize comes first, since both make and check are given the left edge of the new area.
    widen(c.display);
    auto b = c.make(left());
    c.check(*b, left(), stage->stageWidth());
    EXPECT_FALSE(b->mouseEnabled());
    EXPECT_FALSE(b->mouseChildren());
    b->removeFromParent();
  }
}

TEST_F(Bubbles, OneLineTextGetsTheNarrowestEvenWidthThatHoldsIt) {
  auto b = plain(300, "Goo");
  auto text = b->mcText();
  const double width = text->boxWidth();
  EXPECT_LE(text->boxHeight(), 20);
  // The fitted width is 20 plus a whole number of 2 px steps.
  EXPECT_EQ(std::fmod(width - 20, 2), 0);
  // At exactly 20 there would be no narrower step to compare with below.
  ASSERT_GT(width, 20);
  text->setWidth(width - 2);
  EXPECT_GT(text->boxHeight(), 20) << "two pixels less no longer holds it";
}

TEST_F(Bubbles, MoreForcedBreaksThanLinesStopAtTheAreaWidth) {
  // Five forced lines stay too many at every width, so widening ends only at the edge of the area;
  // the last 2 px step may pass it, hence the range of 760 to 762.
  auto b = plain(300, "one<br>two<br>three<br>four<br>five");
  EXPECT_GE(b->mcText()->boxWidth(), stage->stageWidth());
  EXPECT_LE(b->mcText()->boxWidth(), stage->stageWidth() + 2);
  // Two allowed lines for two written lines fit without running to the edge.
  b->Update("one<br>two", 2);
  EXPECT_LT(b->mcText()->boxWidth(), 100);
}

TEST_F(Bubbles, RightBubbleSizesItselfByTheTextLength) {
  struct Row {
    std::string text;
    double bgWidth, textWidth;
  };
  auto b = bubblepopupRight::create();
  // Read before any sizing, as the expected size for texts of 80 characters or more, which keep
  // the drawn art.
  const double drawnBg = b->mcBG()->artWidth(), drawnText = b->mcText()->boxWidth();
  for (const Row& r : {Row{"", 80, 60}, Row{std::string(19, 'a'), 80, 60}, Row{std::string(20, 'a'), 150, 130},
                       Row{std::string(79, 'a'), 150, 130}, Row{std::string(80, 'a'), drawnBg, drawnText}}) {
    SCOPED_TRACE(r.text.size());
    // A new bubble for each row: the longest text leaves the size alone, so a reused one would
    // still show the 150 of the row before.
    auto fresh = bubblepopupRight::create();
    fresh->SizeFor(r.text);
    EXPECT_EQ(fresh->mcBG()->artWidth(), r.bgWidth);
    EXPECT_EQ(fresh->mcText()->boxWidth(), r.textWidth);
  }
  // Characters, not bytes: nineteen two-byte letters are still a short text.
  std::string umlauts;
  // Each letter takes two bytes in UTF-8, so counting bytes would give 38 and choose the 150 wide
  // shape.
  for (int i = 0; i < 19; ++i) umlauts += "\xC3\xA4";
  b->SizeFor(umlauts);
  EXPECT_EQ(b->mcBG()->artWidth(), 80);
  b->Setup(300, 200);
  EXPECT_EQ(b->mcBG()->x(), -std::trunc(80 / 2.0));
}

TEST_F(Bubbles, RowCountFixesTheShapeOfTheThirdBubble) {
  auto b = bubblepopup3::create();
  const double drawn = b->mcBG()->artWidth(), drawnX = b->mcBG()->x();
  b->Setup(100, 200, "Lost <b>all</b> the goo stored in the silo when raided", 3);
  auto bg = b->mcBG();
  auto text = b->mcText();
  EXPECT_EQ(b->_fixedrowcount, 3);
  // Three rows at 18 px each allow 54. The width that achieves this is 80 plus steps of 2.
  EXPECT_LE(text->boxHeight(), 18 * 3);
  EXPECT_EQ(std::fmod(text->boxWidth() - 80, 2), 0);
  EXPECT_EQ(bg->artWidth(), text->boxWidth() + 12);
  EXPECT_EQ(bg->artHeight(), text->boxHeight() + 10);
  // The background is centred on the anchor: a text 50 high gives a height of 60, y = -30 and the
  // text at -25.
  EXPECT_EQ(bg->y(), -std::trunc(bg->artHeight() * 0.5));
  EXPECT_EQ(text->y(), bg->y() + 5);
  // Without rows the drawn width stays; only the height and vertical place follow the text.
  auto free = bubblepopup3::create();
  free->Setup(100, 200, "Catapult: pebbles", 0);
  EXPECT_EQ(free->mcBG()->artWidth(), drawn);
  EXPECT_EQ(free->mcBG()->x(), drawnX);
  EXPECT_EQ(free->mcBG()->artHeight(), free->mcText()->boxHeight() + 10);
}

TEST_F(Bubbles, DownBuffResizeMovesTheTextsByNOrNMinusFiveAboveFifty) {
  // Up to and including 50 the texts move by the full n; above it they move 5 less, so 51 gives
  // 46, less than 50 does.
  for (auto [n, moved] : {std::pair{50.0, 50.0}, std::pair{51.0, 46.0}, std::pair{60.0, 55.0}, std::pair{0.0, 0.0}}) {
    SCOPED_TRACE(n);
    auto b = bubblepopupDownBuff::create();
    b->Setup(0, 0, "King of the hill", "<b>Time left:</b> 2h");
    auto bg = b->mcBG();
    const double h = bg->artHeight(), y = bg->y(), t = b->mcText()->y(), d = b->mcTextDuration()->y();
    b->Resize(n);
    // The top comes down by as much as the height shrinks, so the bottom edge stays where it was.
    EXPECT_EQ(bg->artHeight(), h - n);
    EXPECT_EQ(bg->y(), y + n);
    EXPECT_EQ(b->mcText()->y(), t + moved);
    EXPECT_EQ(b->mcTextDuration()->y(), d + moved);
  }
}

TEST_F(Bubbles, BuffBubblesTakeBothTextsAndLeaveThemWithoutADescription) {
  auto b = bubblepopupBuff::create();
  const std::string drawn = b->mcText()->text();
  // An empty description makes Setup leave both fields alone, even though a duration is passed.
  b->Setup(40, 50, "", "ignored");
  EXPECT_EQ(b->mcText()->text(), drawn);
  EXPECT_EQ(b->mcTextDuration()->text(), "");
  EXPECT_EQ(b->x(), 0) << "the owner places it";
  b->Setup(40, 50, "Double loot", "1h 20m");
  EXPECT_EQ(b->mcText()->text(), "Double loot");
  EXPECT_EQ(b->mcTextDuration()->text(), "1h 20m");
}

TEST_F(Bubbles, DropShadowOnEveryBubbleButTheWarningUntilCleanup) {
  const auto shadowOf = [](const DisplayObject& o) -> const fx::DropShadowFilter* {
    // The list is static because the returned pointer points into it; the next call replaces it,
    // so a result must be used before then. Null means anything other than exactly one drop
    // shadow.
    static std::vector<fx::BitmapFilter> kept;
    kept = fx::filtersOf(o);
    return kept.size() == 1 ? std::get_if<fx::DropShadowFilter>(&kept[0]) : nullptr;
  };
  const std::vector<std::shared_ptr<DisplayObject>> bubbles = {
      bubblepopup::create(), bubblepopupRight::create(), bubblepopup3::create(), bubblepopupBuff::create(),
      bubblepopupDownBuff::create()};
  for (const auto& b : bubbles) {
    const fx::DropShadowFilter* s = shadowOf(*b);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->distance, 1);
    EXPECT_EQ(s->angle, 45);
    EXPECT_EQ(s->color, 0u);
    EXPECT_EQ(s->alpha, 1);
    EXPECT_EQ(s->blurX, 3);
    EXPECT_EQ(s->blurY, 3);
    EXPECT_EQ(s->strength, 1);
    EXPECT_EQ(s->quality, 2);
  }
  EXPECT_TRUE(fx::filtersOf(*bubblepopup4::create()).empty());
  auto buff = bubblepopupBuff::create();
  buff->Cleanup();
  EXPECT_TRUE(fx::filtersOf(*buff).empty());
}

TEST_F(Bubbles, NudgeJumpsThreeAndSettlesWhereItStood) {
  struct Row {
    const char* name;
    std::shared_ptr<BubbleBase> bubble;
    const char* direction;
    double dx, dy;
  };
  // "left" is mirrored for the right and buff bubbles, which jump by +3. A word that is neither
  // "left" nor "up" goes left by 3 even on the right bubble.
  const std::vector<Row> rows = {
      {"ThirdLeftJumpsLeft", bubblepopup3::create(), "left", -3, 0},
      {"PlainLeftJumpsLeft", bubblepopup::create(), "left", -3, 0},
      {"RightLeftJumpsRight", bubblepopupRight::create(), "left", 3, 0},
      {"BuffLeftJumpsRight", bubblepopupBuff::create(), "left", 3, 0},
      {"UpJumpsUp", bubblepopupRight::create(), "up", 0, -3},
      {"OtherJumpsLeft", bubblepopupRight::create(), "down", -3, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    r.bubble->setPosition(100, 200);
    r.bubble->Nudge(r.direction);
    EXPECT_EQ(r.bubble->x(), 100 + r.dx);
    EXPECT_EQ(r.bubble->y(), 200 + r.dy);
    run(300);
    // Shows only that the bubble has left the jumped position after 300 ms; the return to the
    // start is checked at 700.
    const bool moving = r.bubble->x() != 100 + r.dx || r.bubble->y() != 200 + r.dy;
    EXPECT_TRUE(moving);
    run(400);
    EXPECT_EQ(r.bubble->x(), 100);
    EXPECT_EQ(r.bubble->y(), 200);
  }
  auto wobbly = bubblepopup3::create();
  wobbly->Wobble();
  EXPECT_EQ(wobbly->rotation(), 3);
  run(650);
  EXPECT_NEAR(wobbly->rotation(), 0, 1e-9);
}

TEST_F(Bubbles, WarningSlidesStaysFadesThenAsksTheTopBarOnce) {
  auto warning = bubblepopup4::create();
  GLOBAL::_layerUI()->addChild(warning);
  warning->setPosition(150, 20 + 41 * 2);
  // A faded start value makes the reset to full opacity by Wobble visible.
  warning->setAlpha(0.3);
  warning->Wobble();
  EXPECT_EQ(warning->alpha(), 1);
  run(650);
  EXPECT_EQ(warning->x(), 125);
  // This brings the total to 4550 ms; the next 700 reach 5250, by when the fade and the hide are
  // over.
  run(3900);  // still within the four seconds
  EXPECT_EQ(warning->alpha(), 1);
  EXPECT_EQ(hides(), 0);
  run(700);
  EXPECT_EQ(warning->alpha(), 0);
  EXPECT_EQ(hides(), 1);
  run(6000);
  EXPECT_EQ(hides(), 1);
}

TEST_F(Bubbles, ASecondStartDropsTheFirstOnesWaitAndFade) {
  auto warning = bubblepopup4::create();
  warning->setX(150);
  warning->Wobble();
  run(2000);
  warning->setX(150);
  warning->Wobble();  // re-shown two seconds in
  // Now 5500 ms after the first start but only 3500 after the second, so a leftover wait or fade
  // would show here. The next 1800 bring the second to 5300, past its own end.
  run(3500);          // past where the first start would have ended
  EXPECT_EQ(hides(), 0);
  EXPECT_EQ(warning->alpha(), 1);
  run(1800);
  EXPECT_EQ(hides(), 1);
}

TEST_F(Bubbles, AWarningThatOutlivesItsYardTakesNoOtherWarningAway) {
  auto warning = bubblepopup4::create();
  warning->Wobble();
  // The epoch changes after the start, so the warning's end finds another yard and must not ask
  // for a hide. The 6000 ms run past the time at which it otherwise would.
  ++BASE::state().yardEpoch;  // the next yard loaded meanwhile
  run(6000);
  EXPECT_EQ(hides(), 0);
}

}  // namespace
}  // namespace qf

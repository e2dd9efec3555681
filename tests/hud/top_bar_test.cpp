// The top bar in build mode against the devserver (rows, bars, experience, icons, counters,
// offer buttons, the extra icon, top-ups, the over-capacity warning) and in the visiting
// modes (the owner's title shown literally, the owner's picture fetched only from the
// content server's image root).
#include "support/popups.hpp"
#include "support/whole_texts.hpp"
#include "support/drawn_colour.hpp"
#include "ui/UI_TOP.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <algorithm>
#include <string>
#include <vector>

#include "hud_fixture.hpp"
#include "platform/clips/image_slot.hpp"
#include "platform/display/presenters.hpp"
#include "kingOfTheHill/KOTHHUDGraphic.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "offerspot/OfferSpot.hpp"
#include "platform/core/page_bridge.hpp"
#include "platform/display/event.hpp"
#include "progression/TUTORIAL.hpp"
#include "store/STORE.hpp"
#include "store/STOREPOPUP.hpp"
#include "ui/POPUPS.hpp"
#include "ui/UI2.hpp"
#include "ui/bubblepopup.hpp"

namespace qf {
namespace {

using Json = value::Json;

// Each test prepares the statics the bar reads, builds a bar with makeBar(), lets its tweens run
// with advance(), and then reads widths, texts and positions out of the bar's clip tree by dotted
// path.
class TopBarTest : public test::HudTest {
 protected:
  // Setup reads the current state, so a test must set amounts, flags, mode and tutorial stage
  // before calling this. A second call adds another bar to the layer without removing the first,
  // while UI2::_top() moves on to the newest one.
  UI_TOP_Ptr makeBar() {
    auto top = UI_TOP::Create();
    GLOBAL::_layerUI()->addChild(top);
    UI2::_top() = top;  // the faded warning asks the HUD's bar to take it away
    top->Setup();
    return top;
  }
  // The path is dotted and starts at the bar's inner clip, so "mcR3.mcBar" means the bar inside
  // row 3. The result is shared, but the clip tree stays the owner of the part.
  static std::shared_ptr<DisplayObject> part(const UI_TOP& top, const std::string& path) {
    return top.mc()->path<DisplayObject>(path);
  }
  // The lookup is dereferenced without a check, so the path must name an existing text field. The
  // returned reference stays good as long as the field remains in the bar's tree.
  static TextField& text(const UI_TOP& top, const std::string& path) { return *top.mc()->path<TextField>(path); }
  // A window waiting in a popup group.
  static void queue(const std::string& group) {
    // The last argument puts the window into a named group. The tests here use "gifts" and
    // "alerts", whose sizes the icon counters show, so the window's content does not matter.
    POPUPS::Push(test::drawnWindow(), {}, nullptr, "", "", false, group);
  }
};

TEST_F(TopBarTest, AStarterYardsRowsReadTheServersAmountsAndMoveToNewOnesInHalfASecond) {
  openOwnYard();
  // Credits are shown by row 5, beside the four resource rows, and get the same thousands
  // separators: 12345 reads "12,345".
  BASE::_credits().Set(12345);
  auto top = makeBar();
  EXPECT_EQ(top->currentLabel(), "build");
  top->Update();
  advance(500);
  EXPECT_EQ(text(*top, "mcR1.tR").text(), "1,600");
  EXPECT_EQ(text(*top, "mcR2.tR").text(), "1,600");
  EXPECT_TRUE(text(*top, "mcR1.tR").getTextFormat(0, 5).bold.value_or(false));
  EXPECT_EQ(text(*top, "mcR5.tR").text(), "12,345");
  EXPECT_EQ(text(*top, "mcR1.tName").text(), "Twigs");

  // A tween runs linearly; a new update replaces it from where the row stands.
  BASE::_resources().amount(1).Set(600);
  // The row stands at 1600 and now heads for 600. After 250 of the 500 ms it has covered half of
  // the 1000 difference, so it reads 1100.
  top->Update();
  advance(250);
  EXPECT_NEAR(top->rowValue(1), 1100, 1);
  // The new target arrives while the first tween is half done. Starting again from 1100 towards
  // 2600 gives about 1103 after 1 ms; a restart from 1600 or a jump to the target would miss the
  // tolerance of 5.
  BASE::_resources().amount(1).Set(2600);
  top->Update();
  advance(1);
  EXPECT_NEAR(top->rowValue(1), 1100, 5);
  // With the 1 ms before it this makes the full 500 ms, so the replaced tween has to end exactly
  // on 2600, with nothing of the old target of 600 left.
  advance(499);
  EXPECT_EQ(top->rowValue(1), 2600);
  EXPECT_EQ(text(*top, "mcR1.tR").text(), "2,600");
}

TEST_F(TopBarTest, TheFillBarIsNinetyPixelsAtTheCapAndEmptyWithoutOne) {
  openEmptyYard();
  struct Case {
    double amount, cap, width;
  };
  // The width is the share of the cap times 90, held at 90 and cut to a whole pixel: 333 of 1000
  // gives 29.97 and so 29, while 5000 of 1000 stays at 90. A cap of 0 gives an empty bar instead
  // of a division by zero.
  const Case cases[] = {{500, 0, 0}, {5000, 1000, 90}, {500, 1000, 45}, {333, 1000, 29}, {1000, 1000, 90}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.amount) + " of " + std::to_string(c.cap));
    // The amount and cap must be in place before the bar is built, because no Update() follows:
    // the tween started while building is what brings the bar to its width.
    give(3, c.amount, c.cap);
    auto top = makeBar();
    advance(500);
    EXPECT_DOUBLE_EQ(part(*top, "mcR3.mcBar")->width(), c.width);
    // The text shows the real amount even where the bar is held at its cap, so 5000 of 1000 still
    // reads as five thousand.
    EXPECT_EQ(text(*top, "mcR3.tR").text(), GLOBAL::FormatNumber(c.amount));
  }
}

TEST_F(TopBarTest, TheExperienceBarGrowsToTheShareOfTheLevelInAnElasticTween) {
  openEmptyYard();
  const BaseLevelInfo level = BASE::BaseLevel();
  ASSERT_GT(level.upper, level.lower);
  // Sets the points a quarter of the way into the current level, which should fill about 50 of the
  // bar's 200 pixels.
  BASE::_basePoints() = static_cast<double>(level.lower + (level.upper - level.lower) / 4);
  auto top = makeBar();
  // An elastic tween swings past its goal before it settles, so the width is read after 600 ms,
  // when it must rest on the final value.
  advance(600);
  // The level is read again because the points have changed; the exact check uses its bounds and
  // cuts to a whole pixel, and the looser check against 50 allows for that rounding.
  const BaseLevelInfo now = BASE::BaseLevel();
  EXPECT_DOUBLE_EQ(part(*top, "mcPoints.mcBar")->width(),
                   std::trunc(200.0 / (now.upper - now.lower) * (now.points - now.lower)));
  EXPECT_NEAR(part(*top, "mcPoints.mcBar")->width(), 50, 1);
  EXPECT_EQ(text(*top, "mcPoints.mcLevel").text(), std::to_string(now.level));
}

TEST_F(TopBarTest, CountersShowTheNumberUpToNineAndPlusFromTenMailAlwaysTheNumber) {
  openEmptyYard();
  // The social icons stay hidden below stage 200, so without this the visibility checks further
  // down would fail for a reason unrelated to the counters.
  TUTORIAL::_stage() = 205;
  struct Case {
    int gifts, mails, alerts;
    const char *gift, *mail, *alert;
  };
  // Nine gifts still read "9" and ten read "+", which is the edge being tested; 25 mails keep
  // their number. A zero count is given as "", meaning that the counter itself is hidden.
  const Case cases[] = {{9, 25, 0, "9", "25", ""}, {10, 0, 12, "+", "", "+"}, {0, 1, 3, "", "1", "3"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gifts);
    // Empties the popup groups between cases. Otherwise the ten gifts of the second case would
    // still be counted in the third, which expects none.
    POPUPS::Setup();
    for (int i = 0; i < c.gifts; ++i) queue("gifts");
    for (int i = 0; i < c.alerts; ++i) queue("alerts");
    GLOBAL::_unreadMessages() = c.mails;
    auto top = makeBar();
    const auto counter = [&](const std::string& icon) {
      // A hidden counter is reported as an empty string whatever text its field still holds, so
      // one comparison covers both visibility and text.
      const auto mc = part(*top, icon + ".mcCounter");
      return mc->visible() ? text(*top, icon + ".mcCounter.t").text() : std::string();
    };
    EXPECT_EQ(counter("bGift"), c.gift);
    EXPECT_EQ(counter("bInbox"), c.mail);
    EXPECT_EQ(counter("bAlert"), c.alert);
    EXPECT_EQ(part(*top, "bGift.mcSpinner")->visible(), c.gifts > 0);
    EXPECT_TRUE(part(*top, "bGift")->visible());
    // The alert icon disappears without alerts, whereas the gift icon stays visible at zero gifts
    // and loses its spinner and counter.
    EXPECT_EQ(part(*top, "bAlert")->visible(), c.alerts > 0);
    EXPECT_FALSE(part(*top, "bInvite")->visible());
  }
}

// The gift, mail and alert icons show their generated pictures, and neither they nor their
// counters cover a resource row: with gifts and mail waiting the goo row still reads 4,750.
// The bar is kept in the build's test-shots.
TEST_F(TopBarTest, TheSocialIconsShowTheirPicturesAndTheirCountersCoverNoRow) {
  openOwnYard();
  TUTORIAL::_stage() = 205;
  // Row 4 is the goo row. Its cap is raised to 10000 so that 4750 lies well below it.
  BASE::_resources().amount(4).Set(4750);
  BASE::_resources().cap(4) = 10000;
  for (int i = 0; i < 3; ++i) queue("gifts");
  queue("alerts");
  GLOBAL::_unreadMessages() = 12;
  auto top = makeBar();
  top->Update();
  advance(1000);
  drainImages();
  for (const char* icon : {"bGift", "bInbox", "bAlert"}) {
    SCOPED_TRACE(icon);
    ASSERT_TRUE(part(*top, std::string(icon) + ".mcCounter")->visible());
    // The empty suffix measures the icon itself and the other one its counter, so a failure
    // message tells which of the two reaches over the row.
    for (const char* covered : {"", ".mcCounter"}) {
      const Rect over = part(*top, icon + std::string(covered))->getBounds(stage.get());
      for (int row = 1; row <= 4; ++row) {
        const Rect r = part(*top, "mcR" + std::to_string(row))->getBounds(stage.get());
        // Boxes that only touch along an edge give an intersection of zero width or height, which
        // is accepted; an overlap needs both to be positive.
        const Rect both = over.intersected(r);
        EXPECT_TRUE(both.width <= 0 || both.height <= 0) << icon << covered << " covers row " << row;
      }
    }
  }
  for (const char* icon : {"bGift", "bInbox", "bAlert"}) {
    SCOPED_TRACE(icon);
    const auto slot = top->mc()->path<clips::ImageSlot>(std::string(icon) + ".mcPicture");
    EXPECT_TRUE(slot->hasPicture());
    for (const auto& e : server.log())
      if (e.value("path", "") == "/assets/" + slot->imageKey()) EXPECT_FALSE(e.value("placeholder", false));
  }
  const auto goo = top->mc()->path<TextField>("mcR4.tR");
  EXPECT_EQ(goo->text(), "4,750");
  const Rect amount = goo->getBounds(stage.get());
  // Probes the amount every 4 pixels at half its height. Bounds can miss something lying over the
  // text, so the screen is asked what is topmost at each point.
  for (double x = amount.x + 1; x < amount.x + amount.width; x += 4) {
    const DisplayObject* hit = screen().topAt({x, amount.y + amount.height / 2});
    bool inRow = false;
    // The topmost object may be a child deep inside the row, so its parents are climbed until mcR4
    // is met or the root is passed.
    for (const DisplayObject* o = hit; o && !inRow; o = o->parent()) inRow = o == part(*top, "mcR4").get();
    EXPECT_TRUE(inRow) << "something covers the goo amount at x " << x << ": " << test::ScreenPlayer::describe(hit);
  }
  // Each icon's picture shows on the screen through its attention glow: the drawn icon's
  // light and dark follow the picture's own.
  const BitmapData& drawn = stage->render();
  // Weighs red, green and blue 3:6:1 into one brightness and ignores alpha. White gives (765 +
  // 1530 + 255) / 10 = 255 and black gives 0.
  const auto light = [](std::uint32_t p) {
    return (((p >> 16) & 0xFF) * 3.0 + ((p >> 8) & 0xFF) * 6.0 + (p & 0xFF)) / 10.0;
  };
  for (const char* icon : {"bGift", "bInbox", "bAlert"}) {
    SCOPED_TRACE(icon);
    ASSERT_TRUE(part(*top, std::string(icon) + ".mcSpinner")->visible());
    const auto slot = top->mc()->path<clips::ImageSlot>(std::string(icon) + ".mcPicture");
    ASSERT_TRUE(slot->hasPicture());
    const BitmapData& own = *slot->picture()->bitmapData();
    const Rect r = slot->getBounds(stage.get());
    // The comparison below pairs picture pixel (x, y) with the screen pixel at the same offset
    // from the slot's corner, which is valid only when the picture is drawn unscaled.
    ASSERT_EQ(static_cast<int>(r.width), own.width());
    // Running sums for a correlation: the count, the sums of both brightnesses, of their squares
    // and of their products.
    double n = 0, sa = 0, sb = 0, saa = 0, sbb = 0, sab = 0;
    // Takes the middle two thirds in each direction, leaving out a sixth at every edge; a 48-pixel
    // side would be read from 8 to 39.
    for (int y = own.height() / 6; y < own.height() * 5 / 6; ++y)
      for (int x = own.width() / 6; x < own.width() * 5 / 6; ++x) {
        const double a = light(own.getPixel32(x, y));
        const double b = light(drawn.getPixel32(static_cast<int>(r.x) + x, static_cast<int>(r.y) + y));
        n += 1, sa += a, sb += b, saa += a * a, sbb += b * b, sab += a * b;
      }
    const double spreadA = saa - sa * sa / n, spreadB = sbb - sb * sb / n;
    // The correlation coefficient is 1 when both brightnesses rise and fall together, even if the
    // glow lightens or flattens the whole icon. A single-coloured area has no spread and counts as
    // 0, which fails the check and avoids dividing by zero.
    const double likeness = spreadA > 0 && spreadB > 0 ? (sab - sa * sb / n) / std::sqrt(spreadA * spreadB) : 0;
    EXPECT_GT(likeness, 0.7) << "the drawn icon does not show its picture";
  }
  HeadlessPresenter presenter(*stage, *clock);
  // The presenter writes out the last frame it was given, so the frame has to be presented before
  // the picture is saved.
  presenter.present(stage->render());
  std::filesystem::create_directories(QF_SHOTS_DIR);
  presenter.writeLastFramePng(std::string(QF_SHOTS_DIR) + "/top-bar-icons.png");
}

TEST_F(TopBarTest, TheInviteIconOpensThePagesInviteDialogAndRecordsTheTime) {
  openEmptyYard();
  TUTORIAL::_stage() = 205;
  GLOBAL::t() = 7000;
  // The recording bridge stands in for the web page and keeps the calls made to it. It is
  // installed and marked available before the bar is built and the icon clicked.
  auto page = std::make_shared<RecordingPageBridge>();
  page->setAvailable(true);
  GLOBAL::setPageBridge(page);
  auto top = makeBar();
  const auto icon = part(*top, "bInvite");
  icon->setVisible(true);  // as the build switch on would show it, heading the column
  top->SortButtonIcons();
  // The bounds are taken after the icons are sorted, since sorting moves the icon; a centre
  // computed earlier could miss it.
  const Rect r = icon->getBounds(GLOBAL::stage().get());
  GLOBAL::stage()->injectMouseMove(r.x + r.width / 2, r.y + r.height / 2);
  GLOBAL::stage()->injectClick(r.x + r.width / 2, r.y + r.height / 2);
  ASSERT_FALSE(page->calls().empty());
  // The page receives the name of its function first and then the list of that function's
  // arguments.
  EXPECT_EQ(page->calls().back().args, Json::array({"kq.showFeedDialog", Json::array({"invite", "callbackgift"})}));
  // The time recorded under "pi" is the GLOBAL::t() set above, 7000.
  EXPECT_EQ(GLOBAL::StatGet("pi"), 7000);
  // The bridge is held in a static and would otherwise outlast this test, putting later ones
  // inside a page.
  GLOBAL::setPageBridge(nullptr);
}

TEST_F(TopBarTest, HiddenIconsTakeNoPlaceInTheColumn) {
  openEmptyYard();
  TUTORIAL::_stage() = 205;
  GLOBAL::_canInvite() = true;  // the build switch still keeps the invite icon hidden
  queue("alerts");
  for (int map : {1, 2}) {
    SCOPED_TRACE(map);
    MapRoomManager::instance().setMapRoomVersion(map);
    auto top = makeBar();
    // With map room version 2 the outposts part is shown and the column starts 35 pixels lower, at
    // 230 instead of 195.
    const double first = map == 2 ? 230 : 195;
    EXPECT_EQ(Point(part(*top, "bGift")->x(), part(*top, "bGift")->y()), Point(9, first));
    // The icons follow each other in steps of 55. With the invite icon hidden the gift icon takes
    // the first place, so mail stands at first + 55 and alerts at first + 110, with no gap.
    EXPECT_EQ(part(*top, "bInbox")->y(), first + 55);
    EXPECT_EQ(part(*top, "bAlert")->y(), first + 110);
    EXPECT_EQ(part(*top, "mcOutposts")->visible(), map == 2);
  }
}

TEST_F(TopBarTest, BeforeStageTwoHundredTheIconsOffersAndAddButtonsAreHidden) {
  openEmptyYard();
  // Both offers are switched on by flag, so the tutorial stage is the one thing left that can hide
  // their buttons.
  GLOBAL::SetFlags({{"showFBCEarn", 1}, {"showFBCDaily", 1}});
  // The two stages lie on either side of the limit: 199 hides the parts and 200 already shows
  // them.
  for (int stage : {199, 200}) {
    SCOPED_TRACE(stage);
    TUTORIAL::_stage() = stage;
    auto top = makeBar();
    const bool shown = stage >= 200;
    for (const char* p : {"bGift", "bInbox", "bEarn", "bDailyDeal", "mcR1.bAdd", "mcR4.bAdd", "mcR5.bAdd"})
      EXPECT_EQ(part(*top, p)->visible(), shown) << p;
  }
}

TEST_F(TopBarTest, TheDailyDealTakesTheEarnButtonsPlaceAndMovesWithTheExtraIcon) {
  openEmptyYard();
  TUTORIAL::_stage() = 205;
  GLOBAL::SetFlags({{"showFBCEarn", 0}, {"showFBCDaily", 1}});
  auto top = makeBar();
  EXPECT_FALSE(part(*top, "bEarn")->visible());
  EXPECT_EQ(part(*top, "bDailyDeal")->x(), 358);

  auto icon = KOTHHUDGraphic::Create();
  // Adding the icon makes room in the top row: the credits row moves to 284, the daily deal from
  // 358 to 493 and the offer slot to 502.
  top->addIcon(icon);
  EXPECT_EQ(icon->parent(), top->mc().get());
  EXPECT_EQ(Point(icon->x(), icon->y()), Point(222, 0));
  EXPECT_EQ(part(*top, "bDailyDeal")->x(), 493);
  EXPECT_EQ(part(*top, "mcR5")->x(), 284);
  EXPECT_EQ(part(*top, "bOfferSpot")->x(), 502);
  top->Update();  // no Vodudaz: inactive, no level
  EXPECT_EQ(icon->currentLabel(), "inactive");
  EXPECT_FALSE(icon->child<DisplayObject>("mcLevel")->visible());

  top->removeIcon(icon);
  EXPECT_EQ(icon->parent(), nullptr);
  EXPECT_EQ(top->_kothIcon, nullptr);
  // Removing the icon moves both parts back by 57: the deal from 493 to 436 and the credits row
  // from 284 to 227. The deal does not return to the 358 it had before the icon was added.
  EXPECT_EQ(part(*top, "bDailyDeal")->x(), 436);
  EXPECT_EQ(part(*top, "mcR5")->x(), 227);

  // The extra icon belongs to build mode only.
  GLOBAL::setMode("view");
  top->addIcon(icon);
  EXPECT_EQ(icon->parent(), nullptr);
}

TEST_F(TopBarTest, TopUpsOpenTheResourcesTabOnTheRowsThreeItems) {
  openEmptyYard();
  GLOBAL::_bStore() = nullptr;
  useYardType(EnumYardType::OUTPOST);  // no store building needed
  TUTORIAL::_stage() = 205;            // the top-ups show once the tutorial is over
  auto top = makeBar();
  struct Case {
    int row;
    double scroll;
    std::vector<std::string> codes;
  };
  // The scroll is the position along the store's tab, from 0 at one end to 1 at the other; it is
  // compared with a small tolerance because it is a fraction. The codes must come in this order.
  const Case cases[] = {{1, 0, {"BR11", "BR12", "BR13"}},
                        {3, 0.8, {"BR31", "BR32", "BR33"}},
                        {4, 1, {"BR41", "BR42", "BR43"}}};
  for (const Case& c : cases) {
    ASSERT_TRUE(screen().press(part(*top, "mcR" + std::to_string(c.row) + ".bAdd")));
    ASSERT_FALSE(STORE::state().opened.empty());
    // The store logs each opening, so the last entry belongs to the button just pressed.
    const auto& opened = STORE::state().opened.back();
    EXPECT_EQ(opened.tab, 2);
    EXPECT_NEAR(opened.page, c.scroll, 1e-9);
    EXPECT_EQ(opened.codes, c.codes);
    // Closed again, as the player does before the next row.
    ASSERT_TRUE(STORE::_mc());
    ASSERT_TRUE(screen().press(STORE::_mc()->bClose()));
    EXPECT_FALSE(STORE::_open());
  }

  // Once cleared, the bar's controls do nothing.
  const std::size_t before = STORE::state().opened.size();
  top->Clear();
  screen().press(part(*top, "mcR2.bAdd"));
  EXPECT_EQ(STORE::state().opened.size(), before);
}

TEST_F(TopBarTest, AnAshdeepYardShowsItsOwnNamesTopUpsAndWarning) {
  // The load mode and yard type are set before the yard is opened and the bar built, since the
  // frame, the names and the title are chosen from them.
  GLOBAL::_loadmode() = "ibuild";
  useYardType(EnumYardType::ASHDEEP_YARD);
  openEmptyYard();
  GLOBAL::_bStore() = nullptr;
  auto top = makeBar();
  EXPECT_EQ(top->currentLabel(), "ibuild");
  EXPECT_EQ(text(*top, "mcR1.tName").text(), "Bone");
  EXPECT_EQ(text(*top, "mcR4.tName").text(), "Magma");
  EXPECT_EQ(text(*top, "mcPoints.tName").text(), "QUILLFEN: ASHDEEP");

  top->Topup(2);
  ASSERT_FALSE(STORE::state().opened.empty());
  // The Ashdeep items carry the row's usual codes with an "I" added.
  EXPECT_EQ(STORE::state().opened.back().codes, (std::vector<std::string>{"BR21I", "BR22I", "BR23I"}));

  // The warning starts at x 150 and slides to 125. Its height follows the row in steps of 41: 61
  // for row 1, 102 for row 2 and 143 for row 3.
  top->OverchargeShow(2);
  ASSERT_TRUE(top->_popupWarning);
  // This copy keeps the bubble alive after the bar lets go of it, so the test can still check that
  // it has left its parent.
  const auto bubble = top->_popupWarning;
  EXPECT_EQ(bubble->tA()->text(), "Your vault is full. Build or upgrade vaults to hold more.");
  EXPECT_EQ(Point(bubble->x(), bubble->y()), Point(150, 102));
  advance(600);
  EXPECT_EQ(bubble->x(), 125);
  top->OverchargeShow(3);  // re-placed and restarted, the same bubble
  EXPECT_EQ(top->_popupWarning, bubble);
  EXPECT_EQ(Point(bubble->x(), bubble->y()), Point(150, 143));
  advance(600);
  // After the slide the bubble is still there 4000 ms later; another 500 ms fades it out, and one
  // more millisecond lets the removal take effect.
  advance(4000);
  EXPECT_TRUE(top->_popupWarning);
  advance(500);
  advance(1);
  EXPECT_FALSE(top->_popupWarning);
  EXPECT_EQ(bubble->parent(), nullptr);
  // The experience bar is there in Ashdeep yards too.
  EXPECT_TRUE(top->mc()->findChild<DisplayObject>("mcPoints.mcBar"));
}

// Each resource row's icon and fill bar as drawn on the screen: the colour most of its box
// shows is the resource's own, the surface's in a main yard and the realm's in an Ashdeep yard.
TEST_F(TopBarTest, EachRowsIconIsDrawnInItsRealmsResourceColour) {
  struct Case {
    bool realm;
    std::uint32_t icons[4], bars[4];
  };
  // In each case the first four colours are the icons and the last four the bars, in row order.
  const Case cases[] = {{false, {0x8A5A2B, 0x9C9A92, 0xC9A35A, 0x5BA04A}, {0xC98A3A, 0xB8B6AE, 0xE0C36A, 0x6FC25A}},
                        {true, {0xD8D0B8, 0x3B3B3B, 0xD9C531, 0xC0392B}, {0xEEE6D0, 0x6E6E6E, 0xF2E033, 0xE0533E}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.realm ? "realm" : "surface");
    GLOBAL::_loadmode() = c.realm ? "ibuild" : "build";
    useYardType(c.realm ? EnumYardType::ASHDEEP_YARD : EnumYardType::MAIN_YARD);
    openEmptyYard();
    // The amounts are set to their caps so that every bar has its full width; an empty one would
    // have no box to read a colour from.
    for (int n = 1; n <= 4; ++n) give(n, 1000, 1000);  // full bars
    auto top = makeBar();
    advance(500);
    const BitmapData& drawn = stage->render();
    for (int n = 1; n <= 4; ++n) {
      SCOPED_TRACE(n);
      for (const auto& [part, want] : {std::pair{"mcIcon", c.icons[n - 1]}, std::pair{"mcBar", c.bars[n - 1]}}) {
        SCOPED_TRACE(part);
        // The loop variable named part hides the helper of the same name, so the helper has to be
        // reached through this.
        const Rect box = this->part(*top, "mcR" + std::to_string(n) + "." + part)->getBounds(stage.get());
        ASSERT_GT(box.width, 10);
        // A bar's fill runs from a lighter shade at its top down to the colour itself.
        const bool bar = std::string(part) == "mcBar";
        const std::uint32_t most = test::mostDrawnColour(drawn, box, bar ? 1 : 2);
        // Icons must match within 12, while bars get 48 because of their shading.
        EXPECT_TRUE(test::nearColour(most, want, bar ? 48 : 12))
            << std::hex << "drawn " << most << ", the resource's colour " << want;
      }
    }
    if (c.realm) {
      HeadlessPresenter presenter(*stage, *clock);
      presenter.present(stage->render());
      std::filesystem::create_directories(QF_SHOTS_DIR);
      presenter.writeLastFramePng(std::string(QF_SHOTS_DIR) + "/top-bar-realm-rows.png");
    }
    // Takes the surface bar off the layer before the realm's is built, so that the next drawing
    // shows one bar alone.
    GLOBAL::_layerUI()->removeChild(top);
    UI2::_top() = nullptr;
  }
}

TEST_F(TopBarTest, TheMainRealmWarningAndTitle) {
  openEmptyYard();
  auto top = makeBar();
  EXPECT_EQ(text(*top, "mcPoints.tName").text(), "QUILLFEN");
  top->OverchargeShow(1);
  EXPECT_EQ(top->_popupWarning->tA()->text(), "Your storage is full. Build or upgrade storage to hold more.");
  EXPECT_EQ(top->_popupWarning->y(), 61);
}

TEST_F(TopBarTest, DuringTheCatchUpTheBarChangesNothing) {
  openEmptyYard();
  auto top = makeBar();
  advance(500);
  // The text is remembered once the first tween has ended; an earlier reading could differ later
  // simply because that tween was still running.
  const std::string shown = text(*top, "mcR1.tR").text();
  BASE::_resources().amount(1).Set(777);
  // The amount has already changed to 777 when the flag goes up, so an Update() that ignored the
  // flag would show it after 500 ms.
  GLOBAL::_catchup() = true;
  top->Update();
  advance(500);
  EXPECT_EQ(text(*top, "mcR1.tR").text(), shown);
}

TEST_F(TopBarTest, InsideThePageTheOffersSlotEndsEmptyAndTheWidgetHidden) {
  openEmptyYard();
  // Having a page bridge is what puts the bar inside the page; the next test makes the same call
  // without one and gets the widget in the slot instead.
  GLOBAL::setPageBridge(std::make_shared<RecordingPageBridge>());
  auto top = makeBar();
  top->InitOfferspot();
  const auto slot = top->mc()->child<Sprite>("bOfferSpot");
  EXPECT_TRUE(slot->visible()) << "the slot keeps its state";
  EXPECT_TRUE(slot->buttonMode());
  ASSERT_TRUE(top->_offerspot);
  EXPECT_FALSE(top->_offerspot->visible());
  EXPECT_FALSE(top->_offerspot->mouseEnabled());
  EXPECT_FALSE(top->_offerspot->loading());
  EXPECT_EQ(slot->numChildren(), 0);
  GLOBAL::setPageBridge(nullptr);
}

TEST_F(TopBarTest, OutsideThePageTheOfferWidgetStaysEmptyAndShowsNoBubble) {
  openEmptyYard();
  auto top = makeBar();
  top->InitOfferspot();
  const auto slot = top->mc()->child<Sprite>("bOfferSpot");
  ASSERT_EQ(slot->numChildren(), 1);
  EXPECT_EQ(slot->getChildAt(0), top->_offerspot);
  EXPECT_EQ(top->_offerspot->x(), -5);
  EXPECT_EQ(top->_offerspot->numChildren(), 0) << "nothing is loaded";
  // The pointer where the widget sits.
  screen().hoverAt(top->_offerspot->localToGlobal({0, 0}));
  EXPECT_FALSE(top->_bubbleDo) << "an empty widget shows no bubble";
}

TEST_F(TopBarTest, TheOfferWallsAddressEncodesItsValuesAndEndsWithTheTouchpoint) {
  GLOBAL::_appid() = "quill fen";
  GLOBAL::_tpid() = "a&b=c";
  GLOBAL::_currencyURL() = "https://pay.example/c?x=1";
  // The empty weak pointer shows that building the address needs no bar.
  OfferSpot spot{std::weak_ptr<UI_TOP>()};
  const std::string a = spot.address();
  // Searching backwards from position 0 can match only at the very start, so this checks that the
  // address begins with the default URL.
  EXPECT_EQ(a.rfind(OfferSpot::kDefaultReqURL, 0), 0u);
  EXPECT_NE(a.find("app_id=quill%20fen&mode=fbpayments&sid=a%26b%3Dc&currency_url=https%3A%2F%2Fpay.example%2Fc%3Fx%3D1"),
            std::string::npos)
      << a;
  EXPECT_TRUE(a.ends_with("&touchpoint=2"));
}

TEST_F(TopBarTest, ResizePlacesTheBarAndItsTogglesByMode) {
  openEmptyYard();
  auto top = makeBar();
  top->resize(Rect{-20, -10, 800, 600});
  // The bar stands 10 pixels right of and 4 below the corner of the given area: -20 becomes -10
  // and -10 becomes -6.
  EXPECT_EQ(Point(top->x(), top->y()), Point(-10, -6));
  EXPECT_EQ(top->child<DisplayObject>("mcProtected")->x(), 675);
  EXPECT_EQ(top->child<DisplayObject>("mcBuffHolder")->x(), 600);
  EXPECT_EQ(top->child<DisplayObject>("mcSave")->x(), 640);
  EXPECT_EQ(top->child<DisplayObject>("mcMusic")->x(), 760);
  GLOBAL::setMode("attack");
  top->resize(Rect{0, 0, 800, 600});
  // In attack mode the toggles stand in a narrow block: saving and music are 24 pixels apart here,
  // against 120 in build mode.
  EXPECT_EQ(top->child<DisplayObject>("mcSave")->x(), 738);
  EXPECT_EQ(top->child<DisplayObject>("mcMusic")->x(), 762);
}

// --- visiting ---

class VisitTopBarTest : public TopBarTest {
 protected:
  // The yard is opened first and both mode statics are changed afterwards, so a bar built by the
  // test itself starts in the visiting layout.
  void SetUp() override {
    TopBarTest::SetUp();
    openEmptyYard();
    GLOBAL::setMode("view");
    GLOBAL::_loadmode() = "view";
  }
};

TEST_F(VisitTopBarTest, TheOwnersNameIsUpperCasedAndShownLiterally) {
  struct Case {
    const char *name, *title;
  };
  // A name ending in S, in either case, takes a bare apostrophe and others take 'S. Tags and
  // entities come through as typed, in capitals, and an empty name falls back to the game's title.
  const Case cases[] = {{"Bess", "BESS' YARD"},
                        {"MOSS", "MOSS' YARD"},
                        {"Bob", "BOB'S YARD"},
                        {"<b>x</b>", "<B>X</B>'S YARD"},
                        {"Bo&Co", "BO&CO'S YARD"},
                        {"&amp;", "&AMP;'S YARD"},
                        {"", "QUILLFEN"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BASE::_ownerName() = c.name;
    auto top = makeBar();
    EXPECT_EQ(top->currentLabel(), "view");
    // Markup in the name would leave only "X" behind.
    EXPECT_EQ(text(*top, "mcPoints.tName").text(), c.title);
  }
}

// A long owner's name still reads whole on the plate: its title is set smaller to fit.
TEST_F(VisitTopBarTest, ALongOwnersNameShowsWholeOnThePlate) {
  for (const auto& [name, title] : {std::pair{"Brackenridge", "BRACKENRIDGE'S YARD"},
                                    std::pair{"Thistlewhaite-Moor", "THISTLEWHAITE-MOOR'S YARD"}}) {
    SCOPED_TRACE(name);
    BASE::_ownerName() = name;
    auto top = makeBar();
    const TextField& plate = text(*top, "mcPoints.tName");
    EXPECT_EQ(plate.text(), title);
    // An empty result means that no part of the title was cut off.
    EXPECT_EQ(test::cutOf(plate), "");
  }
}

TEST_F(VisitTopBarTest, TheExperienceBarIsNotTouched) {
  auto top = makeBar();
  const double before = part(*top, "mcPoints.mcBar")->width();
  top->Update();
  advance(600);
  EXPECT_EQ(part(*top, "mcPoints.mcBar")->width(), before);
}

TEST_F(VisitTopBarTest, APictureIsFetchedOnlyUnderTheImageRoot) {
  // A second server lets the test tell a picture that was never requested from one requested at
  // the wrong place; both logs are checked.
  test::DevServer& elsewhere = startOther();
  BASE::_ownerName() = "Ann";
  BASE::_ownerPic() = elsewhere.baseUrl() + "assets/avatars/7.png";
  auto away = makeBar();
  drainImages();
  EXPECT_EQ(asked(elsewhere, "/assets/avatars/7.png"), 0);
  EXPECT_EQ(asked(server, "/assets/avatars/7.png"), 0);
  EXPECT_EQ(away->mc()->path<Sprite>("mcPic.mcBG")->numChildren(), 0);

  BASE::_ownerPic() = server.baseUrl() + "assets/avatars/7.png";
  // The owner's picture is requested while a bar is being built, so each new address needs a new
  // bar.
  auto home = makeBar();
  drainImages();
  EXPECT_EQ(asked(server, "/assets/avatars/7.png"), 1);
  EXPECT_EQ(home->mc()->path<Sprite>("mcPic.mcBG")->numChildren(), 1);

  // Both portal flags: the social picture service, which has no address unless configured.
  GLOBAL::SetFlags({{"appportal", 1}, {"gameportal", 1}});
  BASE::_loadedFBID() = 4242;
  // A file not used before keeps the count clear: 7.png has already been fetched once, so a
  // request for 8.png could come only from this bar.
  BASE::_ownerPic() = server.baseUrl() + "assets/avatars/8.png";
  auto portal = makeBar();
  drainImages();
  EXPECT_EQ(asked(server, "/assets/avatars/8.png"), 0);
  EXPECT_EQ(portal->mc()->path<Sprite>("mcPic.mcBG")->numChildren(), 0);
}

TEST_F(VisitTopBarTest, WorldMapYardsTakeAPlainPathBelowTheImageRoot) {
  GLOBAL::_loadmode() = "wmview";
  GLOBAL::setMode("wmview");
  // One path climbs out of the image root and the other names a whole address; neither is a plain
  // path below the root.
  for (const char* path : {"../api/x.png", "http://elsewhere/x.png"}) {
    BASE::_ownerPic() = path;
    makeBar();
    drainImages();
  }
  BASE::_ownerPic() = "wm/tribe3.png";
  auto top = makeBar();
  drainImages();
  EXPECT_EQ(asked(server, "/assets/wm/tribe3.png"), 1);
  // Joined to /assets/, the path "../api/x.png" would come out as /api/x.png, so that is the
  // request which must not appear.
  EXPECT_EQ(asked(server, "/api/x.png"), 0);
  EXPECT_EQ(top->mc()->path<Sprite>("mcPic.mcBG")->numChildren(), 1);
}

}  // namespace
}  // namespace qf

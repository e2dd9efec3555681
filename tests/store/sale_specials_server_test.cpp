// The sale-specials popup on the developed yard inside a scripted page: the once-per-run ask
// for a sale, the countdown of a portal's discount sale and its top-up, the gift confirmation
// and the decoration's redemption page.
#include <gtest/gtest.h>

#include <string>

#include "platform/clips/library_clip.hpp"
#include "platform/text/text_field.hpp"
#include "progression/TUTORIAL.hpp"
#include "shell/LOGIN.hpp"
#include "store/SALESPECIALSPOPUP.hpp"
#include "store/page_store_fixture.hpp"
#include "support/english.hpp"
#include "ui/Button.hpp"
#include "yard/BUILDINGS.hpp"

namespace qf {
namespace {

using Json = value::Json;
using Popup = SALESPECIALSPOPUP;

// Every case can be worked by hand from the two sums. Id 148 gives a = (1 + 8) mod 10 = 9 and b =
// (4 + 8) mod 10 = 2, which is group 3; 108 keeps a = 9 but has b = 8 and falls in group 4.
// Missing leading digits count as zero, so 8 and 1008 both give a = b = 8 and group 2.
TEST(SaleGroup, ComesFromThePlayerIdsLastThreeDigits) {
  struct Case {
    std::int64_t id;
    int group;
  };
  // a = (third-to-last + last) mod 10, b = (second-to-last + last) mod 10.
  const Case cases[] = {{1007, 0}, {1008, 2}, {8, 2}, {48, 1}, {148, 3}, {108, 4}, {97, 0}, {2, 0}};
  for (const Case& c : cases) EXPECT_EQ(Popup::saleGroup(c.id), c.group) << c.id;
}

class SaleSpecialsTest : public test::PageStoreTest {
 protected:
  // The player id is static and tests here overwrite it to choose a sale group, so the owner's own
  // id is put back before another test reads it.
  void TearDown() override {
    LOGIN::_playerID() = owner.id;
    test::PageStoreTest::TearDown();
  }
  // The level follows from points, and BaseLevel() may count points beyond _basePoints. With
  // _basePoints at zero its result is that other share, which is subtracted from the level's
  // threshold: a share of 40 under a threshold of 100 leaves 60 to set. Levels start at 1, since
  // the table is indexed by level - 1. A failed assertion here returns from this helper only, not
  // from the calling test.
  static void yardLevel(int level) {
    BASE::_baseLevel() = 100;  // no level-up on the way
    BASE::_basePoints() = 0;
    const double value = static_cast<double>(BASE::BaseLevel().points);
    BASE::_basePoints() = static_cast<double>(BASE::s_levels()[level - 1]) - value;
    ASSERT_EQ(BASE::BaseLevel().level, level);
  }
  std::size_t asks() { return page->callsTo("kq.startPromoTimer").size(); }
  // The bound of 50 keeps a window that queues itself again from hanging the test.
  static void closeWindows() {
    for (int i = 0; i < 50 && POPUPS::currentWindow(); ++i) POPUPS::Next();
  }
  // The event goes straight to the object without a hit test, so a click here does not prove that
  // a pointer could reach the button.
  static void click(const DisplayObjectPtr& d) {
    MouseEvent e(events::kClick);
    d->dispatchEvent(e);
  }
  // Needs a popup on display, because the pointer is used unchecked.
  static std::string desc() { return Popup::_popup()->child<TextField>("tDesc")->text(); }
  static std::string longTime(double s) { return GLOBAL::ToTime(s, true, true, true, true); }
  // The page answers every ask with a sale ending then.
  void saleUntil(double end) {
    // The sale is encoded as JSON text inside the answer rather than nested as an object. The end
    // is in seconds on the same clock as GLOBAL::Timestamp(), and the answer has to be in place
    // before the popup asks.
    page->answer("kq.startPromoTimer", {{"startPromoTimer", json::encode(Json{{"endtime", end}})}});
  }
};

TEST_F(SaleSpecialsTest, ASaleIsAskedOncePerRunForPlayersOfASaleGroupOnBigYards) {
  open();
  LOGIN::_playerID() = 1008;
  yardLevel(25);
  Popup::Check();
  EXPECT_EQ(asks(), 0u) << "level 25 never asks";
  // Being too small does not use up the run's single check, so the same run can still ask once the
  // yard reaches level 26.
  EXPECT_FALSE(Popup::_alreadyDone());
  yardLevel(26);
  Popup::Check();
  ASSERT_EQ(asks(), 1u);
  EXPECT_EQ(page->callsTo("kq.startPromoTimer")[0], Json::array({Json{{"callback", "startPromoTimer"}}}));
  Popup::Check();
  EXPECT_EQ(asks(), 1u) << "once per run";

  // Only the popup's state is cleared. The yard stays at level 26 and the page keeps its recorded
  // calls, so an unchanged count of 1 below means that no further ask was made.
  Popup::state() = {};  // a new run
  LOGIN::_playerID() = 1007;
  Popup::Check();
  EXPECT_EQ(asks(), 1u) << "group 0 is not asked";
  // Unlike a low level, group 0 does use up the run, which is why switching to 1008 afterwards
  // asks nothing.
  EXPECT_TRUE(Popup::_alreadyDone());
  LOGIN::_playerID() = 1008;
  Popup::Check();
  EXPECT_EQ(asks(), 1u) << "nor is anyone later in that run";
}

// Both flags are set before the yard opens. The next test leaves out appportal alone and gets no
// popup from the same kind of answer.
TEST_F(SaleSpecialsTest, OnAPortalADiscountSaleCountsDownAndItsButtonOpensTheTopUp) {
  flag("appportal", "1");
  flag("midgameIncentive", "3");
  open();
  closeWindows();
  const double end = static_cast<double>(GLOBAL::Timestamp() + 3600);
  saleUntil(end);
  Popup::CheckPromoTimer();
  frame();
  ASSERT_TRUE(Popup::_open());
  EXPECT_EQ(Popup::_page(), "raduddiscount");
  ASSERT_EQ(POPUPS::currentWindow(), Popup::_popup());
  EXPECT_NE(desc().find(longTime(3600)), std::string::npos) << desc();
  // Moving the clock by hand makes the remaining time exact: 3600 - 60 = 3540 seconds.
  GLOBAL::t() += 60;
  frame();
  EXPECT_NE(desc().find(longTime(3540)), std::string::npos) << desc();

  HeadlessPresenter presenter(*stage, *clock);
  keepShot(presenter, "store_sale_discount");
  page->clearCalls();
  click(Popup::_popup()->part("bAction"));
  // Comparing the whole list also proves that one click makes exactly one call.
  EXPECT_EQ(page->callsTo("kq.showTopup"),
            std::vector<Json>{Json::array({Json{{"special", "discount"}, {"callback", "fbcAdd"}}})});
  EXPECT_TRUE(Popup::_open()) << "the popup stays";

  // The clock now stands 30 seconds past the end, so an end left alone would give a remaining time
  // of -30.
  GLOBAL::t() = static_cast<std::int64_t>(end) + 30;
  frame();
  // The end is checked against a range because the clock may move on during the frame: it must be
  // at least end + 30 and no later than the present time.
  EXPECT_GE(Popup::_saleEnd(), end + 30) << "an ended sale is held at now";
  EXPECT_LE(Popup::_saleEnd(), static_cast<double>(GLOBAL::Timestamp()));
  // The text is read after a further frame, once the end has been moved up to now, and so shows
  // zero.
  frame();
  EXPECT_NE(desc().find(longTime(0)), std::string::npos) << desc();
}

TEST_F(SaleSpecialsTest, OffThePortalsTheAnswerOnlyKeepsTheEnd) {
  flag("midgameIncentive", "3");
  open();
  const double end = static_cast<double>(GLOBAL::Timestamp() + 600);
  saleUntil(end);
  Popup::CheckPromoTimer();
  frame();
  EXPECT_FALSE(Popup::_open());
  EXPECT_EQ(Popup::_saleEnd(), end);
  // StartSale is called directly with an end one second ago, which must not replace the stored end
  // 600 seconds ahead.
  Popup::StartSale(static_cast<double>(GLOBAL::Timestamp() - 1));
  EXPECT_EQ(Popup::_saleEnd(), end) << "an end in the past is ignored";
}

TEST_F(SaleSpecialsTest, TheGiftConfirmationShowsFiveIconsAndLeadsToTheOverdrives) {
  open();
  buildStore();
  closeWindows();
  Popup::Show("giftconfirm");
  ASSERT_TRUE(Popup::_open());
  const auto row = Popup::_iconsDO();
  ASSERT_TRUE(row);
  ASSERT_EQ(row->numChildren(), 5);
  // Follows the expected left edge: each icon starts 5 beyond the right edge of the one before, so
  // icons of width w stand at 0, w + 5, 2w + 10 and so on.
  double x = 0;
  for (int i = 0; i < 5; ++i) {
    auto icon = std::dynamic_pointer_cast<clips::LibraryClip>(row->getChildAt(i));
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->currentLabel(), "HOD2");
    EXPECT_DOUBLE_EQ(icon->x(), x);
    x += icon->width() + 5;
  }
  EXPECT_EQ(Popup::_popup()->part<Button>("bAction")->label(), test::english("special_gotostore"));
  // A colon is taken as the sign of a countdown, so the gift text itself must not contain one.
  EXPECT_EQ(desc().find(':'), std::string::npos) << "no countdown: " << desc();
  HeadlessPresenter presenter(*stage, *clock);
  keepShot(presenter, "store_sale_giftconfirm");
  click(Popup::_popup()->part("bAction"));
  EXPECT_FALSE(Popup::_open());
  EXPECT_TRUE(STORE::_open());
  ASSERT_TRUE(STORE::_customPage());
  EXPECT_EQ(*STORE::_customPage(), (std::vector<std::string>{"HOD", "HOD2", "HOD3"}));
  STORE::Hide();
  Popup::Show("text");
  EXPECT_TRUE(Popup::_open()) << "a closed popup opens again";
}

TEST_F(SaleSpecialsTest, TheRedemptionDuringTheTutorialOnlyContinues) {
  open();
  closeWindows();
  TUTORIAL::_stage() = 100;
  Popup::Show("bigcup");
  const auto popup = Popup::_popup();
  ASSERT_TRUE(popup);
  EXPECT_EQ(popup->currentLabel(), "redeem");
  // The redemption page's buttons are containers with their label in a child named txt, unlike the
  // sale page's bAction, which is a Button with a label of its own.
  auto first = popup->part<DisplayObjectContainer>("bAction3");
  ASSERT_TRUE(first);
  EXPECT_EQ(std::dynamic_pointer_cast<TextField>(first->getChildByName("txt"))->text(), test::english("tut_continue"));
  // The second button must exist but be hidden, so a missing part would fail here rather than pass
  // as invisible.
  ASSERT_TRUE(popup->part("bAction4"));
  EXPECT_FALSE(popup->part("bAction4")->visible());
  EXPECT_TRUE(first->buttonMode());
  click(first);
  EXPECT_FALSE(Popup::_open());
  EXPECT_FALSE(BUILDINGS::_mc() && BUILDINGS::_mc()->parent()) << "no build menu in the tutorial";
  // The stage is static and would otherwise still be 100 for the next test in the process.
  TUTORIAL::_stage() = 205;
}

TEST_F(SaleSpecialsTest, AfterTheTutorialTheRedemptionLeadsToTheCupOrTheOverdrives) {
  open();
  buildStore();
  closeWindows();
  // Here the page's own callback opens the redemption, which covers the route from a finished
  // purchase to the popup as well as the popup itself.
  ASSERT_TRUE(page->recording().invoke("purchaseComplete", "bigcup"));
  ASSERT_TRUE(Popup::_open());
  EXPECT_EQ(Popup::_page(), "bigcup");
  const auto popup = Popup::_popup();
  // Gives an empty string for a missing or hidden button, so a matching label also proves that the
  // button is shown.
  auto label = [&](const char* name) {
    auto b = popup->part<DisplayObjectContainer>(name);
    return b && b->visible() ? std::dynamic_pointer_cast<TextField>(b->getChildByName("txt"))->text() : "";
  };
  EXPECT_EQ(label("bAction3"), test::english("special_goldenbigcup"));
  EXPECT_EQ(label("bAction4"), test::english("special_hatcheryod"));
  EXPECT_FALSE(popup->part("bAction")) << "the sale page's buttons are not on the redemption page";
  click(popup->part("bAction4"));
  EXPECT_FALSE(Popup::_open());
  ASSERT_TRUE(STORE::_customPage());
  EXPECT_EQ(*STORE::_customPage(), (std::vector<std::string>{"HOD", "HOD2", "HOD3"}));
  STORE::Hide();

  // The first click closed the popup, so it is shown again and the other button is taken from the
  // new Popup::_popup(), not from the pointer held above.
  Popup::Show("bigcup");
  click(Popup::_popup()->part("bAction3"));
  EXPECT_FALSE(Popup::_open());
  EXPECT_EQ(BUILDINGS::_buildingID(), 120) << "the build menu opens on the cup";
}

}  // namespace
}  // namespace qf

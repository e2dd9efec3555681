// Gift and invitation news: the amount a received gift draws, the points of accepted ones,
// the popups queued in the group "gifts", what each grants when the queue shows it, and the
// acknowledgement lists every later save carries.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "marketing/GIFTS.hpp"
#include "marketing/popup_gift.hpp"
#include "platform/core/page_bridge.hpp"
#include "platform/core/random.hpp"
#include "platform/text/text_field.hpp"
#include "progression/QUESTS.hpp"
#include "progression/TUTORIAL.hpp"
#include "shell/JSON.hpp"
#include "support/english.hpp"
#include "ui/Button.hpp"
#include "yard/open_fixture.hpp"

namespace qf {
namespace {

using Json = value::Json;

// Follows gift news from the list a load brings to the lists a save carries. The process calls
// turn each entry into a popup waiting in the gift group; showing that popup grants its resources
// or points and notes its id as accepted, and the save record then repeats the noted ids. The
// helpers look at these stages in turn: waiting() at the queue, showNext() at the popup on screen,
// saved() at the record. A recording page bridge keeps the stats and page calls for checking, and
// two plain tests cover the arithmetic without a yard.
class GiftsTest : public test::OpenYardTest {
 protected:
  void SetUp() override {
    OpenYardTest::SetUp();
    auto bridge = std::make_shared<RecordingPageBridge>();
    // The raw pointer stays usable because the shared bridge handed over on the next line is kept
    // by the game.
    page = bridge.get();
    GLOBAL::setPageBridge(bridge);
    GLOBAL::_flags() = Json{{"gamestatsb", 1}};
    // Resource n has its name at index n - 1, the same offset the tests use for capacities and
    // names.
    GLOBAL::_resourceNames() = {"#r_twigs#", "#r_pebbles#", "#r_putty#", "#r_goo#"};
    TUTORIAL::_stage() = TUTORIAL::_endstage;
    GLOBAL::_catchup() = false;
    BASE::_loading() = false;
  }

  // The order is id, sender's name, sender's id, picture. The sender's id comes back in the feed
  // call when the player says thanks.
  static Json entry(const std::string& id, const std::string& name = "Moss") {
    return Json::array({id, name, "2001", ""});
  }
  // Windows of another kind in the group are skipped, so the size counts gift popups only.
  static std::vector<std::shared_ptr<popup_gift>> waiting() {
    std::vector<std::shared_ptr<popup_gift>> out;
    for (const DisplayObjectPtr& w : POPUPS::queuedWindows(GIFTS::kGroup))
      if (auto g = std::dynamic_pointer_cast<popup_gift>(w)) out.push_back(g);
    return out;
  }
  // What a queue that showed the group would do: the head on screen, its action run.
  static std::shared_ptr<popup_gift> showNext() {
    POPUPS::Show(GIFTS::kGroup);
    return std::dynamic_pointer_cast<popup_gift>(POPUPS::currentWindow());
  }
  // Each list is stored in the record as JSON text and is decoded here. A missing key gives null,
  // which the tests tell apart from an empty list.
  static Json saved(const char* key) {
    for (const auto& [name, v] : BASE::BuildSaveRecord())
      if (name == key) return JSON::decode(v.get<std::string>());
    return nullptr;
  }
  std::vector<Json> giftStats() const {
    std::vector<Json> out;
    // A call holds the function's name and then its arguments, whose second element is the object
    // of stat fields. The name is tested first, so that object is read for recordEvent calls only.
    for (const Json& call : page->callsTo("callFunc"))
      if (call[0] == "kq.recordEvent" && call[1][1].value("st1", "") == "gift") out.push_back(call[1]);
    return out;
  }
  static std::string text(const popup_gift& w, const char* name) { return w.child<TextField>(name)->text(); }

  RecordingPageBridge* page = nullptr;
};

TEST(GiftDraws, ShareResourceAndAmountFromTheThreeDraws) {
  struct Case {
    double r, r2, r3, capacity;
    int resource;
    double share;
    double amount;
  };
  // Worked through for the first row: 0.76 is above 0.75, so the share is 0.07 + 0.5 * 0.05 =
  // 0.095; a third draw of 0.0 picks resource 1; 1001 * 0.095 = 95.095 is cut to 95. In the lower
  // band the share is 0.02 + r2 * 0.02. The third draw splits into quarters, so 0.2499 is still
  // resource 1 and 0.25 is already resource 2.
  const Case cases[] = {
      // Above 75: 7 to 12 percent.
      {0.76, 0.5, 0.0, 1001, 1, 0.095, 95},
      {0.99, 0.99, 0.2499, 10000, 1, 0.1195, 1195},
      // 75 exactly is not above: 2 to 4 percent.
      {0.75, 0.5, 0.25, 1001, 2, 0.03, 30},
      {0.0, 0.0, 0.5, 1000, 3, 0.02, 20},
      // Cut, not rounded: 39.9 gives 39.
      {0.1, 0.5, 0.999, 1330, 4, 0.03, 39},
      // No capacity: nothing.
      {0.9, 0.5, 0.6, 0, 3, 0.095, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.r) + " " + std::to_string(c.r2) + " " + std::to_string(c.r3));
    const GIFTS::GiftDraw d = GIFTS::drawGift(c.r, c.r2, c.r3, c.capacity);
    EXPECT_EQ(d.resource, c.resource);
    // The share is compared with a tolerance because it is a floating-point sum; the amount has
    // been cut to a whole number and can be compared exactly.
    EXPECT_NEAR(d.share, c.share, 1e-12);
    EXPECT_EQ(d.amount, c.amount);
  }
}

TEST(GiftDraws, PointsAreOnePercentOfTheUpperBoundCutAndCapped) {
  // 9999999 gives 99999.99, cut to 99999, just below the cap. 25000000 would give 250000 and is
  // held at 100000.
  const std::pair<double, double> cases[] = {
      {900, 9}, {999, 9}, {9999999, 99999}, {10000000, 100000}, {25000000, 100000}, {0, 0}};
  for (auto [upper, points] : cases) EXPECT_EQ(GIFTS::rewardPoints(upper), points) << upper;
}

TEST_F(GiftsTest, AReceivedGiftDrawsFromTheSimulationStreamAndFundsTheYardWhenShown) {
  const double caps[] = {5000, 6000, 7000, 8000};
  for (int n = 1; n <= 4; ++n) give(n, 100, caps[n - 1]);
  resetRandomStreams(116);
  // A copy, so that drawing here does not advance the stream from which Process takes the same
  // three numbers.
  Random copy = simulationRandom();
  // Declarators are initialized from left to right, so the draws keep their order. As arguments of
  // one call their order would be unspecified.
  const double r = copy.nextDouble(), r2 = copy.nextDouble(), r3 = copy.nextDouble();
  // The resource depends on the third draw alone, so the inner call with capacity 0 finds it, and
  // the outer call then uses that resource's own capacity.
  const GIFTS::GiftDraw want = GIFTS::drawGift(r, r2, r3, caps[GIFTS::drawGift(r, r2, r3, 0).resource - 1]);
  ASSERT_GT(want.amount, 0);

  GIFTS::Process(Json::array({entry("g1", "Moss <b>")}));
  auto queued = waiting();
  ASSERT_EQ(queued.size(), 1u);
  EXPECT_EQ(queued[0]->currentFrame(), want.resource);
  EXPECT_EQ(text(*queued[0], "tA"), test::english("pop_gift_title", {{"v1", "Moss <b>"}})) << "the sender's name stays plain text";
  const std::string names[] = {test::english("#r_twigs#"), test::english("#r_pebbles#"), test::english("#r_putty#"), test::english("#r_goo#")};
  EXPECT_EQ(text(*queued[0], "tB"), GLOBAL::FormatNumber(want.amount) + " " + names[want.resource - 1]);
  EXPECT_EQ(BASE::_resources().get(want.resource), 100) << "nothing is granted while it waits";
  EXPECT_TRUE(GIFTS::_giftsAccepted().empty());

  auto shown = showNext();
  ASSERT_EQ(shown, queued[0]);
  EXPECT_EQ(BASE::_resources().get(want.resource), 100 + static_cast<std::int64_t>(want.amount));
  EXPECT_EQ(GIFTS::_giftsAccepted(), Json::array({"g1"}));
  EXPECT_EQ(saved("gifts"), Json::array({"g1"}));
  EXPECT_FALSE(BASE::saveSettled()) << "a save is asked for";
  const std::vector<Json> stats = giftStats();
  ASSERT_EQ(stats.size(), 1u);
  EXPECT_EQ(stats[0][1]["value"], static_cast<std::int64_t>(want.amount));
  // The share is reported as a whole percentage of the capacity, cut and not rounded: 149 of 5000
  // is 2.98 and goes out as 2.
  EXPECT_EQ(stats[0][1]["n2"], static_cast<std::int64_t>(std::trunc(100 / caps[want.resource - 1] * want.amount)));
}

TEST_F(GiftsTest, AnEmptyStorageGivesNothingAndAShareOfZero) {
  for (int n = 1; n <= 4; ++n) give(n, 0, 0);
  GIFTS::Process(Json::array({entry("g0")}));
  ASSERT_EQ(waiting().size(), 1u) << "still queued";
  auto shown = showNext();
  ASSERT_TRUE(shown);
  EXPECT_EQ(text(*shown, "tB").substr(0, 2), "0 ");
  // The id is acknowledged even though nothing was granted; otherwise the same news would come
  // with the next load.
  EXPECT_EQ(GIFTS::_giftsAccepted(), Json::array({"g0"}));
  const std::vector<Json> stats = giftStats();
  ASSERT_EQ(stats.size(), 1u);
  // A value of zero is left out of the event, so the test looks for a missing key and not for a 0.
  EXPECT_FALSE(stats[0][1].contains("value"));
  EXPECT_FALSE(stats[0][1].contains("n2")) << "100 / 0 x 0 is not a number and reports as 0";
}

TEST_F(GiftsTest, NothingIsQueuedBelowTutorialStage69) {
  for (int stage : {68, 69}) {
    SCOPED_TRACE(stage);
    POPUPS::Setup();
    TUTORIAL::_stage() = stage;
    GIFTS::Process(Json::array({entry("a")}));
    GIFTS::ProcessAcceptedGifts(Json::array({entry("b")}));
    GIFTS::ProcessAcceptedInvites(Json::array({entry("c")}));
    // One popup comes from each of the three lists, so stage 69 itself already passes the gate.
    EXPECT_EQ(POPUPS::QueueCount(GIFTS::kGroup), stage == 68 ? 0 : 3);
    EXPECT_EQ(POPUPS::QueueCount("now"), 0) << "never shown at once";
  }
}

TEST_F(GiftsTest, AcceptedGiftAndInviteOfOneIdGoUnderTheirOwnKeysInEverySave) {
  BASE::_basePoints() = 0;  // level 1: upper bound 900, so 9 points each
  ASSERT_EQ(BASE::BaseLevel().upper, 900);
  GIFTS::ProcessAcceptedGifts(Json::array({entry("7", "Fern")}));
  GIFTS::ProcessAcceptedInvites(Json::array({entry("7", "Fern")}));
  auto queued = waiting();
  ASSERT_EQ(queued.size(), 2u);
  EXPECT_EQ(text(*queued[0], "tB"), "9 " + test::english("#r_points#"));
  // The popup for an accepted gift hides its return button and also takes it out of mouse
  // handling; the one for an accepted invitation shows it.
  EXPECT_FALSE(queued[0]->bReturn()->visible());
  EXPECT_FALSE(queued[0]->bReturn()->mouseEnabled());
  EXPECT_TRUE(queued[1]->bReturn()->visible());

  showNext();
  EXPECT_EQ(GIFTS::_sentGiftsAccepted(), Json::array({"7"}));
  POPUPS::Next();
  // Next may already have brought the second popup up, so the group is shown again only if it has
  // not.
  if (POPUPS::currentWindow() != queued[1]) showNext();
  EXPECT_EQ(GIFTS::_sentInvitesAccepted(), Json::array({"7"}));
  // Two grants of 9 points each; both kinds also raise the same quest counter.
  EXPECT_EQ(BASE::_basePoints(), 18);
  EXPECT_EQ(QUESTS::counter("gift_accept"), 2);

  EXPECT_EQ(saved("sentgifts"), Json::array({"7"}));
  EXPECT_EQ(saved("sentinvites"), Json::array({"7"}));
  EXPECT_TRUE(saved("gifts").is_null()) << "no received gift was granted";
  // Every later save repeats them.
  EXPECT_EQ(saved("sentgifts"), Json::array({"7"}));
}

TEST_F(GiftsTest, ClickActionsCallThePageAndMoveTheQueueOn) {
  give(2, 0, 1001);
  GIFTS::Process(Json::array({Json::array({"g5", "Moss", "2001", ""})}));
  auto shown = showNext();
  ASSERT_TRUE(shown);
  // Cleared after the popup is shown, so that calls made by the grant do not mix with those of the
  // click.
  page->clearCalls();
  MouseEvent click(events::kClick);
  shown->bThanks()->dispatchEvent(click);
  const std::vector<Json> calls = page->callsTo("callFunc");
  ASSERT_FALSE(calls.empty());
  const Json& feed = calls.back();
  EXPECT_EQ(feed[0], "sendFeed");
  EXPECT_EQ(feed[1][0], "thanks");
  EXPECT_EQ(feed[1][4], "2001");
  // Only the first four characters are compared, because what follows them depends on the gift
  // drawn.
  EXPECT_EQ(feed[1][3].get<std::string>().substr(0, 4), "gift");
  EXPECT_NE(POPUPS::currentWindow(), shown) << "the popup closed";

  page->clearCalls();
  GIFTS::SendGift();
  // The whole list is compared, so any additional page call would fail the test.
  EXPECT_EQ(page->callsTo("callFunc"),
            std::vector<Json>{Json::array({"kq.showFeedDialog", Json::array({"gift", "callbackgift"})})});
}

}  // namespace
}  // namespace qf

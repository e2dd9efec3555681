/*
 * Checks how a building prices, starts, cancels, helps along and completes its upgrades and
 * fortifications, and what each step does to the purses, the worker queue and the message boxes.
 * Most tests restore a building with `standing`, call one of its methods and read the result back
 * from the global yard state, which the fixture sets up first. Expected amounts come mostly from
 * the live property table, where row index n is the cost of going from level n to n + 1. The last
 * group also points the game at a devserver and compares the update records that it logged.
 */
#include <algorithm>
#include <chrono>
#include <cmath>

#include "buildings/BFOUNDATION.hpp"
#include "platform/core/json.hpp"
#include "platform/core/settings.hpp"
#include "platform/net/http.hpp"
#include "progression/QUESTS.hpp"
#include "shell/LOGIN.hpp"
#include "support/devserver_process.hpp"
#include "support/game_roots.hpp"
#include "support/popups.hpp"
#include "support/wait_limit.hpp"
#include "ui/POPUPS.hpp"
#include "upgrade_fixture.hpp"

namespace qf {
namespace {

using catalogue::CostLevel;
using test::UpgradeTest;

// Fills the resources and the time of a row and leaves any other field of CostLevel at its
// default.
CostLevel costRow(int r1, int r2, int r3, int r4, int time) {
  CostLevel c;
  c.r1 = r1;
  c.r2 = r2;
  c.r3 = r3;
  c.r4 = r4;
  c.time = time;
  return c;
}

TEST(RowPrice, ResourcesAndTimeGiveTheRadudPrice) {
  struct Case {
    CostLevel row;
    int price;
  };
  // The rows of 301 and 300 seconds pin the free limit: five minutes of time alone cost nothing,
  // and one second more costs 1.
  const Case cases[] = {
      {costRow(750, 0, 0, 0, 15), 9},
      {costRow(1000, 0, 0, 0, 3600), 29},
      {costRow(600000, 600000, 0, 0, 259200), 571},
      {costRow(0, 0, 0, 0, 301), 1},
      {costRow(0, 0, 0, 0, 300), 0},
      {costRow(0, 0, 0, 999999, 0), 0},  // goo is not priced
  };
  for (const Case& c : cases)
    EXPECT_EQ(BFOUNDATION::rowPrice(c.row), c.price) << c.row.r1 << "/" << c.row.r4 << " " << c.row.time;
}

TEST_F(UpgradeTest, FinishNowPricesTheRunningJobFortificationFirst) {
  struct Case {
    int build, upgrade, fortify, price;
  };
  // A build of 7200 with a fortification of 3600 costs 20, the same as 3600 seconds alone, so the
  // fortify countdown is the one priced. Note that 301 seconds cost 2 here but 1 as a row price,
  // so the two prices are not interchangeable.
  const Case cases[] = {{0, 0, 0, 0},     {300, 0, 0, 0},      {301, 0, 0, 2},
                        {0, 3600, 0, 20}, {7200, 0, 3600, 20}, {0, 86400, 0, 262}};
  BFOUNDATION& b = standing(1, 1);
  for (const Case& c : cases) {
    b._countdownBuild.Set(c.build);
    b._countdownUpgrade.Set(c.upgrade);
    b._countdownFortify.Set(c.fortify);
    EXPECT_EQ(b.FinishNowCost(), c.price) << c.build << "/" << c.upgrade << "/" << c.fortify;
  }
}

TEST_F(UpgradeTest, CostObjectsAreTheNextRowOrEmpty) {
  BFOUNDATION& b = standing(1, 1);
  // A level 1 building pays row index 1 next; index 0 was its first construction.
  const CostLevel& next = row(1, 1);
  EXPECT_EQ(
      b.UpgradeCost(),
      (value::Json{{"time", next.time}, {"r1", next.r1}, {"r2", next.r2}, {"r3", next.r3}, {"r4", next.r4}}));
  EXPECT_EQ(b.InstantUpgradeCost(), BFOUNDATION::rowPrice(next));
  // Harvesters cannot be fortified.
  EXPECT_EQ(b.FortifyCost(), value::Json::object());

  // At the top level there is no next row, so the cost is an empty object, the price is 0 and a
  // start is refused with a message. The id is 3 because the first building already holds the
  // default id 2.
  BFOUNDATION& top = standing(1, record(1).levelCount(), 3);
  EXPECT_EQ(top.UpgradeCost(), value::Json::object());
  EXPECT_EQ(top.InstantUpgradeCost(), 0);
  EXPECT_FALSE(top.Upgrade());
  EXPECT_EQ(messages().back(), "base_uperr_fully");
}

TEST_F(UpgradeTest, InstantBuildPriceIsTheFirstRowOfTheType) {
  std::unique_ptr<BFOUNDATION> bare = createBuilding(1);
  EXPECT_EQ(bare->InstantBuildCost(), BFOUNDATION::rowPrice(row(1, 0)));
}

TEST_F(UpgradeTest, UpgradeChargesTheRowAndQueuesTheJob) {
  BFOUNDATION& b = standing(1, 1);
  // Helpers left over from an earlier job must be dropped when a new one starts, or those friends
  // would count as having helped already.
  b._helpList = {7, 8};
  const std::int64_t before = balance(2);
  ASSERT_TRUE(b.Upgrade());
  EXPECT_EQ(balance(2), before - row(1, 1).r2);
  EXPECT_EQ(b._countdownUpgrade.Get(), row(1, 1).time);
  EXPECT_TRUE(jobRunning(b));
  // Starting only queues the job. Both flags are still false at this point, which is why the
  // completion tests set them by hand before they tick.
  EXPECT_FALSE(b._hasWorker);
  EXPECT_FALSE(b._hasResources);
  EXPECT_TRUE(b._helpList.empty());
  // A second start while it runs changes nothing.
  b.UpgradeB();
  EXPECT_EQ(balance(2), before - row(1, 1).r2);
}

TEST_F(UpgradeTest, BuildTimeFactorShortensTheUpgrade) {
  GLOBAL::_buildTime() = 0.8;
  BFOUNDATION& b = standing(1, 2);
  ASSERT_TRUE(b.Upgrade());
  // The scaled time is cut to whole seconds, not rounded: 301 seconds at 0.8 would be 240.8 and
  // give 240.
  EXPECT_EQ(b._countdownUpgrade.Get(), static_cast<std::int64_t>(std::trunc(row(1, 2).time * 0.8)));
}

TEST_F(UpgradeTest, RefusalChargesNothingAndSaysWhy) {
  give(2, 10, 2000000);
  BFOUNDATION& b = standing(1, 1);
  EXPECT_FALSE(b.Upgrade());
  EXPECT_EQ(balance(2), 10);
  EXPECT_EQ(b._countdownUpgrade.Get(), 0);
  ASSERT_FALSE(messages().empty());
  // `rfind` with position 0 is a prefix test, so the text after the message key is left open.
  EXPECT_EQ(messages().back().rfind("base_uperr_resources", 0), 0u);

  // Outside build mode a refusal stays silent.
  GLOBAL::setMode("view");
  // The earlier refusal left its box on the layer, so silence is shown by an unchanged count and
  // not by an empty list.
  const std::size_t shown = messages().size();
  EXPECT_FALSE(b.Upgrade());
  EXPECT_EQ(messages().size(), shown);
}

TEST_F(UpgradeTest, NoFreeWorkerOffersTheWorkerWindow) {
  BFOUNDATION& first = standing(1, 1, 2);
  BFOUNDATION& second = standing(1, 1, 3);
  // The fixture provides a single worker, and this upgrade occupies it. The second building can
  // afford its row, so the missing worker is what stops it.
  ASSERT_TRUE(first.Upgrade());
  const std::int64_t before = balance(2);
  EXPECT_FALSE(second.Upgrade());
  EXPECT_EQ(balance(2), before);
  EXPECT_EQ(test::popupsOfArt("popup_noworker"), 1);
}

// The parameters are the balance at the time of the cancel, the cap, and the balance expected
// afterwards.
class CancelTest : public UpgradeTest, public ::testing::WithParamInterface<std::array<double, 3>> {};

// A cancel gives back the whole charge, but never past the cap.
TEST_P(CancelTest, RefundStopsAtTheCap) {
  const auto [balanceAtCancel, cap, expected] = GetParam();
  BFOUNDATION& b = standing(1, 1);
  ASSERT_TRUE(b.Upgrade());
  // Set after the charge was taken, so the refund is added to this balance and not to the one the
  // upgrade was paid from.
  give(2, balanceAtCancel, cap);
  b.UpgradeCancel();
  ASSERT_EQ(messages().back(), "msg_upgradecancelconfirm");
  // UpgradeCancel only asks; the refund and the removal of the job happen when the box's action
  // runs.
  lastBox()->Action();
  EXPECT_EQ(b._countdownUpgrade.Get(), 0);
  EXPECT_FALSE(jobRunning(b));
  EXPECT_EQ(balance(2), expected);
  EXPECT_EQ(b._lvl.Get(), 1);
  // A second cancel finds nothing running and refunds nothing.
  b.UpgradeCancelC();
  EXPECT_EQ(balance(2), expected);
}

// The refund is 1575. From 10000 that gives 11575; from 1999900 it would give 2001475, so the cap
// of 2000000 holds; a purse already at its cap gains nothing.
INSTANTIATE_TEST_SUITE_P(Refunds, CancelTest,
                         ::testing::Values(std::array<double, 3>{10000, 2000000, 11575},
                                           std::array<double, 3>{1999900, 2000000, 2000000},
                                           std::array<double, 3>{2000000, 2000000, 2000000}));

// Realm buildings standing in a surface yard are paid from, and refunded into, the realm purse.
TEST_F(UpgradeTest, RealmBuildingRefundsIntoTheRealmPurse) {
  BFOUNDATION& quake = standing(129, 1);
  ASSERT_TRUE(BASE::isAshdeepBuilding(129));
  // An empty purse makes the final balance equal to the refund, and the huge cap keeps it from
  // being cut.
  for (int n = 1; n <= 4; ++n) {
    BASE::_iresources().amount(n).Set(0);
    BASE::_iresources().cap(n) = 1e9;
  }
  const std::int64_t surface = balance(1);
  // Only the countdown is set and nothing was charged, so the amounts given back are worked out
  // from the row for the current level, not from a stored payment. UpgradeCancelC is called
  // directly and needs no confirmation.
  quake._countdownUpgrade.Set(100);
  quake.UpgradeCancelC();
  EXPECT_EQ(BASE::_iresources().amount(1).Get(), row(129, 1).r1);
  EXPECT_EQ(BASE::_iresources().amount(3).Get(), row(129, 1).r3);
  EXPECT_EQ(balance(1), surface);
}

TEST_F(UpgradeTest, CancelledFortificationRefundsTheFortifyRow) {
  BFOUNDATION& silo = standing(6, 4);
  // Taken before the charge, so the equalities at the end show a full refund.
  const std::int64_t r1 = balance(1), r2 = balance(2);
  ASSERT_TRUE(silo.Fortify());
  const CostLevel& f = record(6).fortify_costs->at(0);
  EXPECT_EQ(balance(1), r1 - f.r1);
  // The silo's own capacity now sets the caps; room enough for the refund.
  for (int n : {1, 2}) give(n, balance(n), 2000000);
  EXPECT_EQ(silo._countdownFortify.Get(), f.time);
  silo.FortifyCancel();
  ASSERT_EQ(messages().back(), "msg_fortifycancelconfirm");
  lastBox()->Action();
  EXPECT_EQ(silo._countdownFortify.Get(), 0);
  EXPECT_EQ(balance(1), r1);
  EXPECT_EQ(balance(2), r2);
}

TEST_F(UpgradeTest, CompletedUpgradeRaisesLevelHealthPointsAndCounters) {
  BFOUNDATION& b = standing(1, 1);
  ASSERT_TRUE(b.Upgrade());
  b._hasWorker = b._hasResources = true;
  QUESTS::Setup();  // restoring the yard already counted its levels
  // Read just before the tick, so the difference holds only what the completion adds.
  const double points = BASE::_basePoints();
  // One tick of the whole upgrade time is enough to complete the job; it need not be fed second by
  // second.
  b.Tick(row(1, 1).time);
  EXPECT_EQ(b._lvl.Get(), 2);
  EXPECT_EQ(b._hpLvl, 2);
  EXPECT_EQ(b.maxHealth(), record(1).hp->at(1));
  EXPECT_EQ(b.health(), b.maxHealth());
  // The points come from the row before the one just completed: the first construction.
  const CostLevel& c = row(1, 0);
  // The gain is a third of time plus resources, rounded down: a row of 750 r1 and 15 seconds would
  // give 765 / 3 = 255.
  EXPECT_EQ(BASE::_basePoints() - points, std::floor((c.time + c.r1 + c.r2 + c.r3 + c.r4) / 3.0));
  EXPECT_FALSE(jobRunning(b));
  EXPECT_EQ(QUESTS::counter("blvl"), 2);
  EXPECT_EQ(QUESTS::counter("brlvl"), 2);
  EXPECT_EQ(QUESTS::counter("b1lvl"), 2);
}

TEST_F(UpgradeTest, CompletedFortificationCountsItsOwnRow) {
  BFOUNDATION& silo = standing(6, 4);
  ASSERT_TRUE(silo.Fortify());
  const double points = BASE::_basePoints();
  silo._hasWorker = silo._hasResources = true;
  silo.Tick(silo._countdownFortify.Get());
  EXPECT_EQ(silo._fortification.Get(), 1);
  // A first fortification earns points from index 0, the row it was paid from, whereas an upgrade
  // earns them from the row before its own.
  const CostLevel& f = record(6).fortify_costs->at(0);
  EXPECT_EQ(BASE::_basePoints() - points, std::floor((f.time + f.r1 + f.r2 + f.r3 + f.r4) / 3.0));
  EXPECT_FALSE(jobRunning(silo));
}

TEST_F(UpgradeTest, HelpTakesFivePercentOfTheRunningCountdown) {
  struct Case {
    int countdown, off;
  };
  // One twentieth in whole numbers: 86400 / 20 = 4320, 20 / 20 = 1, and 19 / 20 = 0. Help that
  // takes off nothing still succeeds, is thanked and is recorded.
  const Case cases[] = {{86400, 4320}, {19, 0}, {20, 1}};
  LOGIN::_playerID() = 55;
  std::uint32_t id = 2;
  for (const Case& c : cases) {
    // Each case needs a fresh building, since player 55 would be refused as a repeat on one that
    // they had already helped.
    BFOUNDATION& b = standing(1, 1, id++);
    b._countdownUpgrade.Set(c.countdown);
    EXPECT_TRUE(b.Help());
    EXPECT_EQ(b._countdownUpgrade.Get(), c.countdown - c.off) << c.countdown;
    EXPECT_EQ(b._helpList, (std::vector<std::int64_t>{55}));
    EXPECT_EQ(messages().back(), "base_thankupgrade") << c.countdown;
  }
}

TEST_F(UpgradeTest, HelpIsRefusedToTheSixthFriendAndToARepeat) {
  BFOUNDATION& b = standing(1, 1);
  b._countdownBuild.Set(10000);
  LOGIN::_playerID() = 9;
  // Five helpers fill the list, and player 9 is not among them, so the limit alone causes this
  // refusal. The shorter list below has room but contains 9, which isolates the repeat rule.
  b._helpList = {1, 2, 3, 4, 5};
  EXPECT_FALSE(b.Help());
  EXPECT_EQ(messages().back(), "base_5alreadyhelped");
  b._helpList = {1, 9};
  EXPECT_FALSE(b.Help());
  EXPECT_EQ(messages().back(), "base_alreadyhelped");
  EXPECT_EQ(b._countdownBuild.Get(), 10000);
  // Nothing running: nothing to help, nothing refused.
  BFOUNDATION& idle = standing(1, 1, 3);
  EXPECT_TRUE(idle.Help());
  EXPECT_TRUE(idle._helpList.empty());
}

TEST_F(UpgradeTest, InstantUpgradeChargesRadudNotResources) {
  BFOUNDATION& b = standing(1, 1);
  const int price = b.InstantUpgradeCost();
  ASSERT_GT(price, 0);
  // Exactly the price, so the test also shows that a balance equal to the cost is enough.
  BASE::_credits().Set(price);
  const std::int64_t r2 = balance(2);
  ASSERT_TRUE(b.DoInstantUpgrade());
  EXPECT_EQ(b._lvl.Get(), 2);
  EXPECT_EQ(balance(2), r2);
  ASSERT_TRUE(purchase());
  EXPECT_EQ(purchase()->itemCode, "IU");
  // The quantity carries the Radud price, not a count of one upgrade.
  EXPECT_EQ(purchase()->quantity, price);
  EXPECT_EQ(purchase()->source, "upgrade");
}

TEST_F(UpgradeTest, FreeInstantUpgradeRecordsNoPurchase) {
  // `record` refers into the live table, so this assignment changes the row the building is priced
  // from. 300 seconds without resources is the largest time that is still free.
  CostLevel& next = record(1).costs->at(1);
  next = costRow(0, 0, 0, 0, 300);
  BFOUNDATION& b = standing(1, 1);
  ASSERT_EQ(b.InstantUpgradeCost(), 0);
  ASSERT_TRUE(b.DoInstantUpgrade());
  EXPECT_EQ(b._lvl.Get(), 2);
  EXPECT_FALSE(purchase());
}

TEST_F(UpgradeTest, InstantUpgradeWithoutEnoughRadudChangesNothing) {
  BFOUNDATION& b = standing(1, 1);
  // One short of the price, the closest balance that must be refused.
  BASE::_credits().Set(b.InstantUpgradeCost() - 1);
  EXPECT_FALSE(b.DoInstantUpgrade());
  EXPECT_EQ(b._lvl.Get(), 1);
  EXPECT_EQ(test::popupsOfArt("popup_noradud"), 1);
  EXPECT_FALSE(purchase());
}

// A purchase the yard refuses (another one is still pending) must not give the level away.
TEST_F(UpgradeTest, RefusedPurchaseDoesNotFinish) {
  BFOUNDATION& b = standing(1, 1);
  BFOUNDATION& silo = standing(6, 4, 3);
  // Plenty for both attempts, so a lack of Radud cannot be the reason they fail.
  BASE::_credits().Set(100000);
  BASE::_pendingPurchase() = PendingPurchase{"SP4", 5, 1, "speedup", false};
  EXPECT_FALSE(b.DoInstantUpgrade());
  EXPECT_EQ(b._lvl.Get(), 1);
  EXPECT_FALSE(silo.DoInstantFortify());
  EXPECT_EQ(silo._fortification.Get(), 0);
  // The waiting purchase must survive both attempts and not be overwritten by either.
  EXPECT_EQ(purchase()->itemCode, "SP4");
}

TEST_F(UpgradeTest, InstantFortifyRecordsItsPurchase) {
  BFOUNDATION& silo = standing(6, 4);
  const int price = silo.InstantFortifyCost();
  BASE::_credits().Set(price);
  ASSERT_TRUE(silo.DoInstantFortify());
  EXPECT_EQ(silo._fortification.Get(), 1);
  ASSERT_TRUE(purchase());
  EXPECT_EQ(purchase()->itemCode, "IF");
  EXPECT_EQ(purchase()->source, "fortify");
}

TEST_F(UpgradeTest, InvitePromptComesOncePerRunForUpgradesOverTwoHours) {
  GLOBAL::_canInvite() = true;
  // Three upgrades run side by side below, and each one needs its own worker.
  QUEUE::Spawn(2);
  auto prompts = [] {
    int n = 0;
    for (const std::string& m : messages()) n += m == "pop_helpme";
    return n;
  };
  // Fixes the boundary: exactly 7200 seconds brings no prompt, so the limit must be exceeded.
  // Level 5 uses the next row and goes past it.
  ASSERT_EQ(row(1, 4).time, 7200);
  ASSERT_TRUE(standing(1, 4, 2).Upgrade());
  EXPECT_EQ(prompts(), 0);
  ASSERT_TRUE(standing(1, 5, 3).Upgrade());
  EXPECT_EQ(prompts(), 1);
  ASSERT_TRUE(standing(1, 5, 4).Upgrade());
  EXPECT_EQ(prompts(), 1);
}

TEST_F(UpgradeTest, TowerStartingAnUpgradeIsSelectedAndSaysItIsInactive) {
  BFOUNDATION& tower = standing(20, 1);
  ASSERT_EQ(tower._class, "tower");
  ASSERT_TRUE(tower.Upgrade());
  EXPECT_EQ(GLOBAL::_selectedBuilding(), &tower);
  EXPECT_EQ(messages().back(), "msg_inactiveupgrade");
}

// Update records reach the devserver's "saveupdate".
class AnnounceTest : public UpgradeTest {
 protected:
  void SetUp() override {
    UpgradeTest::SetUp();
    qf::test::pointGameAtServer(server);
    // With no friends nothing is announced, so the other tests in this group depend on this value.
    GLOBAL::_friendCount() = 1;
    // A second worker lets two jobs run at the same time.
    QUEUE::Spawn(1);
  }
  // The records posted so far, each without its timestamp: [code, id, ...].
  value::Json records() {
    value::Json out = value::Json::array();
    for (const auto& e : server.log()) {
      if (e["path"] != "/base/saveupdate") continue;
      for (const auto& f : e["form"])
        if (f["name"] == "data")
          for (value::Json r : json::decode(f["value"].get<std::string>())) {
            // Drops the leading timestamp, which differs from run to run: [time, "BU", 3] becomes
            // ["BU", 3].
            r.erase(0);
            out.push_back(r);
          }
    }
    return out;
  }
  // Waits until `count` records arrived, then a little longer for any stray one.
  value::Json awaitRecords(std::size_t count) {
    // One deadline covers both loops, so a missing record ends in a failed comparison and not in
    // an endless wait.
    auto until = qf::test::waitLimit(std::chrono::seconds(4));
    while (records().size() < count && std::chrono::steady_clock::now() < until)
      GameContext::current().http().poll(std::chrono::milliseconds(5));
    // Requests still under way may carry unexpected records, so they are finished before the
    // result is read. With a count of 0 the first loop ends at once and this one does all the
    // waiting.
    while (GameContext::current().http().pending() > 0 && std::chrono::steady_clock::now() < until)
      GameContext::current().http().poll(std::chrono::milliseconds(5));
    return records();
  }
  test::DevServer server;
};

TEST_F(AnnounceTest, OnlyUpgradesAndFortificationsLongerThanAnHourAreAnnounced) {
  // The two rows sit on either side of the limit: 3600 seconds stays silent and 3601 is announced.
  // Index 1 serves the level 1 building and index 2 the level 2 one.
  record(1).costs->at(1).time = 3600;
  record(1).costs->at(2).time = 3601;
  BFOUNDATION& hour = standing(1, 1, 2);
  BFOUNDATION& longer = standing(1, 2, 3);
  ASSERT_TRUE(hour.Upgrade());
  ASSERT_TRUE(longer.Upgrade());
  EXPECT_EQ(awaitRecords(1), json::decode(R"([["BU",3]])"));
}

TEST_F(AnnounceTest, LongFortificationIsAnnounced) {
  BFOUNDATION& silo = standing(6, 4, 4);
  ASSERT_GT(record(6).fortify_costs->at(0).time, 3600);
  ASSERT_TRUE(silo.Fortify());
  EXPECT_EQ(awaitRecords(1), json::decode(R"([["BF",4]])"));
}

TEST_F(AnnounceTest, CancelIsAnnouncedEvenForAShortUpgrade) {
  BFOUNDATION& b = standing(1, 1, 2);
  ASSERT_TRUE(b.Upgrade());
  // Shows that the start itself was too short to be announced, so only its cancel is expected,
  // while the silo sends both its start and its cancel.
  ASSERT_LE(b._countdownUpgrade.Get(), 3600);
  b.UpgradeCancelB();
  BFOUNDATION& silo = standing(6, 4, 3);
  ASSERT_TRUE(silo.Fortify());
  silo.FortifyCancelB();
  // Each record travels on its own request, so they may arrive in any order.
  std::vector<std::string> got;
  for (const auto& r : awaitRecords(3)) got.push_back(r.dump());
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, (std::vector<std::string>{R"(["BF",3])", R"(["BFC",3])", R"(["BUC",2])"}));
}

TEST_F(AnnounceTest, OwnerWithoutFriendsAnnouncesNothing) {
  GLOBAL::_friendCount() = 0;
  // Long enough to be announced if the owner had a friend, so the empty result comes from the
  // friend count.
  record(1).costs->at(1).time = 7200;
  BFOUNDATION& b = standing(1, 1, 2);
  ASSERT_TRUE(b.Upgrade());
  b.UpgradeCancelB();
  EXPECT_EQ(awaitRecords(0), value::Json::array());
}

}  // namespace
}  // namespace qf

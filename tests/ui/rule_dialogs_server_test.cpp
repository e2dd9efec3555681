// The rule dialogs of a real yard load against the devserver: the map room's upgrade offer
// at the opening of a main yard with a level-6 town hall and a map room on the first world
// map, what its buttons do, and the saved state the next loads read back.
#include <gtest/gtest.h>

#include <string>

#include "support/popups.hpp"
#include "app/game_fixture.hpp"
#include "buildings/BFOUNDATION.hpp"
#include "platform/display/sprite.hpp"
#include "progression/TUTORIAL.hpp"
#include "support/emergence_over.hpp"
#include "shell/KEYS.hpp"
#include "ui/markup.hpp"
#include "ui/Button.hpp"
#include "ui/NewPopupSystem.hpp"
#include "ui/POPUPS.hpp"
#include "platform/text/text_field.hpp"
#include "ui/PopupMigrate.hpp"

namespace qf::test {
namespace {

constexpr const char* kOffer = "mr2_reminder2";
constexpr std::int64_t kStart = 1'700'000'000;
// 5 * 86400 seconds.
constexpr std::int64_t kFiveDays = 432000;
// The upgrade takes 1,000,000 of the first resource, so 500,000 of it is left after the click.
constexpr std::int64_t kPlenty = 1'500'000;  // more than the map room's upgrade costs

struct RuleDialogsServer : GameFixture {
  // The main yard: town hall 6, map room 1, and silos that hold the upgrade's price.
  static Json yard(std::int64_t now, Json stats = Json::object(), int townHallLevel = 6) {
    // Type 14 is the town hall, whose level the caller picks, 11 the map room at level 1, and 6
    // the two silos. The silos are level 9 so that the yard can hold kPlenty of each resource.
    Json buildings{{"0", {{"id", 0}, {"t", 14}, {"X", -70}, {"Y", 0}, {"l", townHallLevel}}},
                   {"1", {{"id", 1}, {"t", 11}, {"X", 120}, {"Y", 0}, {"l", 1}}},
                   {"2", {{"id", 2}, {"t", 6}, {"X", -70}, {"Y", 200}, {"l", 9}}},
                   {"3", {{"id", 3}, {"t", 6}, {"X", 120}, {"Y", 200}, {"l", 9}}}};
    Json resources = Json::object();
    for (int r = 1; r <= 4; ++r) resources["r" + std::to_string(r)] = kPlenty;
    // The portal's emergence is over, so its windows do not queue before the offer.
    if (!stats.contains("other")) stats["other"] = emergenceOverStats();
    return Json{{"savetime", now}, {"buildingdata", buildings}, {"resources", resources}, {"stats", stats}};
  }

  DevServer::Player openWith(const Json& record) {
    DevServer& server = serve();
    // Set before the yard is seeded and the game starts, so that the server's time agrees with the
    // record's savetime, which the tests also take from kStart.
    server.setClock(kStart);
    const DevServer::Player player = server.addPlayer("mapper");
    // Seeds the player at the tutorial's last stage, so that the tutorial does not stand in the
    // way of the opening.
    server.seedPlayer(player.id, std::nullopt, TUTORIAL::_endstage);
    server.seedYard(player.id, 0, record.dump());
    runTimers();
    start(settingsFor(server, player.token));
    // An EXPECT, because ASSERT cannot be used in a function that returns a value. A load that
    // fails shows up again in the caller's first ASSERT.
    EXPECT_TRUE(runUntil(opened, 20000));
    return player;
  }
  static bool opened() { return GAME::_firstLoadComplete() && yardOpen(); }
  void reload() {
    ASSERT_TRUE(BASE::LoadBase());
    ASSERT_TRUE(runUntil(yardOpen, 20000));
  }
  // Saves now and waits until the devserver has it.
  void saved() {
    // Lets a save already under way finish first, so that the wait below is for the save started
    // here.
    ASSERT_TRUE(runUntil(BASE::saveSettled, 10000));
    BASE::Save();
    ASSERT_TRUE(
        runUntil([] { return BASE::saveSettled() && GameContext::current().http().pending() == 0; }, 10000));
  }
  // The offer on this yard's screen.
  static std::shared_ptr<PopupMigrate> offer() {
    std::shared_ptr<PopupMigrate> w = PopupMigrate::current();
    // A current window counts only while it sits on the present windows layer. One left from an
    // earlier load gives null, as if there were no offer.
    return w && w->parent() == GLOBAL::_layerWindows().get() ? w : nullptr;
  }
  Json storedPopupData(const DevServer::Player& who) {
    // Reads the value from the yard reply that a load would get, so the tests check what the
    // server kept and not the client's memory.
    return ownYardReply(*server_, who)["stats"]["popupdata"];
  }
};

TEST_F(RuleDialogsServer, TheOfferShowsOnceAtOpeningAndItsResourceButtonUpgradesAndConfirms) {
  const DevServer::Player player = openWith(yard(kStart));
  ASSERT_TRUE(offer()) << "no offer at opening";
  // Taken while the offer is up, to compare with the "shown" time that the server stores later.
  const std::int64_t shownAt = GLOBAL::Timestamp();
  EXPECT_TRUE(NewPopupSystem::dialogShowing());
  BFOUNDATION* room = GLOBAL::_bMap();
  ASSERT_TRUE(room);
  EXPECT_FALSE(room->isUpgrading());

  click(offer()->bResources());
  EXPECT_FALSE(offer());
  EXPECT_FALSE(NewPopupSystem::dialogShowing());
  EXPECT_TRUE(room->isUpgrading()) << "the upgrade did not start";
  // 1,500,000 - 1,000,000 = 500,000: the resource button pays the normal price and starts a timed
  // upgrade.
  EXPECT_EQ(BASE::_resources().get(1), kPlenty - 1'000'000);
  EXPECT_EQ(NewPopupSystem::instance().state(kOffer)->count, 1);
  // The map room's own speed-up prompt that the upgrade pushed is shown, not closed by the
  // offer's end.
  EXPECT_TRUE(POPUPS::currentWindow());
  saved();
  const Json stored = storedPopupData(player);
  EXPECT_EQ(stored["popupStates"][kOffer]["count"], 1) << stored.dump();
  EXPECT_EQ(stored["popupStates"][kOffer]["shown"], shownAt) << stored.dump();

  reload();
  // A confirmed dialog has count 1, and Setup builds no requirement set for it. The offer is
  // therefore out for good, not just held back by the five days.
  EXPECT_TRUE(NewPopupSystem::instance().requirements().empty()) << "a set was built for the confirmed offer";
  EXPECT_FALSE(offer());
  EXPECT_EQ(NewPopupSystem::instance().state(kOffer)->count, 1);
}

// The resource panel: the next level's cost, red only where the yard holds less.
TEST_F(RuleDialogsServer, TheOfferShowsTheCostRedOnlyForTheResourcesTheYardLacks) {
  Json record = yard(kStart);
  // The only resource the yard lacks; the other three stay at kPlenty.
  record["resources"]["r2"] = 0;
  openWith(record);
  ASSERT_TRUE(offer());
  const BFOUNDATION* room = GLOBAL::_bMap();
  ASSERT_TRUE(room);
  const Json cost = room->UpgradeCost();
  int red = 0;
  for (int i = 1; i <= 4; ++i) {
    const std::string r = "r" + std::to_string(i);
    const auto value = offer()->path<TextField>("mcResources.mcR" + std::to_string(i) + ".tValue");
    EXPECT_EQ(value->text(), GLOBAL::FormatNumber(cost[r].get<double>())) << r;
    // Strictly less, so holding exactly the cost is not a lack and must not turn red.
    const bool lacks = static_cast<double>(BASE::_resources().get(i)) < cost[r].get<double>();
    EXPECT_EQ(value->htmlText().find(kShortOfColour) != std::string::npos, lacks) << r;
    red += lacks;
  }
  // Guards the loop against a vacuous pass: if r2 costs anything, exactly one cell is red. If it
  // costs nothing, a stock of 0 is enough and none is.
  EXPECT_EQ(red, cost["r2"].get<double>() > 0 ? 1 : 0);
  EXPECT_EQ(offer()->path<TextField>("mcResources.mcTime.tValue")->text(),
            GLOBAL::ToTime(cost["time"].get<double>(), true));
}

TEST_F(RuleDialogsServer, TheRadudButtonUpgradesAtOnce) {
  Json record = yard(kStart);
  record["credits"] = 100000;
  const DevServer::Player player = openWith(record);
  ASSERT_TRUE(offer());
  BFOUNDATION* room = GLOBAL::_bMap();
  ASSERT_TRUE(room);
  // Read before the click, since the click raises the room's level and the price with it. The
  // label and the credits are both checked against this value.
  const int price = room->InstantUpgradeCost();
  ASSERT_GT(price, 0);
  EXPECT_EQ(offer()->bInstant()->label(), KEYS::Get("btn_useradud", Json{{"v1", price}}));
  click(offer()->bInstant());
  EXPECT_FALSE(offer());
  // Level 2 straight after the click, unlike the resource button, which only starts the upgrade.
  EXPECT_EQ(room->_lvl.Get(), 2);
  EXPECT_EQ(NewPopupSystem::instance().state(kOffer)->count, 1);
  saved();
  EXPECT_EQ(ownYardReply(*server_, player)["credits"], 100000 - price);
}

TEST_F(RuleDialogsServer, AnIgnoredOfferComesBackOnlyFiveDaysAfterItShowed) {
  const DevServer::Player player = openWith(yard(kStart));
  ASSERT_TRUE(offer());
  const std::int64_t shownAt = GLOBAL::Timestamp();
  // Ends the offer without confirming it: the count stays 0, and only the time it was shown holds
  // it back.
  NewPopupSystem::instance().IgnoreDialog(kOffer);
  EXPECT_FALSE(NewPopupSystem::dialogShowing());
  saved();
  const Json stored = storedPopupData(player);
  EXPECT_EQ(stored["popupStates"][kOffer], (Json{{"count", 0}, {"shown", shownAt}})) << stored.dump();

  // One second short of the five days. The set is built, as the dialog is unconfirmed, but its
  // time requirement fails. Nothing shows, so the stored time stays and the next reload can use
  // the same starting point.
  server_->setClock(shownAt + kFiveDays - 1);
  reload();
  EXPECT_EQ(NewPopupSystem::instance().requirements().size(), 1u) << "ignored: still eligible";
  EXPECT_FALSE(offer()) << "shown again too soon";

  server_->setClock(shownAt + kFiveDays);
  reload();
  EXPECT_TRUE(offer()) << "not shown again after five days";
}

TEST_F(RuleDialogsServer, AStateOfAnUndefinedDialogIsNotSavedBack) {
  const Json old{{"count", 3}, {"shown", 12}};
  const Json stats{{"popupdata", Json{{"popupStates", Json{{"old_reminder", old}}}, {"lastDialog", 12}}}};
  const DevServer::Player player = openWith(yard(kStart, stats));
  saved();
  const Json stored = storedPopupData(player);
  EXPECT_FALSE(stored["popupStates"].contains("old_reminder")) << stored.dump();
  // Makes sure that states were saved at all; an empty value would also lack the old id.
  EXPECT_TRUE(stored["popupStates"].contains(kOffer)) << "the offer showed: " << stored.dump();
}

TEST_F(RuleDialogsServer, NothingShowsOverAQueuedWindow) {
  Json record = yard(kStart);
  // Everything else still qualifies for the offer, so the queued window is the only reason left
  // for it not to show.
  record["buildingdata"]["2"]["hp"] = 100;  // a damaged silo: its window is queued first
  openWith(record);
  EXPECT_TRUE(POPUPS::_open());
  EXPECT_FALSE(offer());
  EXPECT_FALSE(NewPopupSystem::dialogShowing());
}

TEST_F(RuleDialogsServer, NothingShowsInViewMode) {
  DevServer& server = serve();
  server.setClock(kStart);
  const DevServer::Player other = server.addPlayer("neighbour");
  server.seedYard(other.id, 0, yard(kStart).dump());
  // Town hall 2 keeps the offer away at home, so a window seen later could come only from the
  // neighbour's yard, which has the town hall and map room that the offer wants.
  const DevServer::Player player = openWith(yard(kStart, Json::object(), 2));
  ASSERT_FALSE(offer()) << "town hall 2 at home";
  ASSERT_TRUE(BASE::LoadBase("", static_cast<double>(other.id), 0, "view"));
  ASSERT_TRUE(runUntil(yardOpen, 20000));
  ASSERT_EQ(GLOBAL::mode(), "view");
  // The viewed yard does have a map room, so its absence cannot be what keeps the offer away.
  ASSERT_TRUE(GLOBAL::_bMap());
  EXPECT_FALSE(offer());
  EXPECT_FALSE(NewPopupSystem::dialogShowing());
  (void)player;
}

TEST_F(RuleDialogsServer, APushWhileTheOfferShowsWaitsAndConfirmingShowsIt) {
  openWith(yard(kStart));
  ASSERT_TRUE(offer());
  // With a window already open the push would wait anyway, and the test would say nothing about
  // the offer.
  ASSERT_FALSE(POPUPS::_open());
  auto late = test::drawnWindow();
  POPUPS::Push(late);
  EXPECT_FALSE(POPUPS::currentWindow()) << "shown over the offer";
  click(offer()->closeButton());
  EXPECT_FALSE(offer());
  // Ending the offer moves the queue on in the same call, without a Next.
  EXPECT_EQ(POPUPS::currentWindow(), late);
  EXPECT_EQ(NewPopupSystem::instance().state(kOffer)->count, 1) << "the close confirms too";
}

}  // namespace
}  // namespace qf::test

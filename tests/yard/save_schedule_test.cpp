// Save scheduling against the devserver: the debounce of the one-second clock, the attack
// delays, purchases and the deltas a failed save carries again.
#include <chrono>
#include <functional>

#include "ai/ATTACK.hpp"
#include "buildings/BFOUNDATION.hpp"
#include "buildings/autobanking/AutoBankManager.hpp"
#include "platform/core/settings.hpp"
#include "platform/net/http.hpp"
#include "shell/JSON.hpp"
#include "shell/managers/InstanceManager.hpp"
#include "support/devserver_process.hpp"
#include "support/game_roots.hpp"
#include "support/wait_limit.hpp"
#include "yard/BASE.hpp"
#include "yard_server_fixture.hpp"

namespace qf {
namespace {

using Json = qf::json::Json;

// Logged in before anything saves, as the client always is.
class SaveTest : public test::YardServerTest {
 protected:

  // Posts of "save" the server has seen, forms as {name: value}.
  Json saves() { return qf::test::postedForms(server, "/base/save"); }
  // Lets the request in flight finish (reply or failure).
  static bool settle() {
    auto until = qf::test::waitLimit(std::chrono::seconds(4));
    while (std::chrono::steady_clock::now() < until) {
      GameContext::current().http().poll(std::chrono::milliseconds(5));
      if (!BASE::_saving()) return true;
    }
    return false;
  }
  // One game second through the hub's clock; true when it posted a save.
  bool tick() {
    const int before = postedSaves;
    GLOBAL::Tick();
    if (BASE::_saving()) {
      ++postedSaves;
      EXPECT_TRUE(settle());
    }
    return postedSaves > before;
  }
  // The tick (1-based) on which the first save went out, asking for one on each of the
  // first `requests` ticks; 0 when none went out in `limit` ticks.
  int firstSaveTick(int requests, int limit) {
    BASE::Save();
    for (int i = 1; i <= limit; ++i) {
      if (i < requests) BASE::Save();
      if (tick()) return i;
    }
    return 0;
  }

  int postedSaves = 0;
};

TEST_F(SaveTest, ASaveGoesOutOnTheSecondTickAfterItWasAskedFor) {
  BASE::Save();
  EXPECT_FALSE(tick());
  EXPECT_TRUE(saves().empty());
  EXPECT_TRUE(tick());
  const Json posted = saves();
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0]["baseid"], "0");
  EXPECT_EQ(posted[0]["clienttime"], std::to_string(GLOBAL::t()));
  EXPECT_TRUE(BASE::saveSettled());
  EXPECT_EQ(BASE::_lastSaveID(), 1);  // the reply's save id
  EXPECT_EQ(BASE::_lastSaved(), GLOBAL::t());
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(tick());  // nothing further is due
}

TEST_F(SaveTest, FurtherRequestsEachSecondDeferTheSave) {
  EXPECT_EQ(firstSaveTick(4, 10), 4);  // the last request just before tick 3, sent two seconds later
}

// A building still standing: an attack with monsters left to fling goes on.
struct StandingBuilding : BFOUNDATION {
  StandingBuilding() {
    maxHealth = 100;
    health = 100;
    InstanceManager::addInstance(*this);
  }
  ~StandingBuilding() override { InstanceManager::removeInstance(*this); }
};

TEST_F(SaveTest, AttackModesWaitForAPauseOrTheLongestGap) {
  StandingBuilding target;
  struct Case {
    const char* mode;
    int requests;
    int expected;
  };
  const Case cases[] = {
      {"attack", 1, 5},                          // paused for more than 4 seconds
      {"attack", 30, 16},                        // more than 15 seconds since the last completed save
      {"wmattack", 1, 5}, {"wmattack", 30, 21},  // 20 in the raid mode
      {"build", 30, 0},                          // outside attacks only the pause counts
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + " " + std::to_string(c.requests));
    BASE::Setup();
    GLOBAL::setMode(c.mode);
    GLOBAL::_loadmode() = c.mode;
    BASE::_lastSaved() = GLOBAL::t();
    ATTACK::_countdown() = 300;
    ATTACK::_curCreaturesAvailable() = Json{{"C1", 5}};
    EXPECT_EQ(firstSaveTick(c.requests, 25), c.expected);
  }
}

TEST_F(SaveTest, SavesAreDroppedInViewModeAndWhileLoading) {
  GLOBAL::setMode("view");
  BASE::Save();
  EXPECT_FALSE(BASE::SaveB());
  EXPECT_TRUE(BASE::saveSettled());
  GLOBAL::setMode("build");
  BASE::_loading() = true;
  BASE::Save(0, false, true);
  EXPECT_TRUE(BASE::saveSettled());
  EXPECT_TRUE(saves().empty());
}

TEST_F(SaveTest, APurchaseGoesOutAtOnceAndOnlyOneMayWait) {
  // The server takes no purchase above the yard's Radud.
  server.control("yard", {{"userid", std::to_string(owner.id)}, {"record", R"({"credits":100})"}});
  EXPECT_FALSE(BASE::Purchase("IB", 0, "building"));
  EXPECT_TRUE(BASE::saveSettled());

  // (An item the server sells at 25: a building road's code would need the change it pays for.)
  server.control("storeitem", {{"code", "SAVETEST"}, {"record", R"({"c":[25],"t":"SAVETEST","d":""})"}});
  EXPECT_TRUE(BASE::Purchase("SAVETEST", 1, "store"));
  EXPECT_FALSE(BASE::_pendingPurchase());  // taken into the record at once
  ASSERT_TRUE(settle());
  Json posted = saves();
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(JSON::decode(posted[0]["purchase"].get<std::string>()), Json::array({"SAVETEST", 1}));

  // A purchase while a save is on the wire waits for the next tick after the reply.
  BASE::Save(0, false, true);
  ASSERT_TRUE(BASE::_saving());
  EXPECT_TRUE(BASE::Purchase("SPX", 1, "store", true));
  EXPECT_TRUE(BASE::_pendingPurchase());
  EXPECT_TRUE(BASE::Purchase("IU", 3, "upgrade") == false);  // a second one halts the game
  EXPECT_TRUE(GLOBAL::_halt());
  ASSERT_TRUE(settle());
}

TEST_F(SaveTest, ANegativeQuantityHaltsWithTheReloadBox) {
  EXPECT_FALSE(BASE::Purchase("IB", -5, "building"));
  EXPECT_TRUE(GLOBAL::_halt());
  EXPECT_FALSE(BASE::_pendingPurchase());
}

TEST_F(SaveTest, AFailedSaveCarriesItsDeltasAgainWithTheNewOnes) {
  give(1, 1000, 10000);
  BASE::Charge(1, 100);
  BASE::Charge(1, 50);
  BASE::Fund(1, 30, false, nullptr, false, false);
  EXPECT_EQ(BASE::_deltaResources().get(1), -120);

  server.inject("base/save", {.drop = true, .count = 1});
  BASE::Save(0, false, true);
  EXPECT_EQ(BASE::_savedDeltaResources().get(1), -120);
  EXPECT_EQ(BASE::_deltaResources().get(1), 0);
  ASSERT_TRUE(settle());
  EXPECT_EQ(BASE::_saveErrors(), 1);
  EXPECT_FALSE(BASE::saveSettled());  // due again

  BASE::Fund(1, 10, false, nullptr, false, false);
  EXPECT_FALSE(tick());  // the retry waits for the delay like any due save
  EXPECT_TRUE(tick());
  const Json posted = saves();
  ASSERT_EQ(posted.size(), 2u);
  const Json carried = JSON::decode(posted[1]["resources"].get<std::string>());
  EXPECT_EQ(carried["r1"], -110);
  EXPECT_EQ(carried["r1max"], 10000);
  EXPECT_EQ(BASE::_savedDeltaResources().get(1), 0);  // confirmed
  EXPECT_EQ(BASE::_saveErrors(), 0);
}

TEST_F(SaveTest, TheFifthFailureInARowHalts) {
  server.inject("base/save", {.drop = true});
  for (int i = 1; i <= 5; ++i) {
    BASE::Save(0, false, true);
    ASSERT_TRUE(settle());
    EXPECT_EQ(GLOBAL::_halt(), i == 5) << i;
  }
}

TEST_F(SaveTest, WithSavingSwitchedOffNothingIsPosted) {
  GLOBAL::_save() = false;
  BASE::_pendingPurchase() = PendingPurchase{"IB", 5, 1, "building", false};
  GLOBAL::t() += 30;
  EXPECT_FALSE(BASE::SaveB());
  EXPECT_FALSE(BASE::_pendingPurchase());
  EXPECT_EQ(BASE::_lastSaved(), GLOBAL::t());
  EXPECT_FALSE(BASE::_saving());
  EXPECT_TRUE(saves().empty());
}

TEST_F(SaveTest, AReplyFromBeforeTheNextLoadIsDropped) {
  BASE::_savedDeltaResources().amount(2).Set(0);
  BASE::Save(0, false, true);
  ASSERT_TRUE(BASE::_saving());
  BASE::Cleanup();
  BASE::Setup();
  BASE::_savedDeltaResources().amount(2).Set(-75);  // the new yard's unconfirmed change
  auto until = qf::test::waitLimit(std::chrono::seconds(2));
  while (GameContext::current().http().pending() > 0 && std::chrono::steady_clock::now() < until)
    GameContext::current().http().poll(std::chrono::milliseconds(5));
  EXPECT_EQ(BASE::_savedDeltaResources().get(2), -75);
}

TEST_F(SaveTest, TheTickRunsTheAutoBankEveryTenSecondsOutsideTheRealm) {
  GLOBAL::t() = 1009;
  const int before = AutoBankManager::state().autobankCalls;
  tick();  // 1010
  EXPECT_EQ(AutoBankManager::state().autobankCalls, before + 1);
  BASE::yardType() = EnumYardType::ASHDEEP_YARD;
  for (int i = 0; i < 10; ++i) tick();
  EXPECT_EQ(AutoBankManager::state().autobankCalls, before + 1);
}

}  // namespace
}  // namespace qf

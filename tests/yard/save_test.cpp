// Saves end to end against the devserver: what a save stores survives a restart, a retried
// save is applied once, the end of an attack is retried until confirmed, Ashdeep changes made
// during a save are kept, the reply's balance, and the failure limit.
#include "ai/ATTACK.hpp"
#include "buildings/CREATURELOCKER.hpp"
#include "platform/display/sprite.hpp"
#include "platform/display/stage.hpp"
#include "progression/ACHIEVEMENTS.hpp"
#include "shell/ERRORMESSAGE.hpp"
#include "shell/KEYS.hpp"
#include "support/game_roots.hpp"
#include "support/loads_asked.hpp"
#include "support/wait_limit.hpp"
#include "yard_server_fixture.hpp"

namespace qf {
namespace {

class SaveFlowTest : public test::YardServerTest {
 protected:
  void seed(const Json& record, const char* root = "yard") {
    server.control("yard", {{"userid", std::to_string(owner.id)},
                            {"baseid", "0"},
                            {"root", root == std::string("ashdeep") ? "ashdeep" : "base"},
                            {"record", record.dump()}});
  }
  // A store item the server prices at 25 whatever the save says: a purchase to watch the save
  // road carry.
  void sellTestItem() {
    server.control("storeitem", {{"code", "SAVETEST"}, {"record", R"({"c":[25],"t":"SAVETEST","d":""})"}});
  }
  static std::string lastError() {
    const auto& shown = ERRORMESSAGE::state().shown;
    return shown.empty() ? "" : shown.back().message;
  }
};

TEST_F(SaveFlowTest, WhatASaveStoresSurvivesARestartAndItsDeltasApplyOnce) {
  seed(Json{{"resources", {{"r1", 1000}, {"r2", 1000}, {"r3", 0}, {"r4", 0}}}, {"credits", 100}});
  give(1, 1000, 10000);
  give(2, 1000, 10000);
  BASE::Charge(1, 300);
  BASE::Fund(2, 50);
  GLOBAL::StatSet("visits", 4);
  BASE::_buildingsStored()["b17"].Set(2);
  sellTestItem();
  ASSERT_TRUE(BASE::Purchase("SAVETEST", 1, "store"));  // saves at once
  ASSERT_TRUE(settle());
  EXPECT_TRUE(BASE::saveSettled());
  EXPECT_EQ(BASE::_credits().Get(), 75);
  // A further save carries no old change.
  BASE::Save(0, false, true);
  ASSERT_TRUE(settle());

  server.restart();
  pointAtServer();
  const Json yard = loadReply();
  EXPECT_EQ(yard["resources"]["r1"], 700);
  EXPECT_EQ(yard["resources"]["r2"], 1050);
  EXPECT_EQ(yard["resources"]["r1max"], 10000);
  EXPECT_EQ(yard["stats"]["other"]["visits"], 4);
  EXPECT_EQ(yard["researchdata"], Json({{"b17", 2}}));
  EXPECT_EQ(yard["credits"], 75);
  EXPECT_EQ(yard["purchases"], Json::array({Json::array({"SAVETEST", 1})}));
  EXPECT_EQ(yard["id"], BASE::_lastSaveID());

  // The client's own load reads the same back.
  server.setClock(GLOBAL::t());  // nothing to catch up
  auto stage = test::stageWithRoot();
  const std::int64_t saveId = BASE::_lastSaveID();
  BASE::Setup();
  GLOBAL::_otherStats() = Json::object();
  BASE::_buildingsStored().clear();
  BASE::_credits().Set(0);
  ASSERT_TRUE(BASE::LoadBase());
  auto until = qf::test::waitLimit(std::chrono::seconds(5));
  while (BASE::loadObject().empty() && !GLOBAL::_halt() && std::chrono::steady_clock::now() < until)
    GameContext::current().http().poll(std::chrono::milliseconds(5));
  ASSERT_FALSE(BASE::loadObject().empty());
  // (An empty yard is then given a new yard's starting resources when it is built.)
  EXPECT_EQ(BASE::loadObject()["resources"]["r1"], 700);
  EXPECT_EQ(GLOBAL::StatGet("visits"), 4);
  EXPECT_EQ(BASE::_buildingsStored()["b17"].Get(), 2);
  EXPECT_EQ(BASE::_credits().Get(), 75);
  EXPECT_EQ(BASE::_lastSaveID(), saveId);
}

TEST_F(SaveFlowTest, ASaveAppliedWhoseReplyWasLostIsNotAppliedTwice) {
  seed(Json{{"resources", {{"r1", 1000}, {"r2", 0}, {"r3", 0}, {"r4", 0}}}, {"credits", 100}});
  give(1, 1000, 10000);
  BASE::Charge(1, 100);
  // An unlocked kind: the server can see this achievement met in the locker the save sends.
  CREATURELOCKER::_lockerData() = Json{{"C1", {{"t", 2}}}, {"C2", {{"t", 2}}}};
  ACHIEVEMENTS::state().finished = {17};
  GLOBAL::_timePlayed() = 30;
  server.inject("base/save", {.drop = true, .count = 1});
  sellTestItem();
  ASSERT_TRUE(BASE::Purchase("SAVETEST", 1, "store"));
  ASSERT_TRUE(settle());
  ASSERT_EQ(BASE::_saveErrors(), 1);  // the server applied it; the client never heard

  BASE::Fund(1, 10);
  for (int i = 0; i < 3 && !BASE::saveSettled(); ++i) tick();
  ASSERT_TRUE(BASE::saveSettled());
  ASSERT_EQ(posted("/base/save").size(), 2u);

  const Json yard = loadReply();
  EXPECT_EQ(yard["resources"]["r1"], 910);
  EXPECT_EQ(yard["purchases"].size(), 1u);
  EXPECT_EQ(yard["credits"], 75);
  EXPECT_EQ(server.control("achievements", {{"userid", std::to_string(owner.id)}})["achievements"],
            Json::array({17}));
  // The retry carries the first record's time played with the ticks since; only it counts.
  const Json retry = posted("/base/save")[1];
  EXPECT_GE(std::stoll(retry["timeplayed"].get<std::string>()), 30);
  EXPECT_EQ(yard["timeplayed"], std::stoll(retry["timeplayed"].get<std::string>()));
  EXPECT_EQ(BASE::_saveErrors(), 0);
}

TEST_F(SaveFlowTest, AReseededYardStartsANewSaveHistory) {
  seed(Json{{"resources", {{"r1", 1000}, {"r2", 0}, {"r3", 0}, {"r4", 0}}}});
  give(1, 1000, 10000);
  BASE::Fund(1, 100);
  BASE::Save(0, false, true);
  ASSERT_TRUE(settle());
  ASSERT_EQ(loadReply()["resources"]["r1"], 1100);

  // A new yard in the same place, saved by a client that starts counting its saves again.
  seed(Json{{"resources", {{"r1", 1500}, {"r2", 0}, {"r3", 0}, {"r4", 0}}}});
  BASE::_lastSaveID() = 0;
  BASE::Fund(1, 100);
  BASE::Save(0, false, true);
  ASSERT_TRUE(settle());
  ASSERT_EQ(posted("/base/save").size(), 2u);
  EXPECT_EQ(posted("/base/save")[1]["basesaveid"], posted("/base/save")[0]["basesaveid"]);
  EXPECT_EQ(loadReply()["resources"]["r1"], 1600) << "the first save of the new yard is no repeat";
}

TEST_F(SaveFlowTest, TheEndOfAnAttackIsRetriedUntilConfirmed) {
  GLOBAL::setMode("attack");
  GLOBAL::_loadmode() = "attack";
  // Sent by the attack's end, which the ticks' end test on this empty yard would repeat.
  ATTACK::_sentOver() = true;
  server.inject("base/save", {.drop = true, .count = 1});
  BASE::Save(1, false, true);
  ASSERT_TRUE(settle());
  EXPECT_FALSE(BASE::_blockSave());  // the failed end may go again
  for (int i = 0; i < 6 && !BASE::saveSettled(); ++i) tick();
  const Json saves = posted("/base/save");
  ASSERT_EQ(saves.size(), 2u);
  EXPECT_EQ(saves[1]["over"], "1");
  EXPECT_TRUE(BASE::_blockSave());  // confirmed: nothing further of this load is posted
  BASE::Save(0, false, true);
  EXPECT_EQ(posted("/base/save").size(), 2u);
}

TEST_F(SaveFlowTest, TheConfirmedEndOfAnAttackReleasesTheAttackOrGoesHome) {
  GLOBAL::setMode("attack");
  GLOBAL::_loadmode() = "attack";
  ATTACK::waitingForSaveToComplete() = true;
  const int ends = ATTACK::state().endCalls;
  test::traceLoads();
  BASE::Save(1, false, true);
  ASSERT_TRUE(settle());
  EXPECT_EQ(ATTACK::state().endCalls, ends + 1);  // the attack that waited for the save ends
  // ... and, another player's yard on the first-generation map, leads home.
  ASSERT_EQ(test::loadsAsked().size(), 1u);
  EXPECT_EQ(test::loadsAsked()[0].mode, "build");
  // The home load goes, though the save it waited for was the one this reply answered.
  ASSERT_TRUE(waitFor([this] { return posted("/base/load").size() == 1; }));
  EXPECT_EQ(GLOBAL::mode(), "build");
}

TEST_F(SaveFlowTest, AConfirmedEndThatReturnsHomeOnlyGoesHome) {
  GLOBAL::setMode("attack");
  GLOBAL::_loadmode() = "attack";
  const int ends = ATTACK::state().endCalls;
  test::traceLoads();
  BASE::Save(1, true, true);
  ASSERT_TRUE(settle());
  ASSERT_EQ(test::loadsAsked().size(), 1u);  // going home is all this reply does
  EXPECT_EQ(test::loadsAsked()[0].mode, "build");
  EXPECT_EQ(test::loadsAsked()[0].yardType, EnumYardType::MAIN_YARD);
  EXPECT_EQ(ATTACK::state().endCalls, ends);
}

TEST_F(SaveFlowTest, AshdeepChangesMadeWhileASaveIsOnTheWireAreKept) {
  BASE::_iresources().cap(1) = 5000;
  BASE::Fund(1, 5, false, nullptr, true);
  server.inject("base/save", {.latencyMs = 150, .count = 1});
  BASE::Save(0, false, true);
  ASSERT_TRUE(BASE::_saving());
  BASE::Fund(1, 7, false, nullptr, true);  // after the record was built
  ASSERT_TRUE(settle());
  EXPECT_EQ(BASE::_ideltaResources().get(1), 7);

  BASE::Save(0, false, true);
  ASSERT_TRUE(settle());
  const Json saves = posted("/base/save");
  ASSERT_EQ(saves.size(), 2u);
  EXPECT_EQ(JSON::decode(saves[0]["iresources"].get<std::string>())["r1"], 5);
  EXPECT_EQ(JSON::decode(saves[1]["iresources"].get<std::string>())["r1"], 7);
  EXPECT_EQ(loadReply()["iresources"]["r1"], 12);
}

TEST_F(SaveFlowTest, TheAshdeepYardSavesUnderItsOwnRoot) {
  seed(Json{{"resources", {{"r1", 50}, {"r2", 0}, {"r3", 0}, {"r4", 0}}}}, "ashdeep");
  BASE::yardType() = EnumYardType::ASHDEEP_YARD;
  GLOBAL::_loadmode() = "ibuild";
  give(1, 50, 10000);
  BASE::Fund(1, 20);
  BASE::Save(0, false, true);
  ASSERT_TRUE(settle());
  const Json saves = posted("/api/v1.0.7-beta/qf/base/save");
  ASSERT_EQ(saves.size(), 1u);
  EXPECT_EQ(saves[0]["type"], "ashdeep");
  EXPECT_EQ(loadReply("/api/v1.0.7-beta/qf/base/load")["resources"]["r1"], 70);
  EXPECT_EQ(loadReply()["resources"]["r1"], 0);  // the surface yard is untouched
}

TEST_F(SaveFlowTest, TheReplysBalanceIsTakenOnlyWhenItHasOne) {
  struct Case {
    Json stored;  // the yard's credits; null: the reply carries none
    std::int64_t expected;
  };
  for (const Case& c : {Case{Json(), 50}, Case{Json(80), 80}}) {
    seed(Json{{"credits", c.stored}});
    BASE::_credits().Set(50);
    GLOBAL::_credits().Set(50);
    BASE::Save(0, false, true);
    ASSERT_TRUE(settle());
    EXPECT_EQ(BASE::_credits().Get(), c.expected) << c.stored;
    EXPECT_EQ(GLOBAL::_credits().Get(), c.expected);
  }
}

TEST_F(SaveFlowTest, TheFifthFailedSaveInARowHalts) {
  server.inject("base/save", {.drop = true, .count = 4});
  for (int i = 0; i < 4; ++i) {
    BASE::Save(0, false, true);
    ASSERT_TRUE(settle());
  }
  EXPECT_FALSE(GLOBAL::_halt());
  EXPECT_EQ(BASE::_saveErrors(), 4);
  BASE::Save(0, false, true);  // the server answers again
  ASSERT_TRUE(settle());
  EXPECT_EQ(BASE::_saveErrors(), 0);
  EXPECT_TRUE(BASE::saveSettled());

  server.inject("base/save", {.drop = true});
  for (int i = 1; i <= 5; ++i) {
    BASE::Save(0, false, true);
    ASSERT_TRUE(settle());
    EXPECT_EQ(GLOBAL::_halt(), i == 5) << i;
  }
  EXPECT_EQ(lastError(), "BASE.Save HTTP");
}

}  // namespace
}  // namespace qf

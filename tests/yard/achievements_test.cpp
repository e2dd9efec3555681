// Achievements: the check's gate and rules, the two stored forms a load brings, the report
// each save carries, and the devserver crediting only what its own yards show, once.
#include "progression/ACHIEVEMENTS.hpp"

#include <algorithm>
#include <set>

#include "buildings/CREATURELOCKER.hpp"
#include "maproom_ashdeep/MAPROOM_DESCENT.hpp"
#include "platform/display/stage.hpp"
#include "progression/QUESTS.hpp"
#include "support/game_roots.hpp"
#include "yard_server_fixture.hpp"

namespace qf {
namespace {

using Json = value::Json;

// Returns a copy of the goal ids the checks have listed since the last report, in the order they
// were listed. An id can appear twice, and Report empties the list.
std::vector<int> finished() { return ACHIEVEMENTS::state().finished; }
// Makes a JSON array that keeps order and repeats, so comparing it with a report or the server's
// reply tells {1, 1} from {1}.
Json ids(std::initializer_list<int> list) {
  Json out = Json::array();
  for (int id : list) out.push_back(id);
  return out;
}
// The stats a new player starts with, some raised.
Json initialWith(const Json& raised) {
  // Works on its own copy of the starting stats, so raising one here leaves the live stats alone.
  // Keys not named in raised keep their starting value of 0.
  Json s = ACHIEVEMENTS::initialStats();
  for (const auto& [k, v] : raised.items()) s[k] = v;
  return s;
}

// Adds no setup of its own; the cases that loop reset the game context themselves.
class AchievementsTest : public test::YardTest {};

TEST_F(AchievementsTest, StartsWithTheNineteenStatsAtZeroAndAnEmptyExport) {
  const Json& s = ACHIEVEMENTS::_stats();
  EXPECT_EQ(s.size(), 19u);
  for (const char* k :
       {"DESCENT_LEVEL", "UNDERHALL_LEVEL", "ASHDEEP_QUESTS_COMPLETED", "thlevel", "stockpile"})
    EXPECT_EQ(s[k], 0) << k;
  EXPECT_FALSE(s.contains(ACHIEVEMENTS::DESCENT_LEVEL)) << "upper-case keys, not the constants";
  // Export wraps the two parts that a save stores: "s" for the stats and "c" for the map of
  // completed goals, an empty object rather than null before anything is met.
  EXPECT_EQ(ACHIEVEMENTS::Export(), (Json{{"s", s}, {"c", Json::object()}}));
  EXPECT_EQ(ACHIEVEMENTS::_achievements().size(), 23u);
}

// Each row makes one Check call from a fresh context. The gate opens in "build" mode, for the
// hugerage stat in any mode, or when checkall is set; otherwise neither the stat nor the
// completion map is touched.
TEST_F(AchievementsTest, CheckActsInABuildLoadForHugeRageOrWithCheckAll) {
  struct Case {
    const char* what;
    const char* loadmode;
    const char* stat;
    double value;
    bool checkall;
    Json stats;      // the stat afterwards
    // A null value means the gate refused and the map was never made; an empty object means the
    // check ran and completed nothing.
    Json completed;  // the completion map afterwards
  };
  // A hall at level 6 meets goals 1 and 2 but not 3 or 22, which need a higher hall. The hugerage
  // row raises its stat in "iattack" yet completes nothing, because that goal is blocked.
  const Case cases[] = {
      {"main yard", "build", "thlevel", 6, false, Json{{"thlevel", 6}}, Json{{"1", 1}, {"2", 1}}},
      {"realm yard", "ibuild", "thlevel", 6, false, Json{{"thlevel", 0}}, Json()},
      {"attack", "attack", "thlevel", 6, false, Json{{"thlevel", 0}}, Json()},
      {"checkall in the realm", "ibuild", "thlevel", 6, true, Json{{"thlevel", 6}}, Json{{"1", 1}, {"2", 1}}},
      {"a blocked goal's stat", "iattack", "hugerage", 1, false, Json{{"hugerage", 1}}, Json::object()},
      {"a constant's name", "build", ACHIEVEMENTS::DESCENT_LEVEL, 14, false, Json{{"DESCENT_LEVEL", 0}},
       Json::object()},
      {"never lowers", "build", "thlevel", -3, false, Json{{"thlevel", 0}}, Json::object()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Stats only rise and completions stay marked, so without a reset one row's hall level would
    // leak into the next.
    GameContext::reset();
    GLOBAL::_loadmode() = c.loadmode;
    ACHIEVEMENTS::Check(c.stat, c.value, c.checkall);
    for (const auto& [k, v] : c.stats.items()) EXPECT_EQ(ACHIEVEMENTS::_stats()[k], v) << k;
    EXPECT_EQ(ACHIEVEMENTS::_completed(), c.completed);
    // A name that is not already a key must not be added by the call.
    EXPECT_FALSE(ACHIEVEMENTS::_stats().contains(ACHIEVEMENTS::DESCENT_LEVEL));
  }
}

TEST_F(AchievementsTest, AStatTheObjectLacksIsNeverCreatedAndNeverFailsARule) {
  // Replaces the whole stats object, leaving a hall level of 1 as the only value a rule can test.
  ACHIEVEMENTS::_stats() = Json{{"thlevel", 1}};
  ACHIEVEMENTS::Check("stockpile", 1);
  EXPECT_FALSE(ACHIEVEMENTS::_stats().contains("stockpile"));
  // Every goal but the hall's (1, 2, 3, 22) and the blocked one has no stat left to fail.
  std::vector<int> expected;
  // A rule skips a stat that is absent, so every id from 4 to 21 except the blocked 9 completes at
  // once, even though nothing was achieved.
  for (int id = 4; id <= 21; ++id)
    if (id != 9) expected.push_back(id);
  EXPECT_EQ(finished(), expected);
}

// Goal 4 needs any one champion stat and goal 5 needs all three. Champion 2 alone lists 4,
// champion 1 adds nothing, and champion 3 then completes 5.
TEST_F(AchievementsTest, AnyChampionCompletesFourAndAllThreeFive) {
  ACHIEVEMENTS::Check("upgrade_champ2", 1);
  EXPECT_EQ(finished(), std::vector<int>{4});
  ACHIEVEMENTS::Check("upgrade_champ1", 1);
  ACHIEVEMENTS::Check("upgrade_champ3", 1);
  EXPECT_EQ(finished(), (std::vector<int>{4, 5})) << "a completed goal is not listed again";
}

TEST_F(AchievementsTest, CountedThingsAddOneAndCheck) {
  // Written directly, so no check runs at 7; the increment to 8 is what meets goal 16.
  ACHIEVEMENTS::_stats()["heavytraps"] = 7;
  ACHIEVEMENTS::Increment("heavytraps");
  EXPECT_EQ(ACHIEVEMENTS::_stats()["heavytraps"], 8);
  EXPECT_EQ(finished(), std::vector<int>{16});
  ACHIEVEMENTS::_stats() = Json{{"thlevel", 0}};  // an older stored form without the stat
  // Unlike Check, Increment creates a missing stat and counts it up from zero.
  ACHIEVEMENTS::Increment("playeroutpost");
  EXPECT_EQ(ACHIEVEMENTS::_stats()["playeroutpost"], 1);
}

// Data accepts either the wrapped form with "s" and "c" or a bare stats object. It evaluates the
// goals whatever the load mode, so the realm yard row gives the same result as the main yard,
// which a plain Check there would not.
TEST_F(AchievementsTest, ALoadedObjectMarksWhatItsStatsMeetInAnyYard) {
  struct Case {
    const char* what;
    const char* loadmode;
    Json record;
    std::vector<int> expected;
  };
  // A descent level of 14 meets both goal 18 and goal 19.
  const Json deep = initialWith(Json{{"DESCENT_LEVEL", 14}});
  Json noStockpile = deep;
  // With the stat gone its rule can't fail, so goal 15 joins 18 and 19 in the last row.
  noStockpile.erase("stockpile");
  const Case cases[] = {
      {"stored form", "build", Json{{"s", deep}, {"c", Json::object()}}, {18, 19}},
      {"realm yard", "ibuild", Json{{"s", deep}}, {18, 19}},
      {"older bare form", "build", deep, {18, 19}},
      {"without stockpile", "build", Json{{"s", noStockpile}}, {15, 18, 19}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameContext::reset();
    GLOBAL::_loadmode() = c.loadmode;
    ACHIEVEMENTS::Data(c.record);
    EXPECT_EQ(finished(), c.expected);
  }
}

TEST_F(AchievementsTest, CheckAllListsMetGoalsAgainUntilTheReport) {
  // Hall level 2 meets goal 1 only. Goal 1 is already in the loaded map, yet loading lists it
  // once, since the load evaluates completed goals again.
  ACHIEVEMENTS::Data(Json{{"s", initialWith(Json{{"thlevel", 2}})}, {"c", Json{{"1", 1}}}});
  ACHIEVEMENTS::Check("", 0, true);
  // The load listed goal 1 and the checkall pass listed it again, hence two entries. Reading the
  // report also empties it, so the next call returns an empty array.
  EXPECT_EQ(ACHIEVEMENTS::Report(), ids({1, 1}));
  EXPECT_EQ(ACHIEVEMENTS::Report(), Json::array());
  ACHIEVEMENTS::Check();
  EXPECT_EQ(ACHIEVEMENTS::Report(), Json::array()) << "completed goals are skipped without checkall";
}

TEST_F(AchievementsTest, ABareObjectKeepsTheCompletionsAlreadyLoaded) {
  // Level 5 meets goals 1 and 2, which join the loaded 7 in the map.
  ACHIEVEMENTS::Data(Json{{"s", initialWith(Json{{"thlevel", 5}})}, {"c", Json{{"7", 1}}}});
  // The bare form has no completion map, so the current one stays. The hall level falls back to 0,
  // but goals 1 and 2 remain marked.
  ACHIEVEMENTS::Data(initialWith(Json::object()));
  EXPECT_EQ(ACHIEVEMENTS::_completed(), (Json{{"7", 1}, {"1", 1}, {"2", 1}})) << "never unmarked";
  ACHIEVEMENTS::Data(Json{{"s", initialWith(Json::object())}});
  EXPECT_EQ(ACHIEVEMENTS::Export()["c"], Json::object()) << "the stored form without a map clears it";
  // A value that is not an object is ignored, so the stats from the load before it must still
  // stand.
  ACHIEVEMENTS::Data(Json(3));
  EXPECT_EQ(ACHIEVEMENTS::_stats(), initialWith(Json::object())) << "no object: nothing replaced";
}

TEST_F(AchievementsTest, QuestProgressFillsInTheChampionBlenderAndTribeStats) {
  // Quest marks of 1 and 2 both count. UG1 and UG3 raise champions 1 and 3, and WM2 raises
  // wm2hall; UG2 is absent, so champion 2 stays at 0 and goal 5 is not met.
  QUESTS::_completed() = Json{{"UG1", 2}, {"UG3", 1}, {"WM2", 1}};
  QUESTS::_global() = Json{{"monstersblended", 5200}};
  // The loaded values are lower than the quest progress: the 0 for champion 3 becomes 1 and the 40
  // blended monsters become 5200.
  ACHIEVEMENTS::Data(Json{{"s", initialWith(Json{{"upgrade_champ3", 0}, {"monstersblended", 40}})}});
  const Json& s = ACHIEVEMENTS::_stats();
  EXPECT_EQ(s["upgrade_champ1"], 1);
  EXPECT_EQ(s["upgrade_champ2"], 0);
  EXPECT_EQ(s["upgrade_champ3"], 1);
  EXPECT_EQ(s["wm2hall"], 1);
  EXPECT_EQ(s["monstersblended"], 5200);
  EXPECT_EQ(finished(), (std::vector<int>{4, 10, 11}));
}

TEST_F(AchievementsTest, TheRetroactiveCheckCountsRealmQuestsOnlyUnderTheConstantsName) {
  MAPROOM_DESCENT::_descentLvl() = 14;
  QUESTS::_completed() = Json{{"IQ1", 2}, {"IQ2", 2}};
  BASE::yardType() = EnumYardType::ASHDEEP_YARD;
  ACHIEVEMENTS::CheckRetroactiveAchievments();
  EXPECT_EQ(ACHIEVEMENTS::_stats()["DESCENT_LEVEL"], 0);
  EXPECT_EQ(ACHIEVEMENTS::_stats()["ASHDEEP_QUESTS_COMPLETED"], 0);
  EXPECT_TRUE(finished().empty());
}

// Seeds the owner's yards on the devserver, plays through the client, then compares what the saves
// claimed with what the server credited.
class AchievementsServerTest : public test::YardServerTest {
 protected:
  // Replaces the stored record of one of the owner's yards: the main yard by default, or the
  // realm's with "ashdeep". Nothing from an earlier seed survives, which the "no hall" row relies
  // on.
  void seed(const Json& record, const char* root = "base") {
    server.control("yard", {{"userid", std::to_string(owner.id)}, {"root", root}, {"record", record.dump()}});
  }
  // Reads the server's own list of credited goals, which can be shorter than what the client
  // reported.
  Json credited() {
    return server.control("achievements", {{"userid", std::to_string(owner.id)}})["achievements"];
  }
  double storedStat(const std::string& name) {
    return server.control("achievements", {{"userid", std::to_string(owner.id)}, {"stat", name}})["stat"]
        .get<double>();
  }
  // Makes a building record of whatever type is passed, not just a hall; type 17 gives a wall
  // block. The inner id is fixed at 1, so several buildings are told apart by their key in
  // "buildingdata".
  static Json hall(int type, int level) {
    return Json{{"id", 1}, {"t", type}, {"X", 0}, {"Y", 0}, {"l", level}};
  }
  // Every id the saves so far reported.
  std::set<int> reported() {
    // A set merges repeats within and across saves, so use the posted form itself where repeats
    // matter. The "achieved" field holds JSON as text and has to be decoded first.
    std::set<int> out;
    for (const Json& form : posted("/base/save"))
      for (const Json& id : JSON::decode(form["achieved"].get<std::string>())) out.insert(id.get<int>());
    return out;
  }
};

TEST_F(AchievementsServerTest, TheServerReadsEachStatFromTheYardsItStores) {
  struct Case {
    const char* what;
    Json main, realm;
    const char* stat;
    double expected;
  };
  // All four resources must be high enough for the stockpile stat; with r4 at 9 the other three
  // don't help and the answer is 0.
  const Json big{{"r1", 25000001}, {"r2", 25000001}, {"r3", 25000001}, {"r4", 25000001}};
  const Case cases[] = {
      {"hall level", Json{{"buildingdata", {{"1", hall(14, 6)}}}}, Json::object(), "thlevel", 6},
      {"no hall", Json::object(), Json::object(), "thlevel", 0},
      {"wall blocks standing", Json{{"buildingdata", {{"1", hall(17, 1)}, {"2", hall(17, 1)}}}},
       Json::object(), "blocksbuilt", 2},
      {"full stores", Json{{"resources", big}}, Json::object(), "stockpile", 1},
      {"one store short",
       Json{{"resources", {{"r1", 25000001}, {"r2", 25000001}, {"r3", 25000001}, {"r4", 9}}}}, Json::object(),
       "stockpile", 0},
      {"first kind only", Json{{"lockerdata", {{"C1", {{"t", 2}}}, {"C2", {{"t", 1}}}}}}, Json::object(),
       "unlock_monster", 0},
      {"a champion at 6", Json{{"champion", R"([{"t":2,"l":6}])"}}, Json::object(), "upgrade_champ2", 1},
      {"descent stat", Json{{"stats", {{"other", {{"descentLvl", 14}}}}}}, Json::object(), "DESCENT_LEVEL",
       14},
      {"realm hall", Json::object(), Json{{"buildingdata", {{"1", hall(14, 5)}}}}, "UNDERHALL_LEVEL", 5},
      {"realm quests", Json::object(), Json{{"quests", {{"IQ1", 2}, {"IQ2", 1}}}}, "ASHDEEP_QUESTS_COMPLETED",
       2},
      {"an event stat from the stored stats",
       Json{{"stats", {{"achievements", {{"s", {{"wmoutpost", 1}}}}}}}}, Json::object(), "wmoutpost", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both yards are seeded for each row, even with an empty record, so a realm hall or main hall
    // from the row before can't supply the answer.
    seed(c.main);
    seed(c.realm, "ashdeep");
    EXPECT_EQ(storedStat(c.stat), c.expected);
  }
  // The move to the second-generation map counts without a map room at level 2.
  seed(Json::object());
  EXPECT_EQ(storedStat("map2"), 0);
  // The move goes through the player's own route with the owner's token, so the server records it
  // as it would for a real client.
  const test::RawReply moved = test::rawHttp(
      server.port(), "POST", "/worldmapv2/setmapversion", "version=2",
      {{"Authorization", "Bearer " + owner.token}, {"Content-Type", "application/x-www-form-urlencoded"}});
  ASSERT_EQ(moved.status, 200) << moved.body;
  EXPECT_EQ(storedStat("map2"), 1);
}

TEST_F(AchievementsServerTest, TheFirstSaveAfterALoadReportsWhatIsMetAndTheServerCreditsItOnce) {
  auto stage = test::stageWithRoot();
  const Json achievements{{"s", initialWith(Json{{"thlevel", 5}})}, {"c", Json::object()}};
  // The hall level is seeded twice on purpose: the client claims goals from the stored stats,
  // while the server judges the claim by the hall standing in the yard.
  seed(Json{{"buildingdata", {{"1", hall(14, 5)}}}, {"stats", {{"achievements", achievements}}}});
  loadThroughClient();
  finishCatchUp();
  BASE::Save(0, false, true);
  ASSERT_TRUE(settle());
  EXPECT_EQ(reported(), (std::set<int>{1, 2}));
  EXPECT_EQ(credited(), ids({1, 2}));
  // Loads the record back to show that the save also stored the client's completion map and stats.
  const Json stored = loadReply()["stats"]["achievements"];
  EXPECT_EQ(stored["c"], (Json{{"1", 1}, {"2", 1}}));
  EXPECT_EQ(stored["s"]["thlevel"], 5);

  // Forged: the hall is not at 8 nor at 10, and 9 is never credited; 1 again counts once.
  ACHIEVEMENTS::state().finished = {3, 22, 9, 1, 0, 40};
  BASE::Save(0, false, true);
  ASSERT_TRUE(settle());
  EXPECT_EQ(credited(), ids({1, 2}));

  // Two re-evaluations before one save list each met goal twice.
  ACHIEVEMENTS::Check("", 0, true);
  ACHIEVEMENTS::Check("", 0, true);
  BASE::Save(0, false, true);
  ASSERT_TRUE(settle());
  // The posted forms include the earlier saves, so only the last one is examined, undoing none of
  // its repeats.
  EXPECT_EQ(JSON::decode(posted("/base/save").back()["achieved"].get<std::string>()), ids({1, 2, 1, 2}));
  EXPECT_EQ(credited(), ids({1, 2}));
}

// A yard saved before achievements were kept: its quest progress stands in for the stats.
TEST_F(AchievementsServerTest, AnOlderYardTakesItsStatsFromTheQuestCounters) {
  auto stage = test::stageWithRoot();
  // No "achievements" entry is stored. The "mob" counter of 5100 is enough for goal 11, while the
  // UG1 mark alone doesn't raise the champion stat, so 11 is the only goal reported.
  seed(Json{{"quests", {{"UG1", 2}}}, {"stats", {{"mob", 5100}}}});
  loadThroughClient();
  finishCatchUp();
  EXPECT_EQ(ACHIEVEMENTS::_stats()["monstersblended"], 5100);
  EXPECT_EQ(ACHIEVEMENTS::_stats()["upgrade_champ1"], 0) << "the counter, not the quest's mark";
  BASE::Save(0, false, true);
  ASSERT_TRUE(settle());
  EXPECT_EQ(reported(), std::set<int>{11});
  EXPECT_EQ(credited(), ids({11}));
  EXPECT_EQ(loadReply()["stats"]["achievements"]["c"], (Json{{"11", 1}}));
}

}  // namespace
}  // namespace qf

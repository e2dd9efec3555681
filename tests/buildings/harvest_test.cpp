// Harvesters: production cycles on the clock, health, banking, loot, outposts and the record.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "ai/ATTACK.hpp"
#include "shell/LOGIN.hpp"
#include "building_fixture.hpp"
#include "buildings/BRESOURCE.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "progression/QUESTS.hpp"
#include "progression/TUTORIAL.hpp"

namespace qf::test {
namespace {

using Json = value::Json;

// Runs harvesters through ticks, banking, looting and saving, and checks the three numbers that
// carry their state: the store, the countdown of the current cycle and the producing flag. Ticking
// moves the countdown and fills the store; Bank and Loot empty it into the yard's stock or the
// attack's loot. Outposts follow other rules, with a store set from health at load and loot drawn
// from the yard. Since all of this rests on global state, table rows that need a clean start reset
// the context and call SetUp again. The last test compares the long catch-up steps with plain one
// second ticks over the same yard.
class Harvest : public BuildingTest {
 protected:
  void SetUp() override {
    BuildingTest::SetUp();
    LOGIN::_playerLevel() = 20;  // no low-level bonus: the loot is the building's own share
  }
  // A level-1 twig snapper (2 twigs per 10 s cycle, store 720, 500 health).
  BRESOURCE& snapper(Json extra = Json::object()) {
    Json r = {{"t", 1}, {"id", 1}, {"X", 0}, {"Y", 0}};
    r.update(extra);
    auto* h = dynamic_cast<BRESOURCE*>(&restore(r));
    EXPECT_NE(h, nullptr);
    return *h;
  }
  static void yardTwigs(double amount) {
    // Resource 1 is twigs, matching the "r1" key of the loot. The stock is set after the
    // recalculation, so the amount given is the one the test starts with.
    BASE::CalcResources();
    BASE::_resources().amount(1).Set(amount);
  }
};

TEST_F(Harvest, LongStepRunsEveryWholeCycleAndCarriesTheRest) {
  struct Case {
    int countdown, step;
    std::int64_t stored, countdownAfter;
  };
  // Countdown 3 with a step of 25: the first cycle ends after 3, two more use 20 of the remaining
  // 22, so 3 cycles give 6 twigs. The 2 left over bring the new countdown to 8. In the last row 1
  // + 359 * 10 = 3591 seconds fit into 3600, which makes 360 cycles and exactly the 720 the store
  // holds.
  for (const Case& c :
       {Case{3, 25, 6, 8}, Case{10, 10, 2, 10}, Case{5, 4, 0, 1}, Case{3, 3, 2, 10}, Case{1, 3600, 720, 0}}) {
    SCOPED_TRACE(testing::Message() << c.countdown << " " << c.step);
    GameContext::reset();
    SetUp();
    BRESOURCE& h = snapper({{"st", 0}, {"pr", 1}, {"cP", c.countdown}});
    h.Tick(c.step);
    EXPECT_EQ(h._stored.Get(), c.stored);
    // A full harvester is idle, so its countdown has no set value to compare and the row's last
    // number is not read.
    if (c.stored == 720) {
      EXPECT_FALSE(h._producing);  // full: the cycle stops
    } else {
      EXPECT_EQ(h._countdownProduce.Get(), c.countdownAfter);
    }
  }
}

TEST_F(Harvest, HalfHealthTriplesTheCycleAndBelowHalfFreezesIt) {
  BRESOURCE& half = snapper({{"hp", 250}, {"st", 0}, {"pr", 1}, {"cP", 2}});
  // Exactly half health still works, at 30 seconds a cycle instead of 10. The cycle already
  // running keeps its 2 seconds; the longer time applies from the next one.
  EXPECT_EQ(half.productionTimeout(), 30);
  half.Tick(2);
  EXPECT_TRUE(half._canFunction);
  EXPECT_EQ(half._stored.Get(), 2);
  EXPECT_EQ(half._countdownProduce.Get(), 30);

  GameContext::reset();
  SetUp();
  BRESOURCE& low = snapper({{"hp", 249}, {"st", 0}, {"pr", 1}, {"cP", 4}});
  low.Tick(100);
  EXPECT_FALSE(low._canFunction);
  EXPECT_EQ(low._stored.Get(), 0);
  // One health point less stops the clock itself: after 100 seconds the countdown still stands at
  // 4, so nothing is made up later.
  EXPECT_EQ(low._countdownProduce.Get(), 4);
}

TEST_F(Harvest, IdleHarvesterStaysIdleWhenFullAndRestartsWithRoom) {
  GLOBAL::_render() = true;
  BRESOURCE& full = snapper({{"st", 720}, {"pr", 0}, {"cP", 6}});
  full.Tick(1);
  EXPECT_FALSE(full._producing);
  EXPECT_EQ(full._countdownProduce.Get(), 6);
  EXPECT_TRUE(full.alertShown());

  GameContext::reset();
  SetUp();
  BRESOURCE& room = snapper({{"st", 100}, {"pr", 0}});
  room.Tick(1);
  EXPECT_TRUE(room._producing);
  // The tick that restarts production does not count against the new cycle: it reads 10, not 9.
  EXPECT_EQ(room._countdownProduce.Get(), 10);
}

TEST_F(Harvest, UpgradingPausesProduction) {
  workers(1);
  BRESOURCE& h = snapper({{"st", 0}, {"pr", 1}, {"cP", 5}, {"cU", 100}});
  // 50 of the upgrade's 100 seconds pass, so it is still running, and neither store nor countdown
  // may move.
  h.Tick(50);
  EXPECT_EQ(h._stored.Get(), 0);
  EXPECT_EQ(h._countdownProduce.Get(), 5);
}

TEST_F(Harvest, BankingMovesWhatFits) {
  struct Case {
    std::int64_t stored;
    double yard;  // twigs already held (cap 10000)
    int stage;
    std::int64_t added, left;
    double points;
  };
  // With 9800 held and a cap of 10000, 200 of the 500 fit and 300 stay behind. Points are half the
  // banked amount from tutorial stage 200 on, so 100, but the full 200 at stage 199. A store of
  // 1000 is over capacity: one bank moves 720 at most, leaving 280.
  for (const Case& c : {Case{500, 9800, 200, 200, 300, 100}, Case{500, 9800, 199, 200, 300, 200},
                        Case{500, 0, 205, 500, 0, 250}, Case{1000, 0, 205, 720, 280, 360}}) {
    SCOPED_TRACE(testing::Message() << c.stored << " " << c.yard << " " << c.stage);
    GameContext::reset();
    SetUp();
    BRESOURCE& h = snapper({{"st", c.stored}, {"pr", 0}});
    yardTwigs(c.yard);
    TUTORIAL::_stage() = c.stage;
    const double points = BASE::_basePoints();
    h.Bank();
    EXPECT_EQ(BASE::_resources().get(1), static_cast<std::int64_t>(c.yard) + c.added);
    EXPECT_EQ(h._stored.Get(), c.left);
    EXPECT_EQ(BASE::_basePoints() - points, c.points);
    // The quest counter takes what was offered for banking, not what fitted: in the first row it
    // rises by 500 although only 200 moved.
    EXPECT_EQ(QUESTS::counter("singleclickbank"), std::min<std::int64_t>(c.stored, 720));
    EXPECT_TRUE(h._producing);  // the bank restarted the idle harvester
  }
}

TEST_F(Harvest, BankingIntoFullStorageBanksAndReportsNothing) {
  BRESOURCE& h = snapper({{"st", 500}, {"pr", 0}});
  yardTwigs(10000);
  const double points = BASE::_basePoints();
  // Remembered so the test can show that a bank which moves nothing does not even start a quest
  // check.
  const int checks = QUESTS::state().checks;
  h.Bank();
  EXPECT_EQ(h._stored.Get(), 500);
  EXPECT_EQ(BASE::_resources().get(1), 10000);
  EXPECT_EQ(BASE::_basePoints(), points);
  EXPECT_EQ(QUESTS::counter("singleclickbank"), 0);
  EXPECT_EQ(QUESTS::state().checks, checks);
}

TEST_F(Harvest, LootTakesFromTheStoreAndMarksItLooted) {
  struct Case {
    std::int64_t stored;
    int asked;
    std::uint32_t taken;
    bool looted;
  };
  // A harvester is looted once its store is empty, even when it gave exactly what was asked or had
  // nothing to begin with. With 500 stored and 100 asked it keeps 400 and is not marked.
  for (const Case& c : {Case{40, 100, 40, true}, Case{0, 100, 0, true}, Case{500, 100, 100, false},
                        Case{100, 100, 100, true}}) {
    SCOPED_TRACE(testing::Message() << c.stored << " " << c.asked);
    GameContext::reset();
    SetUp();
    BRESOURCE& h = snapper({{"st", c.stored}, {"pr", 1}});
    EXPECT_EQ(h.Loot(c.asked), c.taken);
    EXPECT_EQ(h._stored.Get(), c.stored - c.taken);
    EXPECT_EQ(h._looted, c.looted);
    if (c.looted) {
      EXPECT_FALSE(h._producing);
    }
    // The loot has no entry until something is recorded, so the row that takes nothing may get
    // null and is read as 0.
    const SecNum* loot = ATTACK::_loot().find("r1");
    EXPECT_EQ(loot ? loot->Get() : 0, c.taken);
  }
}

TEST_F(Harvest, DestroyedByAnAttackerHandsOverTheStore) {
  BRESOURCE& h = snapper({{"st", 333}, {"pr", 1}});
  h.Destroyed(true);
  EXPECT_EQ(h._stored.Get(), 0);
  // Destruction by an attacker passes on the whole store at once, with no amount asked for.
  EXPECT_EQ(ATTACK::_loot().find("r1")->Get(), 333);
}

TEST_F(Harvest, AltitudeRuleOfSecondGenerationOutposts) {
  MapRoomManager::instance().setMapRoomVersion(2);
  BASE::yardType() = EnumYardType::OUTPOST;
  PlainMapRoomCell cell;
  struct Case {
    double height, value, expected;
  };
  for (const Case& c :
       {Case{99, 8, 8}, Case{250, 1, 1}, Case{100, 8, 10}, Case{0, 8, 8}, Case{125, 7, 7}, Case{500, 9, 2}}) {
    SCOPED_TRACE(c.height);
    cell._cellHeight = c.height;
    EXPECT_EQ(BRESOURCE::AdjustProduction(&cell, c.value), c.expected);
  }
  EXPECT_EQ(BRESOURCE::AdjustProduction(nullptr, 8), 8);
  BASE::yardType() = EnumYardType::MAIN_YARD;
  cell._cellHeight = 100;
  // The same cell that gave 10 on the outpost changes nothing in the main yard, and without a cell
  // there is nothing to adjust by.
  EXPECT_EQ(BRESOURCE::AdjustProduction(&cell, 8), 8);
}

TEST_F(Harvest, ResourceNameKeys) {
  EXPECT_EQ(BRESOURCE::GetResourceNameKey(0), "#r_twigs#");
  EXPECT_EQ(BRESOURCE::GetResourceNameKey(8), "#r_radud#");
  EXPECT_EQ(BRESOURCE::GetResourceNameKey(9), std::nullopt);
  EXPECT_EQ(BRESOURCE::GetResourceNameKey(-1), std::nullopt);
  BASE::yardType() = EnumYardType::ASHDEEP_YARD;
  EXPECT_EQ(BRESOURCE::GetResourceNameKey(0), "#r_bone#");
  // In this yard index 4 gives the same name as index 0, unlike an index past the end of the list,
  // which gives no name.
  EXPECT_EQ(BRESOURCE::GetResourceNameKey(4), "#r_bone#");
  EXPECT_EQ(BRESOURCE::GetResourceNameKey(3), "#r_magma#");
}

TEST_F(Harvest, OutpostStoreFollowsHealthAtSetUp) {
  BASE::yardType() = EnumYardType::OUTPOST;
  struct Case {
    int hp;
    std::int64_t stored;
  };
  // Level 1: capacity 720, 500 health.
  for (const Case& c : {Case{250, 180}, Case{251, 360}, Case{0, 0}, Case{500, 360}}) {
    SCOPED_TRACE(c.hp);
    // The rows share one yard, so the id is taken from the health to keep it unique; adding 1
    // keeps it above 0.
    BRESOURCE& h = snapper({{"hp", c.hp}, {"st", 99}, {"id", c.hp + 1}});
    EXPECT_EQ(h._stored.Get(), c.stored);
    EXPECT_TRUE(h._producing);
    // The outpost record carries no store of its own.
    EXPECT_FALSE(h.Export()->contains("st"));
  }
}

// An outpost harvester's store is a share of its capacity, but its loot comes out of the
// yard's stock: three full ones (360 each) in a fortification holding 500 twigs give 500 in all,
// and the yard's stock ends at 0, never below.
TEST_F(Harvest, OutpostHarvestersLootNoMoreThanTheYardHolds) {
  BASE::yardType() = EnumYardType::FORTIFICATION;
  yardTwigs(500);
  std::vector<BRESOURCE*> harvesters;
  for (int id = 1; id <= 3; ++id) harvesters.push_back(&snapper({{"id", id}, {"X", 100 * id}}));
  // The first gives its full 360, the second the 140 left of 500, the third nothing. Each is asked
  // for 1000, so store and stock are the only limits.
  const std::vector<std::uint32_t> taken = {360, 140, 0};
  for (std::size_t i = 0; i < harvesters.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(harvesters[i]->Loot(1000), taken[i]);
    EXPECT_GE(BASE::_resources().get(1), 0);
  }
  EXPECT_EQ(BASE::_resources().get(1), 0);
  EXPECT_EQ(ATTACK::_loot().find("r1")->Get(), 500);
  EXPECT_EQ(BASE::_deltaResources().get(1), -500) << "the yard's save reports what it lost";
  for (BRESOURCE* h : harvesters) EXPECT_TRUE(h->_looted) << "nothing left to give, monsters pass it by";
}

TEST_F(Harvest, OutpostCountdownHoldsDuringTheCatchUp) {
  BASE::yardType() = EnumYardType::OUTPOST;
  BRESOURCE& h = snapper();
  const auto before = h._countdownProduce.Get();
  GLOBAL::_catchup() = true;
  // The yard's catch-up must leave outposts alone, so 100 seconds pass without touching the
  // countdown.
  h.Tick(100);
  EXPECT_EQ(h._countdownProduce.Get(), before);
  GLOBAL::_catchup() = false;
  h._countdownProduce.Set(5);
  h.Tick(100);  // one per call, whatever the seconds
  EXPECT_EQ(h._countdownProduce.Get(), 4);
}

TEST_F(Harvest, RecordKeepsStoreStateAndCountdown) {
  BRESOURCE& h = snapper({{"st", 17}, {"pr", 1}, {"cP", 4}});
  const Json r = *h.Export();
  EXPECT_EQ(r["st"], 17);
  EXPECT_EQ(r["pr"], 1);
  EXPECT_EQ(r["cP"], 4);
  // A countdown of 0 is left out of the record, so whoever reads it must cope without the field.
  h._countdownProduce.Set(0);
  EXPECT_FALSE(h.Export()->contains("cP"));
}

TEST_F(Harvest, NegativeStoreReadsEmpty) {
  BRESOURCE& h = snapper({{"st", -5}});
  // A negative store is raised to 0 at load, so banking or looting can never take from the yard.
  EXPECT_EQ(h._stored.Get(), 0);
}

TEST_F(Harvest, TickLimitKeepsAStepWithinOneCycleAmount) {
  BRESOURCE& h = snapper({{"st", 0}, {"pr", 1}, {"cP", 3}});
  // The limit is amount times cycle time, 2 * 10 = 20 seconds, and does not depend on the 3 left
  // in the current cycle. Once the store is full there is nothing to overrun, and the base limit
  // applies.
  EXPECT_EQ(h.tickLimit(), 2 * 10);
  h._stored.Set(720);
  EXPECT_EQ(h.tickLimit(), BFOUNDATION::TICK_LIMIT);
}

TEST_F(Harvest, BoostAndTerrainBonusInTheAshdeepYard) {
  BASE::yardType() = EnumYardType::ASHDEEP_YARD;
  // The table is rebuilt after the yard type changes, so the expected base value and the harvester
  // use the same one.
  GLOBAL::SetBuildingProps();
  BRESOURCE& h = snapper({{"l", 3}});
  const double base = catalogue::BuildingProps::atLevel(h._buildingProps->produce, 3).value_or(0);
  GLOBAL::_harvesterOverdrive() = GLOBAL::Timestamp() + 100;
  GLOBAL::_harvesterOverdrivePower().Set(2);
  BASE::_resources().bonus[0] = 1;
  // A boost power of 2 and a terrain bonus of 1, which counts as a factor of 1.5, multiply the
  // base to 3 times. The fraction is cut once, after the whole product. Twigs are index 0 in the
  // bonus list, though they are resource 1 in the stock.
  EXPECT_EQ(h.productionValue(), static_cast<int>(std::trunc(base * 2 * 1.5)));
  BASE::_resources().bonus[0] = 0;
  EXPECT_EQ(h.productionValue(), static_cast<int>(base * 2));
}

// A yard of harvesters at several levels and health, some with stores already part full.
std::map<std::uint32_t, std::int64_t> twoDays(bool catchUp) {
  GameContext::reset();
  BASE::yardType() = EnumYardType::MAIN_YARD;
  GLOBAL::setMode("build");
  GLOBAL::SetBuildingProps();
  const Json records = Json::parse(R"([
    {"t": 1, "id": 1, "X": 0, "Y": 0, "st": 0, "pr": 1, "cP": 3},
    {"t": 2, "id": 2, "X": 100, "Y": 0, "l": 3, "st": 100, "pr": 1, "cP": 7},
    {"t": 3, "id": 3, "X": 200, "Y": 0, "l": 10, "st": 0, "pr": 0},
    {"t": 4, "id": 4, "X": 300, "Y": 0, "l": 10, "hp": 82500, "st": 5, "pr": 1, "cP": 29},
    {"t": 1, "id": 5, "X": 400, "Y": 0, "l": 6, "hp": 5999, "st": 0, "pr": 1, "cP": 1},
    {"t": 2, "id": 6, "X": 500, "Y": 0, "l": 8, "st": 227000, "pr": 1, "cP": 2}
  ])");
  for (const Json& r : records) {
    // This function runs outside the fixture, so it does the steps of a restore itself: make, hand
    // to the yard, register, then set up from the record.
    BFOUNDATION& b = BASE::adopt(createBuilding(r["t"].get<int>()));
    InstanceManager::addInstance(b);
    b.Setup(r);
  }
  const std::int64_t start = 1000000, span = 172800;
  if (catchUp) {
    GLOBAL::_catchup() = true;
    // ProcessC moves this time forward in steps of its own choosing, so the loop repeats until the
    // span is covered. 172800 seconds are two days.
    BASE::_lastProcessed() = start;
    while (BASE::_lastProcessed() < start + span) BASE::ProcessC(start + span);
  } else {
    std::vector<BFOUNDATION*> all;
    for (BFOUNDATION* b : InstanceManager::getInstancesByClass<BFOUNDATION>()) all.push_back(b);
    // All harvesters advance together one second at a time, which makes this the plain reference
    // for the long steps.
    for (std::int64_t t = 0; t < span; ++t)
      for (BFOUNDATION* b : all) b->Tick(1);
  }
  std::map<std::uint32_t, std::int64_t> stored;
  // Keyed by id, so the two runs compare equal whatever order the instances come in.
  for (BRESOURCE* h : InstanceManager::getInstancesByClass<BRESOURCE>()) stored[h->_id] = h->_stored.Get();
  return stored;
}

TEST(HarvestCatchUp, TwoDaysInLongStepsEqualTwoDaysSecondBySecond) {
  const auto stepped = twoDays(true);
  const auto ticked = twoDays(false);
  // Clears the yard the second run left behind, since no fixture does it here.
  GameContext::reset();
  ASSERT_EQ(stepped.size(), 6u);
  EXPECT_EQ(stepped, ticked);
  // Some fill up and some do not within the span, so both paths are covered.
  EXPECT_EQ(ticked.at(1), 720);
  EXPECT_EQ(ticked.at(5), 0);  // below half health: frozen
  EXPECT_LT(ticked.at(4), 775018);
}

}  // namespace
}  // namespace qf::test

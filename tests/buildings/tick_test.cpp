// The catch-up promise of the building clock: one step of N seconds leaves a building as N
// one-second ticks do, for any N up to its own tick limit, so a replayed yard matches live
// play. A repair is the one exception the limit does not cover.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "building_fixture.hpp"
#include "progression/QUESTS.hpp"

namespace qf {
namespace {

using Json = value::Json;

class TickTest : public test::BuildingTest {
 protected:
  void SetUp() override {
    BuildingTest::SetUp();
    workers(120);
    GLOBAL::_render() = false;
    GLOBAL::_catchup() = true;  // restored jobs get their worker at once, as in a load
  }
  // What a step can change: the record the save would send, and the state behind it.
  static Json digest(BFOUNDATION& b) {
    Json d = b.Export().value_or(Json::object());
    d.erase("id");
    d["level"] = b._lvl.Get();
    d["hpLvl"] = b._hpLvl;
    d["constructed"] = b._constructed;
    d["health"] = b.health();
    d["maxHealth"] = b.maxHealth();
    d["repairing"] = b._repairing;
    d["fortification"] = b._fortification.Get();
    return d;
  }
  static BFOUNDATION& copy(const Json& record, int id) {
    Json r = record;
    r["id"] = id;
    BFOUNDATION& b = restore(r);
    if (b.isBuilding() || b.isUpgrading() || b._countdownFortify.Get() > 0) {
      EXPECT_TRUE(b._hasWorker && b._hasResources) << record;
    }
    return b;
  }
};

// A fixture yard: every kind of timed job, and a building that waits for its repair.
const char* const kYard[] = {
    R"({"X": 0, "Y": 0, "t": 20, "l": 0, "cB": 30})",        // tower being built
    R"({"X": 100, "Y": 0, "t": 20, "cU": 500})",             // tower being upgraded
    R"({"X": 0, "Y": 100, "t": 14, "fort": 1, "cF": 240})",  // hall being fortified
    R"({"X": 200, "Y": 0, "t": 6, "l": 2, "cU": 90})",       // storage being upgraded
    R"({"X": 0, "Y": 200, "t": 17, "l": 2, "cU": 45})",      // wall being upgraded
    R"({"X": 300, "Y": 0, "t": 21, "cU": 300, "hp": 50})",   // damaged: holds its job
    R"({"X": 0, "Y": 300, "t": 21, "l": 3, "prefab": 3})",   // starter-kit building
    R"({"X": 400, "Y": 0, "t": 6})",                         // idle
};

TEST_F(TickTest, OneLongStepEqualsThatManyOneSecondTicks) {
  int id = 0;
  for (const char* text : kYard) {
    const Json record = Json::parse(text);
    const int limit = copy(record, ++id).tickLimit();
    std::vector<int> steps = {1, 2, limit / 2, limit - 1, limit};
    if (limit == BFOUNDATION::TICK_LIMIT) steps = {1, 7, 3000};  // nothing runs: any step
    for (int n : steps) {
      if (n < 1) continue;
      BFOUNDATION& once = copy(record, ++id);
      BFOUNDATION& perSecond = copy(record, ++id);
      ASSERT_LE(n, once.tickLimit()) << record;
      once.Tick(n);
      for (int s = 0; s < n; ++s) perSecond.Tick(1);
      EXPECT_EQ(digest(once), digest(perSecond)) << record << " in one step of " << n;
    }
  }
}

TEST_F(TickTest, ARepairEndingInsideAStepHoldsTheCountdownForTheRestOfIt) {
  const Json record = {{"X", 0}, {"Y", 0}, {"t", 20}, {"cU", 500}, {"hp", 1}, {"rE", 1}};
  BFOUNDATION& once = copy(record, 1);
  BFOUNDATION& perSecond = copy(record, 2);
  const int limit = once.tickLimit();
  ASSERT_EQ(limit, 500);  // the limit does not see the repair
  const double rate = once.repairRate();
  ASSERT_GT(rate, 0);
  const int repairSeconds = static_cast<int>(std::ceil((once.maxHealth() - once.health()) / rate));
  ASSERT_LT(repairSeconds, limit);

  once.Tick(limit);
  for (int s = 0; s < limit; ++s) perSecond.Tick(1);
  // Both are whole again and done repairing...
  EXPECT_EQ(once._repairing, 0);
  EXPECT_EQ(perSecond._repairing, 0);
  EXPECT_EQ(once.health(), once.maxHealth());
  EXPECT_EQ(perSecond.health(), perSecond.maxHealth());
  // ...but the long step went to the repair alone, while the one-second ticks went on
  // upgrading from the second after the repair ended.
  EXPECT_EQ(once._countdownUpgrade.Get(), 500);
  EXPECT_EQ(perSecond._countdownUpgrade.Get(), repairSeconds);
}

TEST_F(TickTest, RestoringAndFinishingABuildingReportItsLevelToTheQuestCounters) {
  restore({{"X", 0}, {"Y", 0}, {"id", 1}, {"t", 3}, {"l", 4}});
  restore({{"X", 0}, {"Y", 0}, {"id", 2}, {"t", 6}, {"l", 6}});
  restore({{"X", 0}, {"Y", 0}, {"id", 3}, {"t", 20}, {"l", 2}, {"cU", 50}});  // busy: not yet
  EXPECT_EQ(QUESTS::counter("blvl"), 6);
  EXPECT_EQ(QUESTS::counter("b3lvl"), 4);
  EXPECT_EQ(QUESTS::counter("b6lvl"), 6);
  EXPECT_EQ(QUESTS::counter("brlvl"), 4);  // harvesters only
  EXPECT_EQ(QUESTS::counter("b20lvl"), 0);

  BFOUNDATION& built = restore({{"X", 0}, {"Y", 0}, {"id", 4}, {"t", 2}, {"l", 0}, {"cB", 10}});
  EXPECT_EQ(QUESTS::counter("b2lvl"), 0);
  built.Tick(10);
  EXPECT_EQ(QUESTS::counter("b2lvl"), 1);
  EXPECT_EQ(QUESTS::counter("brlvl"), 4);  // counters only rise
}

}  // namespace
}  // namespace qf

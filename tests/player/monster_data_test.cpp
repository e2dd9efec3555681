// The records of one owned monster type: heal steps, moves between houses, estimates.
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "roster_fixture.hpp"

namespace qf {
namespace {

using test::Rec;
using test::kFull;

class MonsterDataTest : public test::RosterTest {};

TEST(CreepInfoTest, AHealthNotAboveZeroIsStoredAsZero) {
  // NaN compares false with everything, so a check for "below zero" would let it through; the rule
  // has to be "not above zero". Negative zero equals 0 here, so its sign is not tested.
  for (double written : {-5.0, 0.0, -0.0, std::numeric_limits<double>::quiet_NaN(),
                         -std::numeric_limits<double>::infinity()}) {
    CreepInfo c;
    c.health(written);
    EXPECT_EQ(c.health(), 0) << written;
  }
  CreepInfo fresh;
  // A new record starts at kFull, a mark for an untouched monster, not at a real health figure.
  // This lets it count as full whatever the level of its type.
  EXPECT_EQ(fresh.health(), kFull);
  EXPECT_EQ(fresh.queued, 0u);
  EXPECT_EQ(CreepInfo(7, 12.5).health(), 12.5);
}

TEST_F(MonsterDataTest, WritingTheLevelSetsFullHealthFromTheStatAtThatLevel) {
  MonsterData d;
  d.m_creatureID = "C1";
  EXPECT_EQ(d.maxHealth(), 0);
  // Both the record and the type's maximum are 0 here, and a health that reaches the maximum is
  // full.
  EXPECT_TRUE(d.isFull(CreepInfo(0, 0)));  // a type never levelled counts every record as full
  // Writing the level looks up the health stat by m_creatureID, so the id has to be set first.
  d.level(2);
  EXPECT_EQ(d.maxHealth(), 800);
  d.level(0);  // the academy level, 1 here
  EXPECT_EQ(d.maxHealth(), 700);
}

// Each case lays records out for "C1" (full health 700, step 10) or "C19" (no heal time),
// runs the action and reads the records back.
struct Case {
  const char* name;
  // The creature id, which decides the stats that the steps and costs are worked out from.
  const char* type;
  std::vector<Rec> before;
  // May hold expectations of its own on return values, which the comparison of the records
  // afterwards would not see.
  std::function<void(MonsterData&)> act;
  // Compared as a whole list, so the order of the records matters as well as their content.
  std::vector<Rec> after;
};

TEST_F(MonsterDataTest, TheCasesOfTheRecords) {
  // A Rec reads owner, health, mark. Owner 0 is the housing, another number is a bunker, and kFull
  // is an untouched record. Healing picks among marked records below full, the healthiest first.
  const std::vector<Case> cases = {
      {"two slots heal the two healthiest marked records below full",
       "C1",
       {{0, 350, 1}, {0, 700, 0}, {0, kFull, 0}, {0, 0, 1}},
       [](MonsterData& d) { EXPECT_FALSE(d.healWithSlots(0, 2)); },
       {{0, 360, 1}, {0, 700, 0}, {0, kFull, 0}, {0, 10, 1}}},
      {"one slot takes the healthiest; the earliest wins a tie",
       "C1",
       {{0, 200, 1}, {0, 400, 1}, {0, 400, 1}},
       [](MonsterData& d) { d.healWithSlots(0, 1); },
       {{0, 200, 1}, {0, 410, 1}, {0, 400, 1}}},
      {"an overshoot is capped and unmarked at the next step",
       "C1",
       {{0, 710, 1}},
       [](MonsterData& d) { EXPECT_TRUE(d.healWithSlots(0, 2)); },
       {{0, 700, 0}}},
      {"a record healed to exactly full stays marked and is not chosen",
       "C1",
       {{0, 700, 1}},
       [](MonsterData& d) { EXPECT_TRUE(d.healWithSlots(0, 1)); },
       {{0, 700, 1}}},
      {"without a heal slot nothing is chosen or capped",
       "C1",
       {{0, 350, 1}, {0, 710, 1}},
       [](MonsterData& d) { EXPECT_TRUE(d.healWithSlots(0, 0)); },
       {{0, 350, 1}, {0, 710, 1}}},
      {"only the house's records heal",
       "C1",
       {{5, 100, 1}, {0, 100, 1}},
       [](MonsterData& d) { d.healWithSlots(5, 4); },
       {{5, 110, 1}, {0, 100, 1}}},
      {"a type without heal time heals to the untouched mark, then is capped",
       "C19",
       {{0, 100, 1}},
       [](MonsterData& d) {
         // The step still returns false, since the record was marked and below full when the step
         // began; the second step caps it at 500, clears the mark and returns true.
         EXPECT_FALSE(d.healWithSlots(0, 1));
         EXPECT_EQ(d.m_creeps[0].health(), kFull);
         // A heal time of zero used as a divisor would give infinity, so the jump must end at the
         // finite mark instead.
         EXPECT_TRUE(std::isfinite(d.m_creeps[0].health()));
         EXPECT_TRUE(d.healWithSlots(0, 1));
       },
       {{0, 500, 0}}},
      {"add(-2) takes housing records from the end, keeping the bunker's",
       "C1",
       {{0, 1, 0}, {5, 2, 0}, {0, 3, 0}},
       [](MonsterData& d) { d.add(-2); },
       {{5, 2, 0}}},
      {"add(-2) even bunkered takes the last two",
       "C1",
       {{0, 1, 0}, {5, 2, 0}, {0, 3, 0}},
       [](MonsterData& d) { d.add(-2, nullptr, true); },
       {{0, 1, 0}}},
      {"add(3) appends untouched housing records",
       "C1",
       {{5, 2, 0}},
       [](MonsterData& d) { d.add(3); },
       {{5, 2, 0}, {0, kFull, 0}, {0, kFull, 0}, {0, kFull, 0}}},
      {"setNum changes nothing",
       "C1",
       {{0, 1, 0}},
       [](MonsterData& d) { d.setNum(5); },
       {{0, 1, 0}}},
      {"marking with a limit looks at the first records and skips full ones",
       "C1",
       {{0, 1, 0}, {0, 700, 0}, {5, 1, 0}, {0, 1, 0}},
       [](MonsterData& d) { d.setQueued(true, 0, 3); },
       {{0, 1, 1}, {0, 700, 0}, {5, 1, 0}, {0, 1, 0}}},
      {"the heal walk pays 500 for the half-healthy record and 0 for the full one",
       "C1",
       {{0, 350, 0}, {0, 700, 0}},
       [](MonsterData& d) {
         // The first record misses 350 of 700, half of a full cost of 1000, so 600 - 500 leaves
         // 100. The full record costs 0 and is counted too, which makes two.
         const MonsterData::HealBudget b = d.getNumCreepsCanHealWithSpecificResourceAmount(600);
         EXPECT_EQ(b.num, 2);
         EXPECT_EQ(b.resoLeft, 100);
       },
       {{0, 350, 0}, {0, 700, 0}}},
      {"an amount short of the first record counts none",
       "C1",
       {{0, 700, 0}, {0, 350, 0}},
       [](MonsterData& d) {
         // The walk sorts the records first, so the one at 350 is met before the full one. Its
         // price of 500 is above 400 and the walk ends there, without going on to the record that
         // would cost nothing. The sort is done in place: an index taken before this call may name
         // a different record after it.
         const MonsterData::HealBudget b = d.getNumCreepsCanHealWithSpecificResourceAmount(400);
         EXPECT_EQ(b.num, 0);
         EXPECT_EQ(b.resoLeft, 400);
       },
       {{0, 350, 0}, {0, 700, 0}}},  // left in heal order
      {"the walk stops at another house's record",
       "C1",
       {{0, 600, 0}, {5, 500, 0}, {0, 100, 0}},
       [](MonsterData& d) { EXPECT_EQ(d.getNumCreepsCanHealWithSpecificResourceAmount(5000).num, 1); },
       {{0, 600, 0}, {5, 500, 0}, {0, 100, 0}}},
      {"the heal order is stable: equal healths keep their order",
       "C1",
       {{0, kFull, 0}, {5, 300, 0}, {0, 300, 1}, {0, 700, 0}, {0, 650, 0}},
       [](MonsterData& d) { d.sortHealOrder(); },
       {{0, 650, 0}, {5, 300, 0}, {0, 300, 1}, {0, kFull, 0}, {0, 700, 0}}},
      {"reserve skips damaged housed records",
       "C1",
       {{0, 350, 0}, {0, kFull, 0}},
       [](MonsterData& d) { EXPECT_EQ(d.reserve(5), &d.m_creeps[1]); },
       {{0, 350, 0}, {5, kFull, 0}}},
      {"a bunker of damaged monsters releases none, and nothing reserves without a full record",
       "C1",
       {{5, 350, 0}, {0, 100, 0}},
       [](MonsterData& d) {
         // Both calls look for a full record, one in the bunker and one in the housing. Neither
         // finds any, so they return null and no owner changes.
         EXPECT_EQ(d.release(5), nullptr);
         EXPECT_EQ(d.reserve(5), nullptr);
       },
       {{5, 350, 0}, {0, 100, 0}}},
      {"release sends the bunker's first full record home",
       "C1",
       {{5, 350, 0}, {5, 700, 0}},
       [](MonsterData& d) { EXPECT_EQ(d.release(5), &d.m_creeps[1]); },
       {{5, 350, 0}, {0, 700, 0}}},
      {"juicing takes the healthiest housed record, the first of equals",
       "C1",
       {{0, 300, 0}, {5, kFull, 0}, {0, 600, 0}, {0, 600, 0}},
       [](MonsterData& d) { d.juiceCreep(); },
       {{0, 300, 0}, {5, kFull, 0}, {0, 600, 0}}},
      {"juicing never takes a record at 0",
       "C1",
       {{0, 0, 0}, {0, 0, 0}},
       [](MonsterData& d) { d.juiceCreep(); },
       {{0, 0, 0}, {0, 0, 0}}},
      {"an instant heal of the house fills and unmarks its records",
       "C1",
       {{0, 10, 1}, {5, 10, 1}},
       [](MonsterData& d) { d.healInstant(0); },
       {{0, 700, 0}, {5, 10, 1}}},
      {"an instant heal of all takes every house",
       "C1",
       {{0, 10, 1}, {5, 10, 1}},
       [](MonsterData& d) { d.healInstant(0, true); },
       {{0, 700, 0}, {5, 700, 0}}},
  };
  for (const Case& c : cases) {
    // The cases share one test body, so a failure inside an action is told apart by this name
    // alone.
    SCOPED_TRACE(c.name);
    // Each case gets a fresh entry, so no case depends on the ones before it.
    MonsterData d = entry(c.type, c.before);
    c.act(d);
    EXPECT_EQ(records(d), c.after);
  }
}

TEST_F(MonsterDataTest, CountsAndHealthByHouse) {
  // The mix is chosen so that the counts differ by house, mark and fullness: fractions in the
  // housing, a marked full record and an untouched one in 5, and a nearly dead one in 9.
  MonsterData d = entry("C1", {{0, 10.7, 1}, {0, 20.6, 0}, {5, 700, 1}, {5, kFull, 0}, {9, 1, 1}});
  EXPECT_EQ(d.curHealth(), 30);  // whole parts: 10 + 20
  // The untouched record counts as the type's maximum of 700 and not as the value of the mark.
  EXPECT_EQ(d.curHealth(5), 1400);
  // With the flag set, only marked records are summed, which leaves the 10.
  EXPECT_EQ(d.curHealth(0, true), 10);
  EXPECT_EQ(d.numCreeps(), 5);
  EXPECT_EQ(d.numBunkeredCreeps(), 3);
  EXPECT_EQ(d.numHousedCreeps(), 2);
  EXPECT_EQ(d.numCreepsByHouse(5, true), 1);
  EXPECT_EQ(d.numHealthyHousedCreeps(), 0);
  EXPECT_EQ(d.numTotalHealthyCreeps(), 2);
  EXPECT_EQ(d.numHealingCreeps(0), 1);
  EXPECT_EQ(d.numHealingCreeps(5), 0);  // marked but full
  // This is what the housed records would have at full health, 2 x 700, not what they have now.
  EXPECT_EQ(d.totalHealth(), 1400);
  EXPECT_EQ(d.totalOwnedHealth(5), 1400);
  EXPECT_TRUE(d.needsHeals());
  // The unmarked record here is full, so this query looks at the mark and not at the health.
  EXPECT_TRUE(d.checkForNonQueuedCreeps(5));
  EXPECT_FALSE(d.checkForNonQueuedCreeps(9));
  EXPECT_EQ(d.getOwnedCreeps(5).size(), 2u);
  EXPECT_EQ(d.getOwnedCreeps(5)[0], &d.m_creeps[2]);  // the records themselves
}

TEST_F(MonsterDataTest, TheParallelEstimateDealsTheMarkedRecordsToTheSlots) {
  // Missing 500, 300, 100 health at 10 a second, over two slots: 50 + 10 and 30.
  MonsterData d = entry("C1", {{0, 400, 1}, {0, 600, 1}, {0, 200, 1}, {0, 100, 0}, {5, 0, 1}});
  // The slot that takes the longest decides. The records missing 500 and 100 share a slot and end
  // at 60, while the other ends at 30. Pairing 300 with 100 would end at 50, so the figure also
  // pins down how the records are dealt.
  EXPECT_EQ(d.highestTimeWithSlots(0, 2), 60);
  // A single slot works through them one after another: 50 + 30 + 10.
  EXPECT_EQ(d.highestTimeWithSlots(0, 1), 90);
  EXPECT_EQ(d.highestTimeWithSlots(0, 0), 0);
  housings(3);
  // With three housings every marked record has a slot to itself, so the longest one, 500 missing,
  // decides. The unmarked record at 100 would take 60 and is left out.
  EXPECT_EQ(d.getHighestTimeWithHousingSplit(0), 50);
  // The record in house 5 misses all 700. Its 70 seconds show that the houses are estimated apart.
  EXPECT_EQ(d.getHighestTimeWithHousingSplit(5), 70);
}

TEST_F(MonsterDataTest, ALinkedMonsterFollowsItsRecord) {
  // The records only point at the monster and this test owns it. It is created before the entry,
  // so it is destroyed after it.
  auto monster = std::make_unique<MonsterBase>();
  monster->maxHealthProperty->setValue(700);
  monster->setHealth(300);
  MonsterData d = entry("C1", {{0, 300.5, 1}, {0, kFull, 0}});
  d.linkCreepToData(monster.get());  // housing links only a full record
  EXPECT_EQ(d.m_creeps[1].self.get(), monster.get());
  // Linked by hand, since the housing's link call would not take a damaged record. Both records
  // now point at the same monster.
  d.m_creeps[0].self = monster.get();
  d.healWithSlots(0, 1);
  EXPECT_EQ(d.m_creeps[0].health(), 310.5);
  EXPECT_EQ(monster->health(), 310);  // moved by the whole part of the difference

  // The monster has moved away from both records. Unlinking writes its health back into every
  // record that points at it and then drops the links.
  monster->setHealth(123);
  d.unlinkCreepFromData(monster.get());
  EXPECT_EQ(d.m_creeps[0].health(), 123);
  EXPECT_EQ(d.m_creeps[1].health(), 123);
  EXPECT_FALSE(d.m_creeps[0].self);
  EXPECT_FALSE(d.m_creeps[1].self);
}

TEST_F(MonsterDataTest, ATypeWithoutHealTimeLeavesItsLiveMonsterAlone) {
  auto monster = std::make_unique<MonsterBase>();
  monster->maxHealthProperty->setValue(500);
  monster->setHealth(100);
  MonsterData d = entry("C19", {{0, 100, 1}});
  d.m_creeps[0].self = monster.get();
  d.healWithSlots(0, 1);
  // The record jumps to the untouched mark in this step. Passing that difference on would give the
  // live monster a huge health.
  EXPECT_EQ(monster->health(), 100);
  EXPECT_EQ(d.getNumCreepsCanHealWithSpecificResourceAmount(0).num, 1);  // no cost stat: costs 0, counts
}

TEST_F(MonsterDataTest, LinkingWithoutAFreeRecordChangesNothing) {
  auto a = std::make_unique<MonsterBase>();
  auto b = std::make_unique<MonsterBase>();
  MonsterData d = entry("C1", {{0, 100, 0}, {5, 100, 0}});
  d.linkCreepToData(a.get());  // housing: no full record
  EXPECT_FALSE(d.m_creeps[0].self);
  d.linkCreepToData(a.get(), 5);  // a bunker takes a damaged one
  EXPECT_EQ(d.m_creeps[1].self.get(), a.get());
  // The bunker's one record already has a monster, and a second link must not replace it.
  d.linkCreepToData(b.get(), 5);
  EXPECT_EQ(d.m_creeps[1].self.get(), a.get());
  // Clearing drops the links but keeps the records and their health, so the index below is still
  // valid.
  d.clear();
  EXPECT_FALSE(d.m_creeps[1].self);
  EXPECT_EQ(d.m_creeps[1].health(), 100);
}

// The walk to the juicer is the monster kind's own; the record only hands the monster over.
struct JuiceWatcher : MonsterBase {
  // Counts the calls, so the test would notice the monster being sent twice as well as not at all.
  int juiced = 0;
  void changeModeJuice() override { ++juiced; }
};

TEST_F(MonsterDataTest, AJuicedRecordSendsItsMonsterToTheJuicer) {
  auto monster = std::make_unique<JuiceWatcher>();
  MonsterData d = entry("C1", {{0, kFull, 0}});
  d.m_creeps[0].self = monster.get();
  d.juiceCreep();
  // The record goes at once, while the monster lives on and walks to the juicer by itself.
  EXPECT_TRUE(d.m_creeps.empty());
  EXPECT_EQ(monster->juiced, 1);
}

}  // namespace
}  // namespace qf

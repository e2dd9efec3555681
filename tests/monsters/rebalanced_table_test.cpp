// The creature locker's choice of table at every yard load: the live table while the switch
// is off (as it ships), the rebalanced one with its own kinds, its heal columns and the
// third-generation map's prices when a test turns the switch on.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

#include "creep_fixture.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "monsters/CREATURES.hpp"
#include "monsters/CREEPS.hpp"
#include "monsters/CreepClasses.hpp"
#include "monsters/creeps/rebalance/RebalancedCreatures.hpp"

namespace qf {
namespace {

// Each test sets what it needs (map version, academy levels, the switch) before the load, because
// the locker picks its table in Setup; the helpers then read the loaded copy or spawn from it.
class RebalancedTableTest : public test::CreepTest {
 protected:
  // Sets the switch first and then reruns Setup, so the call stands for a whole yard load and also
  // throws away run-time changes to the loaded rows.
  static void useRebalanced(bool on) {
    CREATURELOCKER::seam().useRebalancedMonsters = on;
    CREATURELOCKER::Setup();
  }
  // A missing id records a failure and yields an empty static row, so the caller's own checks
  // still run instead of dereferencing null. ASSERT_NE can't be used here because the function
  // returns a value.
  static const CreatureRow& tableRow(const std::string& id) {
    const CreatureRow* row = CREATURELOCKER::_creatures().find(id);
    EXPECT_NE(row, nullptr) << id;
    static const CreatureRow none;
    return row ? *row : none;
  }
  // Through the locker's one per-level lookup, which reads 0 for an id without a row.
  static double stat(const std::string& id, const char* name, int level) {
    return CREATURELOCKER::statAtLevel(id, name, level);
  }
  // An attacker of the id, spawned as a fling spawns it, at academy level 1.
  static MonsterBase* spawn(const std::string& id) {
    // Only missing academy entries are filled in, so a level that a test set beforehand stays. C17
    // gets one whatever the id, since C18 reads its stats at C17's level.
    auto& academy = GLOBAL::attackingPlayer()->m_upgrades;
    if (!academy.contains("C17")) academy["C17"].level = 1;
    if (!academy.contains(id)) academy[id].level = 1;
    return CREEPS::Spawn(id, nullptr, "attack", {0, 0}, 0);
  }
};

TEST_F(RebalancedTableTest, TheSwitchShipsOffAndTheLiveTableIsUsed) {
  // The constant is checked at compile time, the run-time seam that starts from it on the next
  // line.
  static_assert(!CREATURELOCKER::k_USE_REBALANCED_MONSTERS);
  EXPECT_FALSE(CREATURELOCKER::seam().useRebalancedMonsters);
  CREATURELOCKER::Setup();
  MonsterBase* pokey = spawn("C1");
  ASSERT_NE(pokey, nullptr);
  EXPECT_STREQ(pokey->registryClass().name, "CreepBase");
  // 200 is the live level-1 health; the rebalanced row would give 300.
  EXPECT_EQ(pokey->maxHealth(), 200);
  EXPECT_TRUE(CREATURELOCKER::_creatures().find("C19")) << "the live table keeps the rezghul";
  // Every live id builds the live class (or a plain creep), never a rebalanced kind.
  for (const auto& [id, row] : CREATURELOCKER::_creatures().rows()) {
    // Three checks per row: the loaded class name equals the master table's, it carries no v2
    // kind, and the monster built from it really is of that class.
    EXPECT_EQ(row.classType, masterCreatureTable().find(id)->classType) << id;
    EXPECT_EQ(row.classType.find("v2"), std::string::npos) << id;
    MonsterBase* m = spawn(id);
    ASSERT_NE(m, nullptr) << id;
    // An empty classType stands for the plain creep, so it is expected as CreepBase.
    const std::string expected = row.classType.empty() ? "CreepBase" : row.classType;
    EXPECT_EQ(m->registryClass().name, expected) << id;
  }
}

// Three rows as the design prints them, column by column.
TEST_F(RebalancedTableTest, TheRebalancedFileHoldsItsThreePrintedRows) {
  const CreatureTable& table = RebalancedCreatures::REBALANCED_CREATURES();
  ASSERT_EQ(table.size(), 27u);
  EXPECT_EQ(table.find("C19"), nullptr);
  struct Row {
    const char* id;
    int index, page, order, resource, time, level;
    const char* name;
    const char* classType;
    const char* description;
    std::array<std::string, 3> stream;
    std::vector<std::string> unlock;
    std::vector<TrainingStep> training;
    const char* movement;
    const char* pathing;
    bool antiHeal, blocked;
    CreatureProps props;
  };
  // The initialisers follow the field order of Row, so a new field has to go into all three rows
  // at the same place. A stat list holds one value per level, and levels past its end read the
  // last value: the single health of 8000 serves C15 at every level.
  const Row rows[] = {
      {"C1", 1, 1, 1, 4000, 600, 1, "#m_pokey#", "Pokeyv2", "mon_pokeydesc",
       {"mon_pokeystream", "mon_pokeystreambody", "quests/monster1.v2.png"}, {""},
       {{4000, 7200}, {8000, 10800}, {12000, 18000}, {16000, 28800}, {22000, 43200}}, "", "", false, false,
       {{"speed", {1.2}},
        {"health", {300, 330, 360, 390, 420, 450}},
        {"damage", {90, 105, 120, 135, 150, 165}},
        {"cTime", {15, 10, 8, 7, 6, 5}},
        {"cResource", {250, 450, 675, 800, 1000, 1250}},
        {"cStorage", {10, 10, 10, 9, 8, 7}},
        {"bucket", {20}},
        {"targetGroup", {1}}}},
      {"C15", 13, 3, 5, 6192000, 216000, 3, "#m_zafreeti#", "Zafreetiv2", "mon_zafreetidesc",
       {"mon_zafreetistream", "mon_zafreetistreambody", "quests/monster15.v2.png"}, {},
       {{6192000, 129600}, {7800000, 194400}, {12000000, 288000}, {18000000, 489600}}, "fly", "direct", true, false,
       {{"range", {10}},
        {"attackDelay", {30}},
        {"speed", {0.75, 0.8, 0.85, 0.9, 0.95}},
        {"health", {8000}},
        {"damage", {-800, -1100, -1400, -1700, -2100}},
        {"cTime", {2400}},
        {"cResource", {120000, 180000, 256000, 324000, 468000}},
        {"cStorage", {200}},
        {"bucket", {200}},
        {"targetGroup", {5}}}},
      {"C16", 9, 2, 5, 384000, 129600, 2, "#m_vorg#", "Vorgv2", "mon_vorgdesc", {"", "", "quests/monster16.png"}, {},
       {{384000, 86400}, {384000, 129600}, {512000, 172800}, {768000, 216000}, {1024000, 259200}}, "fly", "direct",
       true, true,
       {{"altitude", {61}},
        {"range", {200}},
        {"attackDelay", {10}},
        {"speed", {2.5, 2.75, 3, 3.25, 3.5}},
        {"health", {750}},
        {"damage", {-30, -35, -40, -45, -50, -55}},
        {"cTime", {1200}},
        {"cResource", {16000, 25000, 38500, 62500, 75000, 90000}},
        {"cStorage", {60}},
        {"bucket", {60}},
        {"targetGroup", {5}}}},
  };
  for (const Row& want : rows) {
    SCOPED_TRACE(want.id);
    const CreatureRow* got = table.find(want.id);
    // Stops before the dereferences below if the row is missing.
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->index, want.index);
    EXPECT_EQ(got->page, want.page);
    EXPECT_EQ(got->order, want.order);
    EXPECT_EQ(got->resource, want.resource);
    EXPECT_EQ(got->time, want.time);
    EXPECT_EQ(got->level, want.level);
    EXPECT_EQ(got->name, want.name);
    EXPECT_EQ(got->classType, want.classType);
    EXPECT_EQ(got->description, want.description);
    EXPECT_EQ(got->stream, want.stream);
    EXPECT_EQ(got->unlock, want.unlock);
    EXPECT_EQ(got->trainingCosts, want.training);
    EXPECT_EQ(got->movement, want.movement);
    EXPECT_EQ(got->pathing, want.pathing);
    EXPECT_EQ(got->antiHeal, want.antiHeal);
    EXPECT_EQ(got->blocked, want.blocked);
    // The whole map is compared, so a stat too many fails as well as a wrong value.
    EXPECT_EQ(got->props, want.props) << "every stat, and no heal columns";
  }
}

// Every other rebalanced row is the live row with only the listed columns changed.
TEST_F(RebalancedTableTest, RowsDifferFromTheLiveOnesOnlyWhereTheRebalanceSays) {
  // Stats allowed to differ, by id. An id that is absent here must match its live row in every
  // stat except the heal columns.
  const std::map<std::string, std::vector<std::string>> changed{
      {"C1", {"health", "damage", "bucket"}}, {"C2", {"damage", "bucket"}}, {"C3", {"health", "damage", "bucket"}},
      {"C4", {"health", "damage", "bucket"}}, {"C5", {"bucket"}},          {"C6", {"health", "damage"}},
      {"C7", {"health", "damage"}},           {"C8", {"health", "damage"}}, {"C9", {"health", "damage"}},
      {"C10", {"damage"}},                    {"C11", {"health"}},          {"C13", {"health", "damage"}},
      {"C15", {"range", "attackDelay", "damage"}}, {"C16", {"altitude", "range", "speed", "damage"}},
      {"IC1", {"bucket"}}, {"IC2", {"bucket"}}, {"IC3", {"bucket"}}, {"IC4", {"bucket"}}, {"IC5", {"bucket"}},
      {"IC6", {"bucket"}}, {"IC7", {"bucket"}},
  };
  for (const auto& [id, rebalanced] : RebalancedCreatures::REBALANCED_CREATURES().rows()) {
    SCOPED_TRACE(id);
    const CreatureRow& live = *masterCreatureTable().find(id);
    CreatureProps expected = live.props;
    // The stored rebalanced rows have no heal columns, as Setup supplies them at load, so they are
    // taken out of the expectation.
    expected.erase("hTime");
    expected.erase("hResource");
    auto it = changed.find(id);
    for (const auto& [name, values] : rebalanced.props) {
      // The end test must come first, since an unlisted id has no list to count in.
      const bool listed = it != changed.end() && std::count(it->second.begin(), it->second.end(), name);
      // A listed stat must really differ, so a stale entry in the map above fails too; a stat the
      // live row lacks compares as an empty list. In the other branch expected[name] inserts an
      // empty list for such a stat, which then fails against any real values.
      if (listed)
        EXPECT_NE(live.statList(name) ? *live.statList(name) : std::vector<double>{}, values) << name;
      else
        EXPECT_EQ(expected[name], values) << name;
    }
    // The loop above walks only the rebalanced stats, so a live stat dropped from the rebalanced
    // row would go unnoticed without this pass the other way.
    for (const auto& [name, values] : expected) EXPECT_TRUE(rebalanced.props.count(name)) << name;
    EXPECT_EQ(rebalanced.name, live.name);
    EXPECT_EQ(rebalanced.trainingCosts, live.trainingCosts);
    EXPECT_EQ(rebalanced.movement, live.movement);
    EXPECT_EQ(rebalanced.blocked, live.blocked);
    EXPECT_EQ(rebalanced.dependent, live.dependent);
    // C18 is the one row whose index may differ from the live one; its value is pinned after the
    // loop.
    if (id != "C18") {
      EXPECT_EQ(rebalanced.index, live.index);
    }
  }
  EXPECT_EQ(RebalancedCreatures::REBALANCED_CREATURES().find("C18")->index, 18);
}

TEST_F(RebalancedTableTest, SwitchedOnTheLoadReadsTheRebalancedRows) {
  // C17 and C18 get different levels so that the C18 lookup below can tell whose level was used.
  // Level 6 for C15 lies past its highest level, 5, to exercise the clamp.
  GLOBAL::attackingPlayer()->m_upgrades["C17"].level = 4;
  GLOBAL::attackingPlayer()->m_upgrades["C18"].level = 1;
  GLOBAL::attackingPlayer()->m_upgrades["C15"].level = 6;
  useRebalanced(true);
  const struct {
    const char* id;
    const char* stat;
    int level;
    double answer;
    const char* why;
  } cases[] = {
      {"C19", "health", 1, 0, "the rezghul has no rebalanced row"},
      {"C19", "cResource", 3, 0, "nor any stat of it"},
      {"C99", "damage", 1, 0, "nor an id missing from both tables"},
      {"C1", "hResource", 1, 10, "every kind heals for 10"},
      {"C1", "hResource", 6, 10, "at every level"},
      {"C1", "hTime", 4, 2, "in 2 seconds"},
      {"C200", "hResource", 1, 10, "the looter too"},
      {"C200", "hTime", 1, 2, "the looter too"},
      {"C15", "hResource", 5, 10, ""},
      {"C1", "cResource", 1, 250, "untripled off the third map"},
      {"C15", "damage", 6, -2100, "level 6 of five values: the fifth"},
      {"C1", "health", 1, 300, ""},
      {"C16", "altitude", 1, 61, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(stat(c.id, c.stat, c.level), c.answer) << c.id << " " << c.stat << " at " << c.level << ": " << c.why;
  // Four training steps lead from level 1 to level 5.
  EXPECT_EQ(tableRow("C15").trainingCosts.size(), 4u);
  EXPECT_EQ(tableRow("C15").highestLevel(), 5);

  // Through the one stat lookup: C18 reads its stats at C17's academy level.
  EXPECT_EQ(CREATURES::GetProperty("C18", "damage", 0, false), 300);
  // Level 0 with false falls back on the attacking player's academy level: 6 for C15, which reads
  // the fifth and last damage value.
  EXPECT_EQ(CREATURES::GetProperty("C15", "damage", 0, false), -2100);
  EXPECT_EQ(CREATURES::GetProperty("C19", "health", 1, false), 0);

  // The helper gives C19 an academy level, yet the spawn still fails: a level without a row isn't
  // enough.
  EXPECT_EQ(spawn("C19"), nullptr) << "no monster for an id without a row";
  EXPECT_EQ(spawn("C99"), nullptr);
  MonsterBase* pokey = spawn("C1");
  ASSERT_NE(pokey, nullptr);
  EXPECT_STREQ(pokey->registryClass().name, "Pokeyv2");
  EXPECT_EQ(pokey->maxHealth(), 300);
}

TEST_F(RebalancedTableTest, OnTheThirdMapEveryLoadTriplesTheStoredValuesOnce) {
  MapRoomManager::instance().setMapRoomVersion(3);
  // Several loads in a row show that the factor is applied to a fresh copy each time. C1's 250
  // becomes 750 on every load; tripling the previous result would give 2250 on the second.
  for (int load = 1; load <= 3; ++load) {
    SCOPED_TRACE("load " + std::to_string(load));
    useRebalanced(true);
    EXPECT_EQ(stat("C1", "cResource", 1), 750);
    EXPECT_EQ(stat("C1", "cResource", 6), 3750);
    EXPECT_EQ(stat("C1", "cTime", 1), 45);
    EXPECT_EQ(stat("C15", "cResource", 5), 3 * 468000);
    for (int level : {1, 3, 6}) {
      // Worked out after the tripling and from level 1 whatever level is asked: 250 * 3 / 4 =
      // 187.5, and for the time 15 * 3 / 4 = 11.25. Off the third map the flat 10 and 2 apply
      // instead.
      EXPECT_EQ(stat("C1", "hResource", level), 187.5) << "a quarter of the tripled level-1 price";
      EXPECT_EQ(stat("C1", "hTime", level), 11.25);
    }
  }
  // The stored rebalanced table itself is never written.
  const CreatureRow& stored = *RebalancedCreatures::REBALANCED_CREATURES().find("C1");
  EXPECT_EQ(stored.stat("cResource", 1), 250);
  EXPECT_EQ(stored.statList("hResource"), nullptr);
}

TEST_F(RebalancedTableTest, RunTimeChangesLastUntilTheNextLoad) {
  useRebalanced(true);
  // These writes go to the loaded copy, one to a flag and one inside a stat list, so a reload that
  // shared its lists with the stored table would show the 1 again.
  CREATURELOCKER::_mainCreatures().find("C16")->blocked = false;
  CREATURELOCKER::_mainCreatures().find("C1")->props["health"][0] = 1;
  useRebalanced(true);
  EXPECT_TRUE(tableRow("C16").blocked);
  EXPECT_EQ(stat("C1", "health", 1), 300);
  // Turned off again, the next load is the live table.
  useRebalanced(false);
  // 200 is the live level-1 value, so neither the edit nor the rebalanced 300 is left.
  EXPECT_EQ(stat("C1", "health", 1), 200);
  EXPECT_NE(CREATURELOCKER::_creatures().find("C19"), nullptr);
}

}  // namespace
}  // namespace qf

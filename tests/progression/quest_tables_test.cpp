// The two quest tables: their size and order, the relations every record keeps, and the
// records made from the unlock and siege-weapon patterns.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "buildings/CREATURELOCKER.hpp"
#include "progression/ASHDEEP_QUESTS.hpp"
#include "progression/QUESTS.hpp"
#include "progression/QuestTables.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "yard/yard_fixture.hpp"

namespace qf {
namespace {

using Json = value::Json;

// Checks the quest tables as data, apart from any collecting. The id lists below are the expected
// order, and this helper reduces a table to its ids so that one comparison covers size, order and
// spelling. Further tests go through every record for rules that both tables share, then pick
// single records to check fields built from patterns, from the quest's id or from literals. The
// yard fixture is needed because some tests set flags and call QUESTS::Setup, which chooses the
// table.
std::vector<std::string> ids(const QuestTable& t) {
  std::vector<std::string> out;
  for (const QuestRecord& q : t) out.push_back(q.id);
  return out;
}

// Returns a reference into the given table, so the table must outlive it; callers keep theirs in a
// local or use the static one. A missing id throws, which fails the test with the id in the
// message.
const QuestRecord& byId(const QuestTable& t, const std::string& id) {
  auto it = std::find_if(t.begin(), t.end(), [&](const QuestRecord& q) { return q.id == id; });
  if (it == t.end()) throw std::runtime_error("no quest " + id);
  return *it;
}

// Order matters here, as the list is compared element by element. A new quest has to be added at
// its place in the table, and the totals of 85 and 80 below change with it.
const std::vector<std::string> kMainIds = {
    "C0",   "C1",   "C8",   "U1",   "T1",      "D1",      "CR3",      "C18", "C17",  "WM1",  "CR2",  "C51",
    "S1",   "M1",   "CR1",  "C3",   "C13",     "T2",      "T3",       "C9",  "C10",  "C11",  "C12",  "S2",
    "C4",   "M4",   "C5",   "C6",   "C7",      "C14",     "S3",       "C15", "S4",   "C16",  "S5",   "M2",
    "M5",   "M6",   "M3",   "BL1",  "BL2",     "BL3",     "BL4",      "BK1", "BK2",  "BK3",  "BK4",  "WM2",
    "WM3",  "WM4",  "HG1",  "UG1",  "HG2",     "UG2",     "HG3",      "UG3", "GA1",  "GA2",  "GA3",  "FAN",
    "INVITE1", "INVITE5", "INVITE10", "EM1", "UC2", "UC3", "UC4", "UC5", "UC6", "UC7", "UC8",  "UC9",
    "UC10", "UC11", "UC12", "UC13", "SW4",     "SW5",     "SW6",      "SW7", "SW8",  "SW9",  "SW10", "SW11",
    "SW12"};
const std::vector<std::string> kAshdeepIds = {
    "IT1",  "ICR3", "ICR2", "IC3",  "IT2",  "IC13", "ICR1", "IUC2",  "IUC3",  "IC9",  "IC10", "IC11", "IC12",
    "IS2",  "IBK1", "IC4",  "IC5",  "IC6",  "IC7",  "IS3",  "IC14",  "IS4",   "IS5",  "IC17", "IUC5", "IUC6",
    "IT3",  "IQT1", "IBK2", "IC15", "IUC10", "IUC11", "IUT3", "IQT3", "IC16", "IUC12", "IBK3", "IBK4"};
// These five are what a portal leaves out: 85 - 5 = 80.
const std::vector<std::string> kPageOnly = {"FAN", "INVITE1", "INVITE5", "INVITE10", "EM1"};

class QuestTablesTest : public test::YardTest {};

TEST_F(QuestTablesTest, MainTableHoldsItsQuestsInOrderAndDropsThePageOnesOnPortals) {
  EXPECT_EQ(ids(quests::buildMainQuests(false)), kMainIds);
  std::vector<std::string> portal;
  for (const std::string& id : kMainIds)
    if (std::find(kPageOnly.begin(), kPageOnly.end(), id) == kPageOnly.end()) portal.push_back(id);
  ASSERT_EQ(portal.size(), 80u);
  EXPECT_EQ(ids(quests::buildMainQuests(true)), portal);
  // The load's flags choose: either portal flag gives the shorter table.
  for (const char* flag : {"gameportal", "appportal"}) {
    // SetFlags comes before Setup, because Setup reads the flags to pick the table.
    GLOBAL::SetFlags(Json{{flag, 1}});
    QUESTS::Setup();
    EXPECT_EQ(QUESTS::_quests().size(), 80u) << flag;
  }
  // With the flags cleared the full table returns, so the short one is not kept from an earlier
  // Setup.
  GLOBAL::SetFlags(Json::object());
  QUESTS::Setup();
  EXPECT_EQ(QUESTS::_quests().size(), 85u);
}

TEST_F(QuestTablesTest, AshdeepTableHoldsItsQuestsInOrder) {
  const QuestTable& t = ASHDEEP_QUESTS::_ashdeepQuests();
  EXPECT_EQ(ids(t), kAshdeepIds);
  std::vector<int> orders;
  for (const QuestRecord& q : t) orders.push_back(q.order);
  // Sorted allows equal values, so two quests may share an order number; the checks below fix the
  // ends at 2 and 40 and the one number that must stay unused.
  EXPECT_TRUE(std::is_sorted(orders.begin(), orders.end()));
  EXPECT_EQ(orders.front(), 2);
  EXPECT_EQ(orders.back(), 40);
  EXPECT_EQ(std::count(orders.begin(), orders.end(), 7), 0);
  for (const QuestRecord& q : t) {
    EXPECT_EQ(q.group, 0) << q.id;
    EXPECT_EQ(q.reward[4], 0) << q.id << " pays no Radud";
    EXPECT_FALSE(q.block || q.priority || q.givesWeapon()) << q.id;
  }
}

TEST_F(QuestTablesTest, EveryRuleNamesACounterAndPrizeQuestsPayNoResources) {
  const std::vector<std::string>& counters = QUESTS::counterNames();
  ASSERT_EQ(counters.size(), 66u);
  // Both tables go through the same loop, so a record added to either is held to these relations
  // without a new test.
  for (const QuestTable& t : {quests::buildMainQuests(false), ASHDEEP_QUESTS::_ashdeepQuests()}) {
    for (const QuestRecord& q : t) {
      ASSERT_FALSE(q.rules.empty()) << q.id;
      for (const QuestRule& r : q.rules) {
        // UNLOCK is not a counter; such a rule names a creature in its unlock field, as UC12 does,
        // and so is not looked up.
        if (r.counter != "UNLOCK") {
          EXPECT_NE(std::find(counters.begin(), counters.end(), r.counter), counters.end()) << q.id << " " << r.counter;
        }
      }
      if (q.givesMonsters() || q.givesWeapon()) {
        // A default array is five zeros, so a prize quest must leave each resource and the Radud
        // at nothing.
        EXPECT_EQ(q.reward, (std::array<std::int64_t, 5>{})) << q.id;
      }
      // A quest is listed exactly when it is not blocked, so setting one field on a record means
      // setting the other.
      EXPECT_EQ(q.list, !q.block) << q.id;
    }
  }
}

TEST_F(QuestTablesTest, PatternQuestsCarryTheirFields) {
  CREATURELOCKER::Setup();  // the load readies the creature table first
  const QuestTable t = quests::buildMainQuests(false);
  const QuestRecord& uc12 = byId(t, "UC12");
  EXPECT_EQ(uc12.group, 1);
  EXPECT_EQ(uc12.order, 56);
  // The prerequisite is the quest after it in the table, so it does not follow from the number in
  // the id.
  EXPECT_EQ(uc12.prereq, "UC13");
  EXPECT_EQ(uc12.monster_reward, 2);
  EXPECT_EQ(uc12.reward_creatureid, "C12");
  EXPECT_EQ(uc12.creatureid, "C12");
  EXPECT_EQ(uc12.questimage, "monster12.v2.png");
  EXPECT_EQ(uc12.questicon, "icon_C12.png");
  EXPECT_TRUE(uc12.streamTitle.empty() && uc12.streamImage.empty());
  ASSERT_EQ(uc12.rules.size(), 1u);
  EXPECT_EQ(uc12.rules[0].counter, "UNLOCK");
  EXPECT_EQ(uc12.rules[0].unlock, "C12");
  const CreatureRow* kind = CREATURELOCKER::_creatures().find("C12");
  ASSERT_NE(kind, nullptr);
  // The record holds the finished text, not the key, so the creature's name is looked up here in
  // the same way.
  EXPECT_EQ(uc12.keyvars["v1"], KEYS::Get(kind->name));

  struct Case {
    const char* id;
    const char* name;
    const char* stream;
    const char* rule;
    int level;
  };
  // Level 1 is the unlock quest and has no suffix in its stream key; higher levels use the upgrade
  // name and append the level, so vacuum at 5 ends in _5.
  for (const Case& c : {Case{"SW4", "q_unlockweapon_name", "q_unlockdecoy_streamtitle", "siege_decoy_level", 1},
                        Case{"SW8", "q_upgradeweapon_name", "q_upgradevacuum_streamtitle_5", "siege_vacuum_level", 5},
                        Case{"SW12", "q_upgradeweapon_name", "q_upgradejars_streamtitle_10", "siege_jars_level", 10}}) {
    const QuestRecord& q = byId(t, c.id);
    EXPECT_EQ(q.name, c.name) << c.id;
    EXPECT_EQ(q.streamTitle, c.stream) << c.id;
    EXPECT_EQ(q.rules.at(0).counter, c.rule) << c.id;
    EXPECT_EQ(q.rules.at(0).minimum, c.level) << c.id;
    EXPECT_EQ(q.siegeweapon_rewardcount, 1) << c.id;
    // v2 carries the level and is there for upgrades alone, so an unlock quest must not have the
    // key at all.
    EXPECT_EQ(q.keyvars.contains("v2"), c.level != 1) << c.id;
    if (c.level != 1) {
      EXPECT_EQ(q.keyvars["v2"], c.level) << c.id;
    }
  }
  EXPECT_EQ(byId(t, "SW5").questimage, "siegeweapon_vacuum.jpg");
  EXPECT_EQ(byId(t, "SW5").streamImage, "siegebuild_vacuum.png");
}

TEST_F(QuestTablesTest, FixedQuestsTakeTheirKeysFromTheirIds) {
  const QuestTable t = quests::buildMainQuests(false);
  EXPECT_EQ(byId(t, "WM1").name, "q_wm1_name");
  EXPECT_EQ(byId(t, "INVITE10").streamTitle, "q_invite10_streamtitle");
  // The HG and UG quests are exceptions to the id pattern: their text keys start with cm and a
  // number of its own, cm1 for HG1 and cm4 for UG2.
  EXPECT_EQ(byId(t, "UG2").hint, "q_cm4_hint");
  EXPECT_EQ(byId(t, "HG1").streamDescription, "q_cm1_streamdescription");
  const QuestRecord& cr2 = byId(t, "CR2");
  // Empty feed fields are meaningful: a quest without a feed title is collected without opening
  // the collected window.
  EXPECT_TRUE(cr2.streamTitle.empty() && cr2.streamDescription.empty() && cr2.streamImage.empty());
  EXPECT_TRUE(byId(t, "C0").block);
  EXPECT_EQ(byId(t, "C15").monster_reward, 20);
  EXPECT_EQ(byId(t, "C15").reward_creatureid, "C9");
  EXPECT_EQ(byId(t, "FAN").reward[4], 50);
  // A quest whose texts need no values has null here, not an empty object.
  EXPECT_TRUE(byId(t, "U1").keyvars.is_null());
}

TEST_F(QuestTablesTest, AshdeepTextsUseTheirTriplesAndLiterals) {
  const QuestTable& t = ASHDEEP_QUESTS::_ashdeepQuests();
  const QuestRecord& it3 = byId(t, "IT3");
  // These values are plain text stored in the record. An unused second value is an empty string,
  // so the key exists all the same.
  EXPECT_EQ(it3.keyvars["v1"], "Magma Tower");
  EXPECT_EQ(it3.keyvars["v2"], "");
  EXPECT_EQ(it3.streamTitle, "q_magmatower_streamtitle");
  EXPECT_EQ(byId(t, "IC17").streamDescription, "q_build_ashdeepacademy_streambody");
  EXPECT_EQ(byId(t, "IC17").description, "q_build_description2");
  EXPECT_EQ(byId(t, "IBK2").name, "q_bk2_name");
  // Some realm quests borrow the main table's texts: IT1 uses the C0 feed title and IBK2 the BK2
  // name, so editing those keys changes both yards.
  EXPECT_EQ(byId(t, "IT1").streamTitle, "q_c0_streamtitle");
  EXPECT_EQ(byId(t, "IUC5").hint, "ash_q_unlock_hint");
  // Unlike the tower's literal name, this one is resolved through KEYS, so the test resolves the
  // same key to compare.
  EXPECT_EQ(byId(t, "IUC5").keyvars["v1"], KEYS::Get("#mi_Valgos#"));
  EXPECT_TRUE(byId(t, "IC3").keyvars.is_null());
  EXPECT_EQ(byId(t, "IC16").monster_reward, 5);
  EXPECT_EQ(byId(t, "IC16").reward_creatureid, "IC7");
}

}  // namespace
}  // namespace qf

// The creature stat table as the data file gives it: its rows, the values the game's design
// fixes, the heal rule, sane stats at every level the game reaches, and load errors.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "buildings/CreatureTable.hpp"

namespace qf {
namespace {

using List = std::vector<double>;

// Checks the creature table in two ways: the built-in master table against expected values, and
// small JSON fixtures against the loader's rules. The first group reads through row and stat,
// which look a creature up by id and then a stat by name. Raw lists are compared where the exact
// entries matter, while CreatureRow::stat is used where the value at a level matters, including
// levels past the end of a short list. The second group builds a valid row with rowWith, spoils
// one part of it and reads the message through loadError.
const CreatureTable& table() { return masterCreatureTable(); }

// Throws for an unknown id instead of returning null, so callers can chain straight into a field.
// The exception fails the running test and its text names the id.
const CreatureRow& row(const std::string& id) {
  const CreatureRow* r = table().find(id);
  if (!r) throw std::runtime_error("no row " + id);
  return *r;
}

// An absent stat comes back as an empty list. Comparing it with expected values therefore fails as
// an ordinary mismatch instead of dereferencing null, but two rows that both lack a stat compare
// equal.
List stat(const std::string& id, const std::string& name) {
  const List* l = row(id).statList(name);
  return l ? *l : List{};
}

// Adding a half before flooring sends exact halves upwards: 202.5 becomes 203 and 4.5 becomes 5.
double halfUp(double v) { return std::floor(v + 0.5); }

TEST(CreatureData, RowsInTableOrder) {
  // The ids are collected in iteration order, so moving a row fails the test even if its data is
  // unchanged. IC4 stands before IC3 in this order.
  std::vector<std::string> ids;
  for (const auto& [id, r] : table().rows()) ids.push_back(id);
  const std::vector<std::string> expected{"C1",  "C2",  "C3",  "C4",  "C5",  "C6",  "C7",  "C8",  "C9",  "C10",
                                          "C11", "C12", "C13", "C14", "C15", "C16", "C17", "C18", "C19", "IC1",
                                          "IC2", "IC4", "IC3", "IC5", "IC6", "IC7", "IC8", "C200"};
  EXPECT_EQ(ids, expected);
}

TEST(CreatureData, ScalarColumns) {
  // id, index, page, order, level, resource, time, classType, movement, pathing,
  // blocked, antiHeal, fake, dependent, training steps
  struct Scalars {
    const char* id;
    int index, page, order, level, resource, time;
    const char* classType;
    const char* movement;
    const char* pathing;
    bool blocked, antiHeal, fake;
    const char* dependent;
    // The number of training steps fixes the highest level, which is one more: 5 steps give level
    // 6, the 4 of C15 give level 5, and the 0 of C200 leave level 1.
    std::size_t steps;
  };
  // Values follow the member order of Scalars, and several neighbouring members are plain ints, so
  // two swapped numbers would still compile. An empty text stands for a column that the row leaves
  // blank.
  const Scalars rows[] = {
      {"C1", 1, 1, 1, 1, 4000, 600, "", "", "", false, false, false, "", 5},
      {"C2", 2, 1, 2, 1, 8000, 3600, "", "", "", false, false, false, "", 5},
      {"C3", 3, 1, 3, 1, 16000, 7200, "Bolt", "", "", false, false, false, "", 5},
      {"C4", 4, 1, 4, 1, 32000, 14400, "Fink", "", "", false, false, false, "", 5},
      {"C5", 5, 2, 1, 2, 64000, 28800, "Eyera", "", "", false, false, false, "", 5},
      {"C6", 6, 2, 2, 2, 128000, 57600, "", "", "", false, false, false, "", 5},
      {"C7", 7, 2, 3, 2, 256000, 100800, "Bandito", "", "", false, false, false, "", 5},
      {"C8", 8, 2, 4, 2, 512000, 144000, "Fang", "", "", false, false, false, "", 5},
      {"C9", 10, 3, 1, 3, 1024000, 187200, "Brain", "", "", false, false, false, "", 5},
      {"C10", 11, 3, 3, 3, 2048000, 208800, "", "", "", false, false, false, "", 5},
      {"C11", 12, 3, 4, 3, 4096000, 223200, "ProjectX", "", "", false, false, false, "", 5},
      {"C12", 16, 4, 3, 4, 8192000, 259200, "DIVE", "", "", false, false, false, "", 5},
      {"C13", 15, 4, 2, 4, 4096000, 223200, "Wormzer", "burrow", "direct", false, false, false, "", 5},
      {"C14", 14, 4, 1, 4, 4096000, 216000, "Teratorn", "fly", "direct", false, false, false, "", 5},
      {"C15", 13, 3, 5, 3, 6192000, 216000, "Zafreeti", "fly", "direct", false, true, false, "", 4},
      {"C16", 9, 2, 5, 2, 384000, 129600, "Vorg", "fly", "direct", true, true, false, "", 5},
      {"C17", 10, 3, 2, 3, 2048000, 129600, "Slimeattikus", "", "", true, false, false, "", 5},
      {"C18", 0, 0, 0, 3, 2048000, 129600, "", "", "", true, false, true, "C17", 5},
      {"C19", 17, 0, 0, 3, 2048000, 129600, "Rezghul", "", "", true, false, false, "", 5},
      {"IC1", 1, 1, 1, 1, 2400, 3600, "Spurtz", "", "", false, false, false, "", 5},
      {"IC2", 2, 1, 2, 1, 4800, 14400, "", "", "", false, false, false, "", 5},
      {"IC4", 3, 2, 1, 2, 38400, 64800, "", "burrow", "direct", false, false, false, "", 5},
      {"IC3", 4, 2, 2, 2, 76800, 64800, "", "jump", "", false, false, false, "", 5},
      {"IC5", 5, 3, 1, 3, 614400, 86400, "Balthazar", "fly", "direct", false, false, false, "", 5},
      {"IC6", 6, 3, 2, 3, 1228800, 86400, "", "", "", false, false, false, "", 5},
      {"IC7", 7, 3, 3, 3, 2457600, 172800, "Sabnox", "", "", false, false, false, "", 5},
      {"IC8", 8, 4, 1, 4, 4915200, 259200, "KingWormzer", "burrow", "direct", false, false, false, "", 5},
      {"C200", 0, 0, 0, 0, 0, 0, "", "", "", true, false, false, "", 0},
  };
  for (const Scalars& s : rows) {
    // The trace adds the creature id to each failure below, which would otherwise show just the
    // two differing values.
    SCOPED_TRACE(s.id);
    const CreatureRow& r = row(s.id);
    EXPECT_EQ(r.index, s.index);
    EXPECT_EQ(r.page, s.page);
    EXPECT_EQ(r.order, s.order);
    EXPECT_EQ(r.level, s.level);
    EXPECT_EQ(r.resource, s.resource);
    EXPECT_EQ(r.time, s.time);
    EXPECT_EQ(r.classType, s.classType);
    EXPECT_EQ(r.movement, s.movement);
    EXPECT_EQ(r.pathing, s.pathing);
    EXPECT_EQ(r.blocked, s.blocked);
    EXPECT_EQ(r.antiHeal, s.antiHeal);
    EXPECT_EQ(r.fake, s.fake);
    EXPECT_EQ(r.dependent, s.dependent);
    EXPECT_EQ(r.trainingCosts.size(), s.steps);
    EXPECT_TRUE(r.id.empty());  // only the list builders write it
  }
}

TEST(CreatureData, TextsAndTraining) {
  EXPECT_EQ(row("C1").name, "#m_pokey#");
  // The unlock list holds one empty text, which is not equal to an empty list.
  EXPECT_EQ(row("C1").unlock, std::vector<std::string>{""});
  EXPECT_EQ(row("C1").stream, (std::array<std::string, 3>{"mon_pokeystream", "mon_pokeystreambody",
                                                          "quests/monster1.v2.png"}));
  EXPECT_EQ(row("C16").stream, (std::array<std::string, 3>{"", "", "quests/monster16.png"}));
  EXPECT_EQ(row("C18").stream, (std::array<std::string, 3>{"", "", ""}));
  EXPECT_EQ(row("IC8").shortName, "#m_k_wormzer#");
  EXPECT_EQ(row("IC8").description, "mi_King_Wormzer_desc");
  EXPECT_TRUE(row("C12").shortName.empty());
  EXPECT_EQ(row("C200").name, "AILooter1");
  EXPECT_TRUE(row("C200").description.empty());

  const std::vector<TrainingStep> c1{{4000, 7200}, {8000, 10800}, {12000, 18000}, {16000, 28800}, {22000, 43200}};
  EXPECT_EQ(row("C1").trainingCosts, c1);
  const std::vector<TrainingStep> ic8{
      {4915200, 259200}, {7268000, 518400}, {9296000, 777600}, {13624000, 1036800}, {19248000, 1555200}};
  EXPECT_EQ(row("IC8").trainingCosts, ic8);
  EXPECT_EQ(row("C15").trainingCosts.back(), (TrainingStep{18000000, 489600}));
  // C18 names C17 as its dependent, and the two must keep the same training steps, so a change to
  // one has to be made to the other.
  EXPECT_EQ(row("C18").trainingCosts, row("C17").trainingCosts);
}

TEST(CreatureData, RelationsBetweenRows) {
  // The index does not follow the number in the id: IC4 has 3 and IC3 has 4. It is not unique
  // either, since C9 and C17 share 10, so rows must be looked up by id.
  EXPECT_EQ(row("IC4").index, 3);
  EXPECT_EQ(row("IC3").index, 4);
  EXPECT_EQ(row("C9").index, 10);
  EXPECT_EQ(row("C17").index, 10);
  // These hatching and housing stats are written in both rows and have to stay equal. Health is
  // not shared in this way: C18 has its own single value, checked next.
  for (const char* s : {"cTime", "cResource", "cStorage", "bucket"}) EXPECT_EQ(stat("C18", s), stat("C17", s)) << s;
  EXPECT_EQ(stat("C18", "health"), List{250});
}

// The worked rows: every stat they have, as written.
TEST(CreatureData, WorkedRows) {
  // Lists may be shorter than the number of levels. C14 has five speeds for six levels, and its
  // last speed, 3.5, also serves level 6. The healing lists can be worked out from the hatching
  // lists: for C1 the third cResource, 675, gives 202.5 and so 203.
  const std::map<std::string, std::map<std::string, List>> rows{
      {"C1",
       {{"speed", {1.2}},
        {"health", {200, 220, 240, 260, 280, 300}},
        {"damage", {60, 65, 70, 75, 80, 85}},
        {"cTime", {15, 10, 8, 7, 6, 5}},
        {"cResource", {250, 450, 675, 800, 1000, 1250}},
        {"cStorage", {10, 10, 10, 9, 8, 7}},
        {"bucket", {7}},
        {"targetGroup", {1}},
        {"hTime", {5, 3, 2, 2, 2, 2}},
        {"hResource", {75, 135, 203, 240, 300, 375}}}},
      {"C14",
       {{"range", {150}},
        {"attackDelay", {90}},
        {"speed", {2.5, 2.75, 3, 3.25, 3.5}},
        {"health", {1600, 1900, 2400, 3000, 3600, 4200}},
        {"damage", {300, 350, 400, 500, 600, 700}},
        {"cTime", {1800, 1920, 2040, 2160, 2280, 2400}},
        {"cResource", {70000, 95000, 145000, 200000, 300000, 400000}},
        {"cStorage", {70}},
        {"bucket", {70}},
        {"targetGroup", {1}},
        {"hTime", {540, 576, 612, 648, 684, 720}},
        {"hResource", {21000, 28500, 43500, 60000, 90000, 120000}}}},
      {"C15",
       {{"range", {150}},
        {"attackDelay", {20}},
        {"speed", {0.75, 0.8, 0.85, 0.9, 0.95}},
        {"health", {8000}},
        {"damage", {-400, -550, -700, -850, -1000}},
        {"cTime", {2400}},
        {"cResource", {120000, 180000, 256000, 324000, 468000}},
        {"cStorage", {200}},
        {"bucket", {200}},
        {"targetGroup", {5}},
        {"hTime", {720}},
        {"hResource", {36000, 54000, 76800, 97200, 140400}}}},
      {"C200",
       {{"speed", {3}},
        {"health", {200}},
        {"damage", {20}},
        {"cTime", {10}},
        {"cResource", {10}},
        {"cStorage", {10}},
        {"bucket", {50}},
        {"targetGroup", {3}}}},
  };
  for (const auto& [id, stats] : rows) {
    SCOPED_TRACE(id);
    // The size check catches a stat that the row has but the expected map lacks. The loop after it
    // catches a missing or different one, so together they pin the whole row.
    EXPECT_EQ(row(id).props.size(), stats.size());
    for (const auto& [name, values] : stats) EXPECT_EQ(stat(id, name), values) << name;
  }
}

TEST(CreatureData, SpecialColumns) {
  struct Case {
    const char* id;
    const char* stat;
    List values;
  };
  // An array of triples lets one creature appear several times with different stats. Negative
  // damage, as on C16, marks healing and must keep its sign.
  const Case cases[] = {
      {"C5", "explode", {1}},
      {"C16", "range", {150}},
      {"C16", "attackDelay", {10}},
      {"C16", "damage", {-60, -70, -80, -90, -100, -110}},
      {"C16", "health", {750}},
      {"C16", "cTime", {1200}},
      {"C16", "cResource", {16000, 25000, 38500, 62500, 75000, 90000}},
      {"C17", "splits", {2, 2, 3, 3, 4, 5}},
      {"C19", "range", {200}},
      {"C19", "cTime", {75}},
      {"C19", "cResource", {1000000}},
      {"C19", "zombieSpeedMultiplier", {0.75}},
      {"C19", "zombieHealthMultiplier", {1, 1.1, 1.2, 1.3, 1.4, 1.5}},
      {"C19", "zombieDamageMultiplier", {1, 1.1, 1.2, 1.3, 1.4, 1.5}},
      {"C19", "resurrectCooldown", {7, 7, 6, 6, 5, 4}},
      {"IC7", "range", {240}},
      // The raid planners' spawn distances rest on these first speeds.
      {"C1", "speed", {1.2}},
      {"C3", "speed", {2.5}},
      {"C6", "speed", {1.2}},
      {"C7", "speed", {1}},
  };
  for (const Case& c : cases) EXPECT_EQ(stat(c.id, c.stat), c.values) << c.id << " " << c.stat;
  // The C11 speed is tied to the C12 speed by a ratio, so changing either one alone fails here.
  // The comparison tolerates the last-bit rounding of the product, and at(0) throws if a list is
  // empty.
  EXPECT_DOUBLE_EQ(stat("C11", "speed").at(0), 1.125 * stat("C12", "speed").at(0));

  // Range, attack delay and altitude only where the design gives them (a DIVE fights in melee).
  const std::map<std::string, std::vector<std::string>> onlyOn{
      {"range", {"C14", "C15", "C16", "C19", "IC7"}}, {"attackDelay", {"C14", "C15", "C16"}}, {"altitude", {}}};
  for (const auto& [name, ids] : onlyOn) {
    std::vector<std::string> carrying;
    for (const auto& [id, r] : table().rows())
      if (r.statList(name)) carrying.push_back(id);
    EXPECT_EQ(carrying, ids) << name;
  }
}

// Six is the usual highest level. C15 has one training step fewer and C200 has none, which gives 5
// and 1.
int expectedHighestLevel(const std::string& id) { return id == "C15" ? 5 : id == "C200" ? 1 : 6; }

// Every creature at every level the academy reaches reads sane stats.
TEST(CreatureData, SaneStatsAtEveryLevel) {
  for (const auto& [id, r] : table().rows()) {
    SCOPED_TRACE(id);
    // This must hold before going on, because highestLevel also bounds the loop below: too low a
    // value would leave levels unchecked without any failure.
    ASSERT_EQ(r.highestLevel(), expectedHighestLevel(id));
    // Target group 5 marks a healer. It is read at level 1 and decides which sign the damage must
    // have at every level, since healers store their healing as negative damage.
    const bool healer = r.stat("targetGroup", 1) == 5;
    for (int level = 1; level <= r.highestLevel(); ++level) {
      SCOPED_TRACE(level);
      const double speed = r.stat("speed", level);
      EXPECT_GT(speed, 0);
      EXPECT_LE(speed, 5);
      EXPECT_GE(r.stat("health", level), 1);
      EXPECT_GE(r.stat("cTime", level), 1);
      EXPECT_GE(r.stat("cResource", level), 1);
      EXPECT_GE(r.stat("cStorage", level), 1);
      EXPECT_GE(r.stat("bucket", level), 1);
      const double group = r.stat("targetGroup", level);
      // Stats are doubles, so a group such as 2.5 would pass the range test. Comparing with the
      // floor rejects it.
      EXPECT_TRUE(group >= 1 && group <= 6 && group == std::floor(group)) << group;
      if (healer)
        EXPECT_LT(r.stat("damage", level), 0);
      else
        EXPECT_GT(r.stat("damage", level), 0);
    }
  }
  EXPECT_TRUE(row("C15").antiHeal && row("C16").antiHeal);
}

// Healing costs 30 percent of hatching, rounded half up, in the lists' own lengths.
TEST(CreatureData, HealColumnsFollowTheThirtyPercentRule) {
  // Number of hTime entries for the rows that have more than one; a row missing from this map must
  // have exactly one. C15 is such a row, with its single 720.
  const std::map<std::string, std::size_t> timeEntries{{"C1", 6},  {"C4", 6},  {"C5", 6},  {"C7", 6},
                                                       {"C8", 6},  {"C14", 6}, {"C17", 6}, {"IC4", 6},
                                                       {"IC5", 6}, {"C6", 3},  {"IC1", 3}, {"IC3", 3}};
  for (const auto& [id, r] : table().rows()) {
    SCOPED_TRACE(id);
    // These three rows carry no healing lists at all, so absence is the expected result, and the
    // continue keeps them away from the checks that need the lists.
    if (id == "C18" || id == "C19" || id == "C200") {
      EXPECT_EQ(r.statList("hTime"), nullptr);
      EXPECT_EQ(r.statList("hResource"), nullptr);
      continue;
    }
    // Both pointers are checked with ASSERT because the size checks below dereference them.
    ASSERT_NE(r.statList("hResource"), nullptr);
    ASSERT_NE(r.statList("hTime"), nullptr);
    EXPECT_EQ(r.statList("hResource")->size(), id == "C15" ? 5u : 6u);
    const auto entries = timeEntries.find(id);
    EXPECT_EQ(r.statList("hTime")->size(), entries == timeEntries.end() ? 1u : entries->second);
    for (int level = 1; level <= r.highestLevel(); ++level) {
      // Both sides are read per level, so lists of different lengths still line up. C1 at level 3
      // costs 675, and 0.3 times that is 202.5, which must be stored as 203. C15 has one cTime,
      // 2400, and one hTime, 720, for all five levels.
      EXPECT_EQ(r.stat("hResource", level), halfUp(0.3 * r.stat("cResource", level))) << level;
      EXPECT_EQ(r.stat("hTime", level), halfUp(0.3 * r.stat("cTime", level))) << level;
    }
  }
}

TEST(CreatureData, OneEntryListsAnswerEveryLevel) {
  const CreatureRow& c1 = row("C1");
  const List cStorage{10, 10, 10, 9, 8, 7};
  for (int level = 1; level <= 6; ++level) {
    EXPECT_EQ(c1.stat("bucket", level), 7);
    // Levels start at 1 and list positions at 0, hence the subtraction.
    EXPECT_EQ(c1.stat("cStorage", level), cStorage[static_cast<std::size_t>(level - 1)]);
  }
  // C14 lists five speeds. Levels 6 and 9 are both past the end and read the last one, while level
  // 0 is below the start and reads the first.
  EXPECT_EQ(row("C14").stat("speed", 6), 3.5);
  EXPECT_EQ(row("C14").stat("speed", 9), 3.5);
  EXPECT_EQ(row("C14").stat("speed", 0), 2.5);
  // A stat that the row does not have reads as 0 instead of failing, so a caller cannot tell an
  // absent range from a zero one by this value.
  EXPECT_EQ(row("C12").stat("range", 1), 0);
}

// --- load errors ---

std::string loadError(const std::string& text) {
  // Loads one text under a fixed file name, which the expected messages repeat. A load that
  // succeeds gives an empty string, and an exception of another type is not caught here and fails
  // the test.
  const EmbeddedText files[] = {{"fixture.json", text}};
  try {
    loadCreatureTable(files);
  } catch (const CreatureDataError& e) {
    return e.what();
  }
  return "";
}

// A row that loads: the stats every row must give, one training step (highest level 2).
std::string rowWith(const std::string& extraFields, const std::string& extraProps = "",
                    const std::string& health = R"("health": [100, 110])") {
  // The pieces are pasted in as raw JSON. extraFields and extraProps must begin with a comma
  // because they follow existing members, while health is the first entry of props and must not.
  // Passing a different stat in place of health yields a row without health, which is how the
  // missing-stat case is made.
  return R"({"C4": {"index": 4, "trainingCosts": [[10, 20]])" + extraFields + R"(, "props": {)" + health +
         R"(, "speed": [1], "damage": [5], "cTime": [3], "cResource": [9], "cStorage": [2], "bucket": [2],
            "targetGroup": [1])" +
         extraProps + "}}}";
}

// The same row with five training steps, so levels 1 to 6.
std::string withFiveSteps(std::string text) {
  // Searches for the exact text that rowWith writes for its single step. If that spelling changes,
  // find returns npos and replace throws std::out_of_range, so the two must be edited together.
  const std::string one = "[[10, 20]]";
  return text.replace(text.find(one), one.size(), "[[10, 20], [10, 20], [10, 20], [10, 20], [10, 20]]");
}

TEST(CreatureData, FixtureLoads) {
  const std::string text = rowWith("");
  const EmbeddedText files[] = {{"fixture.json", text}};
  const CreatureTable t = loadCreatureTable(files);
  ASSERT_NE(t.find("C4"), nullptr);
  // One training step gives two levels, which the default pair of health values fills exactly:
  // level 2 reads 110.
  EXPECT_EQ(t.find("C4")->stat("health", 2), 110);
  EXPECT_EQ(t.find("C4")->highestLevel(), 2);
  // Six health values would be too many for the one-step row, so the steps are raised to five
  // first. This is the largest list that fits, and the error cases try one value more.
  const std::string six = withFiveSteps(rowWith("", "", R"("health": [1, 2, 3, 4, 5, 6])"));
  const EmbeddedText sixLevels[] = {{"fixture.json", six}};
  EXPECT_EQ(loadCreatureTable(sixLevels).find("C4")->stat("health", 6), 6);
}

TEST(CreatureData, BrokenDataStopsTheLoadNamingRowAndField) {
  struct Case {
    std::string text;
    std::string names;  // the place the message must name
    std::string why;
  };
  // Each text departs from an accepted row or is a tiny document of its own. The two cases with
  // seven health values show that the bound comes from the row's own training steps: it is 2 with
  // one step and 6 with five.
  const Case cases[] = {
      {rowWith("", R"(, "stamina": [1])"), "fixture.json C4 props stamina", "unknown stat"},
      {rowWith("", "", R"("health": [1, 2, 3, 4, 5, 6, 7])"), "fixture.json C4 props health",
       "more than the highest level 2"},
      {withFiveSteps(rowWith("", "", R"("health": [1, 2, 3, 4, 5, 6, 7])")), "fixture.json C4 props health",
       "holds 7 values, more than the highest level 6"},
      {rowWith("", "", R"("range": [5])"), "fixture.json C4 props health", "missing"},
      {rowWith(R"(, "colour": "red")"), "fixture.json C4 colour", "unknown field"},
      {rowWith(R"(, "page": "2")"), "fixture.json C4 page", "whole number"},
      {rowWith(R"(, "blocked": 1)"), "fixture.json C4 blocked", "true or false"},
      {rowWith(R"(, "movement": "swim")"), "fixture.json C4 movement", "not allowed"},
      {rowWith(R"(, "stream": ["a", "b"])"), "fixture.json C4 stream", "three texts"},
      {rowWith(R"(, "dependent": "C99")"), "C4 dependent", "no row"},
      {rowWith("", R"(, "splits": [1.5])"), "fixture.json C4 props splits[0]", "whole number"},
      {rowWith("", R"(, "range": [])"), "fixture.json C4 props range", "at least one"},
      {R"({"X4": {}})", "fixture.json X4", "not a creature id"},
      {R"({"C4": {"index": 1}})", "fixture.json C4 props", "missing"},
      {R"({"C4": )", "fixture.json", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string message = loadError(c.text);
    // Both parts are searched for as substrings, so the rest of the wording is free to change. A
    // text that loads gives an empty message, in which the place cannot be found, so wrongly
    // accepted data fails here.
    EXPECT_NE(message.find(c.names), std::string::npos) << message;
    EXPECT_NE(message.find(c.why), std::string::npos) << message;
  }
}

TEST(CreatureData, RowInTwoFilesIsAnError) {
  const std::string text = rowWith("");
  // Each file is valid alone, as FixtureLoads shows for the same text. The repeated id across the
  // two is what must be refused, rather than one row replacing the other.
  const EmbeddedText files[] = {{"a.json", text}, {"b.json", text}};
  EXPECT_THROW(loadCreatureTable(files), CreatureDataError);
}

}  // namespace
}  // namespace qf

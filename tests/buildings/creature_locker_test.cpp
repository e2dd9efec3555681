// The creature locker's table at a yard load: the reset, the fresh copy, the third-generation
// prices, the realm filters, the sorted lists and the stat lookup.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "buildings/CREATURELOCKER.hpp"
#include "buildings/HATCHERY.hpp"
#include "maproom_ashdeep/MAPROOM_DESCENT.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "shell/GameContext.hpp"
#include "shell/LOGGER.hpp"
#include "yard/BASE.hpp"

namespace qf {
namespace {

using List = std::vector<double>;

// The locker, the yard type and the map room version are static, so the whole context is reset on
// both sides of a test; a value left behind would change the tables of the next one.
struct CreatureLocker : ::testing::Test {
  void SetUp() override { GameContext::reset(); }
  void TearDown() override { GameContext::reset(); }

  // The yard type and the map room version must be set before Setup, which picks the realm's first
  // kind by the one and the prices by the other. The defaults give a main yard with plain prices.
  static void load(std::uint32_t yardType = EnumYardType::MAIN_YARD, int mapRoom = 2) {
    BASE::yardType() = yardType;
    MapRoomManager::instance().setMapRoomVersion(mapRoom);
    CREATURELOCKER::Setup();
  }
  // An unknown id throws with its name, so a missing row fails its test with a readable reason
  // instead of a null dereference. The reference points into the table of the current load; look
  // the row up again after another load.
  static const CreatureRow& row(const std::string& id) {
    const CreatureRow* r = CREATURELOCKER::_creatures().find(id);
    if (!r) throw std::runtime_error("no row " + id);
    return *r;
  }
  // A stat the row does not have reads as an empty list, so a comparison with List{} holds for a
  // missing list as well as for an empty one.
  static List stat(const std::string& id, const std::string& name) {
    const List* l = row(id).statList(name);
    return l ? *l : List{};
  }
  // Takes the ids from the table's keys, which are there from the start, whereas the id field
  // inside a row stays empty until the lists are sorted.
  static std::vector<std::string> ids(const CREATURELOCKER::Rows& rows) {
    std::vector<std::string> out;
    for (const auto* e : rows) out.push_back(e->first);
    return out;
  }
  // Reads the id field inside the rows, so it fits only what GetSortedCreatures returns: that call
  // is what fills the field.
  static std::vector<std::string> ids(const std::vector<CreatureRow*>& rows) {
    std::vector<std::string> out;
    for (const CreatureRow* r : rows) out.push_back(r->id);
    return out;
  }
};

TEST_F(CreatureLocker, SetupResetsTheLockerForTheRealm) {
  struct Case {
    std::uint32_t yardType;
    const char* first;
  };
  const Case cases[] = {{EnumYardType::MAIN_YARD, "C1"},
                        {EnumYardType::OUTPOST, "C1"},
                        {EnumYardType::ASHDEEP_YARD, "IC1"},
                        {EnumYardType::ASHDEEP_OUTPOST, "IC1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first);
    // The page, the kind, the record and the open flag all get values that differ from the reset
    // ones, so that a Setup which forgot one of them would fail here in each of the four yards.
    CREATURELOCKER::_page() = 3;
    CREATURELOCKER::_popupCreatureID() = "C5";
    CREATURELOCKER::_lockerData() = value::Json{{"C2", value::Json{{"t", 2}}}};
    CREATURELOCKER::_open() = true;
    load(c.yardType);
    EXPECT_EQ(CREATURELOCKER::_page(), 1);
    EXPECT_EQ(CREATURELOCKER::_popupCreatureID(), c.first);
    EXPECT_EQ(CREATURELOCKER::getFirstCreatureID(), c.first);
    EXPECT_EQ(CREATURELOCKER::_lockerData(), value::Json::object());
    EXPECT_FALSE(CREATURELOCKER::_open());
    // The table holds both realms in any yard: C1 to C19, the eight IC kinds and C200, which makes
    // 28. maxCreatures counts 27, as it leaves C200 out.
    EXPECT_EQ(CREATURELOCKER::_creatures().size(), 28u);
  }
}

TEST_F(CreatureLocker, RunTimeChangesLastUntilTheNextLoad) {
  load();
  CREATURELOCKER::_mainCreatures().find("C16")->blocked = false;
  // Called for its side effect: sorting writes each listed row's id and its number, so C3 gets the
  // id "C3" and type 3. Before that both are blank.
  CREATURELOCKER::GetSortedCreatures(true);
  EXPECT_EQ(row("C3").id, "C3");
  EXPECT_EQ(row("C3").type, 3);
  load();
  EXPECT_TRUE(row("C16").blocked);
  EXPECT_TRUE(row("C3").id.empty());
  EXPECT_EQ(row("C3").type, 0);
  // The changes went to the working copy. Had they reached the master table, the next load would
  // copy them back and C16 would stay open for good.
  EXPECT_TRUE(masterCreatureTable().find("C16")->blocked);
  EXPECT_TRUE(masterCreatureTable().find("C3")->id.empty());
}

TEST_F(CreatureLocker, ThirdGenerationTriplesHatchingAndQuartersHealing) {
  load(EnumYardType::MAIN_YARD, 3);
  const CreatureRow& c1 = row("C1");
  // The data file has 250 for C1's first price, and three times that is 750. Healing is then a
  // quarter of the tripled hatching value, not of the file's own heal value: 45 / 4 = 11.25
  // seconds, where a plain load gives 5, and 750 / 4 = 187.5.
  EXPECT_EQ(c1.stat("cResource", 1), 750);
  EXPECT_EQ(c1.stat("cTime", 1), 45);
  EXPECT_EQ(c1.stat("hTime", 1), 11.25);
  EXPECT_EQ(c1.stat("hResource", 1), 187.5);
  EXPECT_EQ(stat("C1", "cResource"), (List{750, 1350, 2025, 2400, 3000, 3750}));
  EXPECT_EQ(stat("C19", "cTime"), List{225});
  EXPECT_EQ(stat("C19", "cResource"), List{3000000});
  // C19 has no heal times to begin with, and none are made up from its hatch time of 225.
  EXPECT_EQ(stat("C19", "hTime"), List{});
  EXPECT_EQ(stat("C200", "cTime"), List{30});
  EXPECT_EQ(stat("C200", "cResource"), List{30});
  // The heal lists keep their lengths: C15's five prices, its one time; C6's three times.
  EXPECT_EQ(stat("C15", "hResource"), (List{90000, 135000, 192000, 243000, 351000}));
  EXPECT_EQ(stat("C15", "hTime"), List{1800});
  const List c6Time = stat("C6", "cTime");
  ASSERT_EQ(stat("C6", "hTime").size(), 3u);
  // The heal list may be longer than the hatch list it is computed from. The index is then held at
  // the last hatch entry: the third heal time uses hatch entry 2, or the last one if there are
  // fewer than three.
  EXPECT_EQ(stat("C6", "hTime")[2], 0.25 * c6Time[std::min<std::size_t>(2, c6Time.size() - 1)]);
  // Other stats stay.
  EXPECT_EQ(stat("C1", "health"), (List{200, 220, 240, 260, 280, 300}));

  // Loading again on the same map triples the data file's values once more, not the last
  // yard's; a plain load reads them as they stand.
  load(EnumYardType::MAIN_YARD, 3);
  EXPECT_EQ(row("C1").stat("cResource", 1), 750);
  load(EnumYardType::MAIN_YARD, 2);
  EXPECT_EQ(row("C1").stat("cResource", 1), 250);
  EXPECT_EQ(row("C1").stat("hTime", 1), 5);
  EXPECT_EQ(masterCreatureTable().find("C1")->stat("cResource", 1), 250);
}

TEST_F(CreatureLocker, RealmFiltersAndCounts) {
  load();
  EXPECT_EQ(CREATURELOCKER::maxCreatures(), 27);
  EXPECT_EQ(CREATURELOCKER::maxCreatures("full"), 27);
  EXPECT_EQ(CREATURELOCKER::maxCreatures("above"), 19);
  EXPECT_EQ(CREATURELOCKER::maxCreatures("ashdeep"), 8);
  const auto above = ids(CREATURELOCKER::GetCreatures());
  EXPECT_EQ(above.size(), 19u);  // blocked kinds included, the looter never
  EXPECT_EQ(above.front(), "C1");
  EXPECT_EQ(above.back(), "C19");
  // A word the filter does not know falls back to the kinds above ground; it gives neither an
  // empty list nor an error.
  EXPECT_EQ(ids(CREATURELOCKER::GetCreatures("whatever")), above);
  EXPECT_EQ(ids(CREATURELOCKER::GetCreatures("ashdeep")),
            (std::vector<std::string>{"IC1", "IC2", "IC4", "IC3", "IC5", "IC6", "IC7", "IC8"}));

  load(EnumYardType::ASHDEEP_YARD);
  // Only GetAppropriateCreatures follows the yard. The counts and the lists asked for by name stay
  // the same in either realm, as the next two checks show.
  EXPECT_EQ(ids(CREATURELOCKER::GetAppropriateCreatures()), ids(CREATURELOCKER::GetCreatures("ashdeep")));
  EXPECT_EQ(CREATURELOCKER::maxCreatures(), 27);
  EXPECT_EQ(ids(CREATURELOCKER::GetCreatures("above")), above);
}

TEST_F(CreatureLocker, SortedListsByRealmAndDescent) {
  // The sorted order is not that of the ids: C18 comes first and C16 stands between C8 and C9. The
  // second list is this one without the blocked C16, C17, C18 and C19, which leaves 15.
  const std::vector<std::string> allAbove{"C18", "C1",  "C2",  "C3",  "C4",  "C5",  "C6",
                                          "C7",  "C8",  "C16", "C9",  "C17", "C10", "C11",
                                          "C15", "C14", "C13", "C12", "C19"};
  const std::vector<std::string> unblocked{"C1", "C2",  "C3",  "C4",  "C5",  "C6",  "C7", "C8",
                                           "C9", "C10", "C11", "C15", "C14", "C13", "C12"};
  const std::vector<std::string> realm{"IC1", "IC2", "IC4", "IC3", "IC5", "IC6", "IC7", "IC8"};
  auto plus = [](std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  struct Case {
    const char* what;
    std::uint32_t yardType;
    bool descentPassed;
    bool hccShowsRealm;
    bool includeBlocked;
    std::vector<std::string> expected;
  };
  // In a main yard the realm's kinds follow the others only when the descent is passed and the
  // switch is on; either alone adds nothing. In an Ashdeep yard the descent alone decides, and
  // without it the list is empty.
  const Case cases[] = {
      {"main, all", EnumYardType::MAIN_YARD, false, false, true, allAbove},
      {"main, unblocked", EnumYardType::MAIN_YARD, false, false, false, unblocked},
      {"main, switch without descent", EnumYardType::MAIN_YARD, false, true, false, unblocked},
      {"main, descent without switch", EnumYardType::MAIN_YARD, true, false, false, unblocked},
      {"main, descent and switch", EnumYardType::MAIN_YARD, true, true, false, plus(unblocked, realm)},
      {"ashdeep, descent", EnumYardType::ASHDEEP_YARD, true, false, true, realm},
      {"ashdeep, no descent", EnumYardType::ASHDEEP_YARD, false, false, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Level 14 counts as a passed descent and level 1 does not. Both settings are made anew in
    // each case, so none depends on the case before it.
    MAPROOM_DESCENT::SetDescentLevel(c.descentPassed ? 14 : 1, false);
    HATCHERYCC::doesShowAshdeepCreeps() = c.hccShowsRealm;
    load(c.yardType);
    const std::vector<CreatureRow*> sorted = CREATURELOCKER::GetSortedCreatures(c.includeBlocked);
    EXPECT_EQ(ids(sorted), c.expected);
    // The type is the number in the id, so C15 gets 15, while the IC kinds keep 0.
    for (const CreatureRow* r : sorted) EXPECT_EQ(r->type, r->id[0] == 'I' ? 0 : std::stoi(r->id.substr(1))) << r->id;
  }
}

TEST_F(CreatureLocker, StatLookupAndNames) {
  load();
  struct Case {
    const char* id;
    const char* stat;
    int level;
    double expected;
  };
  // The storage a C1 takes falls with its level: 10 at level 1, 9 at level 4, 7 at level 6. A stat
  // or an id the table does not know, such as G1 or C77, reads as 0 and does not throw.
  const Case cases[] = {
      {"C1", "bucket", 1, 7},         {"C1", "bucket", 6, 7},        {"C1", "cStorage", 1, 10},
      {"C1", "cStorage", 4, 9},       {"C1", "cStorage", 6, 7},      {"C14", "speed", 5, 3.5},
      {"C14", "speed", 6, 3.5},       {"C15", "damage", 6, -1000},   {"C12", "range", 1, 0},
      {"C1", "nonsense", 1, 0},       {"", "health", 1, 0},          {"G1", "health", 1, 0},
      {"C77", "health", 1, 0},        {"C200", "bucket", 1, 50},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CREATURELOCKER::statAtLevel(c.id, c.stat, c.level), c.expected) << c.id << " " << c.stat << c.level;
  for (int level = 1; level <= 6; ++level)
    EXPECT_EQ(CREATURELOCKER::statAtLevel("C100", "health", level), CREATURELOCKER::statAtLevel("C12", "health", level));
  // The loop above would also pass if both ids were unknown and read 0, so this makes sure that
  // C100 really reaches a row with health.
  EXPECT_GT(CREATURELOCKER::statAtLevel("C100", "health", 1), 0);

  // The names come back as text keys between # marks, not yet as words in a language.
  EXPECT_EQ(CREATURELOCKER::getShortCreatureName("IC8"), "#m_k_wormzer#");
  EXPECT_EQ(CREATURELOCKER::getShortCreatureName("C1"), "#m_pokey#");
  // The statistic events name monsters from the same table.
  const auto& nameKey = LOGGER::statNames().creatureNameKey;
  ASSERT_TRUE(nameKey);
  EXPECT_EQ(nameKey("C3"), std::optional<std::string>("#m_bolt#"));
  EXPECT_EQ(nameKey("IC3"), std::optional<std::string>("#m_malphus#"));
  // An unknown id gives no name at all, so the caller can tell it from a kind whose name is known.
  EXPECT_EQ(nameKey("C42"), std::nullopt);
}

}  // namespace
}  // namespace qf

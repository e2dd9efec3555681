/*
 * Checks how a creature's stat is looked up by id, level and side, and how the academy records
 * that supply the level are made, loaded and saved. Level 0 asks for the recorded level: the
 * owner's for a friendly monster, the attacking player's for the other side. A lookup can itself
 * add a record to the owner's academy, so the order of calls within a test matters. The last test
 * takes records through import and export on a separate player.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "monsters/CREATURES.hpp"
#include "registry_fixture.hpp"

namespace qf {
namespace {

using GetPropertyTest = test::RegistryTest;

TEST_F(GetPropertyTest, TheTableOfCases) {
  // C12's record also serves C100, and C17's serves C18, so these levels decide the answers for
  // ids that get no record here. C1 has different levels on the two sides, which shows whose
  // academy was read.
  owner->m_upgrades["C1"].level = 3;
  owner->m_upgrades["C12"].level = 2;
  owner->m_upgrades["C17"].level = 2;
  attacker->m_upgrades["C1"].level = 5;
  const double nan = std::nan("");
  const struct {
    const char* id;
    const char* stat;
    int level;
    bool friendly;
    double answer;
  } cases[] = {
      {"C1", "health", 0, true, 300},     // the yard owner's academy level
      {"C1", "health", 0, false, 500},    // an attacker follows the attacking player's
      {"C1", "health", 2, false, 200},    // a given level is used as it is
      {"C1", "health", 9, true, 600},     // level 9 of six: the sixth
      {"C1", "cStorage", 1, true, 40},    // one value holds for every level
      {"C1", "cStorage", 6, true, 40},
      {"C1", "cStorage", 0, false, 40},
      {"C1", "health", -1, true, nan},    // below 1: no element
      {"C1", "speed", 0, true, 0},        // a missing stat
      {"C100", "health", 0, true, 24},    // the older name of C12
      {"C18", "health", 0, true, 190},    // C17's level
      {"C9", "health", 3, true, nan},     // an empty list
      {"C77", "health", 1, true, 0},      // an id the table lacks
      {"G3", "health", 1, true, 0},       // champions are not in the table
      {"", "health", 1, true, 0},
  };
  // Health of C1 grows by level: the recorded level 3 gives 300 to the owner and 5 gives 500 to
  // the attacker. A level past the end is held at the last entry, so 9 reads the sixth value, 600.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.id) + " " + c.stat + " at " + std::to_string(c.level) + (c.friendly ? " own" : " attacker"));
    const double got = CREATURES::GetProperty(c.id, c.stat, c.level, c.friendly);
    // NaN compares unequal even to itself, so the cases that expect it need isnan in place of an
    // equality check.
    if (std::isnan(c.answer))
      EXPECT_TRUE(std::isnan(got)) << got;
    else
      EXPECT_EQ(got, c.answer);
  }
}

TEST_F(GetPropertyTest, AMissingRecordIsMadeInTheOwnersAcademyAtLevelOne) {
  // Without an attacker record the kind is at its first level, never at the owner's.
  owner->m_upgrades["C1"].level = 4;
  EXPECT_EQ(CREATURES::GetProperty("C1", "health", 0, false), 100) << "level 1, not the owner's 4";
  owner->m_upgrades.erase("C1");
  // The question is about the attacker's side, yet the missing record is added to the owner's
  // academy and the attacker's stays without one.
  EXPECT_EQ(CREATURES::GetProperty("C1", "health", 0, false), 100);
  ASSERT_TRUE(owner->m_upgrades.contains("C1")) << "made whichever side asks";
  EXPECT_EQ(owner->m_upgrades.at("C1").level, 1);
  EXPECT_FALSE(attacker->m_upgrades.contains("C1"));
  EXPECT_EQ(CREATURES::GetProperty("C1", "health", 0, true), 100);

  CREATURES::GetProperty("C77", "health");
  EXPECT_TRUE(owner->m_upgrades.contains("C77")) << "even for an id the table lacks";
  // Ids that start with G get no record, unlike the unknown C77.
  CREATURES::GetProperty("G3", "health");
  EXPECT_FALSE(owner->m_upgrades.contains("G3"));
  // The older name is translated before the record is made, so it is filed under C12.
  CREATURES::GetProperty("C100", "health");
  EXPECT_TRUE(owner->m_upgrades.contains("C12"));
  EXPECT_FALSE(owner->m_upgrades.contains("C100"));
}

TEST_F(GetPropertyTest, ADependentTypeReadsItsSourcesLevelOnly) {
  // The lookup leaves a record for C18, the id asked for, but none for C17, although C17 is the
  // one whose level counts.
  EXPECT_EQ(CREATURES::GetProperty("C18", "health"), 180)
      << "no C17 record: its first level, whatever a C18 record says";
  EXPECT_TRUE(owner->m_upgrades.contains("C18"));
  EXPECT_FALSE(owner->m_upgrades.contains("C17"));
  owner->m_upgrades["C17"].level = 3;
  // Level 1 on C18 would give 180; the answer of 200 can come only from C17's level 3.
  owner->m_upgrades["C18"].level = 1;
  EXPECT_EQ(CREATURES::GetProperty("C18", "health"), 200);
}

TEST_F(GetPropertyTest, WithoutAnOwnerRecordEverythingReadsZero) {
  // The missing owner wins over everything else: a given level 2, which needs no record to be
  // chosen, reads 0 instead of 200.
  GLOBAL::player() = nullptr;
  EXPECT_EQ(CREATURES::GetProperty("C1", "health", 2), 0);
  EXPECT_EQ(CREATURES::GetProperty("C1", "health", 0, false), 0);
}

TEST_F(GetPropertyTest, TheAttackersAcademyIsReadOnlyWhenThereIsAnAttackingPlayer) {
  owner->m_upgrades["C1"].level = 2;
  GLOBAL::setAttackingPlayer(nullptr);
  EXPECT_EQ(CREATURES::GetProperty("C1", "health", 0, false), 200) << "no attacking player: the owner's level";
}

TEST_F(GetPropertyTest, TheLoadRebuildsTheAcademyRecordsAndTheSaveWritesThemBack) {
  const std::int64_t now = GLOBAL::Timestamp();
  Player p;
  // A record from before the import, to show that loading replaces the records and does not merge
  // into them.
  p.m_upgrades["C5"].level = 4;
  // The limit of 162 hours is 583200 seconds. The 3600 of C1 lies below it and has the current
  // time added; the 583201 of IC3 lies one second above and is kept as it is. A powerup of 0 is
  // stored as none, and an empty entry makes no record.
  p.importAcademyData(value::Json{{"C1", {{"level", 2}, {"time", 3600}, {"duration", 7200}}},
                                  {"IC3", {{"level", 3}, {"time", 583201}, {"powerup", 0}}},
                                  {"C100", {{"level", 5}, {"powerup", 2}}},
                                  {"C12", {{"level", 1}}},
                                  {"G1", {{"level", 6}}},
                                  {"C4", value::Json::object()}});
  EXPECT_FALSE(p.m_upgrades.contains("C5")) << "emptied first";
  EXPECT_FALSE(p.m_upgrades.contains("G1"));
  EXPECT_FALSE(p.m_upgrades.contains("C4"));
  EXPECT_FALSE(p.m_upgrades.contains("C100"));
  ASSERT_TRUE(p.m_upgrades.contains("C12"));
  EXPECT_EQ(p.m_upgrades["C12"].level, 5) << "C100's values replace C12's";
  EXPECT_EQ(p.m_upgrades["C12"].powerup, 2);
  EXPECT_EQ(p.m_upgrades["C1"].time, now + 3600) << "up to 162 hours is time still to run";
  EXPECT_EQ(p.m_upgrades["IC3"].time, 583201) << "beyond, an absolute second";
  EXPECT_EQ(p.m_upgrades["IC3"].powerup, std::nullopt);
  // The saved time is the absolute second, not the time left that was loaded, and a field without
  // a value is left out, as the powerup of IC3 is.
  const value::Json saved = p.exportAcademyData();
  EXPECT_EQ(saved["C1"], (value::Json{{"level", 2}, {"time", now + 3600}, {"duration", 7200}}));
  EXPECT_EQ(saved["IC3"], (value::Json{{"level", 3}, {"time", 583201}}));
  EXPECT_EQ(saved["C12"], (value::Json{{"level", 5}, {"powerup", 2}}));
}

}  // namespace
}  // namespace qf

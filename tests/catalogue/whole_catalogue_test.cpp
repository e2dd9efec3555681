// Checks over the three finished tables: how many records carry each field, that no per-level
// list falls short of `costs`, which records go without costs or pictures, and the town
// hall's upgrade lists. The checks that need every family's records skip until every family
// file is part of the data.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/family_checks.hpp"
#include "catalogue/record_fields.hpp"

namespace qf::catalogue {
namespace {

// Each name has to equal an embedded file's name exactly; one that matches nothing makes the gated
// tests skip, not fail.
constexpr std::string_view kFamilyFiles[] = {
    "harvesters_storage.json",   "townhall_outpost_core.json",
    "cannon_sniper_towers.json", "laser_tesla_flak_railgun_towers.json",
    "realm_towers_surface.json", "walls_traps_bunker.json",
    "outpost_map_defences.json", "flinger_catapult.json",
    "monster_production.json",   "champion_buildings.json",
    "utility_buildings.json",    "siege_buildings.json",
    "special_records.json",      "ashdeep_economy.json",
    "ashdeep_defences.json",     "flags.json",
    "decorations.json",
};

// The family files not yet in the data, joined for a skip message.
std::string missingFamilies() {
  std::string missing;
  for (std::string_view want : kFamilyFiles) {
    bool found = false;
    for (const qf::EmbeddedText& f : embeddedCatalogueFiles()) found = found || f.name == want;
    if (!found) missing += (missing.empty() ? "" : ", ") + std::string(want);
  }
  return missing;
}

// Has to be a macro: GTEST_SKIP returns from the function it stands in, so inside a helper it
// would end the helper and let the test body run on. The do/while makes the expansion one
// statement that takes a semicolon.
#define SKIP_UNTIL_EVERY_FAMILY_IS_IN()                                           \
  do {                                                                            \
    const std::string missing = missingFamilies();                                \
    if (!missing.empty()) GTEST_SKIP() << "family files not in yet: " << missing; \
  } while (0)

using Counts = std::array<int, 3>;  // main, Ashdeep, outpost
// Serves twice: as the sizes of the three tables, and in the list below as the count for a field
// that every record carries.
constexpr Counts kAll{140, 135, 135};

// Compares in both directions: a listed field must reach its count in each table, and a field met
// in the records must be listed. A new field therefore fails here until its row is added.
TEST(WholeCatalogue, EveryFieldIsCarriedByTheListedNumberOfRecords) {
  SKIP_UNTIL_EVERY_FAMILY_IS_IN();
  const std::map<std::string_view, Counts> want{
      {"group", kAll},
      {"subgroup", {90, 89, 90}},
      {"order", kAll},
      {"buildStatus", kAll},
      {"type", kAll},
      {"names", {1, 1, 0}},
      {"description", kAll},
      {"descriptions", {1, 1, 0}},
      {"size", {132, 129, 130}},
      {"cycle", {4, 4, 4}},
      {"attackgroup", {134, 132, 132}},
      {"attackType", {15, 0, 1}},
      {"tutstage", kAll},
      {"sale", kAll},
      {"isNew", {1, 1, 1}},
      {"block", {35, 121, 112}},
      {"locked", {1, 1, 1}},
      {"rewarded", {1, 0, 1}},
      {"cls", {138, 3, 2}},
      {"hitCls", {7, 2, 2}},
      {"costs", {135, 124, 116}},
      {"quantity", kAll},
      {"hp", {137, 127, 119}},
      {"repairTime", {137, 127, 119}},
      {"capacity", {9, 10, 7}},
      {"produce", {5, 5, 4}},
      {"cycleTime", {4, 4, 4}},
      {"stats", {13, 13, 10}},
      {"damage", {4, 4, 4}},
      {"can_fortify", {8, 0, 7}},
      {"fortify_costs", {10, 11, 8}},
      {"additionalUpgradeInfo", {1, 0, 0}},
      {"recycleconfirmationoverride", {1, 0, 0}},
      {"isImmobile", {5, 2, 0}},
      {"isUntargetable", {5, 2, 0}},
      {"isNoMoreInfoButton", {3, 0, 0}},
      {"lifespan", {1, 1, 1}},
      {"rps", {1, 0, 0}},
      {"imageData", {136, 126, 118}},
      {"upgradeImgData", {48, 35, 25}},
      {"thumbImgData", {29, 13, 20}},
      {"fortImgData", {10, 10, 8}},
      {"buildingbuttons", {16, 25, 2}},
      {"lockedButtonOverlay", {1, 1, 1}},
  };
  const auto cat = test::freshBuiltIn();
  // The keys are views of the names forEachField hands over, not copies, so those names must
  // outlive the map. A new entry starts with three zeros.
  std::map<std::string_view, Counts> got;
  for (std::size_t t = 0; t < 3; ++t) {
    const PropsTable& table = cat->table(kAllTables[t]);
    EXPECT_EQ(static_cast<int>(table.size()), kAll[t]);
    // An absent value adds 0 but still makes the entry, so a field that no record carries also
    // shows up in the check for unlisted names.
    for (const BuildingProps& r : table)
      forEachField(r,
                   [&](const char* field, const auto& value) { got[field][t] += value.has_value() ? 1 : 0; });
  }
  for (const auto& [field, counts] : want) {
    EXPECT_EQ(got[field], counts) << "field " << field;
  }
  for (const auto& [field, counts] : got) EXPECT_TRUE(want.count(field)) << "no count listed for " << field;
}

TEST(WholeCatalogue, BuildStatusIsZeroWhereverStored) {
  const auto cat = test::freshBuiltIn();
  for (Table t : kAllTables)
    for (const BuildingProps& r : cat->table(t))
      if (r.buildStatus) {
        EXPECT_EQ(*r.buildStatus, 0) << test::tableName(t) << " " << r.id;
      }
}

// Longer lists are allowed, shorter ones are not: with five costs, an hp list of six entries
// passes and one of four fails. Records without costs give no level count to measure against and
// are passed over.
TEST(WholeCatalogue, NoPerLevelListIsShorterThanCosts) {
  const auto cat = test::freshBuiltIn();
  for (Table t : kAllTables) {
    for (const BuildingProps& r : cat->table(t)) {
      if (!r.costs) continue;
      const std::size_t levels = r.costs->size();
      SCOPED_TRACE(test::tableName(t) + " " + std::to_string(r.id));
      for (const auto* list : {&r.hp, &r.repairTime, &r.capacity, &r.produce, &r.cycleTime, &r.damage})
        if (*list) {
          EXPECT_GE((*list)->size(), levels);
        }
      if (r.stats) {
        EXPECT_GE(r.stats->size(), levels);
      }
    }
  }
}

// Takes a plain function pointer, so a lambda passed here cannot capture anything. The set leaves
// table order out of the comparison.
std::set<int> typesWhere(const PropsTable& table, bool (*pred)(const BuildingProps&)) {
  std::set<int> out;
  for (const BuildingProps& r : table)
    if (pred(r)) out.insert(r.id);
  return out;
}

// Both ends count: {53, 54} gives 53 and 54, {112, 112} gives 112 alone. A pair with its ends
// swapped adds nothing.
std::set<int> listed(std::initializer_list<std::pair<int, int>> ranges) {
  std::set<int> out;
  for (const auto& [from, to] : ranges)
    for (int t = from; t <= to; ++t) out.insert(t);
  return out;
}

TEST(WholeCatalogue, RecordsWithoutCostsAreTheListedOnesAndNeverOffered) {
  SKIP_UNTIL_EVERY_FAMILY_IS_IN();
  const auto cat = test::freshBuiltIn();
  // The sizes tie in with the `costs` row of the field counts: main lists 5 ids and 140 - 5 = 135,
  // Ashdeep 11 and 135 - 11 = 124, outpost 19 and 135 - 19 = 116. Change one and the other has to
  // follow.
  const std::map<Table, std::set<int>> want{
      {Table::Main, listed({{53, 54}, {112, 112}, {128, 128}, {130, 130}})},
      {Table::Ashdeep, listed({{7, 7}, {53, 54}, {112, 112}, {120, 126}})},
      {Table::Outpost,
       listed(
           {{6, 8}, {11, 12}, {18, 19}, {26, 26}, {53, 54}, {113, 114}, {116, 116}, {119, 120}, {128, 131}})},
  };
  for (Table t : kAllTables) {
    SCOPED_TRACE(test::tableName(t));
    EXPECT_EQ(typesWhere(cat->table(t), [](const BuildingProps& r) { return !r.costs.has_value(); }),
              want.at(t));
    // Being on the list is not enough: a record without costs must also be blocked or sit in group
    // 999.
    for (const BuildingProps& r : cat->table(t))
      if (!r.costs) {
        EXPECT_TRUE(r.isBlocked() || r.group == 999) << r.id;
      }
  }
}

TEST(WholeCatalogue, RecordsWithoutPicturesAreTheMushroomAndTheListedStubs) {
  SKIP_UNTIL_EVERY_FAMILY_IS_IN();
  const auto cat = test::freshBuiltIn();
  // These sizes match the `imageData` row in the same way: 140 - 4 = 136, 135 - 9 = 126 and 135 -
  // 17 = 118.
  const std::map<Table, std::set<int>> want{
      {Table::Main, listed({{7, 7}, {112, 112}, {128, 128}, {130, 130}})},
      {Table::Ashdeep, listed({{7, 7}, {112, 112}, {120, 126}})},
      {Table::Outpost,
       listed({{6, 8}, {11, 12}, {18, 19}, {26, 26}, {113, 114}, {116, 116}, {119, 120}, {128, 131}})},
  };
  for (Table t : kAllTables) {
    SCOPED_TRACE(test::tableName(t));
    EXPECT_EQ(typesWhere(cat->table(t), [](const BuildingProps& r) { return !r.imageData.has_value(); }),
              want.at(t));
    // Record 7 needs its exemption in the main table, where it has no picture but does have costs.
    // The other records without pictures must be blocked and without costs.
    for (const BuildingProps& r : cat->table(t))
      if (!r.imageData && r.id != 7) {
        EXPECT_TRUE(r.isBlocked() && !r.costs) << r.id;
      }
  }
}

// Keeps the order of the records, so the comparisons below check order as well as membership.
std::vector<int> idsOf(const std::vector<const BuildingProps*>& records) {
  std::vector<int> out;
  for (const BuildingProps* r : records) out.push_back(r->id);
  return out;
}

TEST(WholeCatalogue, TownHallUpgradeListsOfTheMainTable) {
  SKIP_UNTIL_EVERY_FAMILY_IS_IN();
  // An id can stand in two lists of one row: at level 1, record 1 is in both `more` and `upgrade`.
  // An id in `unlock` moves on at later levels: 17 unlocks at 1 and is in `more` from 2 to 9.
  const struct {
    int level;
    std::vector<int> unlock, more, upgrade;
  } golden[] = {
      {1, {8, 17, 24}, {1, 2, 3, 4, 6, 13, 20, 21}, {1, 2, 3, 4, 5, 6, 9, 20, 21}},
      {2,
       {10, 16, 22, 26, 51},
       {1, 2, 3, 4, 6, 13, 15, 17, 20, 21, 24},
       {1, 2, 3, 4, 5, 6, 8, 9, 13, 15, 17, 20, 21}},
      {3,
       {19, 23, 25, 114, 115, 117, 119},
       {1, 2, 3, 4, 6, 13, 17, 20, 21, 24},
       {1, 2, 3, 4, 5, 6, 8, 13, 15, 17, 20, 21, 22, 26, 51}},
      {4,
       {116, 118},
       {1, 2, 3, 4, 6, 13, 15, 17, 20, 21, 22, 23, 24, 25, 26, 115, 117},
       {1, 2, 3, 4, 5, 6, 8, 15, 17, 19, 20, 21, 22, 23, 25, 26, 51, 115}},
      {5, {}, {17, 23, 24, 25, 117, 118}, {6, 11, 15, 17, 19, 20, 21, 23, 25, 26, 51, 115, 116, 118}},
      {6, {}, {17, 22, 24, 117}, {15, 19, 20, 21, 23, 25, 26, 115, 116, 118}},
      {7, {}, {15, 17, 22, 24, 117}, {15, 19, 20, 21, 23, 118}},
      {8, {}, {6, 17, 24, 117}, {15, 22, 23, 25, 115, 118}},
      {9, {}, {17, 24, 117}, {15, 22, 23, 25, 115, 118}},
  };
  const auto cat = test::freshBuiltIn();
  for (const auto& g : golden) {
    SCOPED_TRACE(g.level);
    const TownHallUnlocks lists = townHallUnlocks(cat->table(Table::Main), g.level);
    EXPECT_EQ(idsOf(lists.willUnlock), g.unlock);
    EXPECT_EQ(idsOf(lists.willBuildMore), g.more);
    EXPECT_EQ(idsOf(lists.willUpgrade), g.upgrade);
  }
}

// Looks at groups 1 to 3 only; a record with no group, or with another one, is passed over.
TEST(WholeCatalogue, OnlyDecorationsCarryASubTab) {
  const auto cat = test::freshBuiltIn();
  for (Table t : kAllTables)
    for (const BuildingProps& r : cat->table(t))
      if (r.group && *r.group >= 1 && *r.group <= 3) {
        EXPECT_FALSE(r.subgroup) << test::tableName(t) << " " << r.id;
      }
}

}  // namespace
}  // namespace qf::catalogue

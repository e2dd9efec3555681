// The three starter kits as data: the layouts against every rule they keep (counts, ids, the
// core, extents, distance bands, levels within the outpost table, harvesters, walls, footprints)
// and the prices with the Radud top-up of a shortfall.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <tuple>
#include <vector>

#include "catalogue/catalogue.hpp"
#include "kits/KitPrices.hpp"
#include "kits/popup_prefab.hpp"
#include "platform/core/json.hpp"

namespace qf {
namespace {

using Json = json::Json;

// The buildings' footprint sides, as the yard's building classes have them.
const std::map<int, int> kFootprint = {{1, 70},  {2, 70},  {3, 70},  {4, 70},   {5, 90},   {9, 80},   {10, 100},
                                       {13, 100}, {15, 160}, {16, 100}, {17, 20},  {20, 70},  {21, 70},  {22, 90},
                                       {23, 70},  {24, 20},  {25, 70},  {112, 130}, {115, 70}, {117, 20}, {118, 70}};

// The default of -1 makes a missing required field fail the later checks: as an id it differs from
// the record's name, and as a coordinate it is no multiple of 5. Optional fields pass their own
// default instead.
int whole(const Json& r, const char* key, int absent = -1) { return r.contains(key) ? r[key].get<int>() : absent; }

// What one kit has to look like. The fields depend on each other: ids run from 0 to lastId without
// the missing ones, so the first kit has 115 - 2 = 113 records, and the counts add up to the same
// number with the core included. Changing a layout by one building means changing several of these
// together.
struct KitRules {
  int kit;
  std::size_t records;
  int lastId;
  std::set<int> missingIds;
  int coreX, coreY, coreFort;
  // Inclusive bounds on the records' X and Y themselves; a footprint may reach beyond them by its
  // side.
  int xlo, xhi, ylo, yhi;
  // (type, level, fortification) -> count
  std::map<std::tuple<int, int, int>, int> counts;
  std::map<int, std::vector<int>> countdowns;  // harvester type -> rCP values
};

// The values are positional, in the order of KitRules. For the first kit that reads: 113 records,
// last id 114, ids 12 and 109 absent, core at (-65, -105) without fortification, X from -255 to
// 225, Y from -295 to 115. A field added in the middle of the struct shifts all that follow.
const std::vector<KitRules>& rules() {
  static const std::vector<KitRules> r = {
      {1, 113, 114, {12, 109}, -65, -105, 0, -255, 225, -295, 115,
       {{{112, 1, 0}, 1}, {{1, 8, 0}, 2}, {{2, 8, 0}, 2}, {{3, 8, 0}, 2}, {{4, 8, 0}, 2}, {{5, 2, 0}, 1},
        {{13, 2, 0}, 2}, {{15, 2, 0}, 1}, {{17, 2, 0}, 24}, {{17, 3, 0}, 68}, {{20, 5, 0}, 3}, {{21, 5, 0}, 3},
        {{22, 1, 0}, 1}, {{25, 1, 0}, 1}},
       {{1, {1, 10}}, {2, {9, 2}}, {3, {3, 6}}, {4, {10, 7}}}},
      {2, 148, 148, {18}, -145, -85, 0, -405, 145, -345, 205,
       {{{112, 1, 0}, 1}, {{1, 8, 0}, 2}, {{2, 8, 0}, 2}, {{3, 8, 0}, 2}, {{4, 8, 0}, 2}, {{5, 3, 0}, 1},
        {{13, 3, 0}, 2}, {{15, 3, 0}, 1}, {{16, 1, 0}, 1}, {{17, 4, 0}, 100}, {{20, 6, 0}, 4}, {{21, 6, 0}, 4},
        {{22, 1, 0}, 2}, {{23, 1, 0}, 2}, {{24, 1, 0}, 20}, {{25, 1, 0}, 2}},
       {{1, {14, 13}}, {2, {1, 17}}, {3, {10, 12}}, {4, {9, 15}}}},
      {3, 171, 176, {1, 11, 68, 141, 142, 166}, 0, -50, 4, -430, 365, -370, 300,
       {{{112, 1, 4}, 1}, {{1, 8, 0}, 4},  {{2, 8, 0}, 4},   {{3, 8, 0}, 4},  {{4, 8, 0}, 4},  {{5, 4, 0}, 1},
        {{9, 1, 0}, 1},   {{10, 1, 0}, 1}, {{13, 3, 0}, 2},  {{15, 6, 0}, 1}, {{16, 1, 0}, 1}, {{17, 5, 0}, 100},
        {{20, 8, 1}, 4},  {{21, 8, 1}, 4}, {{22, 3, 0}, 2},  {{23, 3, 2}, 2}, {{24, 1, 0}, 25}, {{25, 3, 2}, 2},
        {{115, 5, 3}, 2}, {{117, 1, 0}, 5}, {{118, 3, 2}, 1}},
       {{1, {9, 7, 8, 7}}, {2, {8, 1, 16, 13}}, {3, {7, 9, 4, 14}}, {4, {12, 8, 3, 6}}}},
  };
  return r;
}

// The types whose level 1 is written as no "prefab" at all, by kit.
bool bareAtLevelOne(int kit, int type) {
  // Types 9, 10 and 117 occur in the third kit alone. Types 22, 23 and 25 depend on the kit: the
  // first two use them at level 1, the third at level 3, where the level has to be written.
  static const std::set<int> always = {112, 16, 24, 9, 10, 117};
  return always.contains(type) || (kit < 3 && (type == 22 || type == 23 || type == 25));
}

// Holds no state of its own; each TEST_P below runs once for every entry of rules().
class KitLayoutTest : public ::testing::TestWithParam<KitRules> {};

// One pass over the records checks what can be judged from a record alone and gathers ids, places,
// counts and countdowns; the gathered sets are compared with the kit's rules after the loop.
TEST_P(KitLayoutTest, KeepsItsCountsIdsCoreExtentsAndRecordForm) {
  const KitRules& k = GetParam();
  const Json layout = popup_prefab::GetBuildings(k.kit).buildings;
  ASSERT_TRUE(layout.is_object());
  EXPECT_EQ(layout.size(), k.records);

  std::set<int> ids;
  std::set<std::pair<int, int>> places;
  std::map<std::tuple<int, int, int>, int> counts;
  std::map<int, std::multiset<int>> countdowns;
  const auto table = catalogue::Catalogue::builtIn();
  for (const auto& [name, r] : layout.items()) {
    SCOPED_TRACE(name);
    // A key outside this set fails, so a misspelt optional field cannot pass as an absent one.
    for (const auto& [key, v] : r.items())
      EXPECT_TRUE(std::set<std::string>({"X", "Y", "t", "id", "prefab", "fort", "rCP"}).contains(key)) << key;
    const int id = whole(r, "id"), type = whole(r, "t"), x = whole(r, "X"), y = whole(r, "Y");
    EXPECT_EQ(std::to_string(id), name);
    ids.insert(id);
    // insert reports false for a pair already present, which is how a duplicate place shows.
    EXPECT_TRUE(places.insert({x, y}).second) << "two records at one place";
    // Holds for negative coordinates too, as -65 % 5 is 0 in C++.
    EXPECT_EQ(x % 5, 0);
    EXPECT_EQ(y % 5, 0);
    EXPECT_GE(x, k.xlo);
    EXPECT_LE(x, k.xhi);
    EXPECT_GE(y, k.ylo);
    EXPECT_LE(y, k.yhi);
    // A record without "prefab" counts as level 1 and one without "fort" as unfortified, so the
    // counts below do not depend on how a record is written.
    const int level = whole(r, "prefab", 1), fort = whole(r, "fort", 0);
    ++counts[{type, level, fort}];
    // Tested in both directions: a listed type must leave the level out, any other must write it.
    if (level == 1) EXPECT_EQ(r.contains("prefab"), !bareAtLevelOne(k.kit, type)) << "type " << type;
    if (r.contains("prefab")) EXPECT_GT(r["prefab"].get<int>(), 0);
    if (r.contains("fort")) EXPECT_GT(r["fort"].get<int>(), 0);
    const catalogue::BuildingProps* props = table->record(catalogue::Table::Outpost, type);
    // Has to be an ASSERT, since the next line dereferences the pointer.
    ASSERT_NE(props, nullptr) << "type " << type;
    EXPECT_LE(level, props->levelCount()) << "type " << type;
    const bool harvester = type >= 1 && type <= 4;
    // Types 1 to 4 must carry a countdown and no other type may. They also stand at level 8 in all
    // three kits.
    EXPECT_EQ(r.contains("rCP"), harvester);
    if (harvester) {
      EXPECT_EQ(level, 8);
      countdowns[type].insert(whole(r, "rCP"));
    }
  }
  // Map equality works both ways: a combination that the rules don't list fails just like one that
  // is missing or miscounted.
  EXPECT_EQ(counts, k.counts);
  // Compared as multisets, so the order of the records is free but repeats count: the third kit's
  // type 1 needs the value 7 twice, from {9, 7, 8, 7}.
  for (const auto& [type, values] : k.countdowns)
    EXPECT_EQ(countdowns[type], std::multiset<int>(values.begin(), values.end())) << "type " << type;

  std::set<int> wanted;
  // For the second kit this gives 0 to 148 without 18, which is 148 ids.
  for (int i = 0; i <= k.lastId; ++i)
    if (!k.missingIds.contains(i)) wanted.insert(i);
  EXPECT_EQ(ids, wanted);

  // Record "0" is the core in each kit. It stands at level 1, so it has no "prefab".
  const Json& core = layout["0"];
  EXPECT_EQ(whole(core, "t"), 112);
  EXPECT_EQ(whole(core, "X"), k.coreX);
  EXPECT_EQ(whole(core, "Y"), k.coreY);
  EXPECT_EQ(whole(core, "fort", 0), k.coreFort);
  EXPECT_FALSE(core.contains("prefab"));
}

TEST_P(KitLayoutTest, NoTwoFootprintsOverlapAndTheWallsStandInLines) {
  const KitRules& k = GetParam();
  const Json layout = popup_prefab::GetBuildings(k.kit).buildings;
  struct Box {
    int x, y, side;
    std::string name;
  };
  std::vector<Box> boxes;
  std::set<std::pair<int, int>> walls;
  for (const auto& [name, r] : layout.items()) {
    // X and Y are taken as the corner with the smallest coordinates, the square reaching `side`
    // from there. at() throws for a type without a footprint, so a new type in a kit has to be
    // added to the table first.
    boxes.push_back({whole(r, "X"), whole(r, "Y"), kFootprint.at(whole(r, "t")), name});
    if (whole(r, "t") == 17) walls.insert({whole(r, "X"), whole(r, "Y")});
  }
  // Starting at i + 1 compares each pair once and keeps a box from being tested against itself.
  for (std::size_t i = 0; i < boxes.size(); ++i)
    for (std::size_t j = i + 1; j < boxes.size(); ++j) {
      const Box &a = boxes[i], &b = boxes[j];
      // Strict comparisons let footprints touch: walls of side 20 at x 0 and x 20 share an edge,
      // and 20 < 0 + 20 is false, so they do not overlap.
      EXPECT_FALSE(a.x < b.x + b.side && b.x < a.x + a.side && a.y < b.y + b.side && b.y < a.y + a.side)
          << a.name << " and " << b.name;
    }
  int offsets = 0;
  for (const auto& [x, y] : walls) {
    // A distance of 20 is the wall's side, so a neighbour in line stands edge to edge with this
    // one.
    const bool inLine = walls.contains({x + 20, y}) || walls.contains({x - 20, y}) || walls.contains({x, y + 20}) ||
                        walls.contains({x, y - 20});
    if (inLine) continue;
    bool offset = false;
    // Walls without such a neighbour must at least meet one shifted by half a side. A wall at (0,
    // 0) and one at (10, 20) still share the edge from x 10 to 20.
    for (const auto& [dx, dy] : {std::pair{10, 20}, {-10, 20}, {10, -20}, {-10, -20}, {20, 10}, {-20, 10}, {20, -10}, {-20, -10}})
      offset = offset || walls.contains({x + dx, y + dy});
    EXPECT_TRUE(offset) << "a wall alone at " << x << ", " << y;
    ++offsets;
  }
  // A layout may have at most two walls joined in that way alone; more would mean that a line has
  // slipped.
  EXPECT_LE(offsets, 2);
}

// The suffix comes from the kit's number, so a failing test's name tells which kit broke.
INSTANTIATE_TEST_SUITE_P(Kits, KitLayoutTest, ::testing::ValuesIn(rules()),
                         [](const auto& info) { return "Kit" + std::to_string(info.param.kit); });

// Whole records are compared, so an extra or missing key fails as well. This ties ids to places,
// which the counts and extents cannot: two records that swapped positions would pass those.
TEST(KitLayout, TheTellingRecordsStandAsListed) {
  const struct {
    int kit;
    const char* member;
    Json record;
  } cases[] = {
      {1, "0", Json{{"X", -65}, {"Y", -105}, {"t", 112}, {"id", 0}}},
      {1, "14", Json{{"X", -85}, {"Y", -175}, {"t", 1}, {"id", 14}, {"prefab", 8}, {"rCP", 1}}},
      {2, "27", Json{{"X", -305}, {"Y", -185}, {"t", 17}, {"id", 27}, {"prefab", 4}}},
      {3, "0", Json{{"X", 0}, {"Y", -50}, {"t", 112}, {"id", 0}, {"fort", 4}}},
      {3, "10", Json{{"X", 150}, {"Y", 80}, {"t", 115}, {"id", 10}, {"prefab", 5}, {"fort", 3}}},
      {3, "51", Json{{"X", -20}, {"Y", -70}, {"t", 117}, {"id", 51}}},
  };
  for (const auto& c : cases) EXPECT_EQ(popup_prefab::GetBuildings(c.kit).buildings[c.member], c.record) << c.kit << " " << c.member;
}

TEST(KitLayout, TheThirdKitsBuildingsKeepTheirDistanceFromTheCore) {
  const Json layout = popup_prefab::GetBuildings(3).buildings;
  const std::set<int> defences = {20, 21, 22, 23, 24, 25, 115, 117, 118};
  for (const auto& [name, r] : layout.items()) {
    const int type = whole(r, "t");
    if (type == 112) continue;
    // Measured from the core's corner at (0, -50) to the building's corner. Record 10 at (150, 80)
    // gives hypot(150, 130), about 198.5, inside the defences' limit of 250.
    const double d = std::hypot(whole(r, "X") - 0, whole(r, "Y") - -50);
    SCOPED_TRACE(name);
    if (defences.contains(type))
      EXPECT_LE(d, 250);
    else if (type <= 4) {
      EXPECT_GE(d, 236);
      EXPECT_LE(d, 409);
    } else {
      // What remains here includes the walls, so the outer band from 321 to 444 applies to them
      // too.
      EXPECT_GE(d, 321);
      EXPECT_LE(d, 444);
    }
  }
}

TEST(KitLayout, EachAskingDecodesAFreshCopy) {
  popup_prefab::Kit first = popup_prefab::GetBuildings(1);
  const popup_prefab::Kit second = popup_prefab::GetBuildings(1);
  // Changes the first copy after the second was made. Shared storage would show up in `second`,
  // and a cached layout that callers can alter would show up in the later calls.
  first.buildings["14"]["prefab"] = 2;
  first.buildings.erase("0");
  EXPECT_EQ(second.buildings["14"]["prefab"], 8);
  EXPECT_EQ(popup_prefab::GetBuildings(1).buildings["14"]["prefab"], 8);
  EXPECT_TRUE(popup_prefab::GetBuildings(1).buildings.contains("0"));
}

TEST(KitLayout, PricesAndTheNumbersOutsideTheKits) {
  const struct {
    int kit;
    std::int64_t r1, r2, r3, radud;
  } cases[] = {{1, 12'000'000, 12'000'000, 6'000'000, 420},
               {2, 50'000'000, 50'000'000, 25'000'000, 800},
               {3, 200'000'000, 200'000'000, 100'000'000, 1500}};
  for (const auto& c : cases) {
    const popup_prefab::Kit k = popup_prefab::GetBuildings(c.kit);
    // The four costs are r1, r2, r3 and the outright price in Radud, in that order; an ASSERT
    // because they are indexed next.
    ASSERT_EQ(k.costs.size(), 4u);
    EXPECT_EQ(k.costs[0].Get(), c.r1);
    EXPECT_EQ(k.costs[1].Get(), c.r2);
    EXPECT_EQ(k.costs[2].Get(), c.r3);
    EXPECT_EQ(k.costs[3].Get(), c.radud);
  }
  // Numbers next to the range 1 to 3 give a null layout and no costs, so a caller can recognise an
  // unknown kit by either.
  for (int outside : {0, 4, -1}) {
    const popup_prefab::Kit none = popup_prefab::GetBuildings(outside);
    EXPECT_TRUE(none.buildings.is_null());
    EXPECT_TRUE(none.costs.empty());
  }
}

TEST(KitPrices, TheTopUpOfAShortfall) {
  const struct {
    double shortfall;
    std::int32_t radud;
  } cases[] = {{30'000'000, 491}, {125'000'000, 839}, {1, 1}, {2, 1}, {3, 2}};
  // The price grows much more slowly than the shortfall: 30,000,000 costs 491 and 125,000,000
  // costs 839. The small amounts pin the rounding, with 1 and 2 both costing 1 and 3 already
  // costing 2.
  for (const auto& c : cases) EXPECT_EQ(kits::topUpPrice(c.shortfall), c.radud) << c.shortfall;
  // With nothing held, the first two kits' top-ups stand above their outright prices; the
  // third's below.
  EXPECT_GT(kits::topUpPrice(kits::shortfall(1, {0, 0, 0})), 420);
  // The second kit's whole price is 50 + 50 + 25 = 125 million, which the table above puts at 839
  // Radud against 800 outright.
  EXPECT_GT(kits::topUpPrice(kits::shortfall(2, {0, 0, 0})), 800);
  EXPECT_LT(kits::topUpPrice(kits::shortfall(3, {0, 0, 0})), 1500);
  // A surplus does not offset a lack. The 8,000,000 too many of r1 count as nothing, while r2
  // lacks 1,000,000 and r3 all of its 6,000,000, so the sum is 7,000,000.
  EXPECT_EQ(kits::shortfall(1, {20'000'000, 11'000'000, 0}), 1'000'000 + 6'000'000);
}

}  // namespace
}  // namespace qf

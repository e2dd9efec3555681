// The hex cell: its packed header, hex distances and the range query, applying records,
// the derived getters, fortification links and the price of attacking beyond reach.
#include "maproom3/MapRoom3Cell.hpp"

#include <gtest/gtest.h>

#include <tuple>

#include <memory>
#include <utility>
#include <vector>

#include "baseBuffs/buffs/AllianceBuffs.hpp"
#include "maproom3/MapRoom3.hpp"
#include "maproom3/data/MapRoom3Data.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "platform/core/json.hpp"
#include "player/Player.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/LOGIN.hpp"
#include "shell/enums/EnumYardType.hpp"
#include "yard/yard_fixture.hpp"

namespace qf {
namespace {

using Json = value::Json;
using XY = std::pair<int, int>;

// A hex map of open ground behind the switch.
class HexCellTest : public test::YardTest {
 protected:
  void SetUp() override {
    YardTest::SetUp();
    MapRoomManager::instance().init(true, "");
    // With an empty data list no cell has a record, so a test sees only the yards it adds through
    // parse.
    store = std::make_shared<MapRoom3Data>(Json{{"width", 30}, {"height", 30}, {"data", Json::array()}});
    MapRoom3::current()->setData(store);
    MapRoomManager::instance().isOpen = true;  // relations are kept while the map is open
  }
  // A position outside the map gives the shared border cell, so the reference is valid but changes
  // to it would show at every outside position.
  MapRoom3Cell& at(int x, int y) { return *store->GetMapRoom3Cell(x, y); }
  // A reply with one record a cell, as the map server sends them.
  void parse(std::initializer_list<Json> records) { store->ParseCellData(Json{{"celldata", Json(records)}}); }
  // Keeps the order of the query, so comparing with a written list checks the order of the cells
  // as well as their choice.
  static std::vector<XY> positions(const std::vector<MapRoom3Cell*>& cells) {
    std::vector<XY> out;
    for (const MapRoom3Cell* c : cells) out.emplace_back(c->cellX(), c->cellY());
    return out;
  }
  std::shared_ptr<MapRoom3Data> store;
};

// From the low end the word holds 9 bits of column, 9 of row, 7 of altitude and 7 of type. In the
// first case 600 keeps 88 (0x58), row 4 adds 0x800, altitude 130 keeps 2 and adds 0x80000, and
// type 100 adds 0xC8000000, together 0xC8080858. Masking alone would turn type -1 into 127, the
// border, which is why -1 is mapped to 100 first.
TEST_F(HexCellTest, TheHeaderWordHoldsColumnRowAltitudeAndTypeMaskedToTheirWidths) {
  const struct {
    int x, y, h, type;
    std::uint32_t word;
    int cx, cy, ch;
    std::uint32_t ct;
  } cases[] = {
      {600, 4, 130, -1, 0xC8080858, 88, 4, 2, 100},  // -1 is an empty cell, not the border
      {0, 0, 100, 127, 0xFF900000, 0, 0, 100, 127},
      {511, 511, 127, 104, 0xD1FFFFFF, 511, 511, 127, 104},
      {512, 512, 128, 128, 0, 0, 0, 0, 0},
      {-1, 3, 50, 101, 0xCAC807FF, 511, 3, 50, 101},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    const MapRoom3Cell cell(c.x, c.y, c.h, c.type);
    EXPECT_EQ(cell.headerBits(), c.word);
    EXPECT_EQ(cell.cellX(), c.cx);
    EXPECT_EQ(cell.cellY(), c.cy);
    EXPECT_EQ(cell.cellHeightBits(), c.ch);
    EXPECT_EQ(cell.cellType(), c.ct);
    EXPECT_EQ(cell.baseType(), static_cast<int>(c.ct));
    EXPECT_EQ(cell.cellHeight(), c.ch);
  }
}

// Every row crossed allows half a column of sideways movement for free. From (0,0) four rows down,
// column 2 is still 4 steps away, while column 3 costs one more. Which diagonal is near depends on
// the row: from (10,10) the cell (9,11) is a neighbour and (11,11) is not, but from (10,11) it is
// (11,12) that is near.
TEST_F(HexCellTest, HexDistanceFollowsRowsWhoseOddOnesSitHalfACellRight) {
  const struct {
    XY a, b;
    int distance;
  } cases[] = {
      {{10, 10}, {10, 10}, 0}, {{10, 10}, {9, 9}, 1},   {{10, 10}, {10, 9}, 1},  {{10, 10}, {9, 10}, 1},
      {{10, 10}, {11, 10}, 1}, {{10, 10}, {9, 11}, 1},  {{10, 10}, {10, 11}, 1}, {{10, 10}, {11, 11}, 2},
      {{10, 10}, {11, 9}, 2},  {{10, 11}, {11, 10}, 1}, {{10, 11}, {11, 12}, 1}, {{10, 11}, {9, 10}, 2},
      {{0, 0}, {0, 4}, 4},     {{0, 0}, {2, 4}, 4},     {{0, 0}, {3, 4}, 5},     {{0, 0}, {7, 0}, 7},
      {{5, 3}, {0, 0}, 7},     {{0, 0}, {5, 3}, 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a.first << "," << c.a.second << " to " << c.b.first << "," << c.b.second);
    EXPECT_EQ(MapRoom3Cell::GetHexDistanceBetween(at(c.a.first, c.a.second), at(c.b.first, c.b.second)), c.distance);
  }
}

TEST_F(HexCellTest, TheRangeQueryGivesTheHexesWithinRowByRowAndLeavesTheMapOut) {
  const struct {
    const char* name;
    XY centre;
    int range;
    std::vector<XY> cells;
  } cases[] = {
      {"even row", {10, 10}, 1, {{9, 9}, {10, 9}, {9, 10}, {10, 10}, {11, 10}, {9, 11}, {10, 11}}},
      {"odd row", {10, 11}, 1, {{10, 10}, {11, 10}, {9, 11}, {10, 11}, {11, 11}, {10, 12}, {11, 12}}},
      {"range 0", {4, 4}, 0, {{4, 4}}},
      {"corner", {0, 0}, 1, {{0, 0}, {1, 0}, {0, 1}}},
      {"far corner", {29, 29}, 1, {{29, 28}, {28, 29}, {29, 29}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(positions(MapRoomManager::instance().GetHexCellsInRange(c.centre.first, c.centre.second, c.range)),
              c.cells);
  }
  // A full hexagon of range r holds 3r(r + 1) + 1 cells: 1, 7, 19 and so on up to 469 for 12. The
  // centres lie far enough inside the 30 by 30 map that nothing is cut off even at 12, and they
  // cover one even and one odd row.
  for (int range = 0; range <= 12; ++range)
    for (const XY centre : {XY{14, 14}, XY{14, 15}}) {
      const MapRoom3Cell& middle = at(centre.first, centre.second);
      const auto cells = store->GetHexCellsInRange(middle, range);
      EXPECT_EQ(cells.size(), static_cast<std::size_t>(3 * range * (range + 1) + 1)) << range;
      for (const MapRoom3Cell* c : cells) EXPECT_LE(MapRoom3Cell::GetHexDistanceBetween(*c, middle), range);
      // None missed: every cell of the map that is near enough came back.
      std::size_t near = 0;
      // A plain scan of the map by distance, each true comparison adding 1, gives a count that
      // does not depend on how the query walks its rows.
      for (int x = 0; x < 30; ++x)
        for (int y = 0; y < 30; ++y) near += MapRoom3Cell::GetHexDistance(centre.first, centre.second, x, y) <= range;
      EXPECT_EQ(cells.size(), near) << range;
    }
  // Outside the map there is nothing to range over, and the border cell never comes back.
  EXPECT_TRUE(MapRoomManager::instance().GetHexCellsInRange(-1, 0, 3).empty());
  // The border cell reports column 0 and row 0, so a query that trusted its coordinates would
  // wrongly range over the corner of the map.
  EXPECT_TRUE(store->GetHexCellsInRange(*store->GetMapRoom3Cell(30, 0), 2).empty());
  // All outside positions share one cell object, so the pointers themselves are equal.
  EXPECT_EQ(store->GetMapRoom3Cell(-1, 0), store->GetMapRoom3Cell(30, 0));
  EXPECT_TRUE(store->GetMapRoom3Cell(30, 0)->isBorder());
  const MapRoom3Cell* border = store->GetMapRoom3Cell(-1, 0);
  EXPECT_EQ(std::make_tuple(border->cellX(), border->cellY(), border->cellHeightBits(), border->cellType()),
            std::make_tuple(0, 0, 100, 127u));
}

// The same query on the hex map of SetUp would give 19 cells; with the switch off it gives an
// empty list.
TEST_F(HexCellTest, TheSecondGenerationHasNoHexRanges) {
  MapRoomManager::instance().init(false, "");
  EXPECT_TRUE(MapRoomManager::instance().GetHexCellsInRange(10, 10, 2).empty());
}

TEST_F(HexCellTest, ARecordReplacesTerrainOnlyWhereItSaysSo) {
  MapRoom3Cell cell(3, 4, 20, 104);
  EXPECT_FALSE(cell.isDataLoaded());
  EXPECT_EQ(cell.relationship(), 7u);
  EXPECT_EQ(cell.name(), "");
  // This record has neither altitude nor type, so both keep the values from the constructor.
  // Column and row are not taken from records here either.
  cell.Setup(Json{{"n", "Oren"}});
  EXPECT_EQ(cell.cellHeightBits(), 20);
  EXPECT_EQ(cell.cellType(), 104u);
  // Values from a record pass through the same narrowing as in the constructor: 130 keeps 2 and -1
  // becomes the empty type 100.
  cell.Setup(Json{{"i", 130}, {"b", -1}});
  EXPECT_EQ(cell.cellHeightBits(), 2);
  EXPECT_EQ(cell.cellType(), 100u);
  EXPECT_EQ(cell.cellX(), 3);
  EXPECT_EQ(cell.cellY(), 4);
  EXPECT_EQ(cell.name(), "") << "the second record replaced the first";
  cell.Setup(Json{{"b", 102}, {"bid", 55}, {"l", 12}});
  EXPECT_EQ(cell.baseType(), 102);
  EXPECT_EQ(cell.baseID(), 55);
  EXPECT_EQ(cell.baseLevel(), 12);
  // The record goes, and the base id with it, but type 102 stays although it came from a record:
  // it was written into the header word.
  cell.ClearData();
  EXPECT_FALSE(cell.isDataLoaded());
  EXPECT_EQ(cell.baseID(), 0);
  EXPECT_EQ(cell.cellType(), 102u) << "terrain stays";
}

TEST_F(HexCellTest, DerivedGettersReadTheRecordAndThePlayer) {
  // Ownership is judged against this id, so only the record with uid 42 counts as the player's
  // own.
  LOGIN::_playerID() = 42;
  const struct {
    const char* name;
    int height, type;
    const char* record;
    // Blocked means altitude 51 or more, or the border type at any altitude. A yard can be
    // displayed only if its cell is neither blocked nor invisible, and lo 2 hides a yard from
    // everyone but its owner.
    bool blocked, invisible, own, wild, displayable;
  } cases[] = {
      {"altitude 50 is open", 50, 101, R"({"uid":7,"bid":1})", false, false, false, false, true},
      {"altitude 51 is blocked", 51, 101, R"({"uid":7,"bid":1})", true, false, false, false, false},
      {"invisible to others", 0, 101, R"({"uid":7,"bid":1,"lo":2})", false, true, false, false, false},
      {"never invisible to its owner", 0, 101, R"({"uid":42,"bid":1,"lo":2})", false, false, true, false, true},
      {"wild monsters", 0, 104, R"({"bid":9,"tid":2})", false, false, false, true, true},
      {"no yard", 0, 100, R"({"uid":7})", false, false, false, false, false},
      {"border at any altitude", 0, 127, R"({"uid":7,"bid":1})", true, false, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MapRoom3Cell cell(1, 1, c.height, c.type);
    cell.Setup(json::decode(c.record));
    EXPECT_EQ(cell.isBlocked(), c.blocked);
    EXPECT_EQ(cell.isInvisible(), c.invisible);
    EXPECT_EQ(cell.isOwnedByPlayer(), c.own);
    EXPECT_EQ(cell.isOwnedByWildMonster(), c.wild);
    EXPECT_EQ(cell.DoesContainDisplayableBase(), c.displayable);
  }
  MapRoom3Cell cell(1, 1, 0, 101);
  // The record holds damage as whole percent, the getter gives a fraction: 45 becomes 0.45.
  cell.Setup(Json{{"dm", 45}});
  EXPECT_DOUBLE_EQ(cell.damagePercentage(), 0.45);
}

TEST_F(HexCellTest, AFortificationLinksOnlyToItsOwnersHoldings) {
  // All five yards have uid 0, so the tribe id alone tells the owners apart. The last one shares
  // the fortification's tribe and is of a type that could be fortified; its altitude of 60 is what
  // rules it out.
  parse({Json{{"x", 5}, {"y", 5}, {"b", 104}, {"bid", 1}, {"uid", 0}, {"tid", 3}},
         Json{{"x", 6}, {"y", 5}, {"b", 102}, {"bid", 2}, {"uid", 0}, {"tid", 3}},
         Json{{"x", 7}, {"y", 5}, {"b", 102}, {"bid", 3}, {"uid", 0}, {"tid", 4}},
         Json{{"x", 8}, {"y", 5}, {"b", 104}, {"bid", 4}, {"uid", 0}, {"tid", 3}},
         Json{{"x", 9}, {"y", 5}, {"b", 103}, {"i", 60}, {"bid", 5}, {"uid", 0}, {"tid", 3}}});
  const MapRoom3Cell& fort = at(5, 5);
  EXPECT_TRUE(fort.DoesFortify(&at(6, 5)));
  EXPECT_FALSE(fort.DoesFortify(&at(7, 5))) << "another tribe";
  EXPECT_FALSE(fort.DoesFortify(&at(8, 5))) << "a fortification is not fortified";
  EXPECT_FALSE(fort.DoesFortify(&at(9, 5))) << "a blocked cell shows no yard";
  EXPECT_FALSE(fort.DoesFortify(nullptr));
  EXPECT_FALSE(at(6, 5).DoesFortify(&at(5, 5))) << "only fortifications fortify";
}

TEST_F(HexCellTest, RelationsAreListedOnceAndClearedWithTheData) {
  MapRoom3Cell& a = at(1, 1);
  MapRoom3Cell& b = at(2, 1);
  // Until a first relation is added there is no list at all, so callers get null and not an empty
  // list.
  EXPECT_EQ(a.inAttackRangeOfCells(), nullptr);
  a.AddInAttackRangeOf(&b);
  a.AddInAttackRangeOf(&b);
  a.AddInRangeOfStronghold(&b);
  // The two directions are separate lists and neither call fills the other: b has a cell in its
  // attack range without being in range of anything itself.
  b.AddCellInAttackRange(&a);
  ASSERT_NE(a.inAttackRangeOfCells(), nullptr);
  EXPECT_EQ(a.inAttackRangeOfCells()->size(), 1u);
  EXPECT_TRUE(a.isInAttackRange());
  EXPECT_TRUE(a.isInRangeOfStronghold());
  EXPECT_TRUE(b.hasCellsInAttackRange());
  EXPECT_FALSE(b.isInAttackRange());
  const int frame = a.currentBuffEffectFrame();
  EXPECT_GE(frame, 0);
  EXPECT_LT(frame, 40);
  EXPECT_EQ(a.currentBuffEffectFrame(), frame) << "drawn once, then kept";
  a.ClearData();
  EXPECT_FALSE(a.isInAttackRange());
  EXPECT_FALSE(a.isInRangeOfStronghold());
  // Clearing a cell empties only its own lists. The entry b holds for a remains until b is cleared
  // too.
  EXPECT_TRUE(b.hasCellsInAttackRange());
}

// In decimal the edges are 83, 84, 167 and 168: a last byte up to 83 gives the full price, 84 to
// 167 half, and 168 upwards one and a half.
TEST_F(HexCellTest, TheCostGroupComesFromTheLastByteOfTheDigest) {
  // Ids whose "flingercosts" digest ends in 0x53, 0x54, 0xa7 and 0xa8: the group edges.
  const struct {
    std::int64_t id;
    double factor;
  } cases[] = {{476, 1}, {115, 0.5}, {182, 0.5}, {479, 1.5}};
  for (const auto& c : cases) EXPECT_EQ(MapRoom3Cell::attackCostGroupFactor(c.id), c.factor) << c.id;
}

// The price is the town hall's rate per hex, times the hexes beyond the nearest holding's range,
// times the group factor, cut to a whole number at the end. In the worked example the target is 5
// away with a range of 2, so 3 hexes at 75 and factor 0.5 make 112.5, charged as 112. A
// fortification is no starting point for measuring, yet a target inside its range is free.
TEST_F(HexCellTest, AttackingBeyondReachCostsPerHexBeyondTheNearestOwnHolding) {
  AllianceConquestBuff conquest;
  const struct {
    const char* name;
    std::int64_t player;  // its cost group: 115 is 0.5, 479 1.5, 476 1
    int townHall;
    bool conquest;
    // The r of a holding is its range. At town hall 2 a hex costs 200: from (20,10) with range 1
    // to (24,10) are 3 hexes, 600, but from (0,10) with range 1 they are 23, 4600.
    std::vector<Json> own;
    XY target;
    std::int64_t cost;
  } cases[] = {
      // Per hex int(100 x 0.75) = 75; 75 x 0.5 = 37.5 is not cut on its own: int(112.5).
      {"worked example", 115, 1, true, {Json{{"x", 10}, {"y", 10}, {"b", 101}, {"r", 2}}}, {15, 10}, 112},
      {"town hall past the table", 476, 12, false, {Json{{"x", 10}, {"y", 10}, {"b", 101}, {"r", 0}}}, {11, 10}, 225000},
      {"high group", 479, 3, false, {Json{{"x", 10}, {"y", 10}, {"b", 101}, {"r", 1}}}, {13, 10}, 1200},
      {"the nearest holding counts", 476, 2, false,
       {Json{{"x", 0}, {"y", 0}, {"b", 101}, {"r", 5}}, Json{{"x", 20}, {"y", 10}, {"b", 102}, {"r", 1}}},
       {24, 10}, 600},
      {"fortifications are not measured from", 476, 2, false,
       {Json{{"x", 0}, {"y", 10}, {"b", 101}, {"r", 1}}, Json{{"x", 20}, {"y", 10}, {"b", 104}, {"r", 1}}},
       {24, 10}, 4600},
      {"inside an own fortification's range", 476, 2, false,
       {Json{{"x", 0}, {"y", 10}, {"b", 101}, {"r", 1}}, Json{{"x", 20}, {"y", 10}, {"b", 104}, {"r", 4}}},
       {24, 10}, 0},
      {"inside the home range", 476, 10, false, {Json{{"x", 10}, {"y", 10}, {"b", 101}, {"r", 3}}}, {13, 10}, 0},
      {"only fortifications", 476, 10, false, {Json{{"x", 10}, {"y", 10}, {"b", 104}, {"r", 1}}}, {20, 10}, 0},
      {"town hall 0", 476, 0, false, {Json{{"x", 10}, {"y", 10}, {"b", 101}, {"r", 1}}}, {20, 10}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs a new map, since holdings left from the case before could be nearer to the
    // target and change the price.
    TearDown();
    SetUp();
    LOGIN::_playerID() = c.player;
    auto attacker = std::make_shared<Player>();
    attacker->townHallLevel = c.townHall;
    GLOBAL::_attackingPlayer() = attacker;
    // The buff outlives the rebuilt fixture, so it is taken off before each case and put on only
    // where the case asks for it.
    conquest.clear();
    if (c.conquest) conquest.apply();
    for (Json record : c.own) {
      record["uid"] = c.player;
      // Gives each holding of a case its own base id; the + 1 keeps it from being 0 for the one at
      // (0,0).
      record["bid"] = record["x"].get<int>() * 100 + record["y"].get<int>() + 1;
      parse({record});
    }
    const auto cost = at(c.target.first, c.target.second).attackCost();
    // The price is the same for the first three resources, and the fourth is never charged.
    EXPECT_EQ(cost, (std::array<std::int64_t, 4>{c.cost, c.cost, c.cost, 0}));
  }
  conquest.clear();
  // The multiplier belongs to the shared manager, so it must be back at 1 for whatever runs next.
  EXPECT_EQ(MapRoomManager::instance().attackCostMultiplier().value(), 1);
}

}  // namespace
}  // namespace qf

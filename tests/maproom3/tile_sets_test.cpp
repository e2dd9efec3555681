// Tile sets of the third-generation map against the devserver's pictures: the ranges of
// both tables, the tile picked by height and index, building once per table, and the
// background's readiness.
#include "maproom3/MapRoom3TileSetManager.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "maproom3/MapRoom3Cell.hpp"
#include "view/image_server_fixture.hpp"

namespace qf {
namespace {

using Manager = MapRoom3TileSetManager;

// Checks which tile is drawn for a cell's height and index, and when a set and its background
// count as loaded. The first tests build sets straight from the two tables; the fixture tests go
// through the shared manager and read the server's request log to see what was fetched. tileName
// reduces an entry to its bare file name so that cases can name tiles in words, and gives "none"
// for null: "dir/lava.png" has its slash at 3 and its dot at 8, so four characters from 4 are
// kept. A path without a slash works too, because npos + 1 wraps to 0.
std::string tileName(const MapRoom3TileEntry* e) {
  if (!e) return "none";
  const std::size_t slash = e->src.rfind('/'), dot = e->src.rfind('.');
  return e->src.substr(slash + 1, dot - slash - 1);
}

TEST(TileSetRanges, DefaultTableCutsIntoTwentySixRanges) {
  const MapRoom3TileSet set(Manager::DEFAULT_TILE_SET);
  ASSERT_EQ(set.ranges().size(), 26u);
  // Writing i + 1 < size keeps an empty list from wrapping the unsigned size below zero. Each end
  // equals the next start, so no height falls between two ranges.
  for (std::size_t i = 0; i + 1 < set.ranges().size(); ++i)
    EXPECT_EQ(set.ranges()[i].end, set.ranges()[i + 1].start) << "ranges are consecutive";
  const auto& r7879 = set.ranges()[22];
  EXPECT_EQ(r7879.start, 78);
  EXPECT_EQ(r7879.options, (std::vector<int>{21, 22}));
  EXPECT_TRUE(set.ranges()[24].options.empty()) << "80-99";
  EXPECT_EQ(set.ranges()[25].options, (std::vector<int>{23, 24, 25, 26, 27}));

  const MapRoom3TileSet realm(Manager::ASHDEEP_TILE_SET);
  ASSERT_EQ(realm.ranges().size(), 1u);
  EXPECT_EQ(realm.ranges()[0].start, 99);
  EXPECT_EQ(realm.ranges()[0].options, (std::vector<int>{0}));
}

TEST(TileSetRanges, IndexHash) {
  // The hash is not simply linear: 2 gives twice the value of 1, but 100 times 40108049 would be
  // 4010804900, beyond a signed 32-bit integer, and 602929432 is expected.
  const struct {
    std::uint32_t index;
    std::int64_t hash;
  } cases[] = {{0, 0}, {1, 40108049}, {2, 80216098}, {100, 602929432}};
  for (const auto& c : cases) EXPECT_EQ(MapRoom3TileSet::hashIndex(c.index), c.hash) << c.index;
  // A negative hash would leave a negative remainder, which is no valid position in a list of
  // options.
  for (std::uint32_t i = 0; i < 262144; ++i) ASSERT_GE(MapRoom3TileSet::hashIndex(i), 0) << i;
}

TEST(TileSetRanges, TileByHeightAndIndex) {
  const MapRoom3TileSet set(Manager::DEFAULT_TILE_SET);
  const MapRoom3TileSet realm(Manager::ASHDEEP_TILE_SET);
  // At height 100 the expected tiles match the hash modulo the five options. Index 1 hashes to
  // 40108049, remainder 4, so the fifth option, borderplant05; index 2 gives 80216098, remainder
  // 3, so borderplant04. Heights 81 and 99 still yield clover01 although their range lists no
  // options, while 31 and 101 lie outside the table and yield null.
  const struct {
    const MapRoom3TileSet* set;
    int height;
    std::uint32_t index;
    const char* tile;
  } cases[] = {
      {&set, 31, 0, "none"},          {&set, 0, 5, "none"},           {&set, 32, 0, "clover01"},
      {&set, 35, 7, "clover01"},      {&set, 36, 0, "clover02"},      {&set, 50, 0, "clover06"},
      {&set, 51, 0, "brownplant01"},  {&set, 78, 3, "spiky06"},       {&set, 80, 9, "spiky07"},
      {&set, 81, 0, "clover01"},      {&set, 99, 0, "clover01"},      {&set, 101, 0, "none"},
      {&set, 127, 0, "none"},         {&set, 100, 0, "borderplant01"}, {&set, 100, 1, "borderplant05"},
      {&set, 79, 1, "spiky07"},       {&set, 100, 2, "borderplant04"}, {&set, 79, 2, "spiky06"},
      {&set, 100, 100, "borderplant03"}, {&set, 79, 100, "spiky06"},  {&set, 79, 0, "spiky06"},
      {&realm, 98, 0, "none"},        {&realm, 99, 0, "lava"},        {&realm, 100, 4, "lava"},
      {&realm, 101, 0, "none"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(tileName(c.set->GetTileForHeight(c.height, c.index)), c.tile) << c.height << " @" << c.index;
}

class TileSetServerTest : public test::ImageServerFixture {
 protected:
  Manager& manager() { return Manager::instance(); }
  // Sums the requests over the table's entries, so a total equal to the number of entries, with
  // every picture loaded, means one request for each.
  int tileRequests() {
    int n = 0;
    for (const auto& d : Manager::DEFAULT_TILE_SET) n += requestsFor(d.src);
    return n;
  }
};

TEST_F(TileSetServerTest, NothingBeforeTheFirstSet) {
  const MapRoom3Cell cell(3, 4, 40, -1);
  EXPECT_EQ(manager().GetTileToDrawForCell(cell, 0), nullptr);
  EXPECT_FALSE(manager().isCurrentTileSetAndBackgroundLoaded());
  EXPECT_EQ(manager().currentBackground(), nullptr);
}

TEST_F(TileSetServerTest, LoadsTilesAndBackgroundOnceAndIgnoresOtherTables) {
  manager().SetCurrentTileSet(Manager::DEFAULT_TILE_SET);
  // The third argument is the height that picks the tile; 40 falls to clover03.
  const MapRoom3Cell cell(3, 4, 40, -1);
  const MapRoom3TileEntry* tile = manager().GetTileToDrawForCell(cell, 7);
  ASSERT_NE(tile, nullptr) << "ranges are there before the pictures";
  EXPECT_EQ(tileName(tile), "clover03");
  EXPECT_EQ(tile->bmd, nullptr);
  EXPECT_FALSE(manager().isCurrentTileSetAndBackgroundLoaded());
  ASSERT_TRUE(drain());
  EXPECT_TRUE(manager().isCurrentTileSetAndBackgroundLoaded());
  ASSERT_NE(manager().currentBackground(), nullptr);
  for (const auto& e : manager().currentTileSet()->entries()) EXPECT_NE(e.bmd, nullptr) << e.src;
  EXPECT_EQ(tileRequests(), 28);
  EXPECT_EQ(requestsFor(Manager::DEFAULT_BACKGROUND), 1);
  for (const auto& e : server.log())
    EXPECT_FALSE(e.value("placeholder", false)) << e["path"] << " has a drawing rule";

  // Comparing the pointer after the second call shows that the set was kept, not rebuilt with
  // equal content.
  const MapRoom3TileSet* built = manager().currentTileSet();
  manager().SetCurrentTileSet(Manager::DEFAULT_TILE_SET);
  ASSERT_TRUE(drain());
  EXPECT_EQ(manager().currentTileSet(), built) << "built once";
  EXPECT_EQ(tileRequests(), 28) << "no tile asked for again";

  // Same content, another object: ignored.
  const MapRoom3TileTable copy = Manager::DEFAULT_TILE_SET;
  // The whole call is dropped, background included, which is why the other picture is never
  // requested.
  manager().SetCurrentTileSet(copy, "worldmap/other.jpg");
  ASSERT_TRUE(drain());
  EXPECT_EQ(manager().currentTileSet(), built);
  EXPECT_EQ(requestsFor("worldmap/other.jpg"), 0);
}

TEST_F(TileSetServerTest, SwitchingToTheRealmKeepsTheBackgroundUntilTheNewOneArrives) {
  manager().SetCurrentTileSet(Manager::DEFAULT_TILE_SET);
  ASSERT_TRUE(drain());
  const Picture before = manager().currentBackground();
  // The 404 means the new background never arrives, so the earlier one has to stay current.
  server.inject("assets/worldmap/missing.jpg", {.status = 404});
  manager().SetCurrentTileSet(Manager::ASHDEEP_TILE_SET, "worldmap/missing.jpg");
  ASSERT_TRUE(drain());
  EXPECT_EQ(manager().currentBackground(), before);
  EXPECT_TRUE(manager().isCurrentTileSetAndBackgroundLoaded());
  // In the default table height 99 gives clover01, so getting lava proves that the tile set did
  // switch although the background did not.
  const MapRoom3Cell lava(1, 1, 99, -1);
  const MapRoom3TileEntry* tile = manager().GetTileToDrawForCell(lava, 5);
  ASSERT_NE(tile, nullptr);
  EXPECT_EQ(tileName(tile), "lava");
  EXPECT_NE(tile->bmd, nullptr);
}

TEST_F(TileSetServerTest, ALostBackgroundKeepsTheMapUnready) {
  // Injected before the set is made current, because that call starts the requests.
  server.inject("assets/" + Manager::DEFAULT_BACKGROUND, {.status = 404});
  manager().SetCurrentTileSet(Manager::DEFAULT_TILE_SET);
  ASSERT_TRUE(drain());
  EXPECT_FALSE(manager().isCurrentTileSetAndBackgroundLoaded());
  // The tile has its picture, so the missing background holds readiness back. Unlike in the
  // switching test, there is no earlier background to fall back on.
  EXPECT_NE(manager().currentTileSet()->entries()[0].bmd, nullptr);
}

}  // namespace
}  // namespace qf

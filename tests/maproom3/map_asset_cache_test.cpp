// The third-generation map's fixed pictures against the devserver: one group request per
// run, the damage bar's segments, the buff sheets' records, a lost picture, and arrivals
// after a yard load.
#include "maproom3/MapRoom3AssetCache.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "maproom3/MapRoom3TileSetManager.hpp"
#include "view/image_server_fixture.hpp"
#include "yard/BASE.hpp"

namespace qf {
namespace {

using Cache = MapRoom3AssetCache;

// The set drops repeats, so a size of 53 means no path is listed twice. The count in
// LoadsOnceAndCutsTheBar needs this, because requests() adds up per path and would count a
// repeated one twice.
TEST(MapAssetCacheList, FiftyThreeDistinctPathsEndingWithTheBar) {
  ASSERT_EQ(Cache::IMAGES_TO_LOAD.size(), 53u);
  EXPECT_EQ(std::set<std::string>(Cache::IMAGES_TO_LOAD.begin(), Cache::IMAGES_TO_LOAD.end()).size(), 53u);
  EXPECT_EQ(Cache::IMAGES_TO_LOAD.front(), "worldmap/icons/damage_protection.png");
  EXPECT_EQ(Cache::IMAGES_TO_LOAD.back(), Cache::DAMAGE_BAR);
}

// The expected values are the whole part of fraction * 17, held between 0 and 16. So 0.52 gives
// 8.84 and segment 8, and 0.53 gives 9.01 and segment 9. A full bar would come to 17, one past the
// last segment, and is held at 16; a negative fraction is held at 0.
TEST(MapAssetCacheList, DamageSegmentIndex) {
  const struct {
    double fraction;
    int segment;
  } cases[] = {{0, 0},     {0.05, 0},  {-1, 0},    {0.06, 1},  {0.12, 2}, {0.52, 8},
               {0.53, 9},  {0.95, 16}, {0.99, 16}, {1, 16},    {2.55, 16}};
  for (const auto& c : cases) EXPECT_EQ(Cache::damageBarSegmentIndex(c.fraction), c.segment) << c.fraction;
}

// 1999 / 40 is 49.975, which must be cut to 49 and not rounded up to 50.
TEST(MapAssetCacheList, BuffFrameWidthIsTheWholePartOfAFortieth) {
  EXPECT_EQ(Cache::buffFrameWidth(2000), 50);
  EXPECT_EQ(Cache::buffFrameWidth(1999), 49);
}

class MapAssetCacheTest : public test::ImageServerFixture {
 protected:
  Cache& cache() { return Cache::instance(); }
  int requests() {
    int n = 0;
    for (const auto& path : Cache::IMAGES_TO_LOAD) n += requestsFor(path);
    return n;
  }
};

TEST_F(MapAssetCacheTest, LoadsOnceAndCutsTheBar) {
  // Asking for a segment before any Load must give null.
  EXPECT_EQ(cache().GetDamageBarSegmentAsset(0.5), nullptr);
  cache().Load();
  // This Load comes while the first is in flight, and a third follows once the pictures are in.
  // Neither may ask the server again, which the count of 53 below checks.
  cache().Load();
  EXPECT_FALSE(cache().areAssetsLoaded());
  EXPECT_EQ(cache().GetAsset(Cache::CELL_ICON_PLAYER_BASE), nullptr);
  ASSERT_TRUE(drain());
  cache().Load();
  ASSERT_TRUE(drain());
  EXPECT_EQ(requests(), 53) << "one request a picture";
  for (const auto& e : server.log())
    EXPECT_FALSE(e.value("placeholder", false)) << e["path"] << " has a drawing rule";
  ASSERT_TRUE(cache().areAssetsLoaded());
  for (const auto& path : Cache::IMAGES_TO_LOAD) EXPECT_NE(cache().GetAsset(path), nullptr) << path;
  EXPECT_EQ(cache().GetAsset("worldmap/icons/unknown.png"), nullptr);

  const Picture bar = cache().GetAsset(Cache::DAMAGE_BAR);
  // 68 rows are 17 segments of 4 rows each, the sizes the loop below relies on.
  ASSERT_EQ(bar->width(), 41);
  ASSERT_EQ(bar->height(), 68);
  for (int i : {0, 8, 16}) {
    // The half puts the fraction in the middle of segment i, away from the edges where rounding
    // could pick a neighbour: i = 8 gives 8.5 / 17 = 0.5.
    const Picture segment = cache().GetDamageBarSegmentAsset((i + 0.5) / 17.0);
    ASSERT_NE(segment, nullptr);
    EXPECT_EQ(segment->width(), 41);
    EXPECT_EQ(segment->height(), 4);
    EXPECT_FALSE(segment->transparent());
    // Row y of segment i must be row 4 * i + y of the whole bar, so segment 8 covers rows 32 to
    // 35. Every fifth column is sampled.
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 41; x += 5)
        EXPECT_EQ(segment->getPixel(x, y), bar->getPixel(x, 4 * i + y)) << i << ": " << x << "," << y;
  }
  // 0 and 0.06 fall in segments 0 and 1, so the pictures differ. Below, -1 and 0.05 both fall in
  // segment 0 and must give the same one.
  EXPECT_NE(cache().GetDamageBarSegmentAsset(0), cache().GetDamageBarSegmentAsset(0.06));
  EXPECT_EQ(cache().GetDamageBarSegmentAsset(-1), cache().GetDamageBarSegmentAsset(0.05));
}

TEST_F(MapAssetCacheTest, BuffRecordsAreMadeOnceFromTheSheets) {
  EXPECT_EQ(cache().GetStrongholdBuffEffectPlayer(), nullptr);
  cache().Load();
  ASSERT_TRUE(drain());
  const auto player = cache().GetStrongholdBuffEffectPlayer();
  ASSERT_NE(player, nullptr);
  // A second call must return the record already made, not an equal copy.
  EXPECT_EQ(player, cache().GetStrongholdBuffEffectPlayer());
  EXPECT_EQ(player->key, Cache::CELL_ICON_STRONGHOLD_BUFF_EFFECT_PLAYER);
  const Picture sheet = cache().GetAsset(Cache::CELL_ICON_STRONGHOLD_BUFF_EFFECT_PLAYER);
  EXPECT_EQ(player->image, sheet);
  EXPECT_EQ(player->width(), sheet->width() / 40);
  EXPECT_EQ(player->height(), sheet->height());
  EXPECT_EQ(player->offset.x, 0);
  EXPECT_EQ(player->offset.y, 0);
  EXPECT_NE(cache().GetStrongholdBuffEffectEnemy(), player);
  EXPECT_EQ(cache().GetStrongholdBuffEffectMixed()->key, Cache::CELL_ICON_STRONGHOLD_BUFF_EFFECT_MIXED);
}

TEST_F(MapAssetCacheTest, APictureLostForGoodLeavesEverythingUnloaded) {
  // One missing picture holds back the whole group: the player base icon is not the one that
  // failed, yet GetAsset must still give null for it.
  server.inject("assets/" + Cache::HUD_BUTTON_ZOOM_IN, {.status = 404});
  cache().Load();
  ASSERT_TRUE(drain());
  EXPECT_FALSE(cache().areAssetsLoaded());
  EXPECT_EQ(cache().GetAsset(Cache::CELL_ICON_PLAYER_BASE), nullptr);
  EXPECT_EQ(cache().GetDamageBarSegmentAsset(0.5), nullptr);
  EXPECT_EQ(cache().GetStrongholdBuffEffectEnemy(), nullptr);
}

TEST_F(MapAssetCacheTest, AYardLoadInFlightDropsNeitherGroup) {
  cache().Load();
  MapRoom3TileSetManager::instance().SetCurrentTileSet(MapRoom3TileSetManager::DEFAULT_TILE_SET);
  tick();
  // Both groups were asked for under the old epoch and arrive under the new one. The arrivals must
  // still be taken, or the flags and bitmaps checked below would stay unset.
  ++BASE::state().yardEpoch;  // the next yard starts loading
  cache().Load();
  MapRoom3TileSetManager::instance().SetCurrentTileSet(MapRoom3TileSetManager::DEFAULT_TILE_SET);
  ASSERT_TRUE(drain());
  EXPECT_TRUE(cache().areAssetsLoaded());
  EXPECT_TRUE(MapRoom3TileSetManager::instance().isCurrentTileSetAndBackgroundLoaded());
  for (const auto& e : MapRoom3TileSetManager::instance().currentTileSet()->entries()) EXPECT_NE(e.bmd, nullptr);
}

}  // namespace
}  // namespace qf

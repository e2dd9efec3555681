// The build menu's tile pictures: every type a menu tab can list, in every realm's table,
// has a drawn picture for the tile of each level a stored building may keep, for the tile
// with none kept, and for its silhouette.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "art/generated_picture.hpp"
#include "catalogue/catalogue.hpp"
#include "catalogue/images.hpp"

namespace qf {
namespace {

TEST(BuildMenuArt, EveryListableTypeHasATilePictureForEachKeptLevelAndItsSilhouette) {
  const std::unique_ptr<catalogue::Catalogue> cat = catalogue::Catalogue::builtIn();
  std::set<std::string> keys;
  for (catalogue::Table t : catalogue::kAllTables)
    for (const catalogue::BuildingProps& rec : cat->table(t)) {
      const int group = rec.group.value_or(0);
      if (group < 1 || group > 4) continue;
      const int levels = rec.buildingbuttons ? static_cast<int>(rec.buildingbuttons->size()) : 0;
      catalogue::TileContext ctx;
      ctx.anyStanding = true;
      for (int kept = 0; kept <= levels; ++kept) {
        ctx.storedLevel = kept ? std::optional<int>(kept) : std::nullopt;
        keys.insert(catalogue::tilePictureKey(rec, ctx));
      }
      ctx = {};
      ctx.requirementsMet = false;
      keys.insert(catalogue::tilePictureKey(rec, ctx));
    }
  ASSERT_GT(keys.size(), 200u);
  for (const std::string& key : keys) {
    SCOPED_TRACE(key);
    EXPECT_EQ(key.rfind("buildingbuttons/", 0), 0u);
    const BitmapDataPtr pic = test::generatedPicture(key);
    ASSERT_TRUE(pic) << "not drawn";
    EXPECT_GT(pic->width(), 0);
  }
}

// A type that lists several levels shows a different picture for a building kept at a higher one.
TEST(BuildMenuArt, ALaterLevelsTileIsAnotherPicture) {
  const std::unique_ptr<catalogue::Catalogue> cat = catalogue::Catalogue::builtIn();
  int compared = 0;
  for (const catalogue::BuildingProps& rec : cat->table(catalogue::kAllTables[0])) {
    if (!rec.buildingbuttons || rec.buildingbuttons->size() < 2) continue;
    catalogue::TileContext ctx;
    ctx.anyStanding = true;
    ctx.storedLevel = 1;
    const BitmapDataPtr first = test::generatedPicture(catalogue::tilePictureKey(rec, ctx));
    ctx.storedLevel = static_cast<int>(rec.buildingbuttons->size());
    const BitmapDataPtr last = test::generatedPicture(catalogue::tilePictureKey(rec, ctx));
    ASSERT_TRUE(first && last) << rec.id;
    ASSERT_EQ(first->width(), last->width());
    ASSERT_EQ(first->height(), last->height());
    int differing = 0;
    for (int y = 0; y < first->height(); ++y)
      for (int x = 0; x < first->width(); ++x) differing += first->getPixel32(x, y) != last->getPixel32(x, y);
    EXPECT_GT(differing, first->width() * first->height() / 100) << rec.id;
    ++compared;
  }
  EXPECT_GT(compared, 0);
}

}  // namespace
}  // namespace qf

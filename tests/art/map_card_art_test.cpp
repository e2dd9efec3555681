// The hex map card's pictures: a portrait for each of the four tribes the map's wild cells are
// named after, and the small alliance emblems, each told apart from the others.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "art/generated_picture.hpp"

namespace qf {
namespace {

std::vector<std::uint32_t> cardPixels(const BitmapData& b) {
  std::vector<std::uint32_t> out;
  for (int y = 0; y < b.height(); ++y)
    for (int x = 0; x < b.width(); ++x) out.push_back(b.getPixel32(x, y));
  return out;
}

TEST(MapCardArt, EachTribeHasItsOwnCardPortrait) {
  std::set<std::vector<std::uint32_t>> seen;
  for (const char* tribe : {"dizaradazuv", "zoda", "zeroviro", "dideriver"}) {
    const BitmapDataPtr p = test::generatedPicture(std::string("worldmap/rollover/tribe_") + tribe + ".png");
    ASSERT_TRUE(p) << tribe;
    EXPECT_EQ(p->width(), 50);
    EXPECT_EQ(p->height(), 50);
    EXPECT_TRUE(seen.insert(cardPixels(*p)).second) << tribe << " looks like another tribe";
  }
}

TEST(MapCardArt, TheAllianceEmblemsDifferAndLeaveTheirCornersClearInEachSize) {
  const std::pair<const char*, int> sizes[] = {{"_small", 25}, {"_medium", 46}, {"_large", 75}};
  for (const auto& [suffix, side] : sizes) {
    std::set<std::vector<std::uint32_t>> seen;
    for (int n = 1; n <= 12; ++n) {
      SCOPED_TRACE(std::to_string(n) + suffix);
      const BitmapDataPtr p = test::generatedPicture("alliances/" + std::to_string(n) + suffix + ".png");
      ASSERT_TRUE(p);
      EXPECT_EQ(p->width(), side);
      EXPECT_EQ(p->height(), side);
      EXPECT_EQ(p->getPixel32(0, p->height() - 1) >> 24, 0u) << "a shield, not a square";
      EXPECT_GT(p->getPixel32(p->width() / 2, p->height() / 2) >> 24, 200u);
      EXPECT_TRUE(seen.insert(cardPixels(*p)).second);
    }
  }
}

}  // namespace
}  // namespace qf

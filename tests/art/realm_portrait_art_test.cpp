// The realm neighbours' portraits: one picture per number the game server hands out, each a
// round face of its own on the realm's dark ground.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "art/generated_picture.hpp"

namespace qf {
namespace {

TEST(RealmPortraitArt, EachNeighbourPortraitIsItsOwnRoundFace) {
  std::set<std::vector<std::uint32_t>> seen;
  for (int n = 0; n < 6; ++n) {
    const std::string key = "ashdeep/neighbour_portrait" + std::to_string(n) + ".png";
    const BitmapDataPtr p = test::generatedPicture(key);
    ASSERT_TRUE(p) << key;
    EXPECT_EQ(p->width(), 50);
    EXPECT_EQ(p->height(), 50);
    EXPECT_EQ(p->getPixel32(0, 0) >> 24, 0u) << "round, not square";
    EXPECT_GT(p->getPixel32(25, 25) >> 24, 200u);
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < p->height(); ++y)
      for (int x = 0; x < p->width(); ++x) pixels.push_back(p->getPixel32(x, y));
    EXPECT_TRUE(seen.insert(pixels).second) << key << " looks like another";
  }
}

}  // namespace
}  // namespace qf

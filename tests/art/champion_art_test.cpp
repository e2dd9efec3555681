// The champions' generated pictures: the cage drawn open beside its closed picture, and the
// champions' portraits at the sizes their windows and posts take, one look per level.
#include <gtest/gtest.h>

#include <string>

#include "art/generated_picture.hpp"

namespace qf {
namespace {

// Pixels whose colour differs between two pictures of one size.
int differing(const BitmapData& a, const BitmapData& b) {
  int n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) n += a.getPixel32(x, y) != b.getPixel32(x, y);
  return n;
}

int opaque(const BitmapData& pic) {
  int n = 0;
  for (int y = 0; y < pic.height(); ++y)
    for (int x = 0; x < pic.width(); ++x) n += (pic.getPixel32(x, y) >> 24) > 200;
  return n;
}

TEST(ChampionArt, TheOpenCageShowsItsGateOpen) {
  const BitmapDataPtr closed = test::generatedPicture("buildings/monstercage/top.1.png");
  const BitmapDataPtr open = test::generatedPicture("buildings/monstercage/top.1.v2.png");
  ASSERT_TRUE(closed && open);
  ASSERT_EQ(open->width(), closed->width());
  ASSERT_EQ(open->height(), closed->height());
  EXPECT_GT(differing(*open, *closed), open->width() * open->height() / 50);
}

TEST(ChampionArt, EveryChampionHasAPortraitForEachLevelAndPost) {
  struct Case {
    const char* key;
    int side;
  };
  const Case cases[] = {
      {"popups/G1_L1-150.png", 150}, {"popups/G2_L6-150.png", 150}, {"popups/G4_L3-150.png", 150},
      {"popups/G3_L6-90.png", 90},   {"popups/guardian_select_vedar.png", 150},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    const BitmapDataPtr pic = test::generatedPicture(c.key);
    ASSERT_TRUE(pic);
    EXPECT_EQ(pic->width(), c.side);
    EXPECT_EQ(pic->height(), c.side);
    EXPECT_GT(opaque(*pic), c.side * c.side / 4);
  }
  // A level shows: the same champion at two levels, and two champions at one, differ.
  const BitmapDataPtr young = test::generatedPicture("popups/G1_L1-150.png");
  const BitmapDataPtr grown = test::generatedPicture("popups/G1_L6-150.png");
  const BitmapDataPtr other = test::generatedPicture("popups/G2_L1-150.png");
  ASSERT_TRUE(young && grown && other);
  EXPECT_GT(differing(*young, *grown), 150 * 150 / 20);
  EXPECT_GT(differing(*young, *other), 150 * 150 / 20);
}

}  // namespace
}  // namespace qf

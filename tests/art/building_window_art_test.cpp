// The building window's pictures: from a record's upgrade image data a card per listed level that
// shows the building at that level, and a silhouette that is its card's building in one dark tone;
// and the four fortification pictures, one look a level.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "art/generated_picture.hpp"

namespace qf {
namespace {

int luminance(std::uint32_t argb) {
  return (((argb >> 16) & 0xFF) * 3 + ((argb >> 8) & 0xFF) * 6 + (argb & 0xFF)) / 10;
}
bool near(std::uint32_t a, std::uint32_t b, int tolerance) {
  for (int shift : {0, 8, 16})
    if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > tolerance) return false;
  return true;
}

TEST(BuildingWindowArt, LevelCardsDifferAndTheSilhouetteIsTheCardsBuildingInOneDarkTone) {
  // The twig harvester lists cards for levels 1, 3, 6 and 10 and a silhouette with level 3's.
  const BitmapDataPtr low = test::generatedPicture("buildingbuttons/1.1.jpg");
  const BitmapDataPtr high = test::generatedPicture("buildingbuttons/1.10.jpg");
  const BitmapDataPtr card = test::generatedPicture("buildingbuttons/1.3.jpg");
  const BitmapDataPtr shadow = test::generatedPicture("buildingbuttons/1.3.silhouette.jpg");
  ASSERT_TRUE(low && high && card && shadow);
  ASSERT_EQ(card->width(), shadow->width());
  ASSERT_EQ(card->height(), shadow->height());

  int changed = 0;
  for (int y = 0; y < low->height(); ++y)
    for (int x = 0; x < low->width(); ++x) changed += !near(low->getPixel32(x, y), high->getPixel32(x, y), 24);
  EXPECT_GT(changed, low->width() * low->height() / 50) << "level 10 draws another building than level 1";

  // Inside the border every pixel is either the card's own background or the dark shape.
  int dark = 0, stray = 0;
  for (int y = 3; y < card->height() - 3; ++y)
    for (int x = 3; x < card->width() - 3; ++x) {
      const std::uint32_t s = shadow->getPixel32(x, y), c = card->getPixel32(x, y);
      if (luminance(s) < 70)
        ++dark;
      else if (!near(s, c, 40))
        ++stray;
    }
  const int area = (card->width() - 6) * (card->height() - 6);
  EXPECT_GT(dark, area / 10) << "the building's shape is there";
  EXPECT_LT(stray, area / 50) << "nothing of the building shows through but its outline";
}

TEST(BuildingWindowArt, EachFortificationLevelHasAPictureOfItsOwn) {
  std::vector<BitmapDataPtr> forts;
  for (int n = 1; n <= 4; ++n) {
    forts.push_back(test::generatedPicture("fortifybuttons/fort" + std::to_string(n) + ".png"));
    ASSERT_TRUE(forts.back()) << n;
  }
  for (std::size_t a = 0; a < forts.size(); ++a)
    for (std::size_t b = a + 1; b < forts.size(); ++b) {
      ASSERT_EQ(forts[a]->width(), forts[b]->width());
      ASSERT_EQ(forts[a]->height(), forts[b]->height());
      int changed = 0;
      for (int y = 0; y < forts[a]->height(); ++y)
        for (int x = 0; x < forts[a]->width(); ++x)
          changed += !near(forts[a]->getPixel32(x, y), forts[b]->getPixel32(x, y), 24);
      EXPECT_GT(changed, forts[a]->width() * forts[a]->height() / 50) << "fort" << a + 1 << " and fort" << b + 1;
    }
}

}  // namespace
}  // namespace qf

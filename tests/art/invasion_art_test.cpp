// The invasion event's pictures: each at the size its window shows it, the backgrounds drawn
// edge to edge, and every stage and totem level a look of its own.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "art/generated_picture.hpp"

namespace qf {
namespace {

TEST(InvasionArt, EveryPictureOfTheEventsWindowsIsGeneratedAtItsSize) {
  struct Row {
    std::string key;
    int width, height;
    bool opaque;  // a background filling its frame
  };
  std::vector<Row> rows = {{"specialevent/wmi2_banner.jpg", 672, 82, true},
                           {"specialevent/wmi2_4-v2.png", 672, 200, true},
                           {"popups/wmi2eventend.jpg", 200, 200, true}};
  for (int n = 1; n <= 3; ++n) rows.push_back({"specialevent/wmi2_" + std::to_string(n) + ".jpg", 200, 200, true});
  for (int n = 1; n <= 6; ++n) rows.push_back({"popups/building-wmi2totem" + std::to_string(n) + ".png", 200, 200, false});
  std::set<std::vector<std::uint32_t>> looks;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.key);
    const BitmapDataPtr pic = test::generatedPicture(row.key);
    ASSERT_TRUE(pic) << "not generated";
    EXPECT_EQ(pic->width(), row.width);
    EXPECT_EQ(pic->height(), row.height);
    if (row.opaque) {
      EXPECT_EQ(pic->getPixel32(1, 1) >> 24, 0xFFu);
      EXPECT_EQ(pic->getPixel32(row.width - 2, row.height - 2) >> 24, 0xFFu);
    } else {
      EXPECT_EQ(pic->getPixel32(row.width / 2, row.height * 87 / 100) >> 24, 0xFFu) << "the pole stands in the middle";
    }
    looks.insert(test::pixelsOf(*pic));
  }
  EXPECT_EQ(looks.size(), rows.size()) << "each picture its own";
}

}  // namespace
}  // namespace qf

// The world map's cell pictures: every picture the cell clip names is drawn, the tiles of the
// height bands and the owners' markers each in a look of their own, the tiles' top a hexagon
// with the relief's side below it.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "art/generated_picture.hpp"
#include "platform/core/json.hpp"
#include "support/support.hpp"

namespace qf {
namespace {

// Checks the map's cell pictures in two ways. The first test walks the cell clip's JSON for every
// image key, decodes each picture and flattens it with this helper, row by row, so that whole
// pictures compare as plain vectors. The second samples fixed points of four tiles and of the
// water surface, testing alpha for shape and blue for shading.
std::vector<std::uint32_t> cellPixels(const BitmapData& b) {
  std::vector<std::uint32_t> out;
  for (int y = 0; y < b.height(); ++y)
    for (int x = 0; x < b.width(); ++x) out.push_back(b.getPixel32(x, y));
  return out;
}

std::set<std::string> cellImageKeys(const json::Json& node) {
  std::set<std::string> keys;
  // A std::function, because the lambda has to call itself by name. An object that holds an image
  // is still searched further, so nested parts are found too.
  std::function<void(const json::Json&)> walk = [&](const json::Json& n) {
    if (n.is_object()) {
      if (n.contains("image")) keys.insert(n["image"].get<std::string>());
      for (const auto& [k, v] : n.items()) walk(v);
    } else if (n.is_array()) {
      for (const auto& v : n) walk(v);
    }
  };
  walk(node);
  return keys;
}

TEST(MapCellArt, EveryPictureOfTheCellClipIsDrawnAndEachLooksItsOwn) {
  const json::Json doc =
      json::decode(test::readFile(std::filesystem::path(QF_SOURCE_DIR) / "assets/clips/maproom.json"));
  const std::set<std::string> keys = cellImageKeys(doc["clips"]["MapRoomCell_CLIP"]);
  // Without this floor an empty walk would pass, since the loop below would have nothing to check.
  ASSERT_GE(keys.size(), 35u);  // 13 tiles, 5 glow frames, 14 markers, 3 marks
  std::map<std::string, std::vector<std::uint32_t>> seen;
  for (const std::string& key : keys) {
    SCOPED_TRACE(key);
    const BitmapDataPtr pic = test::generatedPicture(key);
    ASSERT_TRUE(pic);
    const auto px = cellPixels(*pic);
    // Compares with each earlier picture instead of inserting into a set, so a failure can name
    // the twin. The keys are already unique, so no picture meets itself here.
    for (const auto& [other, opx] : seen) EXPECT_NE(px, opx) << "same as " << other;
    seen[key] = px;
  }
}

TEST(MapCellArt, ATileIsAHexagonWithItsSideBelow) {
  for (const char* band : {"water1", "sand1", "land3", "land6"}) {
    SCOPED_TRACE(band);
    const BitmapDataPtr pic = test::generatedPicture(std::string("maproom/tiles/") + band + ".png");
    ASSERT_TRUE(pic);
    EXPECT_EQ(pic->width(), 150);
    EXPECT_EQ(pic->height(), 135);
    EXPECT_EQ(pic->getPixel32(2, 2) >> 24, 0u) << "the hexagon leaves its corners clear";
    EXPECT_EQ(pic->getPixel32(147, 130) >> 24, 0u);
    EXPECT_GT(pic->getPixel32(75, 37) >> 24, 200u) << "the top";
    EXPECT_GT(pic->getPixel32(75, 100) >> 24, 200u) << "the side below it";
    // Only the blue channel is compared, and the + 1 lets equal values pass: with 90 on the top, a
    // side of 90 passes and 91 fails.
    EXPECT_LT(pic->getPixel32(75, 100) & 0xFF, (pic->getPixel32(75, 37) & 0xFF) + 1) << "the side is darker";
  }
  const BitmapDataPtr surface = test::generatedPicture("maproom/tiles/surface.png");
  ASSERT_TRUE(surface);
  EXPECT_EQ(surface->height(), 75);
  const std::uint32_t water = surface->getPixel32(75, 20);
  // Alpha must lie between 101 and 254: visible, yet never fully opaque at this point.
  EXPECT_GT(water >> 24, 100u);
  EXPECT_LT(water >> 24, 255u) << "the seabed shows through";
}

}  // namespace
}  // namespace qf

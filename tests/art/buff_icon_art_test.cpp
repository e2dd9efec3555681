// The power-up icons: every frame of the top bar's icon clip names a picture the generator
// drew, a round badge, each power in a look of its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "art/generated_picture.hpp"
#include "platform/core/json.hpp"
#include "support/support.hpp"

namespace qf {
namespace {

std::vector<std::uint32_t> pixels(const BitmapData& b) {
  std::vector<std::uint32_t> out;
  for (int y = 0; y < b.height(); ++y)
    for (int x = 0; x < b.width(); ++x) out.push_back(b.getPixel32(x, y));
  return out;
}

TEST(BuffIconArt, EveryFrameOfTheIconClipHasItsOwnBadge) {
  const json::Json doc =
      json::decode(test::readFile(std::filesystem::path(QF_SOURCE_DIR) / "assets/clips/buffs.json"));
  const json::Json& frames = doc["clips"]["ui_buffIcon_CLIP"]["frames"];
  ASSERT_EQ(frames.size(), 4u);  // the three powers and the plain badge
  std::vector<std::vector<std::uint32_t>> seen;
  for (const json::Json& frame : frames) {
    const std::string label = frame["label"];
    const std::string key = frame["children"][0]["image"];
    SCOPED_TRACE(label);
    EXPECT_EQ(key, "ui/buffs/" + label + ".png");
    const BitmapDataPtr pic = test::generatedPicture(key);
    ASSERT_TRUE(pic);
    EXPECT_EQ(pic->width(), 32);
    EXPECT_EQ(pic->height(), 32);
    EXPECT_EQ(pic->getPixel32(0, 0) >> 24, 0u);     // a round badge leaves its corners clear
    EXPECT_GT(pic->getPixel32(16, 16) >> 24, 200u);  // and fills its middle
    const auto px = pixels(*pic);
    for (const auto& other : seen) EXPECT_NE(px, other);
    seen.push_back(px);
  }
}

}  // namespace
}  // namespace qf

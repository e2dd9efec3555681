// The front page's message pictures: one for every keyword the language file titles, at the
// size of the window's picture area, each keyword its own picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "art/generated_picture.hpp"
#include "platform/core/json.hpp"

namespace qf {
namespace {

TEST(FrontPageArt, EveryTitledKeywordHasItsOwnPictureAtThePanesSize) {
  const json::Json lang =
      json::decode(test::readFile(std::filesystem::path(QF_SOURCE_DIR) / "assets" / "lang" / "english.json"));
  std::set<std::vector<std::uint32_t>> looks;
  int keywords = 0;
  for (const auto& [key, text] : lang.items()) {
    if (!key.starts_with("fp_") || !key.ends_with("_title") || key.size() <= 9) continue;
    const std::string keyword = key.substr(3, key.size() - 9);
    SCOPED_TRACE(keyword);
    const BitmapDataPtr pic = test::generatedPicture("popups/front_page/fp_" + keyword + ".jpg");
    ASSERT_TRUE(pic) << "not generated";
    EXPECT_EQ(pic->width(), 620);
    EXPECT_EQ(pic->height(), 340);
    EXPECT_EQ(pic->getPixel32(310, 170) >> 24, 0xFFu) << "drawn edge to edge";
    looks.insert(test::pixelsOf(*pic));
    ++keywords;
  }
  EXPECT_GE(keywords, 1);
  EXPECT_EQ(static_cast<int>(looks.size()), keywords);
}

}  // namespace
}  // namespace qf

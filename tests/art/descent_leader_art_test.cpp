// The descent leader's portraits after an attack: drawn at the dialogue portrait's size, the
// gloat and the whimper told apart from each other and from the leader's plain portrait.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "art/generated_picture.hpp"

namespace qf {
namespace {

TEST(DescentLeaderArt, GloatAndWhimperAreTheirOwnPortraits) {
  std::set<std::vector<std::uint32_t>> seen;
  for (const char* key : {"popups/portrait_zoviza.png", "popups/portrait_muloch_gloat.png",
                          "popups/portrait_muloch_whimper.png"}) {
    SCOPED_TRACE(key);
    const BitmapDataPtr p = test::generatedPicture(key);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->width(), 110);
    EXPECT_EQ(p->height(), 158);
    EXPECT_GT(p->getPixel32(p->width() / 2, p->height() / 2) >> 24, 200u) << "a face in the middle";
    EXPECT_TRUE(seen.insert(test::pixelsOf(*p)).second) << "looks like another portrait";
  }
}

}  // namespace
}  // namespace qf

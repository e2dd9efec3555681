// The generated boards of the neighbour maps: their size, and a pond, rocks or a wood (below: a
// lava pool, rocks or crystals) in each area the board's clip marks as no ground for a base.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "art/generated_picture.hpp"
#include "platform/clips/clip_library.hpp"

namespace qf {
namespace map_board_art_test {

struct Mean {
  double r = 0, g = 0, b = 0;
};

// The mean colour of the pixels inside a rectangle, optionally leaving out another set.
template <class Skip>
Mean meanColour(const BitmapData& pic, const Rect& r, Skip skip) {
  Mean m;
  int n = 0;
  for (int y = static_cast<int>(r.y); y < static_cast<int>(r.bottom()); y += 2)
    for (int x = static_cast<int>(r.x); x < static_cast<int>(r.right()); x += 2) {
      if (skip(x, y)) continue;
      const std::uint32_t p = pic.getPixel32(x, y);
      m.r += (p >> 16) & 0xFF, m.g += (p >> 8) & 0xFF, m.b += p & 0xFF;
      ++n;
    }
  if (n) m.r /= n, m.g /= n, m.b /= n;
  return m;
}

// The middle of an area: its inner half, away from shores and edges.
Rect middleOf(const Rect& r) { return {r.x + r.width / 4, r.y + r.height / 4, r.width / 2, r.height / 2}; }

TEST(MapBoardArt, EachBlockedAreaOfTheBoardClipHoldsItsPondRocksOrWood) {
  const BitmapDataPtr board = test::generatedPicture("ui/map.v1.jpg");
  ASSERT_TRUE(board);
  EXPECT_EQ(board->width(), 1760);
  EXPECT_EQ(board->height(), 1760);

  const clips::LibraryClipPtr clip = clips::ClipLibrary::shared().build("map_mc");
  ASSERT_GT(clip->numChildren(), 3);
  std::vector<Rect> areas;
  const auto none = [](int, int) { return false; };
  for (int i = 1; i < clip->numChildren(); ++i) {
    const DisplayObjectPtr child = clip->getChildAt(i);
    SCOPED_TRACE(child->name());
    const Rect r = child->getBounds(clip.get());
    areas.push_back(r);
    const Mean m = meanColour(*board, middleOf(r), none);
    const std::string& name = child->name();
    if (name.find("Pond") != std::string::npos) {
      EXPECT_GT(m.b, m.g + 20) << "water";
      EXPECT_GT(m.b, m.r + 40);
    } else if (name.find("Rocks") != std::string::npos) {
      EXPECT_LT(std::max({m.r, m.g, m.b}) - std::min({m.r, m.g, m.b}), 40) << "grey stone";
    } else {
      EXPECT_GT(m.g, m.r) << "leaves";
      EXPECT_LT(m.r + m.g + m.b, 3 * 110) << "darker than the meadow";
    }
  }
  // Everywhere else: meadow.
  const Mean ground = meanColour(*board, Rect{0, 0, 1760, 1760}, [&](int x, int y) {
    for (const Rect& r : areas)
      if (r.contains(x, y)) return true;
    return false;
  });
  EXPECT_GT(ground.g, ground.r + 15);
  EXPECT_GT(ground.g, ground.b + 40);
  EXPECT_GT(ground.r + ground.g + ground.b, 3 * 110);
}

TEST(MapBoardArt, TheRealmBoardIsCaveFloorWithLavaRocksAndCrystalsWhereItsClipSays) {
  const BitmapDataPtr board = test::generatedPicture("ui/ashdeep_maproom1.jpg");
  ASSERT_TRUE(board);
  EXPECT_EQ(board->width(), 1600);
  EXPECT_EQ(board->height(), 1200);
  const clips::LibraryClipPtr clip = clips::ClipLibrary::shared().build("map_bg_ashdeep");
  ASSERT_GE(clip->numChildren(), 4);
  const auto none = [](int, int) { return false; };
  for (int i = 1; i < clip->numChildren(); ++i) {
    const DisplayObjectPtr child = clip->getChildAt(i);
    SCOPED_TRACE(child->name());
    const Mean m = meanColour(*board, middleOf(child->getBounds(clip.get())), none);
    const std::string& name = child->name();
    if (name.find("Lava") != std::string::npos) {
      EXPECT_GT(m.r, m.b + 80) << "glowing lava";
    } else if (name.find("Rocks") != std::string::npos) {
      EXPECT_LT(std::max({m.r, m.g, m.b}) - std::min({m.r, m.g, m.b}), 40) << "grey stone";
    } else {
      EXPECT_GT(m.b, m.g + 20) << "violet crystals";
    }
  }
  const Mean floor = meanColour(*board, Rect{0, 0, 300, 300}, none);
  EXPECT_LT(floor.r + floor.g + floor.b, 3 * 90) << "a dark cave floor";
}

}  // namespace map_board_art_test
}  // namespace qf

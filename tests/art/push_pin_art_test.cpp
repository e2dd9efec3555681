// The generated push-pin sheet (five variants in the four pin colours, 21 by 25 each) and the
// pin's shadow.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "art/generated_picture.hpp"

namespace qf {
namespace push_pin_art_test {

// Checks the pin sheet cell by cell and then the separate shadow picture, both against one pin
// size. Cells are cut out by column and row multiples of that size, so the sheet's dimensions are
// tested before its contents. Each cell must be unique and shaped like a pin, and one cell per row
// is sampled for its colour.
constexpr int kPinW = 21, kPinH = 25;

std::vector<std::uint32_t> pinCell(const BitmapData& sheet, int column, int row) {
  std::vector<std::uint32_t> px;
  for (int y = 0; y < kPinH; ++y)
    for (int x = 0; x < kPinW; ++x) px.push_back(sheet.getPixel32(column * kPinW + x, row * kPinH + y));
  return px;
}

int pinChannel(std::uint32_t argb, int shift) { return static_cast<int>((argb >> shift) & 0xFF); }

TEST(PushPinArt, FiveVariantsInEachColourRowWithThePointAtTheTopLeft) {
  const BitmapDataPtr sheet = test::generatedPicture("maproom/pushpin.png");
  ASSERT_TRUE(sheet);
  EXPECT_EQ(sheet->width(), 5 * kPinW);
  EXPECT_EQ(sheet->height(), 4 * kPinH);
  // Shared by all rows, so a cell must differ from all those before it, not just from its
  // neighbours in the same colour.
  std::set<std::vector<std::uint32_t>> seen;
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 5; ++column) {
      SCOPED_TRACE(testing::Message() << "row " << row << " column " << column);
      EXPECT_TRUE(seen.insert(pinCell(*sheet, column, row)).second) << "a copy of another cell";
      EXPECT_GT(sheet->getPixel32(column * kPinW + 8, row * kPinH + 2) >> 24, 100u) << "the needle starts at the point";
      EXPECT_EQ(sheet->getPixel32(column * kPinW, row * kPinH + kPinH - 1) >> 24, 0u) << "a pin, not a tile";
    }
    // The knob's colour tells the row: green, yellow, orange, red.
    const std::uint32_t knob = sheet->getPixel32(2 * kPinW + 13, row * kPinH + 15);
    // Sampled from the third variant alone, at offset (13, 15) in its cell; for row 3 that is
    // sheet pixel (55, 90).
    const int r = pinChannel(knob, 16), g = pinChannel(knob, 8), b = pinChannel(knob, 0);
    SCOPED_TRACE(row);
    EXPECT_GT(knob >> 24, 240u);
    EXPECT_LT(b, std::min(r, g) + 40) << "no blue pins";
    // The green level separates the warm rows. A knob with red 230 and green 140 leads by 90,
    // which passes as orange but falls short of the 120 that red needs.
    switch (row) {
      case 0: EXPECT_GT(g, r + 60); break;
      case 1: EXPECT_GT(g, 150); EXPECT_GT(r, 200); break;
      case 2: EXPECT_GT(r, g + 50); EXPECT_GT(g, 80); break;
      case 3: EXPECT_GT(r, g + 120); break;
    }
  }
}

TEST(PushPinArt, TheShadowIsASoftBlotOfAPinsSize) {
  const BitmapDataPtr shadow = test::generatedPicture("maproom/pinshadow.png");
  ASSERT_TRUE(shadow);
  EXPECT_EQ(shadow->width(), kPinW);
  EXPECT_EQ(shadow->height(), kPinH);
  std::uint32_t most = 0;
  for (int y = 0; y < kPinH; ++y)
    for (int x = 0; x < kPinW; ++x) {
      const std::uint32_t p = shadow->getPixel32(x, y);
      most = std::max(most, p >> 24);
      // Holds for every pixel, fully transparent ones included, so their colour channels must be
      // dark as well.
      EXPECT_LT(pinChannel(p, 16) + pinChannel(p, 8) + pinChannel(p, 0), 100) << "dark at " << x << ", " << y;
    }
  // The strongest alpha decides: 41 to 159 of 255, roughly 16 to 62 percent opaque.
  EXPECT_GT(most, 40u);
  EXPECT_LT(most, 160u) << "see-through";
}

}  // namespace push_pin_art_test
}  // namespace qf

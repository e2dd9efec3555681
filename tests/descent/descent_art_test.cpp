// The generated descent pictures: the descent's size with lava where its clip marks lava, and
// the yards' looks, the dark ones darker and the destroyed ones unlike the standing.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "art/generated_picture.hpp"
#include "platform/clips/clip_library.hpp"

namespace qf {
namespace descent_art_test {

// Average colour of the solid pixels in a rectangle, with their number in opaque. light is a
// brightness from 0 to 255 that weighs red 3, green 6 and blue 1.
struct Mean {
  double r = 0, g = 0, b = 0, light = 0;
  int opaque = 0;
};

// The right and bottom edges are left out, so {0, 0, 100, 80} reads columns 0 to 99 and rows 0 to
// 79.
Mean meanOf(const BitmapData& pic, const Rect& r) {
  Mean m;
  int n = 0;
  for (int y = static_cast<int>(r.y); y < static_cast<int>(r.bottom()); ++y)
    for (int x = static_cast<int>(r.x); x < static_cast<int>(r.right()); ++x) {
      const std::uint32_t p = pic.getPixel32(x, y);
      // Pixels less than about half opaque are skipped, or the colour stored in see-through areas
      // would pull the average.
      if ((p >> 24) < 128) continue;
      m.r += (p >> 16) & 0xFF, m.g += (p >> 8) & 0xFF, m.b += p & 0xFF;
      ++n;
    }
  m.opaque = n;
  // Without a solid pixel the sums stay 0, which avoids a division by zero; callers then see black
  // with opaque at 0.
  if (n) m.r /= n, m.g /= n, m.b /= n;
  m.light = (m.r * 3 + m.g * 6 + m.b) / 10;
  return m;
}

TEST(DescentArt, TheDescentIsTallAndItsLavaLiesWhereTheClipMarksIt) {
  const BitmapDataPtr map = test::generatedPicture("ui/descent_maproom2.jpg");
  ASSERT_TRUE(map);
  EXPECT_EQ(map->width(), 700);
  EXPECT_EQ(map->height(), 1842);
  const clips::LibraryClipPtr clip = clips::ClipLibrary::shared().build("map_descent_bg");
  int lava = 0;
  // The loop starts at child 1, so child 0 is not looked at whatever its name.
  for (int i = 1; i < clip->numChildren(); ++i) {
    const DisplayObjectPtr area = clip->getChildAt(i);
    if (area->name().find("Lava") == std::string::npos) continue;
    SCOPED_TRACE(area->name());
    const Rect r = area->getBounds(clip.get());
    // Only the middle ninth of each marked area is measured, a third of its width by a third of
    // its height, so the borders may blend into rock.
    const Mean m = meanOf(*map, {r.x + r.width / 3, r.y + r.height / 3, r.width / 3, r.height / 3});
    EXPECT_GT(m.r, m.b + 80) << "glowing orange";
    ++lava;
  }
  // Without this count the test would pass if no child's name held "Lava", since the loop would
  // then check nothing.
  EXPECT_GE(lava, 2);
  // The top is the grey rim, the bottom the red depths.
  const Mean top = meanOf(*map, {100, 5, 500, 20}), bottom = meanOf(*map, {100, 1815, 500, 20});
  EXPECT_GT(top.light, bottom.light);
}

TEST(DescentArt, EveryYardSizeHasItsFourLooks) {
  for (int n = 1; n <= 7; ++n) {
    SCOPED_TRACE(n);
    const std::string stem = "descent/base" + std::to_string(n);
    const BitmapDataPtr plain = test::generatedPicture(stem + ".png");
    const BitmapDataPtr dark = test::generatedPicture(stem + "_dark.png");
    const BitmapDataPtr destroyed = test::generatedPicture(stem + "_destroyed.png");
    const BitmapDataPtr both = test::generatedPicture(stem + "_dark_destroyed.png");
    ASSERT_TRUE(plain && dark && destroyed && both);
    EXPECT_EQ(plain->width(), 100);
    EXPECT_EQ(plain->height(), 80);
    const Rect all{0, 0, 100, 80};
    const Mean p = meanOf(*plain, all), d = meanOf(*dark, all), x = meanOf(*destroyed, all), xd = meanOf(*both, all);
    // The dark look must lose over 40 percent of the light: a plain mean of 100 needs a dark one
    // below 60.
    EXPECT_LT(d.light, p.light * 0.6) << "dark below the player's depth";
    EXPECT_LT(xd.light, x.light * 0.6);
    int changed = 0;
    for (int y = 0; y < 80; ++y)
      for (int x2 = 0; x2 < 100; ++x2) {
        const std::uint32_t a = plain->getPixel32(x2, y), b = destroyed->getPixel32(x2, y);
        const int la = ((a >> 16) & 0xFF) * 3 + ((a >> 8) & 0xFF) * 6 + (a & 0xFF);
        const int lb = ((b >> 16) & 0xFF) * 3 + ((b >> 8) & 0xFF) * 6 + (b & 0xFF);
        // la and lb are weighted sums not divided by 10, so they run to 2550 and a gap of 400
        // means 40 levels of brightness. The alpha test also catches pixels that became solid or
        // empty. A pixel counts once even if both hold.
        changed += std::abs(la - lb) > 400 || std::abs(int(a >> 24) - int(b >> 24)) > 100;
      }
    // The bar is relative to the camp's size: with 4000 solid pixels in the plain picture, more
    // than 400 must differ.
    EXPECT_GT(changed, p.opaque / 10) << "ruins in place of the camp";
  }
}

}  // namespace descent_art_test
}  // namespace qf

/*
 * Compares the bitmap from ImageText::Get with a text field set up the same way, sorts its pixels
 * into light and dark to find the text and its glow, and checks that two equal calls share no
 * pixels and that a cleared BuildingAssetContainer has no children.
 */
#include <gtest/gtest.h>

#include "display/BuildingAssetContainer.hpp"
#include "display/ImageText.hpp"
#include "platform/text/text_field.hpp"

namespace qf {
namespace {

// Counts pixels that are mostly white (the text) and dark but visible (the glow).
struct Ink {
  int white = 0, dark = 0;
};
Ink inkOf(const BitmapData& b) {
  Ink ink;
  for (int y = 0; y < b.height(); ++y)
    for (int x = 0; x < b.width(); ++x) {
      const std::uint32_t p = b.getPixel32(x, y);
      // Pixels under half opacity count as neither, so a faint rim of glow is left out. The rest
      // are sorted by the blue byte alone, which is enough to tell white from black.
      if ((p >> 24) < 0x80) continue;
      ((p & 0xFF) > 0xC0 ? ink.white : ink.dark) += 1;
    }
  return ink;
}

TEST(ImageText, WhiteTextWithABlackGlowInABitmapFiveLargerThanTheText) {
  BitmapDataPtr a = ImageText::Get("Building", 9);
  TextField probe;
  TextFormat f;
  f.font = ImageText::kFont;
  f.size = 9;
  probe.setWidth(600);
  probe.setDefaultTextFormat(f);
  probe.setHtmlText("Building");
  // The cast drops the fraction of the whole sum: a text width of 40.6 gives 45.
  EXPECT_EQ(a->width(), static_cast<int>(probe.textWidth() + 5));
  EXPECT_EQ(a->height(), static_cast<int>(probe.textHeight() + 5));
  const Ink ink = inkOf(*a);
  EXPECT_GT(ink.white, 0);
  EXPECT_GT(ink.dark, 0) << "the default glow";

  const Ink plain = inkOf(*ImageText::Get("Building", 9, 0, std::vector<fx::BitmapFilter>{}));
  EXPECT_EQ(plain.dark, 0) << "an empty filter list draws no glow";
  EXPECT_GT(ImageText::Get("Building", 9, 4)->width(), a->width()) << "letter spacing widens it";
}

TEST(ImageText, EveryCallGivesItsOwnBitmap) {
  BitmapDataPtr a = ImageText::Get("upgrading");
  BitmapDataPtr b = ImageText::Get("upgrading");
  ASSERT_NE(a, b);
  const std::uint32_t before = b->getPixel32(3, 3);
  // Two distinct pointers could still share pixels, so one bitmap is painted over and the other
  // read again.
  a->fillRect(a->rect(), 0xFFFF0000);
  EXPECT_EQ(b->getPixel32(3, 3), before);
}

TEST(BuildingAssetContainer, ClearRemovesEveryChild) {
  auto box = std::make_shared<BuildingAssetContainer>();
  box->Clear();
  EXPECT_EQ(box->numChildren(), 0);
  box->addChild(std::make_shared<Sprite>());
  box->addChild(std::make_shared<Sprite>());
  box->Clear();
  EXPECT_EQ(box->numChildren(), 0);
}

}  // namespace
}  // namespace qf

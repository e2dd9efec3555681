// Raster items and the renderer, checked on the pixels of a small canvas.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/display/clip.hpp"
#include "platform/display/sprite.hpp"
#include "rendering/RasterData.hpp"
#include "yard_view_fixture.hpp"

namespace qf {
namespace {

constexpr std::uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kBlack = 0xFF000000;

// Each test paints the registered RasterData items onto a black 16 x 8 canvas and reads single
// pixels back. The items live in static lists, so a test paints whatever is registered at that
// moment, not items handed to paint().
class RendererTest : public test::ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    canvas = std::make_shared<BitmapData>(16, 8, false, kBlack);
  }
  // A new Renderer for each frame, so a result that carries over from one paint to the next comes
  // from the items and their static lists.
  void paint() { Renderer(canvas, {0, 0, 16, 8}).render(canvas->rect()); }
  std::uint32_t px(int x, int y) const { return canvas->getPixel32(x, y); }
  BitmapDataPtr canvas;
};

// The pictures overlap in a row so that single pixels settle each pair: high covers x 0 to 3, low
// 2 to 5 and decal 4 to 7. Pixel 3 decides high against low, pixel 5 low against decal, and pixel
// 7 decal against the ground.
TEST_F(RendererTest, UnsortedFirstInTheirOrderThenSortedByDepth) {
  // Made in an order that differs from the paint order on purpose.
  auto high = RasterData::create(solid(4, 4, kRed), at(0, 0), 50);
  auto low = RasterData::create(solid(4, 4, kGreen), at(2, 0), 10);
  // The last argument makes an item unsorted. Both unsorted items have depth 0, so only the order
  // of creation puts the decal over the ground.
  auto ground = RasterData::create(solid(16, 8, 0xFF202020), at(0, 0), 0, std::nullopt, true);
  auto decal = RasterData::create(solid(4, 4, kBlue), at(4, 0), 0, std::nullopt, true);
  paint();
  EXPECT_EQ(px(1, 1), kRed);
  EXPECT_EQ(px(3, 1), kRed) << "depth 50 paints over depth 10";
  EXPECT_EQ(px(5, 1), kGreen) << "every sorted item paints over the unsorted ones";
  EXPECT_EQ(px(7, 1), kBlue) << "the later unsorted item paints over the ground";
  EXPECT_EQ(px(10, 5), 0xFF202020u);

  // A depth change re-sorts before the next paint.
  high->setDepth(5);
  // The setter only raises the request; the sort itself happens in the paint, which lowers the
  // flag again. Depth 5 is now below the green item's 10, so pixel 3 changes from red to green.
  EXPECT_TRUE(RasterData::needsSort());
  paint();
  EXPECT_EQ(px(3, 1), kGreen);
  EXPECT_FALSE(RasterData::needsSort());
}

TEST_F(RendererTest, SortRequestsFollowRealChanges) {
  auto a = RasterData::create(solid(1, 1, kRed), at(0, 0), 7);
  EXPECT_TRUE(RasterData::needsSort()) << "a new sorted item asks for a sort";
  // Painting clears the request, so each check after this sees only what the call before it
  // caused.
  paint();
  a->setDepth(7);
  EXPECT_FALSE(RasterData::needsSort()) << "the same depth again is no change";
  auto u = RasterData::create(solid(1, 1, kRed), at(0, 0), 0, std::nullopt, true);
  EXPECT_FALSE(RasterData::needsSort()) << "an unsorted item leaves the request alone";
  a->setVisible(true);
  EXPECT_FALSE(RasterData::needsSort());
  // Hiding takes the item off the visible list at once, without waiting for a paint, while the
  // full registry still counts it along with the unsorted one.
  a->setVisible(false);
  EXPECT_TRUE(RasterData::needsSort());
  EXPECT_TRUE(RasterData::visibleData().empty());
  EXPECT_EQ(RasterData::rasterData().size(), 2u) << "a hidden item stays registered";
}

// Ties in depth are settled by list order, so the sort has to be stable: the item that became
// visible last ends on top.
TEST_F(RendererTest, EqualDepthsKeepTheOrderTheyBecameVisible) {
  std::vector<RasterDataPtr> items;
  for (std::uint32_t c : {kRed, kGreen, kBlue})
    items.push_back(RasterData::create(solid(2, 2, c), at(0, 0), 9));
  paint();
  EXPECT_EQ(px(0, 0), kBlue);
  items[0]->setVisible(false);
  // Showing an item appends it, which turns the order from red, green, blue into green, blue, red.
  items[0]->setVisible(true);  // now last of the three
  // Several frames in a row, because an unstable sort could shuffle equal depths on a later paint.
  for (int i = 0; i < 3; ++i) paint();
  EXPECT_EQ(px(0, 0), kRed);
}

// Unsorted items have no depth to fall back on, so their list order is their paint order. Hiding
// and showing the first one is enough to bring it over the second.
TEST_F(RendererTest, ShowingAnUnsortedItemAgainPutsItLast) {
  auto first = RasterData::create(solid(3, 3, kRed), at(0, 0), 0, std::nullopt, true);
  auto second = RasterData::create(solid(3, 3, kGreen), at(0, 0), 0, std::nullopt, true);
  paint();
  EXPECT_EQ(px(1, 1), kGreen);
  first->setVisible(false);
  first->setVisible(true);
  paint();
  EXPECT_EQ(px(1, 1), kRed);
  ASSERT_EQ(RasterData::unsortedData().size(), 2u);
  EXPECT_EQ(RasterData::unsortedData().back(), first.get());
}

// The opacity is held as a word with the alpha in its top byte: 0.5 becomes 0x80000000, and white
// drawn over black with it gives grey 0x80. At 0 nothing changes on the canvas, yet the item keeps
// its place on the visible list.
TEST_F(RendererTest, OpacityOnThePlainCopy) {
  struct Case {
    double alpha;
    std::uint32_t word;
    std::uint32_t grey;  // white over black
  } cases[] = {{1, 0xFF000000u, 0xFF}, {0.5, 0x80000000u, 0x80}, {0, 0, 0}};
  for (const Case& c : cases) {
    canvas->fillRect(canvas->rect(), kBlack);
    // Drops the item of the previous case, which would otherwise be painted too and make the
    // visible count 2.
    RasterData::clearAll();
    auto item = RasterData::create(solid(2, 2, 0xFFFFFFFF), at(1, 1), 3);
    item->setAlpha(c.alpha);
    EXPECT_EQ(item->alphaWord(), c.word) << c.alpha;
    paint();
    EXPECT_EQ(px(1, 1), 0xFF000000u | c.grey << 16 | c.grey << 8 | c.grey) << c.alpha;
    EXPECT_EQ(px(3, 3), kBlack);
    EXPECT_EQ(RasterData::visibleData().size(), 1u) << "a clear item stays on its list";
  }
}

// Multiply items go through the transform path, where the item's opacity is not used but the alpha
// in the picture's own pixels still counts.
TEST_F(RendererTest, MultiplyShadowIgnoresOpacity) {
  canvas->fillRect(canvas->rect(), 0xFF808080);
  // Mid grey on mid grey: 0x80 x 0x80 / 255 is about 64, or 0x40. Had the opacity of 0.25 been
  // applied, the result would lie much nearer to the canvas grey 0x80.
  auto shadow = RasterData::create(solid(4, 4, 0xFF808080), at(0, 0), 1, BlendMode::Multiply, true);
  shadow->setAlpha(0.25);
  // Half-transparent black multiplies to a lighter shade.
  auto soft = RasterData::create(solid(4, 4, 0x80000000), at(8, 0), 1, BlendMode::Multiply, true);
  paint();
  EXPECT_EQ(px(1, 1), 0xFF404040u) << "multiply, opacity not applied on the transform path";
  std::uint32_t s = px(9, 1) & 0xFF;
  // Black at alpha 0x80 leaves 127/255 of the canvas: 128 x 127 / 255 is about 63.7. The margin of
  // one allows for either rounding.
  EXPECT_NEAR(int(s), 0x40, 1);
  EXPECT_EQ(px(5, 1), 0xFF808080u);
}

// A picture two pixels wide, red then green, shows direction as well as size. The scale is kept in
// whole percent, and that percentage decides between the plain copy and the transform path.
TEST_F(RendererTest, ScalesAndFlipsOnTheTransformPath) {
  auto pair = std::make_shared<BitmapData>(2, 1, true, 0);
  pair->setPixel32(0, 0, kRed);
  pair->setPixel32(1, 0, kGreen);
  auto flipped = RasterData::create(pair, at(5, 0), 3);
  // Mirroring happens about x = 5, not about the picture's centre, so the picture lands to the
  // left of its point: red at 4, green at 3, and pixel 5 stays black.
  flipped->setScaleX(-1);
  EXPECT_EQ(flipped->scaleXPercent(), -100);
  auto doubled = RasterData::create(pair, at(8, 2), 3);
  doubled->setScaleX(2);
  doubled->setScaleY(2);
  auto nearlyOne = RasterData::create(pair, at(0, 6), 3);
  // 1.005 is 100.5 percent, cut to 100, so the item counts as unscaled. The opacity set next
  // proves the path taken, since only the plain copy applies it.
  nearlyOne->setScaleX(1.005);
  nearlyOne->setAlpha(0.5);
  EXPECT_EQ(nearlyOne->scaleXPercent(), 100) << "cut toward zero: the plain copy stays";
  paint();
  EXPECT_EQ(px(3, 0), kGreen) << "mirrored about the item's point";
  EXPECT_EQ(px(4, 0), kRed);
  EXPECT_EQ(px(5, 0), kBlack);
  // Doubled from (8, 2), the picture covers x 8 to 11 and y 2 to 3, two pixels for each source
  // pixel.
  for (int x : {8, 9}) EXPECT_EQ(px(x, 3), kRed);
  for (int x : {10, 11}) EXPECT_EQ(px(x, 2), kGreen);
  EXPECT_EQ(px(0, 6), 0xFF800000u) << "plain copy applies the opacity";
}

// A clip's drawing may start left of and above its own origin. The rect (-2, -1, 2, 2) at point
// (6, 4) paints x 4 to 5 and y 3 to 4, so the point itself stays black.
TEST_F(RendererTest, ClipsDrawFromTheirOriginAndOthersMeasureEmpty) {
  auto clip = std::make_shared<Clip>();
  clip->graphics().beginFill(0x00FF00);
  clip->graphics().drawRect(-2, -1, 2, 2);
  clip->graphics().endFill();
  auto item = RasterData::create(DisplayObjectPtr(clip), at(6, 4), 3);
  EXPECT_EQ(item->rect(), (Rect{-2, -1, 2, 2}));
  auto shape = std::make_shared<Shape>();
  shape->graphics().beginFill(0xFF0000);
  shape->graphics().drawRect(0, 0, 2, 2);
  auto other = RasterData::create(DisplayObjectPtr(shape), at(12, 0), 3);
  // A plain Shape measures empty although it has a drawing, so an empty rect does not mean that
  // there is nothing to paint.
  EXPECT_TRUE(other->rect().empty());
  EXPECT_TRUE(RasterData::create(RasterData::Picture{}, at(0, 0), 3)->rect().empty());
  paint();
  EXPECT_EQ(px(4, 3), kGreen);
  EXPECT_EQ(px(5, 4), kGreen);
  EXPECT_EQ(px(6, 4), kBlack);
  EXPECT_EQ(px(12, 0), kRed) << "still painted; only culling owners skip it";
}

// The item holds the caller's point by shared pointer. Writing to its coordinates moves the item
// on the next paint without any setter call, and a clone shares the very same point, so moving one
// moves both.
TEST_F(RendererTest, OwnersMoveTheirPointInPlace) {
  PointPtr p = at(0, 0);
  auto item = RasterData::create(solid(1, 1, kRed), p, 3);
  p->x = 9;
  p->y = 5;
  paint();
  EXPECT_EQ(px(9, 5), kRed);
  EXPECT_EQ(px(0, 0), kBlack);
  auto copy = item->clone();
  EXPECT_EQ(copy->pt(), p);
  EXPECT_FALSE(copy->unsorted());
}

TEST_F(RendererTest, ReleasingAndTheStaticClear) {
  auto bmp = solid(2, 2, kRed);
  auto item = RasterData::create(bmp, at(0, 0), 3);
  auto kept = RasterData::create(solid(2, 2, kGreen), at(0, 0), 4);
  // Two pictures of 2 x 2 pixels at 4 bytes each: 16 + 16 = 32.
  EXPECT_EQ(RasterData::totalMemory(), 32);
  item->clear(true);
  // Clearing twice must be harmless: the lists still hold the one other item afterwards.
  item->clear(true);
  EXPECT_TRUE(bmp->disposed());
  EXPECT_EQ(RasterData::rasterData().size(), 1u);
  EXPECT_EQ(RasterData::visibleData().size(), 1u);

  // clearAll marks the items cleared, but kept still has a live pointer to one. The calls on it
  // below must leave the lists of the new items alone.
  RasterData::clearAll();
  EXPECT_TRUE(kept->cleared());
  auto fresh = RasterData::create(solid(2, 2, kBlue), at(0, 0), 3);
  fresh->setVisible(false);
  // Hidden and shown again to prove that an item made after clearAll still joins the visible list.
  fresh->setVisible(true);
  // Items of the old yard touch nothing of the new one.
  kept->clear();
  kept->setVisible(false);
  kept->setVisible(true);
  kept->setDepth(99);
  EXPECT_EQ(RasterData::rasterData().size(), 1u);
  ASSERT_EQ(RasterData::visibleData().size(), 1u);
  EXPECT_EQ(RasterData::visibleData()[0], fresh.get());
  paint();
  EXPECT_EQ(px(0, 0), kBlue);
}

TEST_F(RendererTest, FilterAppliesOnlyToBitmaps) {
  auto item = RasterData::create(solid(2, 2, 0xFFFFFFFF), at(4, 2), 3);
  fx::ColorMatrixFilter redOnly;
  // Scales green and blue to zero, so white turns into pure red.
  redOnly.matrix = fx::colorMatrix::scale(1, 0, 0);
  item->setFilter(fx::BitmapFilter(redOnly));
  paint();
  EXPECT_EQ(px(4, 2), kRed);
}

// The region a frame paints gives the very pixels a repaint of the whole canvas gives there,
// and leaves the rest alone.
TEST_F(RendererTest, ClippedFrameMatchesTheFullRepaint) {
  // The items cover each kind of drawing at once: an unsorted ground, multiply, opacity, a flip
  // with scaling, a glow that reaches past its picture, and a clip with a round edge. Several of
  // them cross the border of the region.
  auto big = std::make_shared<BitmapData>(64, 40, false, kBlack);
  auto stripes = std::make_shared<BitmapData>(64, 40, true, 0);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 64; ++x) stripes->setPixel32(x, y, 0xFF000000u | (x * 4) << 16 | (y * 6) << 8 | 0x40);
  RasterData::create(stripes, at(0, 0), 0, std::nullopt, true);
  RasterData::create(solid(20, 20, 0xFF606060), at(-5, 10), 1, BlendMode::Multiply, true);
  auto half = RasterData::create(solid(12, 30, 0x80FF8000), at(20, -4), 5);
  half->setAlpha(0.6);
  auto flip = RasterData::create(stripes, at(50, 8), 7);
  flip->setScaleX(-0.5);
  flip->setScaleY(0.5);
  auto glow = RasterData::create(solid(6, 6, 0xFF00FFFF), at(33, 17), 8);
  glow->setFilter(fx::BitmapFilter(fx::GlowFilter{}));
  auto clip = std::make_shared<Clip>();
  clip->graphics().beginFill(0x0000FF, 0.7);
  clip->graphics().drawCircle(0, 0, 9);
  RasterData::create(DisplayObjectPtr(clip), at(40, 30), 6);

  auto full = big->clone();
  Renderer(full, {}).render(full->rect());
  auto part = big->clone();
  // A colour that the scene is not expected to give, so a pixel written outside the region stands
  // out.
  part->fillRect(part->rect(), 0xFF123456);
  Rect view{17.5, 9, 22, 13};
  Renderer r(part, view);
  IntRect region = r.paintRegion();
  // The view runs from 17.5 to 39.5, which rounds out to 17 and 40. That is 23 pixels, and the
  // extra one makes 24.
  EXPECT_EQ(region.x, 17);
  EXPECT_EQ(region.width, 24) << "rounded out, one more pixel right and down";
  r.render();
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 64; ++x) {
      bool inside =
          x >= region.x && x < region.x + region.width && y >= region.y && y < region.y + region.height;
      ASSERT_EQ(part->getPixel32(x, y), inside ? full->getPixel32(x, y) : 0xFF123456u) << x << "," << y;
    }
}

// Pictures that have been drawn a few times hide what lies under their opaque pixels; the frame
// must still be what painting every item whole gives. The same items with fresh copies of
// their pictures (not yet drawn, so nothing is known about their pixels) paint the reference.
TEST_F(RendererTest, PicturesHidingOthersGiveTheSameFrameAsPaintingAll) {
  // A soft-edged picture: clear corners, a partly clear rim and an opaque middle.
  auto soft = [](int w, int h, std::uint32_t rgb) {
    auto b = std::make_shared<BitmapData>(w, h, true, 0);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // Distance to the nearest edge: 0 stays clear, 1 and 2 get alpha 60 and 120, and from 3
        // inward the picture is opaque. Only that inner part can hide anything.
        const int d = std::min({x, y, w - 1 - x, h - 1 - y});
        if (d > 0) b->setPixel32(x, y, (d >= 3 ? 0xFFu : 60u * d) << 24 | rgb);
      }
    return b;
  };
  // Opaque and as large as the canvas, so each frame starts over and repeated renders do not build
  // up see-through layers. The gradient makes a wrongly skipped area visible.
  auto ground = std::make_shared<BitmapData>(90, 70, false, 0);
  for (int y = 0; y < 70; ++y)
    for (int x = 0; x < 90; ++x) ground->setPixel32(x, y, 0xFF000000u | (x * 2) << 16 | (y * 3) << 8 | 0x20);
  std::vector<RasterDataPtr> items = {
      RasterData::create(ground, at(0, 0), 0, std::nullopt, true),
      RasterData::create(soft(30, 20, 0x404040), at(8.5, 30.25), 0, BlendMode::Multiply, true),
      RasterData::create(soft(40, 30, 0x8a6a40), at(5, 10), 10),
      RasterData::create(soft(24, 40, 0x5070a0), at(20.75, -6.5), 11),
      RasterData::create(soft(30, 30, 0xa04040), at(70, 50), 12),  // past the canvas edge
      RasterData::create(soft(16, 16, 0x40a040), at(30, 20), 13, BlendMode::Alpha),
      RasterData::create(soft(20, 20, 0xc0c040), at(40, 12), 14),
      RasterData::create(soft(50, 12, 0x2080c0), at(-10, 25), 20),
  };
  items[6]->setAlpha(0.6);  // an opaque picture drawn see-through hides nothing
  auto scaled = RasterData::create(soft(20, 20, 0xffffff), at(44, 30), 15);
  scaled->setScaleX(1.5);
  auto circle = std::make_shared<Clip>();
  circle->graphics().beginFill(0x00FF00, 0.5);
  circle->graphics().drawCircle(0, 0, 8);
  // Kept out of items, because the loop below reads each entry as a BitmapDataPtr and std::get
  // throws for a clip.
  RasterData::create(DisplayObjectPtr(circle), at(25, 25), 16);
  items.push_back(RasterData::create(soft(36, 36, 0x806020), at(26, 8), 30));  // over the clip

  // Whole canvas, then two regions that split it.
  const std::vector<std::vector<IntRect>> passes = {{{0, 0, 90, 70}}, {{0, 0, 37, 70}, {37, 0, 53, 70}}};
  for (const std::vector<IntRect>& regions : passes) {
    auto covered = std::make_shared<BitmapData>(90, 70, false, kBlack);
    Renderer r(covered, {});
    for (int i = 0; i < 3; ++i) r.render(regions);  // the third frame knows the pictures' pixels
    std::vector<RasterData::Picture> kept;
    for (const RasterDataPtr& item : items) {
      // Holds on to the drawn picture while a fresh copy stands in for it. It is put back after
      // the reference frame, so the next pass begins with pictures already drawn.
      kept.push_back(item->data());
      const BitmapData& b = *std::get<BitmapDataPtr>(item->data());
      auto fresh = std::make_shared<BitmapData>(b.width(), b.height(), b.transparent(), 0);
      fresh->copyPixels(b, b.rect(), {0, 0});
      item->setData(fresh);
    }
    auto whole = std::make_shared<BitmapData>(90, 70, false, kBlack);
    Renderer(whole, {}).render(regions);
    for (std::size_t i = 0; i < items.size(); ++i) items[i]->setData(kept[i]);
    for (int y = 0; y < 70; ++y)
      for (int x = 0; x < 90; ++x) ASSERT_EQ(covered->getPixel32(x, y), whole->getPixel32(x, y)) << x << "," << y;
  }
}

}  // namespace
}  // namespace qf

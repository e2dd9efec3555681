// Blended groups drawn into a bitmap: a layer the size of the group's area gives the pixels
// of blending a layer of the whole target, and repeated frames reuse the layers.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/display/render.hpp"
#include "platform/display/sprite.hpp"

namespace qf {
namespace {

// A group: a shape with soft edges and a picture, with a nested screen-blended group inside.
// Its corners lie on quarter pixels, which the group's own layer maps without rounding.
DisplayObjectPtr group() {
  auto g = std::make_shared<Sprite>();
  auto shape = std::make_shared<Shape>();
  shape->graphics().beginFill(0xC04020, 0.8);
  shape->graphics().moveTo(4.25, 2.5);
  shape->graphics().lineTo(33.75, 6);
  shape->graphics().lineTo(20.5, 27.25);
  shape->graphics().endFill();
  g->addChild(shape);
  auto pic = std::make_shared<Bitmap>(std::make_shared<BitmapData>(16, 9, true, 0xA02060F0));
  pic->setPosition(25.5, 4);
  g->addChild(pic);
  auto inner = std::make_shared<Sprite>();
  inner->setBlendMode(BlendMode::Screen);
  inner->addChild(std::make_shared<Bitmap>(std::make_shared<BitmapData>(10, 10, true, 0xFF20A040)));
  inner->setPosition(8, 20);
  g->addChild(inner);
  return g;
}

BitmapData target(bool transparent) {
  BitmapData b(90, 60, transparent, 0);
  for (int y = 0; y < b.height(); ++y)
    for (int x = 0; x < b.width(); ++x) b.setPixel32(x, y, ((x + y) % 3 ? 0xFF8090A0u : 0x60304050u));
  return b;
}

// The group drawn as one layer of the whole target, clipped, then blended over the clip.
BitmapData wholeTargetLayer(const DisplayObject& g, const Matrix& m, BlendMode mode, const IntRect& clip,
                            bool transparent) {
  BitmapData want = target(transparent);
  BitmapData layer(want.width(), want.height(), true, 0);
  layer.draw(g, m, {}, BlendMode::Normal, &clip);
  for (int y = clip.y; y < clip.y + clip.height; ++y) {
    blendSpanReference(want.row(y) + clip.x, layer.row(y) + clip.x, clip.width, mode);
    if (!transparent)
      for (int x = clip.x; x < clip.x + clip.width; ++x) want.row(y)[x] |= 0xFF000000u;
  }
  return want;
}

TEST(GroupLayer, ALayerOfTheGroupsAreaGivesThePixelsOfAWholeTargetLayer) {
  const DisplayObjectPtr g = group();
  const Matrix m = Matrix::translation(17.25, 9.5);
  const IntRect clips[] = {{0, 0, 90, 60}, {30, 12, 25, 30}, {0, 0, 20, 20}};
  for (bool transparent : {true, false})
    for (BlendMode mode : {BlendMode::Multiply, BlendMode::Screen, BlendMode::Difference, BlendMode::Erase,
                           BlendMode::Alpha})
      for (const IntRect& clip : clips) {
        BitmapData got = target(transparent);
        got.draw(*g, m, {}, mode, &clip);
        BitmapData want = wholeTargetLayer(*g, m, mode, clip, transparent);
        ASSERT_TRUE(std::equal(got.data(), got.data() + 90 * 60, want.data()))
            << "mode " << static_cast<int>(mode) << " transparent " << transparent << " clip " << clip.x << ","
            << clip.y;
      }
}

TEST(GroupLayer, RepeatedFramesReuseTheArenasLayers) {
  const DisplayObjectPtr g = group();
  BitmapData canvas = target(false);
  const std::size_t before = LayerArena::heldBytes();
  for (int i = 0; i < 2; ++i) canvas.draw(*g, Matrix::translation(10, 10), {}, BlendMode::Multiply);
  const std::size_t held = LayerArena::heldBytes();
  for (int i = 0; i < 20; ++i) canvas.draw(*g, Matrix::translation(10 + i % 7, 10), {}, BlendMode::Multiply);
  EXPECT_EQ(LayerArena::heldBytes(), held);
  // Sized to the group, not to the target.
  EXPECT_LT(held - before, std::size_t{90 * 60 * 4});
}

}  // namespace
}  // namespace qf

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/display/render.hpp"
#include "platform/display/sprite.hpp"
#include "platform/fx/display_filters.hpp"
#include "platform/fx/nine_slice.hpp"
#include "platform/fx/tween.hpp"

namespace qf::fx {
namespace {

// Renders a tree into a fresh transparent canvas.
BitmapData renderTree(const DisplayObject& root, int w, int h) {
  BitmapData canvas(w, h, true);
  RenderContext ctx;
  ctx.target = &canvas;
  ctx.clip = canvas.rect();
  renderDisplayObject(root, ctx);
  return canvas;
}

BitmapPtr square(int size, std::uint32_t argb) {
  return std::make_shared<Bitmap>(std::make_shared<const BitmapData>(size, size, true, argb));
}

TEST(DisplayFiltersTest, GlowIsDrawnAroundTheObjectAtItsPosition) {
  auto root = std::make_shared<Sprite>();
  auto pic = square(4, 0xFF0000FF);
  pic->setPosition(10, 10);
  root->addChild(pic);
  setFilters(*pic, {GlowFilter{0xFF0000, 1, 3, 3, 1, 1}});
  BitmapData out = renderTree(*root, 30, 30);
  EXPECT_EQ(out.getPixel32(11, 11), 0xFF0000FFu);
  EXPECT_EQ(out.getPixel32(9, 11), 0x55FF0000u);
  EXPECT_EQ(out.getPixel32(7, 11), 0u);
  EXPECT_EQ(filtersOf(*pic).size(), 1u);

  // Bounds grow by the glow, so parents and the renderer's layers make room for it.
  Rect b = pic->getBounds(root.get());
  EXPECT_DOUBLE_EQ(b.x, 9);
  EXPECT_DOUBLE_EQ(b.width, 6);

  setFilters(*pic, {});
  EXPECT_EQ(pic->renderHook(), nullptr);
  EXPECT_EQ(renderTree(*root, 30, 30).getPixel32(9, 11), 0u);
}

// A filtered shape far larger than the target is drawn offscreen only over the target plus the
// filter's reach, and looks there as it does drawn whole into a larger target: no glow shows
// along the cut.
TEST(DisplayFiltersTest, AHugeFilteredObjectIsDrawnOverTheViewAndTheFiltersReachOnly) {
  const GlowFilter glow{0x3399CC, 0.5, 25, 25, 2, 1, true, true};
  auto glowing = [&](double margin) {
    auto root = std::make_shared<Sprite>();
    auto layer = std::make_shared<Shape>();
    layer->graphics().beginFill(0xFFFFFF);
    layer->graphics().drawRect(0, 60, 30000, 30000);
    root->addChild(layer);
    root->setPosition(-9000 + margin, -20 + margin);  // a scrolled canvas: only the top edge is in view
    setFilters(*layer, {glow});
    return std::pair{root, layer};
  };
  constexpr int kMargin = 300;
  auto [viewRoot, huge] = glowing(0);
  auto [wideRoot, wide] = glowing(kMargin);
  const BitmapData view = renderTree(*viewRoot, 300, 120);
  const BitmapData whole = renderTree(*wideRoot, 300 + 2 * kMargin, 120 + 2 * kMargin);
  int differ = 0;
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 300; ++x) differ += view.getPixel32(x, y) != whole.getPixel32(x + kMargin, y + kMargin);
  EXPECT_EQ(differ, 0);
  EXPECT_NE(view.getPixel32(150, 42), 0u) << "the glow inside the top edge";
  const IntRect drawn = effectsOf(*huge).lastContentArea();
  EXPECT_LE(drawn.width, 300 + 2 * 26);
  EXPECT_LE(drawn.height, 120 + 2 * 26);
}

TEST(DisplayFiltersTest, ObjectAlphaFadesTheFilteredResult) {
  auto root = std::make_shared<Sprite>();
  auto holder = std::make_shared<Sprite>();
  holder->addChild(square(4, 0xFFFFFFFF));
  holder->setPosition(5, 5);
  holder->setAlpha(0.5);
  root->addChild(holder);
  DropShadowFilter d;
  d.distance = 4;
  d.angle = 90;
  d.blurX = d.blurY = 0;
  setFilters(*holder, {d});
  BitmapData out = renderTree(*root, 20, 20);
  EXPECT_NEAR(out.getPixel32(6, 10) >> 24, 128, 1);  // shadow below, at half alpha
  EXPECT_EQ(out.getPixel32(6, 10) & 0xFFFFFF, 0u);
  EXPECT_NEAR(out.getPixel32(6, 6) >> 24, 128, 1);
  EXPECT_EQ(out.getPixel32(6, 6) & 0xFFFFFF, 0xFFFFFFu);
}

TEST(DisplayFiltersTest, CacheAsBitmapReusesThePictureUntilSomethingChanges) {
  auto root = std::make_shared<Sprite>();
  auto holder = std::make_shared<Sprite>();
  auto child = square(3, 0xFF00FF00);
  holder->addChild(child);
  root->addChild(holder);
  setCacheAsBitmap(*holder, true);
  DisplayEffects& fx = effectsOf(*holder);

  renderTree(*root, 20, 20);
  EXPECT_EQ(fx.contentRenders(), 1);
  holder->setPosition(5, 2);  // whole-pixel move: same picture
  BitmapData moved = renderTree(*root, 20, 20);
  EXPECT_EQ(fx.contentRenders(), 1);
  EXPECT_EQ(moved.getPixel32(6, 3), 0xFF00FF00u);
  EXPECT_EQ(moved.getPixel32(1, 1), 0u);

  child->setX(1);  // a child moved: redraw
  renderTree(*root, 20, 20);
  EXPECT_EQ(fx.contentRenders(), 2);
  holder->setScale(2);  // scale changed: redraw
  BitmapData scaled = renderTree(*root, 20, 20);
  EXPECT_EQ(fx.contentRenders(), 3);
  EXPECT_EQ(scaled.getPixel32(12, 7), 0xFF00FF00u);
  holder->addChild(square(1, 0xFFFFFFFF));  // structure changed
  renderTree(*root, 20, 20);
  EXPECT_EQ(fx.contentRenders(), 4);
  invalidateCache(*holder);
  renderTree(*root, 20, 20);
  EXPECT_EQ(fx.contentRenders(), 5);
  renderTree(*root, 20, 20);
  EXPECT_EQ(fx.contentRenders(), 5);
}

TEST(DisplayFiltersTest, ACachedPictureIsRedrawnWhenItsVectorDrawingChanges) {
  auto root = std::make_shared<Sprite>();
  auto holder = std::make_shared<Sprite>();
  auto shape = std::make_shared<Shape>();
  shape->graphics().beginFill(0xFF0000);
  shape->graphics().drawRect(0, 0, 4, 4);
  holder->addChild(shape);
  root->addChild(holder);
  setCacheAsBitmap(*holder, true);
  EXPECT_EQ(renderTree(*root, 20, 20).getPixel32(1, 1), 0xFFFF0000u);
  shape->graphics().clear();
  shape->graphics().beginFill(0x0000FF);
  shape->graphics().drawRect(0, 0, 4, 4);
  EXPECT_EQ(renderTree(*root, 20, 20).getPixel32(1, 1), 0xFF0000FFu) << "not the old picture";
  EXPECT_EQ(effectsOf(*holder).contentRenders(), 2);
}

// A soft cache (a glow over a scrolling map): kept across sub-pixel moves once the content has
// held still for a frame; content changing every frame is drawn over the view only.
TEST(DisplayFiltersTest, ASoftCacheKeepsItsPictureAcrossSubPixelMovesOnceTheContentHoldsStill) {
  auto root = std::make_shared<Sprite>();
  auto layer = std::make_shared<Shape>();
  layer->graphics().beginFill(0xFFFFFF);
  layer->graphics().drawRect(0, 0, 200, 10);
  root->addChild(layer);
  setFilters(*layer, {GlowFilter{0x3399CC, 0.5, 4, 4, 2, 1, true, true}});
  setCacheAsBitmap(*layer, true, CacheMoves::AnyOffset);
  DisplayEffects& fx = effectsOf(*layer);
  renderTree(*root, 50, 20);
  EXPECT_LE(fx.lastContentArea().width, 50 + 2 * 5) << "just changed: drawn over the view";
  renderTree(*root, 50, 20);
  EXPECT_GE(fx.lastContentArea().width, 200) << "held still: the whole content kept";
  const int renders = fx.contentRenders();
  for (double x : {0.4, 1.7, -3.2}) {
    layer->setX(x);
    renderTree(*root, 50, 20);
  }
  EXPECT_EQ(fx.contentRenders(), renders) << "sub-pixel and whole-pixel moves reuse it";
  layer->setScale(1.5);
  renderTree(*root, 50, 20);
  EXPECT_EQ(fx.contentRenders(), renders + 1);
  EXPECT_LE(fx.lastContentArea().width, 50 + 2 * 5) << "changed again: over the view only";
}

// A held picture (a zoom animated over many frames) is drawn through the change of its
// object's transform instead of being drawn and blurred anew; at the end of the motion, as the
// blur followed the scale, it looks as the picture blurred anew at that scale does, which the
// release draws in the next frame.
TEST(DisplayFiltersTest, AHeldPictureFollowsTheScaleAndMatchesTheRedrawAtTheRelease) {
  auto root = std::make_shared<Sprite>();
  auto canvas = std::make_shared<Sprite>();
  auto layer = std::make_shared<Sprite>();
  auto ring = std::make_shared<Shape>();
  ring->graphics().beginFill(0xFFFFFF);
  ring->graphics().drawEllipse(-60, -40, 120, 80);
  ring->setPosition(100, 80);
  layer->addChild(ring);
  canvas->addChild(layer);
  root->addChild(canvas);
  auto glowAt = [](double scale) {
    return GlowFilter{0x3399CC, 0.5, 20 * scale, 20 * scale, 2, 1, true, true};
  };
  setFilters(*layer, {glowAt(1)});
  setCacheAsBitmap(*layer, true, CacheMoves::AnyOffset);
  DisplayEffects& fx = effectsOf(*layer);
  renderTree(*root, 200, 160);
  renderTree(*root, 200, 160);
  const int renders = fx.contentRenders();

  fx.holdPicture(true);
  for (double scale : {0.9, 0.75, 0.5}) {  // the steps of a zoom about (100, 80)
    canvas->setScale(scale);
    canvas->setPosition(100 * (1 - scale), 80 * (1 - scale));
    setFilters(*layer, {glowAt(scale)});
    renderTree(*root, 200, 160);
  }
  const BitmapData held = renderTree(*root, 200, 160);
  EXPECT_EQ(fx.contentRenders(), renders) << "not drawn nor blurred while held";

  fx.holdPicture(false);
  const BitmapData exact = renderTree(*root, 200, 160);
  EXPECT_EQ(fx.contentRenders(), renders + 1);
  renderTree(*root, 200, 160);
  EXPECT_EQ(fx.contentRenders(), renders + 1) << "kept at once: the motion is over";

  int lit = 0, far = 0;
  long total = 0;
  for (int y = 0; y < 160; ++y) {
    for (int x = 0; x < 200; ++x) {
      const std::uint32_t a = held.getPixel32(x, y), b = exact.getPixel32(x, y);
      lit += (b >> 24) > 8;
      // Premultiplied, as they are composited: the colour of a faint pixel hardly shows.
      auto channel = [](std::uint32_t p, int shift) {
        const int alpha = static_cast<int>(p >> 24), v = static_cast<int>((p >> shift) & 0xFF);
        return shift == 24 ? alpha : v * alpha / 255;
      };
      for (int shift = 0; shift < 32; shift += 8) {
        const int d = std::abs(channel(a, shift) - channel(b, shift));
        total += d;
        far += d > 24;
      }
    }
  }
  ASSERT_GT(lit, 300) << "the glow inside the ring's edge";
  EXPECT_EQ(far, 0) << "no channel far from the blur at the new scale";
  EXPECT_LT(static_cast<double>(total) / lit, 8) << "and close on average";
  EXPECT_EQ(exact.getPixel32(100, 80), 0u) << "knocked out inside, away from the edge";
}

TEST(DisplayFiltersTest, WrapsAHookTheObjectAlreadyHad) {
  struct Tint : RenderHook {
    int calls = 0;
    void render(const DisplayObject&, RenderContext& ctx,
                const std::function<void(RenderContext&)>& draw) override {
      ++calls;
      draw(ctx);
    }
  };
  auto pic = square(2, 0xFFFFFFFF);
  auto tint = std::make_shared<Tint>();
  pic->setRenderHook(tint);
  setFilters(*pic, {BlurFilter{3, 3, 1}});
  renderTree(*pic, 10, 10);
  EXPECT_EQ(tint->calls, 1);
  setFilters(*pic, {});
  EXPECT_EQ(pic->renderHook(), tint);
}

TEST(NineSliceTest, CornersStayPixelIdenticalAtAnySize) {
  // A 9x9 picture whose every pixel is distinct; centre grid 3,3,3,3.
  BitmapData src(9, 9, true);
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 9; ++x) src.setPixel32(x, y, 0xFF000000u | (x * 20) << 16 | (y * 20) << 8 | 7);
  IntRect grid{3, 3, 3, 3};
  for (auto [w, h] : {std::pair{20, 12}, std::pair{40, 30}}) {
    BitmapData out = nineSlice(src, grid, w, h);
    ASSERT_EQ(out.width(), w);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 3; ++x) {
        EXPECT_EQ(out.getPixel32(x, y), src.getPixel32(x, y));
        EXPECT_EQ(out.getPixel32(w - 3 + x, y), src.getPixel32(6 + x, y));
        EXPECT_EQ(out.getPixel32(x, h - 3 + y), src.getPixel32(x, 6 + y));
        EXPECT_EQ(out.getPixel32(w - 3 + x, h - 3 + y), src.getPixel32(6 + x, 6 + y));
      }
    // An edge stretches along its axis only: the top edge keeps its rows.
    EXPECT_EQ((out.getPixel32(w / 2, 1) >> 8) & 0xFF, 20u);
    EXPECT_EQ((out.getPixel32(1, h / 2) >> 16) & 0xFF, 20u);
  }
  // Too small for the corners: they shrink in proportion and nothing reads outside.
  BitmapData tiny = nineSlice(src, grid, 4, 2);
  EXPECT_EQ(tiny.width(), 4);
  EXPECT_EQ(tiny.height(), 2);
  EXPECT_TRUE(nineSlice(src, grid, 0, 5).rect().empty());
}

TEST(ScaleBitmapTest, SizingRedrawsSlicesInsteadOfScaling) {
  BitmapData src(6, 6, true, 0xFF0000FF);
  src.fillRect({0, 0, 2, 2}, 0xFFFF0000);  // top-left corner red
  auto sb = std::make_shared<ScaleBitmap>(std::make_shared<const BitmapData>(src), IntRect{2, 2, 2, 2});
  sb->setWidth(30);
  sb->setHeight(10);
  EXPECT_DOUBLE_EQ(sb->width(), 30);
  EXPECT_DOUBLE_EQ(sb->scaleX(), 1);
  BitmapData out = renderTree(*sb, 40, 20);
  EXPECT_EQ(out.getPixel32(1, 1), 0xFFFF0000u);
  EXPECT_EQ(out.getPixel32(2, 1), 0xFF0000FFu);  // the corner did not stretch
  EXPECT_EQ(out.getPixel32(29, 9), 0xFF0000FFu);
  EXPECT_EQ(out.getPixel32(30, 9), 0u);

  // Its width tweens like any property.
  FakeClock clock;
  Tweener tw(clock);
  TweenOptions o;
  o.ease = ease::linear;
  tw.to(sb, 1, {prop(sb, "width", &ScaleBitmap::width, &ScaleBitmap::setWidth, 50)}, o);
  clock.advance(500);
  tw.update(clock.nowMs());
  EXPECT_DOUBLE_EQ(sb->width(), 40);
}

}  // namespace
}  // namespace qf::fx

/*
 * Renders small display trees and bare polygons into bitmaps and compares single pixels with
 * colours worked out by hand. The scene tests share a fixture with a white stage: they add
 * objects, call renderStage and read pixels from the frame it gives. The rasteriser tests go
 * without a stage and gather the span callback's coverage values in a grid, so two fills can be
 * compared whole. The test of recorded drawings paints nothing; it turns two item lists into text
 * and compares those. Blended colours, where rounding may differ, go through near, while fully
 * covered opaque pixels are compared exactly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/display/clip.hpp"
#include "platform/display/graphics.hpp"
#include "platform/display/raster.hpp"
#include "platform/display/render.hpp"
#include "platform/display/sprite.hpp"
#include "platform/display/stage.hpp"

namespace qf {
namespace {

BitmapDataPtr solid(int w, int h, std::uint32_t argb) { return std::make_shared<BitmapData>(w, h, true, argb); }

// Straight ARGB of a stage pixel.
std::uint32_t at(const BitmapData& f, int x, int y) { return f.getPixel32(x, y); }

// Channel-wise comparison with a tolerance for rounding.
::testing::AssertionResult near(std::uint32_t got, std::uint32_t want, int tol = 2) {
  // Each byte is compared on its own, alpha included. 0xFF7F7F7F against 0xFF808080 is far apart
  // as a number but only 1 apart in each colour channel, so it passes.
  for (int sh = 0; sh < 32; sh += 8) {
    int a = (got >> sh) & 0xFF, b = (want >> sh) & 0xFF;
    if (std::abs(a - b) > tol)
      return ::testing::AssertionFailure() << std::hex << "got 0x" << got << " want 0x" << want;
  }
  return ::testing::AssertionSuccess();
}

// googletest builds a new fixture for each test, so every test starts with an empty stage and
// leaves nothing behind for the next.
class SceneTest : public ::testing::Test {
 protected:
  StagePtr stage = std::make_shared<Stage>(200, 100);
  // On white, a pixel that no object touched reads 0xFFFFFFFF, which the tests below use as the
  // sign that nothing was drawn there.
  void SetUp() override { stage->setColor(0xFFFFFF); }
};

TEST_F(SceneTest, SmallTreeComposesAsExpected) {
  // A clip whose second frame shows a red square.
  auto clip = std::make_shared<Clip>(2);
  auto red = std::make_shared<Bitmap>(solid(10, 10, 0xFFFF0000));
  red->setName("red");
  // Frames count from 1 and the clip starts on the first, so the square must stay out of the
  // picture until the clip is sent to frame 2.
  clip->placeOnFrame(red, 2);
  clip->setPosition(0, 0);
  stage->addChild(clip);

  // A green bitmap masked to a circle of radius 10 around (60, 10).
  auto green = std::make_shared<Bitmap>(solid(20, 20, 0xFF00FF00));
  green->setPosition(50, 0);
  auto mask = std::make_shared<Shape>();
  mask->graphics().beginFill(0);
  mask->graphics().drawCircle(60, 10, 10);
  // The mask is a child of the stage at the origin, so its circle is given in stage coordinates.
  // It is centred on the green bitmap, which covers x 50 to 69 and y 0 to 19.
  stage->addChild(mask);
  green->setMask(mask);
  stage->addChild(green);

  // Half-transparent blue over an opaque black square.
  auto black = std::make_shared<Bitmap>(solid(10, 10, 0xFF000000));
  black->setPosition(100, 0);
  auto blue = std::make_shared<Bitmap>(solid(10, 10, 0xFF0000FF));
  // Blue covers x 105 to 114 and black x 100 to 109, so one bitmap gives both cases: 107 is blue
  // over black, 112 is blue over the white stage.
  blue->setPosition(105, 0);
  blue->setAlpha(0.5);
  stage->addChild(black);
  stage->addChild(blue);

  // Multiply: grey over yellow.
  auto yellow = std::make_shared<Bitmap>(solid(10, 10, 0xFFFFFF00));
  yellow->setPosition(130, 0);
  auto grey = std::make_shared<Bitmap>(solid(10, 10, 0xFF808080));
  grey->setPosition(130, 0);
  grey->setBlendMode(BlendMode::Multiply);
  // Later children are painted over earlier ones, and multiply needs the yellow already in the
  // frame. Red and green become 0x80 * 0xFF / 0xFF = 0x80 and blue 0x80 * 0 = 0, hence 0xFF808000.
  stage->addChild(yellow);
  stage->addChild(grey);

  // A 10x2 magenta bar scaled 2x and rotated 90 degrees around its origin at (170, 10).
  auto bar = std::make_shared<Bitmap>(solid(10, 2, 0xFFFF00FF));
  bar->setPosition(170, 10);
  bar->setScale(2);
  // The scaled bar is 20x4. A quarter turn with y pointing down sends local (x, y) to (-y, x), so
  // it covers x 166 to 169 and y 10 to 29 on the stage.
  bar->setRotation(90);
  stage->addChild(bar);

  // f1 is read before the next render, so the check does not depend on whether a later frame
  // reuses the same bitmap.
  const BitmapData& f1 = renderStage(*stage);
  EXPECT_EQ(at(f1, 5, 5), 0xFFFFFFFFu) << "frame 1 has no red square";
  clip->gotoAndStop(2);
  // Looked up before the next render: the jump itself has to place the children of frame 2, not
  // the drawing of it.
  EXPECT_EQ(clip->getChildByName("red"), red);
  const BitmapData& f = renderStage(*stage);
  EXPECT_EQ(at(f, 5, 5), 0xFFFF0000u);

  EXPECT_EQ(at(f, 60, 10), 0xFF00FF00u) << "inside the mask";
  EXPECT_EQ(at(f, 51, 1), 0xFFFFFFFFu) << "masked-out corner";
  EXPECT_EQ(at(f, 45, 10), 0xFFFFFFFFu) << "the mask itself is not drawn";

  EXPECT_EQ(at(f, 102, 5), 0xFF000000u);
  EXPECT_TRUE(near(at(f, 107, 5), 0xFF000080)) << "half blue over black";
  EXPECT_TRUE(near(at(f, 112, 5), 0xFF7F7FFF)) << "half blue over white";

  EXPECT_TRUE(near(at(f, 135, 5), 0xFF808000)) << "grey multiplies yellow";

  // Rotated 90 degrees: local x runs down, local y runs left; 20 long, 4 wide.
  EXPECT_EQ(at(f, 168, 12), 0xFFFF00FFu);
  // This pixel is near the far end of the bar. The two below lie just outside it, one to the right
  // of the origin and one past the 20 pixel length.
  EXPECT_EQ(at(f, 167, 28), 0xFFFF00FFu);
  EXPECT_EQ(at(f, 171, 12), 0xFFFFFFFFu);
  EXPECT_EQ(at(f, 168, 31), 0xFFFFFFFFu);
}

TEST_F(SceneTest, ContainerAlphaAndColourTransformReachChildren) {
  auto box = std::make_shared<Sprite>();
  auto bmp = std::make_shared<Bitmap>(solid(4, 4, 0xFF000000));
  box->addChild(bmp);
  box->setAlpha(0.5);
  stage->addChild(box);
  // Only the container is faded, so the grey proves its alpha reaches the child: half black over
  // white is 255 * 0.5, about 0x7F.
  EXPECT_TRUE(near(at(renderStage(*stage), 1, 1), 0xFF7F7F7F));

  ColorTransform red;
  // The child is black on purpose. Multiplying could never turn black into red, so the colour has
  // to arrive as an added offset.
  red.setColor(0xFF0000);
  box->setColorTransform(red);  // alpha back to 1
  EXPECT_EQ(at(renderStage(*stage), 1, 1), 0xFFFF0000u);

  box->setVisible(false);
  EXPECT_EQ(at(renderStage(*stage), 1, 1), 0xFFFFFFFFu);
}

TEST_F(SceneTest, BlendModeOnContainerBlendsTheGroup) {
  // Two overlapping opaque children in a multiply group: the group (its topmost pixel)
  // multiplies the background, the children do not multiply each other.
  auto under = std::make_shared<Bitmap>(solid(10, 10, 0xFF00FFFF));
  stage->addChild(under);
  auto group = std::make_shared<Sprite>();
  auto a = std::make_shared<Bitmap>(solid(10, 10, 0xFFFF0000));
  auto b = std::make_shared<Bitmap>(solid(10, 10, 0xFFFFFF00));
  group->addChild(a);
  group->addChild(b);
  // As a group, the topmost yellow times cyan gives green. Blended one by one, red times cyan
  // would give black and yellow times black would stay black; with the mode ignored, the pixel
  // would be yellow.
  group->setBlendMode(BlendMode::Multiply);
  stage->addChild(group);
  EXPECT_EQ(at(renderStage(*stage), 5, 5), 0xFF00FF00u);
}

TEST_F(SceneTest, SmoothedScaleInterpolates) {
  auto src = std::make_shared<BitmapData>(2, 1, false);
  src->setPixel32(0, 0, 0xFF000000);
  src->setPixel32(1, 0, 0xFFFFFFFF);
  auto bmp = std::make_shared<Bitmap>(src, true);
  // The two source pixels become 50 stage pixels wide each, with centres at x 25 and 75. Outside
  // those centres the colour stays flat, between them it runs from black to white.
  bmp->setScaleX(50);
  stage->addChild(bmp);
  const BitmapData& f = renderStage(*stage);
  EXPECT_EQ(at(f, 2, 0), 0xFF000000u);
  EXPECT_EQ(at(f, 97, 0), 0xFFFFFFFFu);
  // The centre of pixel 50 lies at 50.5 / 50 - 0.5 = 0.51 of the way from black to white, about
  // 130.
  std::uint32_t mid = at(f, 50, 0) & 0xFF;
  EXPECT_GT(mid, 100u);
  EXPECT_LT(mid, 155u);
  // Without smoothing the nearest source pixel wins, so the step falls sharply between 49 (49.5 /
  // 50 = 0.99, the first pixel) and 50 (1.01, the second).
  bmp->setSmoothing(false);
  EXPECT_EQ(at(renderStage(*stage), 49, 0), 0xFF000000u);
  EXPECT_EQ(at(renderStage(*stage), 50, 0), 0xFFFFFFFFu);
}

TEST_F(SceneTest, VectorShapes) {
  auto s = std::make_shared<Shape>();
  auto& g = s->graphics();
  g.beginFill(0xFF0000);
  g.drawRect(10, 10, 20, 20);
  g.drawRect(15, 15, 10, 10);  // even-odd: a hole
  g.endFill();
  g.beginFill(0x0000FF, 0.5);
  g.drawCircle(60, 20, 10);
  g.endFill();
  g.lineStyle(2, 0x00FF00);
  g.moveTo(80, 5);
  g.lineTo(120, 5);
  // Ends the green line, so that the shapes drawn after it get no outline.
  g.lineStyle();
  std::vector<std::uint32_t> colors{0x000000, 0xFFFFFF};
  // The gradient box matches the rectangle drawn next, x 130 to 180. Pixel 131 is then 1.5 / 50 of
  // the way, about 8 of 255; 178 is about 247 and 155 about 130, which the bounds further down
  // allow for.
  g.beginGradientFill(GradientType::Linear, colors, {1, 1}, {0, 255}, Matrix::gradientBox(50, 10, 0, 130, 40));
  g.drawRect(130, 40, 50, 10);
  g.endFill();
  g.beginFill(0x000000);
  g.drawRoundRect(10, 50, 40, 30, 20);
  stage->addChild(s);
  const BitmapData& f = renderStage(*stage);
  EXPECT_EQ(at(f, 12, 12), 0xFFFF0000u);
  EXPECT_EQ(at(f, 20, 20), 0xFFFFFFFFu) << "hole";
  EXPECT_TRUE(near(at(f, 60, 20), 0xFF7F7FFF));
  EXPECT_EQ(at(f, 60, 31), 0xFFFFFFFFu);
  std::uint32_t edge = at(f, 60, 10) & 0xFF;  // anti-aliased top edge of the circle
  EXPECT_GT(edge, 127u);
  EXPECT_EQ(at(f, 100, 5), 0xFF00FF00u);
  EXPECT_EQ(at(f, 100, 8), 0xFFFFFFFFu);
  EXPECT_LT(at(f, 131, 45) & 0xFF, 20u);
  EXPECT_GT(at(f, 178, 45) & 0xFF, 235u);
  EXPECT_TRUE(near(at(f, 155, 45), 0xFF808080, 8));
  EXPECT_EQ(at(f, 30, 65), 0xFF000000u);
  EXPECT_EQ(at(f, 10, 50), 0xFFFFFFFFu) << "rounded corner";
  // An unfinished fill is drawn too.
  g.beginFill(0x00FF00);
  g.drawRect(190, 90, 5, 5);
  EXPECT_EQ(at(renderStage(*stage), 192, 92), 0xFF00FF00u);
  g.clear();
  EXPECT_EQ(at(renderStage(*stage), 12, 12), 0xFFFFFFFFu);
}

// A lone rectangle on whole pixels takes a short road through the rasteriser; it must cover
// exactly what the same rectangle traced with extra corners on its edges covers.
TEST(RasterTest, AWholePixelRectangleCoversWhatItsTracedOutlineCovers) {
  auto coverage = [](const std::vector<Polygon>& polys, FillRule rule) {
    // Pixels the rasteriser reports no span for stay 0, so skipping an empty stretch and reporting
    // zeros count as the same result.
    std::vector<int> out(40 * 30, 0);
    rasterize(polys, rule, IntRect{0, 0, 40, 30}, [&](int y, int x0, const std::uint8_t* cov, int n) {
      // There is no bounds check, so spans have to stay inside the clip rectangle. The case that
      // runs past the clip relies on being cut to x 0 to 39.
      for (int i = 0; i < n; ++i) out[y * 40 + x0 + i] = cov[i];
    });
    return out;
  };
  const struct {
    const char* name;
    double x0, y0, x1, y1;
  } cases[] = {{"inside", 3, 4, 17, 20}, {"past the clip", -5, -2, 50, 12}, {"one pixel", 9, 9, 10, 10}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Polygon rect{{c.x0, c.y0}, {c.x1, c.y0}, {c.x1, c.y1}, {c.x0, c.y1}};
    // Five points around the same area: for the first case the added one is (10, 4), in the middle
    // of the top edge. The outline is no longer a plain four-corner rectangle, while its coverage
    // must stay the same.
    const Polygon traced{{c.x0, c.y0}, {(c.x0 + c.x1) / 2, c.y0}, {c.x1, c.y0}, {c.x1, c.y1}, {c.x0, c.y1}};
    for (FillRule rule : {FillRule::EvenOdd, FillRule::NonZero})
      EXPECT_EQ(coverage({rect}, rule), coverage({traced}, rule));
  }
}

// The rasteriser keeps its accumulation rows from fill to fill: a fill after a larger one, and
// after one whose span callback threw half way, covers exactly as it did on its own.
TEST(RasterTest, AFillCoversTheSameAfterALargerOneAndAfterOneThatThrew) {
  auto coverage = [](const std::vector<Polygon>& polys) {
    std::vector<int> out(60 * 50, 0);
    rasterize(polys, FillRule::EvenOdd, IntRect{0, 0, 60, 50}, [&](int y, int x0, const std::uint8_t* cov, int n) {
      for (int i = 0; i < n; ++i) out[y * 60 + x0 + i] = cov[i];
    });
    return out;
  };
  // A slanted quad and a ring (a hole: even-odd folding past 1).
  const Polygon quad{{5.3, 4.7}, {31.6, 9.2}, {27.1, 33.8}, {8.4, 28.5}};
  const std::vector<Polygon> ring{{{2.5, 2.5}, {40.5, 2.5}, {40.5, 40.5}, {2.5, 40.5}},
                                  {{12.25, 12.25}, {30.75, 12.25}, {30.75, 30.75}, {12.25, 30.75}}};
  // References are taken before the large fill and before the one that throws; every later result
  // is compared with these.
  const std::vector<int> quadAlone = coverage({quad}), ringAlone = coverage(ring);
  // Guards against comparing two blank grids: the quad's area is about 548 pixels, so well over
  // 300 are fully covered even without its slanted edges.
  EXPECT_GT(std::count(quadAlone.begin(), quadAlone.end(), 255), 300);
  EXPECT_EQ(ringAlone[20 * 60 + 20], 0);  // the hole
  EXPECT_EQ(ringAlone[5 * 60 + 20], 255);

  const Polygon large{{-3.5, -2.25}, {70.5, 1.5}, {66.25, 55.75}, {1.5, 52.5}};
  // The result is dropped. The call matters only for what it leaves in the rows that the next fill
  // reuses.
  coverage({large});
  EXPECT_EQ(coverage({quad}), quadAlone);
  EXPECT_THROW(rasterize({large}, FillRule::NonZero, IntRect{0, 0, 60, 50},
                         [](int y, int, const std::uint8_t*, int) {
                           // Stopping at row 20 abandons the fill with later rows not yet handed
                           // out. The ring filled next spans rows 2 to 40, so leftovers in those
                           // rows would show in it.
                           if (y == 20) throw std::runtime_error("stop");
                         }),
               std::runtime_error);
  EXPECT_EQ(coverage(ring), ringAlone);
  EXPECT_EQ(coverage({quad}), quadAlone);
}

// A picture filled through a matrix, under a moved and scaled parent: each stage pixel shows the
// picture pixel its centre maps to, tiled, or the nearest edge pixel when not repeated.
TEST_F(SceneTest, BitmapFillTilesThePictureThroughItsMatrix) {
  auto picture = std::make_shared<BitmapData>(3, 2, true);
  // Red tells the column (10, 90, 170) and green the row (20, 220), so all six pixels differ and a
  // wrong one cannot pass for the right one.
  for (int v = 0; v < 2; ++v)
    for (int u = 0; u < 3; ++u) picture->setPixel32(u, v, 0xFF000000u | (u * 80 + 10) << 16 | (v * 200 + 20) << 8);
  const struct {
    const char* name;
    Matrix fill;
    double parentX, parentY, parentScale;
    bool repeat;
  } cases[] = {
      {"unscaled, moved by its parent", Matrix{}, -7, -4, 1, true},
      {"scaled fill", Matrix{2, 0, 0, 2, 5, 3}, 0, 0, 1, true},
      {"parent at half scale", Matrix{1, 0, 0, 1, -1, 0}, 3, 2, 0.5, true},
      {"edges stretched", Matrix{4, 0, 0, 4, 20, 8}, 0, 0, 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto parent = std::make_shared<Sprite>();
    parent->setPosition(c.parentX, c.parentY);
    parent->setScale(c.parentScale);
    auto shape = std::make_shared<Shape>();
    shape->graphics().beginBitmapFill(picture, c.fill, c.repeat);
    // Large enough to cover the whole stage in every case; at half scale, moved by (3, 2), it
    // still spans x -47 to 253 and y -48 to 152.
    shape->graphics().drawRect(-100, -100, 600, 400);
    parent->addChild(shape);
    stage->addChild(parent);
    const BitmapData& f = renderStage(*stage);
    Matrix toPicture = c.fill;
    // The fill matrix comes first and the parent's second, which maps picture to stage; the
    // inverse then leads from a stage pixel back to the picture. With the scaled fill, pixel (6,
    // 4) has its centre at (6.5, 4.5), goes to (0.75, 0.75) and shows picture pixel (0, 0).
    toPicture.concat(Matrix{c.parentScale, 0, 0, c.parentScale, c.parentX, c.parentY});
    ASSERT_TRUE(toPicture.invert());
    int wrong = 0;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 200; ++x) {
        const Point p = toPicture.transformPoint({x + 0.5, y + 0.5});
        // Rounds down rather than towards zero: -0.25 belongs to pixel -1, where a bare cast would
        // give 0.
        int u = static_cast<int>(std::floor(p.x)), v = static_cast<int>(std::floor(p.y));
        if (c.repeat) {
          // In C++ the remainder of a negative number is not positive: -4 % 3 is -1, and adding 3
          // before the second remainder gives column 2.
          u = ((u % 3) + 3) % 3, v = ((v % 2) + 2) % 2;
        } else {
          u = std::clamp(u, 0, 2), v = std::clamp(v, 0, 1);
        }
        // The count rises on every mismatch, but only the first five are printed, so a broken fill
        // does not flood the log with up to 20000 messages.
        if (at(f, x, y) != picture->getPixel32(u, v) && wrong++ < 5)
          ADD_FAILURE() << "at " << x << "," << y << " want picture pixel " << u << "," << v;
      }
    EXPECT_EQ(wrong, 0);
    stage->removeChild(parent);
  }
}

// A drawing's items as text: kind, style and every point of every path.
std::string describe(const Graphics& g) {
  std::string out;
  for (const Graphics::Item& it : g.items()) {
    out += it.isFill ? "fill " + std::to_string(static_cast<int>(it.fill.kind)) + " " + std::to_string(it.fill.color)
                     : "line " + std::to_string(it.line.thickness) + " " + std::to_string(it.line.color);
    // Written for line items as well, so gradient colours left behind in an item that is reused
    // for a line would show up in the text.
    for (std::uint32_t c : it.fill.colors) out += " c" + std::to_string(c);
    for (const Graphics::Polyline& p : it.paths) {
      out += p.closed ? " [closed" : " [open";
      for (const Point& pt : p.points) out += " " + std::to_string(pt.x) + "," + std::to_string(pt.y);
      out += "]";
    }
    out += "\n";
  }
  return out;
}

// A drawing cleared and drawn again (its room kept for the next frame) holds what a fresh
// drawing of the same calls holds, whatever it held before.
TEST(Graphics, ClearedAndRedrawnMatchesAFreshDrawing) {
  const auto first = [](Graphics& g) {
    std::vector<std::uint32_t> colors{0x000000, 0xFFFFFF};
    g.beginGradientFill(GradientType::Radial, colors, {1, 0.5}, {0, 255});
    g.drawRoundRect(0, 0, 40, 30, 10);
    g.drawEllipse(5, 5, 20, 10);
    g.endFill();
    for (int i = 0; i < 6; ++i) {
      g.lineStyle(1 + i, 0x00FF00);
      g.moveTo(i, 0);
      g.lineTo(i, 50);
      g.lineTo(i + 5, 60);
    }
    g.beginFill(0xFF0000);
    g.moveTo(0, 0);
    g.lineTo(10, 0);
    g.lineTo(10, 10);  // left open: an unfinished fill
  };
  // Unlike the first drawing, this one starts with a line and has fewer items, so reused items
  // must change kind and surplus ones must not reappear.
  const auto second = [](Graphics& g) {
    g.lineStyle(2, 0x0000FF);
    g.drawCircle(10, 10, 4);
    g.beginFill(0xFFFFFF, 0.5);
    g.drawRect(1, 2, 3, 4);
    g.endFill();
    g.lineStyle();
    g.moveTo(3, 3);
    g.lineTo(4, 4);
  };
  Graphics kept, fresh;
  first(kept);
  // Cleared while a fill is still open; that open fill must not leak into what is drawn next.
  kept.clear();
  EXPECT_TRUE(kept.empty());
  second(kept);
  second(fresh);
  EXPECT_EQ(describe(kept), describe(fresh));
  // The other direction: the longer drawing now goes into room last used by the shorter one.
  kept.clear();
  first(kept);
  Graphics freshFirst;
  first(freshFirst);
  EXPECT_EQ(describe(kept), describe(freshFirst));
}

TEST_F(SceneTest, RenderHookReplacesDrawing) {
  struct Tint : RenderHook {
    void render(const DisplayObject&, RenderContext& ctx, const std::function<void(RenderContext&)>& draw) override {
      // Works on a copy because ctx is the caller's own context; tinting that one in place could
      // carry the colour on beyond this object.
      RenderContext c = ctx;
      c.color.setColor(0x00FF00);
      draw(c);
    }
  };
  auto bmp = std::make_shared<Bitmap>(solid(4, 4, 0xFFFF0000));
  bmp->setRenderHook(std::make_shared<Tint>());
  stage->addChild(bmp);
  EXPECT_EQ(at(renderStage(*stage), 1, 1), 0xFF00FF00u);
}

TEST_F(SceneTest, RenderEventOnlyWhenInvalidated) {
  auto s = std::make_shared<Sprite>();
  int renders = 0;
  s->addEventListener(events::kRender, [&](Event&) { ++renders; });
  stage->addChild(s);
  renderStage(*stage);
  EXPECT_EQ(renders, 0);
  // One request pays for one event: the first of the two renders below dispatches it and uses it
  // up, the second finds nothing pending.
  stage->invalidate();
  renderStage(*stage);
  renderStage(*stage);
  EXPECT_EQ(renders, 1);
}

TEST_F(SceneTest, ResizeChangesFrameAndDispatches) {
  int resizes = 0;
  stage->addEventListener(events::kResize, [&](Event&) { ++resizes; });
  stage->resize(300, 120);
  // Asking for the size the stage already has must not dispatch again, hence one event for two
  // calls.
  stage->resize(300, 120);
  EXPECT_EQ(resizes, 1);
  const BitmapData& f = renderStage(*stage);
  EXPECT_EQ(f.width(), 300);
  EXPECT_EQ(f.height(), 120);
}

}  // namespace
}  // namespace qf

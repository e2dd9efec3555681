// The yard redraws only what changed: 200 frames of a yard with animated strips and clips,
// camera moves and zooms, and buildings added and removed. Every frame's canvas and screen
// must equal a full repaint of the same frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "platform/display/clip.hpp"
#include "platform/display/sprite.hpp"
#include "rendering/GRID.hpp"
#include "rendering/RasterData.hpp"
#include "yard_view_fixture.hpp"

namespace qf {
namespace {

// Soft-edged art, so blends and zoomed sampling meet clear, partly clear and opaque pixels.
BitmapDataPtr art(int w, int h, std::uint32_t rgb, int edge) {
  auto b = std::make_shared<BitmapData>(w, h, true, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      int d = std::min({x, y, w - 1 - x, h - 1 - y});
      std::uint32_t a = d >= edge ? 255u : static_cast<std::uint32_t>(255 * d / edge);
      b->setPixel32(x, y, a << 24 | rgb);
    }
  return b;
}

std::string firstDifference(const BitmapData& a, const BitmapData& b, const IntRect& area) {
  for (int y = area.y; y < area.y + area.height; ++y)
    for (int x = area.x; x < area.x + area.width; ++x)
      if (a.row(y)[x] != b.row(y)[x]) return "at " + std::to_string(x) + "," + std::to_string(y);
  return "";
}

class PartialRedrawTest : public test::YardSceneTest {
 protected:
  struct Building {
    std::vector<RasterDataPtr> layers;
  };

  void SetUp() override {
    YardSceneTest::SetUp();
    shadow = art(110, 60, 0x303030, 12);
    base = art(100, 70, 0x8a6a40, 3);
    top = art(90, 90, 0x5070a0, 6);
    strip = std::make_shared<BitmapData>(8 * 40, 40, true, 0);
    for (int f = 0; f < 8; ++f)
      strip->fillRect({f * 40 + f * 3, 5, 12, 30}, 0xFF000000u | (0x202020u * (f + 1)));
    MAP::effectsBMD()->fillRect(MAP::effectsBMD()->rect(), 0xFF4a7a30);
  }

  void addBuilding(std::mt19937& rng) {
    double x = double(rng() % 900) - 450, y = double(rng() % 700) - 350;
    Point s = GRID::ToISO(x, y, 0);
    double cx = s.x + 1997, cy = s.y + 997, depth = (cy + 35) * 1000 + cx;
    Building b;
    b.layers.push_back(
        RasterData::create(shadow, at(cx - 55, cy - 20), MAP::DEPTH_SHADOW, BlendMode::Multiply, true));
    b.layers.push_back(RasterData::create(base, at(cx - 50, cy - 50), depth));
    b.layers.push_back(RasterData::create(top, at(cx - 45, cy - 100), depth + 1));
    buildings.push_back(std::move(b));
  }

  BitmapDataPtr shadow, base, top, strip;
  std::vector<Building> buildings;
};

TEST_F(PartialRedrawTest, TwoHundredFramesOfAYardMatchFullRepaints) {
  MAP& map = *MAP::instance();
  std::mt19937 rng(5);
  for (int i = 0; i < 40; ++i) addBuilding(rng);

  // Harvester strips: each shows one column of the strip, advanced every few frames.
  struct Harvester {
    BitmapDataPtr frame;
    RasterDataPtr item;
    int column = 0;
  };
  std::vector<Harvester> harvesters;
  for (int i = 0; i < 4; ++i) {
    Harvester h{std::make_shared<BitmapData>(40, 40, true, 0), nullptr};
    h.item = RasterData::create(h.frame, at(1700 + i * 90, 900 + (i % 2) * 60), 2e6 + i);
    harvesters.push_back(h);
  }
  // A clip item (a flag) whose frames hold different children.
  auto flag = std::make_shared<Clip>(3);
  for (int f = 1; f <= 3; ++f) {
    auto s = std::make_shared<Shape>();
    s->graphics().beginFill(0xC02020 + f * 0x2000, 0.8);
    s->graphics().drawRect(0, 0, 10 + f * 6, 12);
    flag->placeOnFrame(s, f);
  }
  RasterData::create(DisplayObjectPtr(flag), at(1990, 990), 3e6);
  // A worker walking above the canvas, in the building tops layer.
  auto worker = std::make_shared<Bitmap>(art(14, 20, 0xd0d0d0, 3));
  MAP::_BUILDINGTOPS()->addChild(worker);

  auto& ground = MAP::_GROUND();
  auto canvasBitmap = std::dynamic_pointer_cast<Bitmap>(map.canvasContainer()->getChildAt(0));
  ASSERT_TRUE(canvasBitmap);
  // Full-size and (zoomed out) half-size canvases to paint the same frame into.
  const BitmapDataPtr references[] = {
      std::make_shared<BitmapData>(map.canvas()->width(), map.canvas()->height(), false, 0xFF000000u),
      std::make_shared<BitmapData>((map.canvas()->width() + 1) / 2, (map.canvas()->height() + 1) / 2, false,
                                   0xFF000000u)};
  const StagePtr& stage = GLOBAL::stage();
  std::int64_t redrawn = 0;

  for (int frame = 0; frame < 200; ++frame) {
    for (Harvester& h : harvesters)
      if ((frame + h.column) % 3 == 0) {
        h.column = (h.column + 1) % 8;
        h.frame->copyPixels(*strip, {h.column * 40, 0, 40, 40}, {0, 0});
      }
    if (frame % 4 == 0) flag->gotoAndStop(flag->currentFrame() % 3 + 1);
    worker->setPosition(-100 + frame * 1.5, 40 + (frame % 20) * 0.5);
    if (frame % 25 == 10)
      ground->setPosition(ground->x() + double(rng() % 41) - 20, ground->y() + double(rng() % 31) - 15);
    if (frame == 120) ground->setScale(0.5);
    if (frame == 135) ground->setScale(1);
    if (frame % 10 == 0) MAP::resizeViewRect();
    if (frame % 15 == 5) addBuilding(rng);
    if (frame % 15 == 12 && !buildings.empty()) {
      std::size_t gone = rng() % buildings.size();
      for (auto& l : buildings[gone].layers) l->clear();
      buildings.erase(buildings.begin() + static_cast<std::ptrdiff_t>(gone));
    }
    if (frame % 30 == 20) buildings[rng() % buildings.size()].layers[2]->setAlpha(0.5);

    stage->enterFrame();
    stage->invalidate();
    stage->render();
    for (const IntRect& r : stage->changedRects()) redrawn += r.area();

    // The canvas against a full paint of the same view into another canvas.
    const Renderer& shown = map.renderer();
    EXPECT_EQ(shown.scale(), ground->scaleX() == 0.5 ? 0.5 : 1) << "frame " << frame;
    const BitmapDataPtr& reference = references[shown.scale() == 1 ? 0 : 1];
    const IntRect region = shown.paintRegion();
    Renderer painter(reference, shown.viewRect());
    painter.setScale(shown.scale());
    painter.render(region);
    ASSERT_EQ(firstDifference(*shown.canvas(), *reference, region), "") << "canvas, frame " << frame;
    // The screen against a full repaint drawn from that canvas.
    canvasBitmap->setBitmapData(reference);
    BitmapData full;
    stage->renderAll(full);
    canvasBitmap->setBitmapData(shown.canvas());
    ASSERT_EQ(firstDifference(stage->frame(), full, full.rect()), "") << "screen, frame " << frame;
  }
  EXPECT_LT(redrawn, 200LL * 760 * 670 / 3) << "most frames redraw a small part of the screen";
}

// Zoomed out, the yard is painted at the size it is shown instead of painted at full size
// and scaled down by the stage: pictures come out the same, shapes drawn at half size have
// softer edges. The screen stays within a small difference of the old downscale.
TEST_F(PartialRedrawTest, ZoomedOutFrameLooksLikeTheFullSizeFrameScaledDown) {
  MAP& map = *MAP::instance();
  std::mt19937 rng(9);
  for (int i = 0; i < 60; ++i) addBuilding(rng);
  for (int i = 0; i < 6; ++i) {
    auto flag = std::make_shared<Shape>();
    flag->graphics().beginFill(0xC02020 + i * 0x2010, 0.8);
    flag->graphics().drawRect(0, 0, 15 + i * 4, 11 + i);
    RasterData::create(DisplayObjectPtr(flag), at(1810.5 + i * 70, 930 + i * 23), 3e6 + i);
  }
  auto& ground = MAP::_GROUND();
  ground->setScale(0.5);
  ground->setPosition(383, 331);
  MAP::resizeViewRect();
  const StagePtr& stage = GLOBAL::stage();
  stage->invalidate();
  stage->render();
  ASSERT_EQ(map.renderer().scale(), 0.5);
  const BitmapData zoomed = stage->frame();

  // The old way: the full-size canvas, scaled down by the stage.
  auto full = std::make_shared<BitmapData>(map.canvas()->width(), map.canvas()->height(), false, 0xFF000000u);
  Renderer painter(full, map.renderer().viewRect());
  painter.render(painter.paintRegion());
  auto canvasBitmap = std::dynamic_pointer_cast<Bitmap>(map.canvasContainer()->getChildAt(0));
  ASSERT_TRUE(canvasBitmap);
  const BitmapDataPtr half = map.renderer().canvas();
  const double scale = canvasBitmap->scaleX(), x = canvasBitmap->x(), y = canvasBitmap->y();
  canvasBitmap->setBitmapData(full);
  canvasBitmap->setScale(1);
  canvasBitmap->setPosition(0, 0);
  BitmapData old;
  stage->renderAll(old);
  canvasBitmap->setBitmapData(half);
  canvasBitmap->setScale(scale);
  canvasBitmap->setPosition(x, y);

  ASSERT_EQ(old.width(), zoomed.width());
  ASSERT_EQ(old.height(), zoomed.height());
  std::int64_t sum = 0, far = 0, same = 0, pixels = 0;
  int worst = 0;
  for (int py = 0; py < old.height(); ++py)
    for (int px = 0; px < old.width(); ++px, ++pixels) {
      const std::uint32_t a = old.row(py)[px], b = zoomed.row(py)[px];
      same += a == b;
      int most = 0;
      for (int shift = 0; shift < 32; shift += 8) {
        const int d = std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF));
        sum += d;
        most = std::max(most, d);
      }
      worst = std::max(worst, most);
      far += most > 8;
    }
  const double mean = double(sum) / double(pixels * 4);
  EXPECT_GT(same, pixels * 99 / 100) << "pictures sample the very pixels they did (" << same << " of "
                                     << pixels << ")";
  EXPECT_LT(mean, 0.05) << "mean difference per channel";
  EXPECT_LT(far, pixels / 1000) << "pixels off by more than 8 in a channel (shape edges only)";
  EXPECT_LE(worst, 64) << "a shape edge pixel is at most a quarter pixel's coverage off";
}

}  // namespace
}  // namespace qf

// A frame of the yard renderer: 200 buildings of three layers each (a multiply shadow, a base
// and a top) on the ground, with the display-object items a real yard has (mushrooms, worker
// pictures redrawn every frame, animated clips), at scale 1 and zoomed out to 0.5, against a
// plain memory copy of the 760 by 670 screen (zoomed out, the canvas is painted at the size it
// is shown). Each frame benchmark also counts the heap allocations of one frame once the
// scene has been drawn.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "alloc_counter.hpp"
#include "platform/clips/clip_library.hpp"
#include "platform/core/clock.hpp"
#include "platform/display/clip.hpp"
#include "platform/display/sprite.hpp"
#include "platform/display/stage.hpp"
#include "rendering/GRID.hpp"
#include "rendering/MAP.hpp"
#include "rendering/RasterData.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/GameContext.hpp"

namespace {

using namespace qf;

// Building art: soft-edged shapes, so every layer has clear, partly clear and opaque pixels.
BitmapDataPtr art(int w, int h, std::uint32_t rgb, int edge) {
  auto b = std::make_shared<BitmapData>(w, h, true, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      int d = std::min({x, y, w - 1 - x, h - 1 - y});
      if (d < 0) continue;
      std::uint32_t a = d >= edge ? 255u : static_cast<std::uint32_t>(255 * d / edge);
      b->setPixel32(x, y, a << 24 | rgb);
    }
  return b;
}

struct Yard {
  std::vector<RasterDataPtr> items;
  std::vector<BitmapDataPtr> pictures;
  std::vector<ClipPtr> animations;     // advance a frame every frame
  std::vector<BitmapDataPtr> workers;  // redrawn from the strip every frame
  BitmapDataPtr workerStrip;
  int frame = 0;
};

// One frame of the yard's life outside the drawing: clips advance, workers get a new picture.
void animate(Yard& y) {
  ++y.frame;
  for (const ClipPtr& c : y.animations) c->gotoAndStop(c->currentFrame() % c->totalFrames() + 1);
  for (std::size_t i = 0; i < y.workers.size(); ++i) {
    int f = static_cast<int>((y.frame + i) % 8);
    y.workers[i]->fillRect(y.workers[i]->rect(), 0);
    y.workers[i]->copyPixels(*y.workerStrip, {f * 52, 0, 52, 50}, {0, 0});
  }
}

// An animated building part: a clip of eight pictures, one per frame.
ClipPtr animation(std::mt19937& rng) {
  auto clip = std::make_shared<Clip>(8);
  for (int f = 1; f <= 8; ++f) {
    auto pic = std::make_shared<Bitmap>(art(40 + int(rng() % 20), 30 + f * 2, 0x40a060 + f * 0x10, 4));
    clip->placeOnFrame(pic, f);
  }
  return clip;
}

// Builds the scene once: 200 buildings spread over a 1000 by 800 yard.
Yard& yard() {
  static Yard* y = [] {
    GameContext::reset();
    GLOBAL::setClock(std::make_shared<FakeClock>(0));
    GLOBAL::stage() = std::make_shared<Stage>(760, 670);
    GLOBAL::_SCREEN() = Rect{0, 0, 760, 670};
    GLOBAL::_layerMap() = std::make_shared<Sprite>();
    GLOBAL::_mapWidth() = 1000;
    GLOBAL::_mapHeight() = 800;
    GLOBAL::setMode("build");
    MAP::Build("grass");
    auto* yard = new Yard;
    BitmapDataPtr shadow = art(110, 60, 0x303030, 12), base = art(100, 70, 0x8a6a40, 3),
                  top = art(90, 90, 0x5070a0, 6);
    yard->pictures = {shadow, base, top};
    std::mt19937 rng(11);
    for (int i = 0; i < 200; ++i) {
      double x = double(rng() % 900) - 450, y = double(rng() % 700) - 350;
      Point s = GRID::ToISO(x, y, 0);
      double cx = s.x + 1997, cy = s.y + 997;
      double depth = (s.y + 997 + 35) * 1000 + (s.x + 1997);
      yard->items.push_back(RasterData::create(shadow, std::make_shared<Point>(Point{cx - 55, cy - 20}),
                                               MAP::DEPTH_SHADOW, BlendMode::Multiply, true));
      yard->items.push_back(
          RasterData::create(base, std::make_shared<Point>(Point{cx - 50, cy - 50}), depth));
      yard->items.push_back(
          RasterData::create(top, std::make_shared<Point>(Point{cx - 45, cy - 100}), depth + 1));
    }
    auto spot = [&rng](double lift) {
      Point s = GRID::ToISO(double(rng() % 900) - 450, double(rng() % 700) - 350, 0);
      return std::make_pair(std::make_shared<Point>(Point{s.x + 1997, s.y + 997 - lift}),
                            (s.y + 997) * 1000 + s.x + 1997 + 2);
    };
    // Mushrooms: the library's art in a holder clip, as the yard places them.
    for (int i = 0; i < 20; ++i) {
      auto holder = std::make_shared<Clip>();
      holder->addChild(clips::ClipLibrary::shared().build("doodad_mushroom_mc"));
      auto [pt, depth] = spot(0);
      yard->items.push_back(RasterData::create(DisplayObjectPtr(holder), pt, depth));
    }
    // Animated parts of buildings.
    for (int i = 0; i < 40; ++i) {
      ClipPtr clip = animation(rng);
      yard->animations.push_back(clip);
      auto [pt, depth] = spot(60);
      yard->items.push_back(RasterData::create(DisplayObjectPtr(clip), pt, depth));
    }
    // Workers: a picture each, redrawn from the walk strip.
    yard->workerStrip = art(52 * 8, 50, 0xc08040, 5);
    for (int i = 0; i < 12; ++i) {
      auto pic = std::make_shared<BitmapData>(52, 50, true, 0);
      yard->workers.push_back(pic);
      auto [pt, depth] = spot(30);
      yard->items.push_back(RasterData::create(pic, pt, depth));
    }
    return yard;
  }();
  return *y;
}

void frameAt(benchmark::State& st, double scale) {
  yard();
  MAP& map = *MAP::instance();
  MAP::_GROUND()->setScale(scale);
  MAP::_GROUND()->setPosition(380, 335);
  MAP::resizeViewRect();
  map.matchCanvasToZoom();  // as the render event does: zoomed out, the canvas is half size
  IntRect region = map.renderer().paintRegion();
  Yard& y = yard();
  for (auto _ : st) {
    st.PauseTiming();
    animate(y);
    st.ResumeTiming();
    map.renderer().render(region);  // a full repaint of the view
    benchmark::DoNotOptimize(map.canvas()->data());
  }
  st.counters["region_px"] = double(region.width) * region.height;
  // The heap use of one more frame, the scene's scratch layers being in place by now.
  animate(y);
  bench::AllocCount a;
  {
    bench::CountAllocations count;
    map.renderer().render();
    a = count.counts();
  }
  st.counters["frame_allocs"] = double(a.calls);
  st.counters["frame_alloc_bytes"] = double(a.bytes);
  st.counters["frame_largest_alloc"] = double(a.largest);
  st.counters["frames/s"] = benchmark::Counter(double(st.iterations()), benchmark::Counter::kIsRate);
}

void BM_YardFrameScale1(benchmark::State& st) { frameAt(st, 1); }
void BM_YardFrameScaleHalf(benchmark::State& st) { frameAt(st, 0.5); }

// A full repaint of the 3994 by 1994 canvas, as the map did before, for comparison.
void BM_YardFullCanvas(benchmark::State& st) {
  yard();
  MAP& map = *MAP::instance();
  MAP::_GROUND()->setScale(1);
  map.matchCanvasToZoom();
  for (auto _ : st) {
    map.renderer().render(map.canvas()->rect());
    benchmark::DoNotOptimize(map.canvas()->data());
  }
}

// The floor: one memory copy of the screen's pixels.
void BM_ScreenMemcpy(benchmark::State& st) {
  std::vector<std::uint32_t> src(760 * 670, 0xFF203040), dst(760 * 670);
  for (auto _ : st) {
    std::memcpy(dst.data(), src.data(), src.size() * sizeof(std::uint32_t));
    benchmark::DoNotOptimize(dst.data());
    benchmark::ClobberMemory();
  }
}

// A whole frame (canvas and screen) of that yard on the stage where only one harvester's
// strip moves to its next picture: only that part is painted and composited.
void BM_YardFrameOneStripAdvances(benchmark::State& st) {
  yard();
  MAP& map = *MAP::instance();
  MAP::_GROUND()->setScale(1);
  MAP::_GROUND()->setPosition(380, 335);
  MAP::resizeViewRect();
  const StagePtr& stage = GLOBAL::stage();
  if (!GLOBAL::_layerMap()->parent()) stage->addChild(GLOBAL::_layerMap());
  auto strip = std::make_shared<BitmapData>(8 * 48, 48, true, 0);
  for (int f = 0; f < 8; ++f)
    strip->fillRect({f * 48 + f * 4, 4, 16, 40}, 0xFF000000u | (0x1a1a1au * (f + 1)));
  auto picture = std::make_shared<BitmapData>(48, 48, true, 0);
  RasterDataPtr harvester = RasterData::create(picture, std::make_shared<Point>(Point{1990, 990}), 1e9);
  stage->invalidate();
  stage->render();
  int column = 0;
  double px = 0;
  for (auto _ : st) {
    column = (column + 1) % 8;
    picture->copyPixels(*strip, {column * 48, 0, 48, 48}, {0, 0});
    stage->invalidate();
    const BitmapData& frame = stage->render();
    benchmark::DoNotOptimize(frame.data());
    for (const IntRect& r : stage->changedRects()) px += double(r.width) * r.height;
  }
  st.counters["redrawn_px"] = px / double(std::max<benchmark::IterationCount>(1, st.iterations()));
  harvester->clear();
  stage->removeChild(GLOBAL::_layerMap());
}

BENCHMARK(BM_ScreenMemcpy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_YardFrameOneStripAdvances)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_YardFrameScale1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_YardFrameScaleHalf)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_YardFullCanvas)->Unit(benchmark::kMillisecond);

}  // namespace

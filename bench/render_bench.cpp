// Compositing throughput of the software renderer on a full stage frame.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>

#include "platform/display/render.hpp"
#include "platform/display/sprite.hpp"
#include "platform/display/stage.hpp"

namespace {

// All scene bitmaps share one of these pictures, so the benchmark measures compositing rather than
// picture memory spread over 500 separate buffers.
qf::BitmapDataPtr tile(std::uint32_t argb) { return std::make_shared<qf::BitmapData>(64, 64, true, argb); }

// 500 semi-transparent 64x64 bitmaps at whole-pixel positions, plus scaled and rotated ones.
std::shared_ptr<qf::Stage> scene(int scaled) {
  auto stage = std::make_shared<qf::Stage>(760, 670);
  // The fixed seed gives the same positions on every run, so timings of different builds compare
  // the same scene.
  std::mt19937 rng(7);
  auto bmp = tile(0x80336699);
  for (int i = 0; i < 500; ++i) {
    auto b = std::make_shared<qf::Bitmap>(bmp);
    // x runs from 0 to 699 and y from 0 to 609. A 64-pixel tile on the 760x670 stage is therefore
    // cut off only at x 697 to 699 or y 607 to 609.
    b->setPosition(double(rng() % 700), double(rng() % 610));
    stage->addChild(b);
  }
  for (int i = 0; i < scaled; ++i) {
    // The second constructor argument alternates, so the transformed bitmaps are split evenly
    // between its two values.
    auto b = std::make_shared<qf::Bitmap>(bmp, i % 2 == 0);
    b->setPosition(double(rng() % 600), double(rng() % 500));
    b->setScale(1.5);
    b->setRotation(double(rng() % 90));
    stage->addChild(b);
  }
  return stage;
}

void BM_Frame500Translated(benchmark::State& st) {
  auto stage = scene(0);
  // The scene is built before the loop, so only renderStage is timed. Handing the result's address
  // to DoNotOptimize keeps the call from being dropped.
  for (auto _ : st) benchmark::DoNotOptimize(qf::renderStage(*stage).data());
  // Pixels blended: 500 tiles of 64x64 (clipping at the edges is rare here), plus the clear.
  st.counters["Mpx/s"] = benchmark::Counter(500.0 * 64 * 64 * double(st.iterations()) / 1e6, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Frame500Translated)->Unit(benchmark::kMillisecond);

void BM_Frame500Plus50Transformed(benchmark::State& st) {
  auto stage = scene(50);
  for (auto _ : st) benchmark::DoNotOptimize(qf::renderStage(*stage).data());
  st.SetItemsProcessed(st.iterations());
}
BENCHMARK(BM_Frame500Plus50Transformed)->Unit(benchmark::kMillisecond);

void BM_BlendSpanNormal(benchmark::State& st) {
  // The destination is not refilled between passes, so later passes blend onto the result of
  // earlier ones.
  std::vector<std::uint32_t> dst(760 * 670, 0xFF808080u), src(760 * 670, 0x80402010u);
  for (auto _ : st) {
    qf::blendSpan(dst.data(), src.data(), int(dst.size()), qf::BlendMode::Normal);
    benchmark::DoNotOptimize(dst.data());
  }
  // One pass covers 760 * 670 = 509,200 pixels, so 1000 passes a second would show as 509.2.
  st.counters["Mpx/s"] = benchmark::Counter(double(dst.size()) * double(st.iterations()) / 1e6, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BlendSpanNormal)->Unit(benchmark::kMicrosecond);

void BM_FrameMemcpy(benchmark::State& st) {
  // Same pixel count as the blend benchmark, so the two Mpx/s counters can be compared directly as
  // blend against plain copy.
  std::vector<std::uint32_t> dst(760 * 670), src(760 * 670, 0x80402010u);
  for (auto _ : st) {
    std::memcpy(dst.data(), src.data(), dst.size() * 4);
    benchmark::DoNotOptimize(dst.data());
  }
  st.counters["Mpx/s"] = benchmark::Counter(double(dst.size()) * double(st.iterations()) / 1e6, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FrameMemcpy)->Unit(benchmark::kMicrosecond);

}  // namespace

// The screenshot tool's work on every drag move: a new capture of a fully built yard and its
// processing with the heaviest settings (tilt-shift 100, high grain, a border), which must
// fit in one frame (25 ms at 40 frames a second).
#include <benchmark/benchmark.h>

#include "client_scene.hpp"
#include "rendering/ImageCache.hpp"
#include "screenshot/screenshot.hpp"

namespace qf {
namespace {

bool bordersArrived() {
  for (const std::string& key : screenshot::borderKeys())
    if (!ImageCache::cached(key)) return false;
  return true;
}

void BM_ScreenshotTakeAndProcessFullYard(benchmark::State& st) {
  bench::ClientScene scene(true, true);
  if (!scene.open()) {
    st.SkipWithError("the yard did not open");
    return;
  }
  for (const std::string& key : screenshot::borderKeys()) ImageCache::GetImageWithCallBack(key);
  for (int i = 0; i < 2000 && !bordersArrived(); ++i) {
    ImageCache::checkQueue();
    scene.frame();
  }
  if (!bordersArrived()) {
    st.SkipWithError("the borders did not arrive");
    return;
  }
  for (auto _ : st) {
    screenshot::Take(screenshot::kStartX, screenshot::kStartY);
    screenshot::Process(0, 0, 0, 100, 2, 1);
    benchmark::DoNotOptimize(screenshot::_processedImage()->data());
  }
  st.counters["buildings"] = bench::ClientScene::buildings();
  // The share of the capture that is not black: the yard is drawn, not an empty canvas.
  const BitmapData& raw = *screenshot::_rawImage();
  int drawn = 0;
  for (int i = 0; i < raw.width() * raw.height(); ++i) drawn += (raw.data()[i] & 0xFFFFFFu) > 0x0A0A0Au;
  st.counters["drawn_share"] = double(drawn) / (raw.width() * raw.height());
}

BENCHMARK(BM_ScreenshotTakeAndProcessFullYard)->Unit(benchmark::kMillisecond)->Iterations(100);

}  // namespace
}  // namespace qf

// The hex map's window on a 512 x 512 world of the devserver, its art fetched from the content
// server: the frame times (the step and the stage drawn) of a drag, a glide and a zoom with
// the player's range glows in view, at 760 x 670 (zoom 1 and 0.5) and 1920 x 1080 (zoom 0.5),
// as the 50th and 99th percentile in milliseconds; and Refresh after a 500-record cell reply.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "maproom3/MapRoom3.hpp"
#include "maproom3/MapRoom3AssetCache.hpp"
#include "maproom3/MapRoom3TileSetManager.hpp"
#include "maproom3/MapRoom3Window.hpp"
#include "maproom3/data/MapRoom3Data.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "platform/core/clock.hpp"
#include "platform/core/json.hpp"
#include "platform/core/timers.hpp"
#include "platform/display/image_codec.hpp"
#include "platform/display/stage.hpp"
#include "platform/net/http.hpp"
#include "rendering/ImageCache.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/GameContext.hpp"
#include "shell/LOGIN.hpp"
#include "support/devserver_process.hpp"
#include "support/game_roots.hpp"

namespace qf {
namespace {

using Json = value::Json;
using Ms = std::chrono::duration<double, std::milli>;

constexpr int kSide = 512;
constexpr int kCentre = 256;

// One world for every benchmark here: the devserver's map, its store with every cell made and
// the opening's data in, and the map's pictures.
class MapWorld {
 public:
  MapWorld() {
    GameContext::reset();
    GLOBAL::setClock(clock_);
    test::pointGameAtServer(server_);
    net::HttpSettings hs;
    hs.allowedOrigins = {server_.baseUrl()};
    GameContext::current().setHttp(std::make_unique<net::HttpClient>(hs));
    ImageCache::prependImagePath() = server_.baseUrl() + "assets/";
    ImageCache::useTimers(timers_);
    const test::DevServer::Player p = server_.addPlayer("Bench");
    LOGIN::token() = p.token;
    LOGIN::_playerID() = p.id;
    playerId_ = p.id;
    server_.control("hexworld", {{"seed", "5"}, {"width", std::to_string(kSide)}, {"height", std::to_string(kSide)}});
    server_.control("hexworld", {{"id", std::to_string(p.id)}, {"version", "3"}});
    MapRoomManager::instance().init(true, server_.baseUrl() + "worldmapv3/header.json");
    MapRoomManager::instance().mapRoom3URL = server_.baseUrl() + "worldmapv3/";
    store_ = std::make_shared<MapRoom3Data>(json::decode(test::rawHttp(server_.port(), "GET", "/worldmapv3/header.json").body));
    while (!store_->areAllCellsCreated()) store_->UpdateCellCreation();
    MapRoom3::current()->setData(store_);
    MapRoomManager::instance().isOpen = true;
    store_->LoadInitialCellData(MapRoom3Data::Position{kCentre, kCentre});
    waitFor([&] { return store_->isInitialCellDataLoaded(); });
    store_->ParseInitialCellData();
    // The player's cells in view, so the range washes and glows are drawn.
    Json own = Json::array();
    const int ranges[] = {2, 4, 6};
    for (int i = 0; i < 3; ++i)
      own.push_back(Json{{"x", kCentre - 3 + 3 * i}, {"y", kCentre + (i % 2)}, {"uid", p.id}, {"bid", 9000 + i},
                         {"b", 101}, {"r", ranges[i]}, {"n", "Bench"}, {"l", 30}});
    store_->ParseCellData(Json{{"celldata", own}});
    MapRoom3TileSetManager::instance().SetCurrentTileSet(MapRoom3TileSetManager::DEFAULT_TILE_SET);
    MapRoom3AssetCache::instance().Load();
    waitFor([] { return ImageCache::waitingKeys().empty() && ImageCache::inFlightKeys().empty(); }, true);
  }
  ~MapWorld() { GameContext::reset(); }

  MapRoom3Data& store() { return *store_; }
  std::shared_ptr<MapRoom3Data> storePtr() { return store_; }
  std::int64_t playerId() const { return playerId_; }
  FakeClock& clock() { return *clock_; }
  Timers& timers() { return timers_; }

  void waitFor(const std::function<bool()>& done, bool images = false) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done() && std::chrono::steady_clock::now() < until) {
      if (images) {
        clock_->advance(ImageCache::loadTickMs);
        timers_.poll();
      }
      GameContext::current().http().poll(std::chrono::milliseconds(2));
    }
  }

 private:
  std::shared_ptr<FakeClock> clock_ = std::make_shared<FakeClock>(1'700'000'000'000);
  Timers timers_{*clock_};
  test::DevServer server_;
  std::shared_ptr<MapRoom3Data> store_;
  std::int64_t playerId_ = 0;
};

MapWorld& world() {
  static MapWorld w;
  return w;
}

// A stage of the size with the map window open on the centre at the zoom.
class OpenWindow {
 public:
  OpenWindow(int width, int height, double zoom) {
    world();  // made first: it starts from a fresh context
    stage_ = std::make_shared<Stage>(width, height);
    GLOBAL::stage() = stage_;
    GLOBAL::_ROOT() = std::make_shared<Sprite>();
    stage_->addChild(GLOBAL::_ROOT());
    GLOBAL::_layerUI() = std::make_shared<Sprite>();
    GLOBAL::_ROOT()->addChild(GLOBAL::_layerUI());
    window_ = std::make_shared<MapRoom3Window>(world().storePtr());
    GLOBAL::_layerUI()->addChild(window_);
    window_->Init(Point{kCentre, kCentre});
    window_->Zoom(zoom);
    draw();
  }
  ~OpenWindow() {
    window_->Clear();
    GLOBAL::tweener().killAll();
    GLOBAL::stage().reset();
  }
  MapRoom3Window& window() { return *window_; }
  Stage& stage() { return *stage_; }
  void draw() {
    const BitmapData& f = stage_->render();
    benchmark::DoNotOptimize(f.data());
    // QF_MAP_WINDOW_FRAMES=file appends a hash of every frame drawn, to compare two builds.
    if (const char* out = std::getenv("QF_MAP_WINDOW_FRAMES")) {
      std::uint64_t h = 1469598103934665603ull;
      for (int y = 0; y < f.height(); ++y)
        for (int x = 0; x < f.width(); ++x) h = (h ^ f.row(y)[x]) * 1099511628211ull;
      std::ofstream(out, std::ios::app) << f.width() << 'x' << f.height() << ' ' << std::hex << h << '\n';
    }
  }
  // One frame: 25 ms of game time, the timers and tweens, the window's tick, then the step.
  double frame(const std::function<void()>& step) {
    const auto start = std::chrono::steady_clock::now();
    world().clock().advance(25);
    GLOBAL::timers().poll();
    GLOBAL::tweener().update();
    window_->TickFast();
    step();
    draw();
    return Ms(std::chrono::steady_clock::now() - start).count();
  }

 private:
  StagePtr stage_;
  std::shared_ptr<MapRoom3Window> window_;
};

void report(benchmark::State& state, std::vector<double> times) {
  std::sort(times.begin(), times.end());
  auto at = [&](double q) { return times[std::min(times.size() - 1, static_cast<std::size_t>(q * times.size()))]; };
  state.counters["p50_ms"] = at(0.5);
  state.counters["p99_ms"] = at(0.99);
  state.counters["frames"] = static_cast<double>(times.size());
}

// Args: stage width, height, zoom x 100.
void BM_MapWindowDragFrame(benchmark::State& state) {
  OpenWindow open(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), state.range(2) / 100.0);
  std::vector<double> times;
  const double x0 = open.stage().stageWidth() / 2.0, y0 = open.stage().stageHeight() / 2.0;
  for (auto _ : state) {
    open.stage().injectMouseDown(x0, y0);
    // Back and forth over a few cells, a new row and column every few frames.
    for (int i = 0; i < 80; ++i) {
      const double t = i < 40 ? i : 80 - i;
      times.push_back(open.frame([&] { open.stage().injectMouseMove(x0 - 9 * t, y0 - 6 * t); }));
    }
    open.stage().injectMouseUp(x0, y0);
  }
  report(state, std::move(times));
}

void BM_MapWindowGlideFrame(benchmark::State& state) {
  OpenWindow open(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), state.range(2) / 100.0);
  std::vector<double> times;
  bool away = true;
  for (auto _ : state) {
    open.window().NavigateToIndex(away ? Point{kCentre + 12, kCentre + 9} : Point{kCentre, kCentre});
    away = !away;
    for (int i = 0; i < 41; ++i) times.push_back(open.frame([] {}));
  }
  report(state, std::move(times));
}

void BM_MapWindowZoomFrame(benchmark::State& state) {
  OpenWindow open(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), state.range(2) / 100.0);
  std::vector<double> times;
  const double zoom = state.range(2) / 100.0;
  for (auto _ : state) {
    open.window().Zoom(zoom == 1 ? 0.5 : 1, 1);
    for (int i = 0; i < 41; ++i) times.push_back(open.frame([] {}));
    open.window().Zoom(zoom, 1);
    for (int i = 0; i < 41; ++i) times.push_back(open.frame([] {}));
  }
  report(state, std::move(times));
}

#define MAP_WINDOW_SIZES Args({760, 670, 100})->Args({760, 670, 50})->Args({1920, 1080, 50})
BENCHMARK(BM_MapWindowDragFrame)->MAP_WINDOW_SIZES->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapWindowGlideFrame)->MAP_WINDOW_SIZES->Iterations(4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapWindowZoomFrame)->MAP_WINDOW_SIZES->Iterations(2)->Unit(benchmark::kMillisecond);

// A reply of 500 records around the view (yards of other players) parsed by the store, then
// the window's Refresh, which redraws every graphic in the buffer.
void BM_MapWindowRefreshAfterReply(benchmark::State& state) {
  OpenWindow open(760, 670, 1);
  Json records = Json::array();
  for (int i = 0, n = 0; n < 500; ++i) {
    const int x = kCentre - 12 + i % 25, y = kCentre - 10 + i / 25;
    if (y == kCentre || y == kCentre + 1) continue;  // the rows of the player's cells
    ++n;
    records.push_back(Json{{"x", x}, {"y", y}, {"uid", 77 + n % 5}, {"bid", 20000 + n}, {"b", 101}, {"n", "Someone"},
                           {"l", 12}, {"d", n % 40}});
  }
  const Json reply{{"error", 0}, {"celldata", records}, {"alliancedata", Json::array()}};
  for (auto _ : state) {
    world().store().ParseCellData(reply);
    open.window().Refresh();
  }
  // QF_MAP_WINDOW_SHOT=file.png keeps a picture of the window as the benchmark drew it.
  if (const char* shot = std::getenv("QF_MAP_WINDOW_SHOT")) {
    open.stage().injectMouseMove(380, 535);  // over a yard below the centre: its card shows
    const Bytes png = encodePng(open.stage().render());
    std::ofstream(shot, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  }
}
BENCHMARK(BM_MapWindowRefreshAfterReply)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
}  // namespace qf

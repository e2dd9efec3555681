// The open store window's one-second refresh on a full tab: the re-pricing and the rebuild of
// all 25 rows (the main yard's resource tab once the realm's packs are offered too).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "buildings/BuildingClasses.hpp"
#include "maproom_ashdeep/MAPROOM_DESCENT.hpp"
#include "platform/display/sprite.hpp"
#include "progression/TUTORIAL.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/GameContext.hpp"
#include "shell/KEYS.hpp"
#include "shell/managers/InstanceManager.hpp"
#include "store/STORE.hpp"
#include "yard/BASE.hpp"

namespace qf {
namespace {

// Opens the store on construction and closes it on destruction, so a benchmark only has to keep
// one of these alive around its loop. It works on global state, so two must not exist at once.
struct OpenStore {
  OpenStore() {
    GameContext::reset();
    BASE::yardType() = EnumYardType::MAIN_YARD;
    GLOBAL::setMode("build");
    GLOBAL::SetBuildingProps();
    KEYS::languageFileJson() = value::Json::object();
    KEYS::_setup() = true;
    GLOBAL::_layerWindows() = std::make_shared<Sprite>();
    GLOBAL::_layerTop() = std::make_shared<Sprite>();
    TUTORIAL::_stage() = 500;
    MAPROOM_DESCENT::SetDescentLevel(14, false);
    BFOUNDATION& store = BASE::adopt(createBuilding(12));
    InstanceManager::addInstance(store);
    store.Setup(value::Json{{"t", 12}, {"id", 1}, {"X", 0}, {"Y", 0}, {"l", 1}});
    // Set by hand after Setup, so the building counts as working without any yard ticks being run.
    store._canFunction = true;
    GLOBAL::_bStore() = &store;
    value::Json items = value::Json::object();
    // Four r values, three sizes and two realm suffixes give 4 * 3 * 2 = 24 keys, from BR11 and
    // BR11I to BR43I. BIP below makes the 25th row.
    for (int r = 1; r <= 4; ++r)
      for (int size = 1; size <= 3; ++size)
        for (const char* realm : {"", "I"})
          items["BR" + std::to_string(r) + std::to_string(size) + realm] = value::Json{{"c", value::Json::array({0})}, {"i", 1}};
    items["BIP"] = value::Json{{"c", value::Json::array({50, 100, 150})}};
    STORE::Data(items, value::Json::object());
    // Comes last, since the window is built from the building and the item data put in place
    // above.
    STORE::ShowB(2, 0);
  }
  ~OpenStore() {
    // The window is closed while the store building and the layers are still in place, and the
    // global reset comes last.
    STORE::Hide();
    InstanceManager::removeAll();
    GameContext::reset();
  }
};

void BM_StoreRefreshFullTab(benchmark::State& state) {
  OpenStore store;
  for (auto _ : state) {
    // Called directly, so the loop does not wait for the one-second tick.
    STORE::Update();
    benchmark::DoNotOptimize(STORE::_items()->numChildren());
  }
  // Read after the last refresh. A value other than 25 means the timing was not taken on the full
  // tab.
  state.counters["rows"] = STORE::_items()->numChildren();
}
BENCHMARK(BM_StoreRefreshFullTab)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qf

// The neighbour list ("qf/neighbours/get") as the neighbour map's board fetches it, read twice
// as the board's refetch reads it. The board stays within its limit of new neighbours, every
// marker stands on its own cell of the board, the second reading of the same list adds no
// record, and the board clears.
#include <cstdlib>
#include <memory>
#include <set>
#include <utility>

#include "fuzz_game.hpp"
#include "fuzz_target.hpp"
#include "maproom/MapRoom.hpp"
#include "maproom/MapRoomBridge.hpp"
#include "maproom/PlayerLayer.hpp"
#include "maproom/views/BaseMarkers.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/URLLoaderApi.hpp"

QF_FUZZ_TARGET(neighbour_list) {
  using namespace qf;
  using maproom::PlayerLayer;
  fuzz::Game game;
  game.openYard();
  game.server().serve("qf/neighbours/get", fuzz::text(data, size));
  auto bridge = std::make_shared<MapRoomBridge>();
  bridge->Timestamp = [] { return GLOBAL::Timestamp(); };
  bridge->GLOBAL._apiURL = [] { return GLOBAL::_apiURL(); };
  bridge->URLLoaderApi = [] { return std::make_shared<URLLoaderApi>(); };
  bridge->Log = [](const std::string&, const std::string&) {};
  maproom::MapRoom::BRIDGE() = bridge;
  PlayerLayer::jitterSource() = [] { return 0; };

  auto layer = std::make_shared<PlayerLayer>(77, 1234, "");
  layer->init();
  layer->Get();
  game.settle();
  const std::size_t records = layer->baseData.size();
  if (static_cast<int>(layer->basesForeign.size()) > layer->_playersLimit) std::abort();  // past the board's limit
  if (static_cast<int>(layer->basesWM.size()) > layer->_wmbToDisplay) std::abort();
  std::set<std::pair<int, int>> cells;
  for (const auto& marker : layer->basesAll) {
    if (marker->parent() != layer.get()) std::abort();  // a marker counted but not on the board
    if (marker == layer->player) continue;
    if (!cells.insert({marker->mapX, marker->mapY}).second) std::abort();  // two markers on one cell
    if (marker->data && layer->markerFor(marker->data->baseid.Get()) != marker) std::abort();
  }
  // The board's refetch: the same list again refreshes the known records and adds none.
  layer->Get();
  game.settle();
  if (layer->baseData.size() != records) std::abort();
  layer->Clear();
  if (layer->numChildren() != 0 || !layer->baseData.empty()) std::abort();  // the board left holding markers
  maproom::MapRoom::BRIDGE().reset();
  PlayerLayer::jitterSource() = nullptr;
  return 0;
}

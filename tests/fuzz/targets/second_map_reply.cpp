// The second map's replies, the first byte choosing which one the input is. 0: "getarea",
// read into the cell store with the map open; the request queue drains, every stored record
// reads as a cell, and asking again for the same zone stores the same records. 1:
// "takeovercell", answering the takeover popup's Radud road; the popup closes whatever the
// answer.
#include <cstdlib>
#include <memory>

#include "fuzz_game.hpp"
#include "fuzz_target.hpp"
#include "maproom_advanced/MapRoom.hpp"
#include "maproom_advanced/MapRoomCell.hpp"
#include "maproom_advanced/PopupTakeover.hpp"
#include "shell/GLOBAL.hpp"

namespace {

constexpr int kZoneX = 30, kZoneY = 60;  // the recorded zone

// The records the store holds for the recorded zone, each read as the map reads it.
std::size_t storedCells() {
  std::size_t n = 0;
  for (int x = kZoneX; x < kZoneX + 10; ++x)
    for (int y = kZoneY; y < kZoneY + 10; ++y)
      if (const qf::MapRoom::Record record = qf::MapRoom::GetCell(x, y)) {
        auto cell = std::make_shared<qf::MapRoomCell>();
        cell->setCellXY(x, y);
        cell->Setup(record);
        ++n;
      }
  return n;
}

}  // namespace

QF_FUZZ_TARGET(second_map_reply) {
  using namespace qf;
  const std::size_t which = fuzz::pick(data, size, 2);
  fuzz::Game game;
  game.openYard();
  if (which == 0) {
    game.server().serve("worldmapv2/getarea", fuzz::text(data, size));
    MapRoom::_open() = true;
    MapRoom::GetCell(kZoneX, kZoneY, true);
    game.settle();
    if (!MapRoom::_pendingMapCellDataRequests().empty()) std::abort();  // the queue stuck
    const std::size_t first = storedCells();
    MapRoom::GetCell(kZoneX, kZoneY, true);
    game.settle();
    if (storedCells() != first) std::abort();  // the same zone stored differently
    MapRoom::_open() = false;
    MapRoom::ClearCells();
    return 0;
  }
  game.server().serve("worldmapv2/takeovercell", fuzz::text(data, size));
  GLOBAL::_credits().Set(1'000'000);
  auto cell = std::make_shared<MapRoomCell>();
  cell->setCellXY(kZoneX + 2, kZoneY);
  cell->Setup(value::Json{{"i", 130}, {"b", 1}, {"bid", 2006032}, {"n", "Zoda"}, {"l", 40}, {"d", 1}, {"p", 0}});
  GLOBAL::BlockerAdd(GLOBAL::_layerTop());
  const auto popup = PopupTakeover::create(cell);
  GLOBAL::_layerTop()->addChild(popup);
  popup->TakeOverConfirm(true);
  game.settle();
  if (popup->parent()) std::abort();  // the popup stayed up after the answer
  return 0;
}

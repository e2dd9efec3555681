// The hex map's cell replies ("initworldmap" and "getcells" share their reader) on a 12 by 12
// map of made cells, the map closed or open (the first byte chooses; open, own cells and
// strongholds link the cells in their range). Each record lands on its own cell or none, the
// player's own cells are the player's, the range links stay inside the range, and reading the
// same reply again changes nothing.
#include <cstdlib>
#include <tuple>
#include <vector>

#include "fuzz_game.hpp"
#include "fuzz_target.hpp"
#include "maproom3/MapRoom3Cell.hpp"
#include "maproom3/data/MapRoom3Data.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "shell/LOGIN.hpp"

namespace {

constexpr int kSide = 12;
constexpr std::int64_t kPlayer = 1;  // the recorded replies' player

// What a cell shows and links to, for comparing two readings.
auto cellState(const qf::MapRoom3Data& store) {
  std::vector<std::tuple<std::uint32_t, std::int32_t, double, std::uint32_t, std::uint32_t, std::string, std::size_t,
                         std::size_t, bool>>
      out;
  for (int x = 0; x < kSide; ++x)
    for (int y = 0; y < kSide; ++y) {
      const qf::MapRoom3Cell* c = store.GetMapRoom3Cell(x, y);
      const auto* in = c->cellsInAttackRange();
      const auto* of = c->inAttackRangeOfCells();
      out.emplace_back(c->cellType(), c->userID(), c->baseID(), c->attackRange(), c->damage(), c->name(),
                       in ? in->size() : 0, of ? of->size() : 0, c->isInRangeOfStronghold());
    }
  return out;
}

}  // namespace

QF_FUZZ_TARGET(hex_cells_reply) {
  using namespace qf;
  const bool open = fuzz::pick(data, size, 2) == 1;
  const std::optional<value::Json> reply = fuzz::jsonOf(data, size);
  if (!reply) return 0;
  fuzz::Game game;
  LOGIN::_playerID() = kPlayer;
  MapRoom3Data store(value::Json{{"width", kSide}, {"height", kSide}, {"data", value::Json::array()}});
  while (!store.areAllCellsCreated()) store.UpdateCellCreation();
  MapRoomManager::instance().isOpen = open;

  store.ParseCellData(*reply);
  const auto first = cellState(store);
  for (const IMapRoomCell* own : store.playerOwnedCells()) {
    const auto* cell = static_cast<const MapRoom3Cell*>(own);
    if (cell->userID() != kPlayer || cell->isBorder()) std::abort();  // someone else's cell as the player's
    if (store.GetMapRoom3Cell(cell->cellX(), cell->cellY()) != cell) std::abort();  // not the cell at its place
    if (const auto* in = cell->cellsInAttackRange())
      for (const MapRoom3Cell* target : *in)
        if (target->isBorder() || MapRoom3Cell::GetHexDistanceBetween(*cell, *target) > static_cast<int>(cell->attackRange()))
          std::abort();  // a link past the range
  }
  store.ParseCellData(*reply);
  if (cellState(store) != first) std::abort();  // the same reply read differently the second time
  MapRoomManager::instance().isOpen = false;
  return 0;
}

#pragma once
// The third-generation world: one finite hex map of up to 512 by 512 cells, made from a seed
// and kept in the store. Its terrain (altitude and cell type per cell) is the map header the
// client fetches by plain GET; what stands on the cells (wild-monster holdings from the seed,
// each hex player's home cell, and cells test control sets) is kept apart as the cells'
// records, which "getcells" answers for the requester. Columns and rows are 0-based; a cell
// id is y * width + x + 1.
#include <cstdint>
#include <set>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "context.hpp"
#include "platform/core/json.hpp"
#include "platform/core/random.hpp"

namespace qf::dev {

constexpr int kHexWorldDefaultSide = 200;
constexpr int kHexWorldMaxSide = 512;
constexpr int kHexHillHeight = 51;  // cells this high are blocked and hold no yard
constexpr std::size_t kHexMaxCellsAsked = 3721;  // 61 x 61, the client's largest request

// Cell types as the map keeps them.
constexpr int kHexEmpty = 100, kHexPlayer = 101, kHexResource = 102, kHexStronghold = 103,
              kHexFortification = 104;

// Makes the hex world from a seed, replacing any world, every home on it and every cell set.
void makeHexWorld(Context& ctx, std::uint64_t seed, int width = kHexWorldDefaultSide,
                  int height = kHexWorldDefaultSide);
// The header {width, height, data: [{h, t}]}, made from seed 1 when there is no world. It is
// decoded once for each world made (the reference holds until the next one is made).
const qf::json::Json& hexHeader(Context& ctx);

// The stored record of a cell id ({} when nothing stands on it), or none off the map.
std::optional<qf::json::Json> hexCellRecord(Context& ctx, std::int64_t cellId);
// The cells whose record names the yard id ("bid"), lowest id first.
std::vector<std::int64_t> hexCellsOfYard(Context& ctx, std::int64_t baseId);
// Replaces what stands on a cell (an empty record clears it).
void setHexCellRecord(Context& ctx, std::int64_t cellId, const qf::json::Json& record);

// The "getcells" answer of a list of ids for a requester: {celldata, alliancedata}, or an
// error text for a list that is not up to kHexMaxCellsAsked whole ids on the map.
qf::json::Json hexCellsFor(Context& ctx, std::int64_t requester, const std::string& cellIds);
// The requester's own cells, home cell first (the records "initworldmap" answers).
qf::json::Json hexOwnCells(Context& ctx, std::int64_t requester);

// The six hexes around (x, y), some perhaps off the map; odd rows sit half a cell to the right.
std::vector<std::pair<int, int>> hexNeighbours(int x, int y);

// Puts a player on the hex map: its home cell on free open ground beside a wild-monster
// fortification and a resource cell, given once.
struct HexHome {
  int x = 0, y = 0;
  std::int64_t cellId = 0;
};
HexHome moveToHexMap(Context& ctx, std::int64_t player);
std::optional<HexHome> hexHomeOf(Context& ctx, std::int64_t player);

// On the map, below the hills and with nothing standing on it.
bool isFreeHexCell(Context& ctx, int x, int y);
// A free cell found from a random place, or none on a full map.
std::optional<std::pair<int, int>> randomFreeHexCell(Context& ctx, Random& random);
// Moves the player's home cell, with what stands on it, to a free cell; the old cell is left
// empty. None when the player has no home or the cell is not free.
std::optional<HexHome> moveHexHome(Context& ctx, std::int64_t player, int x, int y);

// Makes two players social-network friends on the map (both ways).
void makeHexFriends(Context& ctx, std::int64_t a, std::int64_t b);
// The player's social-network friends.
std::set<std::int64_t> hexFriendsOf(Context& ctx, std::int64_t player);

// What a "load" naming a hex cell opens: the owner and yard id to read, or a wild yard made
// for the cell; an error text when the base id is not the cell's.
struct HexYard {
  std::int64_t user = 0, base = 0;
  std::optional<qf::json::Json> wildYard;
  std::string error;
};
HexYard hexYardOf(Context& ctx, std::int64_t requester, std::int64_t cellId, std::int64_t baseId);
// The map fields of a hex yard load for the requester: homebase, homebaseid, usemap, canattack.
void addHexLoadFields(Context& ctx, std::int64_t requester, std::int64_t cellId, qf::json::Json& reply);

}  // namespace qf::dev

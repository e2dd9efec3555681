#pragma once
// The second-generation world: one stored map of 100 by 100 cells, kept zone by zone (10 by
// 10 cells) in the store's free-form values. Heights come from one seed (water below 100,
// then sand, grass and rock); tribe yards stand on some land cells; each player who moves to
// this map gets a home cell for the main yard, and so do the player's neighbours. "getarea"
// answers a zone from it, with the caller's own yards filled in from their stored records.
#include <cstdint>
#include <optional>
#include <vector>

#include "context.hpp"
#include "platform/core/json.hpp"

namespace qf::dev {

constexpr int kWorldWidth = 100, kWorldHeight = 100;
constexpr int kZoneSize = 10;

// Makes the stored world from the seed, replacing any world and every home on it.
void makeWorld(Context& ctx, std::uint64_t seed);
// The stored world, made from seed 1 when there is none.
void ensureWorld(Context& ctx);

// The stored cell at (x, y) (coordinates wrap), as kept: {"i", "b", and for yards "bid",
// "uid", "n", "l"}.
qf::json::Json storedCell(Context& ctx, int x, int y);

// The map id of a player's main yard (the devserver keeps it as yard 0): the player's id.
inline std::int64_t mainYardMapId(std::int64_t player) { return player; }

// The owner the tribes' yards of the world are kept under (no player's id, so no save of a
// player reaches them; only attacks do).
constexpr std::int64_t kWorldYardOwner = -1;

// What a load naming a yard of the world by its map id alone opens: its owner and the yard id
// it is kept under.
struct WorldYard {
  std::int64_t user = 0, base = 0;
};
// Another player's outpost, a tribe's yard on the world or (`mainYards`) another player's
// main yard; none for the caller's own yards and for ids the world doesn't hold.
std::optional<WorldYard> worldYardOf(Context& ctx, std::int64_t caller, std::int64_t mapId, bool mainYards);
// The yard behind a tribe's cell, made from the cell's tribe and level (the store keeps it
// from its first load on); none when the id names no tribe's cell.
std::optional<qf::json::Json> madeWorldTribeYard(Context& ctx, std::int64_t mapId);

// The player's home cell and outposts on the map, given on first asking (the neighbours get
// theirs beside it).
struct MapHome {
  int x = 0, y = 0;
  struct Outpost {
    int x = 0, y = 0;
    std::int64_t id = 0;
  };
  std::vector<Outpost> outposts;
};
// A neighbour that settles beside the player on its first asking holds one or two outposts
// of a developed outpost yard when the world's seed gives it any.
MapHome homeOf(Context& ctx, std::int64_t player);
// Puts an outpost of the player on a free land cell near its home; answers it.
MapHome::Outpost addOutpost(Context& ctx, std::int64_t player);
// Makes the cell at (x, y) the player's outpost under the yard id `id`, with a fresh yard
// of its core alone (a taken yard's former owner loses it).
void makeOutpost(Context& ctx, std::int64_t player, int x, int y, std::int64_t id);
// Replaces the stored cell at (x, y) (coordinates wrap).
void putStoredCell(Context& ctx, int x, int y, const qf::json::Json& cell);
// After an attack that destroyed it: a tribe's yard or another player's outpost on the world
// shows as destroyed (and may be taken over).
void markWorldYardDestroyed(Context& ctx, std::int64_t attacker, std::int64_t mapId);
// The cell of any yard by its map id: a tribe's, a main yard's or an outpost's; none when unknown.
std::optional<std::pair<int, int>> baseCell(Context& ctx, std::int64_t mapId);
// The player an outpost id belongs to and the yard id it is kept under, or none.
std::optional<std::int64_t> outpostOwner(Context& ctx, std::int64_t outpostId);

// The yard id a map id of the caller's own yard is kept under (0 for the main yard), or
// none when the yard is not the caller's.
std::optional<std::int64_t> ownYardBase(Context& ctx, std::int64_t caller, std::int64_t mapId);
// The cell of a yard by its map id (a main yard with a home, or an outpost), or none.
std::optional<std::pair<int, int>> yardCell(Context& ctx, std::int64_t mapId);
// Moves the player's main yard to the first free land cell near (x, y): the old home cell
// is emptied and every outpost dropped from the map. None when no land is free.
std::optional<MapHome> moveHome(Context& ctx, std::int64_t player, int x, int y);

// Moves the player's main yard onto one of its outposts: the outpost leaves the map and the
// list, the old home cell is emptied, the other outposts stay. None when it is no outpost of
// the player's.
std::optional<MapHome> moveHomeOntoOutpost(Context& ctx, std::int64_t player, std::int64_t outpostId);
// The thread id of the invitation pending for a yard (routes_world_moves.cpp), 0 for none.
std::int64_t pendingInvitation(Context& ctx, std::int64_t mapId);

// The "getarea" data of one rectangle for a caller: {column: {row: record}}.
qf::json::Json areaData(Context& ctx, std::int64_t caller, int x, int y, int width, int height);

// The player's world-map generation (1 until it moved; kept by "setmapversion").
int mapVersionOf(Context& ctx, std::int64_t player);
// Puts the player on the second-generation map, with its home cell (and its neighbours').
void moveToSecondMap(Context& ctx, std::int64_t player);
// Puts the player on the hex map, with its home cell (world3.hpp).
void moveToThirdMap(Context& ctx, std::int64_t player);
// Sets the player's generation; 2 and 3 give the home cell of that map.
void setMapVersionOf(Context& ctx, std::int64_t player, int version);

// The fields a second-generation yard load reply carries for its owner.
void addWorldFields(Context& ctx, std::int64_t player, qf::json::Json& reply);

// A save's "monsterupdate" entries ([{baseid, m, p}]) for the caller's own yards: each
// named yard's "monsters" becomes the entry's housing record, and "p" gives up its
// protection. Entries for yards of others are skipped.
void applyMonsterUpdates(Context& ctx, std::int64_t caller, const qf::json::Json& updates);

}  // namespace qf::dev

// The stored third-generation world and what "getcells" and a hex yard load answer from it.
#include "world3.hpp"

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "developed_yard.hpp"
#include "platform/core/random.hpp"
#include "routes.hpp"

namespace qf::dev {

namespace {

// The world is kept as two values: terrain under the header key, which `makeHexWorld` writes, and
// the holdings under the cells key, which `keepHexCells` rewrites whole on a change. Putting a
// holding on a cell therefore leaves the large terrain list alone.
constexpr const char* kHexHeaderKey = "world3/header";
constexpr const char* kHexCellsKey = "world3/cells";
constexpr const char* kHexTribeNames[] = {"Dizaradazuv", "Zoda", "Zeroviro", "Dideriver"};
// Wild holdings' yard ids: this plus the cell id times 1000, plus three digits the client reads
// (units upward: the level's last digit, the tribe, the cell type past 100).
constexpr std::int64_t kHexWildIds = 4000000;
constexpr int kHexLattice = 8;                    // the altitude noise's lattice spacing

std::string hexHomeKey(std::int64_t player) { return "world3/home/" + std::to_string(player); }
std::string hexFriendsKey(std::int64_t player) { return "world3/friends/" + std::to_string(player); }

// Eases a 0..1 fraction so that it leaves 0 and reaches 1 with no slope: 0.25 gives about 0.156,
// 0.5 stays 0.5. Without it the ground would show creases along the lattice lines.
double hexSmooth(double t) { return t * t * (3 - 2 * t); }

// Altitudes from value noise: mostly open ground, with hills where the lattice runs high.
std::vector<int> hexAltitudes(Random& random, int width, int height) {
  // One lattice point past the last partial square, since the blend below reads `lx + 1` and `ly +
  // 1`. A width of 100 gives 14 columns, and x = 99 reads columns 12 and 13.
  const int lw = width / kHexLattice + 2, lh = height / kHexLattice + 2;
  std::vector<double> lattice(static_cast<std::size_t>(lw * lh));
  for (double& v : lattice) v = random.rangeReal(0, 80);
  auto at = [&](int lx, int ly) { return lattice[static_cast<std::size_t>(ly * lw + lx)]; };
  std::vector<int> out(static_cast<std::size_t>(width * height));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const int lx = x / kHexLattice, ly = y / kHexLattice;
      const double fx = hexSmooth(static_cast<double>(x % kHexLattice) / kHexLattice);
      const double fy = hexSmooth(static_cast<double>(y % kHexLattice) / kHexLattice);
      const double top = at(lx, ly) + (at(lx + 1, ly) - at(lx, ly)) * fx;
      const double bottom = at(lx, ly + 1) + (at(lx + 1, ly + 1) - at(lx, ly + 1)) * fx;
      // The blend stays within the lattice's 0 to 80 and the jitter moves it by up to 4 either
      // way, so the clamp is what lifts a slightly negative height to 0. The jitter draws one
      // number per cell in row order, so another loop order would give another world for the same
      // seed.
      const double h = top + (bottom - top) * fy + random.rangeReal(-4, 4);
      out[static_cast<std::size_t>(y * width + x)] = std::clamp(static_cast<int>(std::lround(h)), 0, 127);
    }
  return out;
}

// A type of 103 on cell 57 with tribe 2 and level 17 gives 4000000 + 57000 + 300 + 20 + 7 =
// 4057327. The level keeps its last digit alone, so 7 and 17 look the same here and the full level
// has to be read from the cell's "l".
std::int64_t hexWildYardId(int type, std::int64_t cellId, int tribe, int level) {
  return kHexWildIds + cellId * 1000 + (type - 100) % 10 * 100 + tribe % 10 * 10 + level % 10;
}

Json hexWildHolding(int type, std::int64_t cellId, int tribe, int level) {
  // A "uid" of 0 is what marks a holding as wild; `hexAnswered` and `hexYardOf` both branch on it.
  return Json{{"b", type},   {"bid", hexWildYardId(type, cellId, tribe, level)},
              {"uid", 0},    {"tid", tribe},
              {"l", level},  {"n", kHexTribeNames[(tribe - 1) % 4]}};
}

}  // namespace

// The stored header and cells as decoded, for the world generation they were read in. Only
// this file writes them, through `keepHexCells` and `makeHexWorld`.
struct HexWorldCache {
  std::string generation;
  // Filled separately, on the first read of each, and dropped together when the generation
  // changes.
  std::optional<Json> header, cells;
};

namespace {

std::string hexGeneration(Context& ctx) { return ctx.store.value("world3/generation").value_or(""); }

// Checks the stored generation on every call and empties the cache when it differs. A reference
// into the cached header or cells must therefore not be kept across a call that makes a new world.
HexWorldCache& hexCache(Context& ctx) {
  if (!ctx.hexWorld) ctx.hexWorld = std::make_shared<HexWorldCache>();
  HexWorldCache& cache = *ctx.hexWorld;
  if (const std::string generation = hexGeneration(ctx); generation != cache.generation) {
    cache = HexWorldCache{};
    cache.generation = generation;
  }
  return cache;
}

// What stands on the cells, decoded once while the world and its cells stay as they are.
const Json& hexStoredCells(Context& ctx) {
  // This does not make a missing world: with nothing stored it answers an empty object. Callers
  // that need the world go through `hexHeader` first.
  HexWorldCache& cache = hexCache(ctx);
  if (!cache.cells) cache.cells = decodedOr(ctx.store.value(kHexCellsKey), Json::object());
  return *cache.cells;
}

// Takes the whole set of cells, not a change to it: callers copy `hexStoredCells`, edit the copy
// and hand it over. Store and cache are written together so that the next read sees the change,
// and the encoding comes before the move that empties `cells`.
void keepHexCells(Context& ctx, Json cells) {
  ctx.store.putValue(kHexCellsKey, qf::json::encode(cells));
  hexCache(ctx).cells = std::move(cells);
}

// A missing or non-numeric field counts as 0, which the callers read as "no owner" or "no yard".
// The value passes through a double, so ids are exact up to 2^53.
std::int64_t hexNumber(const Json& v) { return v.is_number() ? qf::value::toInt64(v.get<double>()) : 0; }

// The attack reach of an own holding, and a stronghold's buff reach for everybody.
int hexReachOf(int type, bool own) {
  if (own) {
    switch (type) {
      case kHexPlayer:
        return 4;
      case kHexResource:
        return 2;
      case kHexStronghold:
        return 3;
      case kHexFortification:
        return 1;
      default:
        return 0;
    }
  }
  // Wild strongholds come here too, since `own` is false for them.
  return type == kHexStronghold ? 3 : 0;
}

// Cell ids start at 1 and run row by row. On a map 100 wide, (3, 2) is 2 * 100 + 3 + 1 = 204, and
// going back, 203 % 100 = 3 and 203 / 100 = 2. The header's terrain entry for a cell sits at id -
// 1.
struct hexSize {
  int width, height;
  bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  std::int64_t id(int x, int y) const { return static_cast<std::int64_t>(y) * width + x + 1; }
};

hexSize hexSizeOf(const Json& header) { return {header["width"].get<int>(), header["height"].get<int>()}; }

// Where a player's home stands, on the world it was given on.
void keepHexHome(Context& ctx, std::int64_t player, int x, int y, std::int64_t cellId) {
  // The generation stamp ties the home to this world: once `makeHexWorld` raises the number,
  // `hexHomeOf` stops answering this record, with no need to delete it.
  ctx.store.putValue(hexHomeKey(player),
                     qf::json::encode(Json{{"x", x},
                                           {"y", y},
                                           {"cellid", cellId},
                                           {"generation", ctx.store.value("world3/generation").value_or("")}}));
}

}  // namespace

// Odd rows sit half a cell to the right, so the cells above and below shift by one there: (4, 2)
// touches x 3 and 4 in rows 1 and 3, while (4, 3) touches x 4 and 5 in rows 2 and 4. Cells at the
// edge get neighbours off the map, which the caller has to filter out.
std::vector<std::pair<int, int>> hexNeighbours(int x, int y) {
  const int s = y % 2 != 0 ? 1 : 0;
  return {{x - 1, y}, {x + 1, y}, {x - 1 + s, y - 1}, {x + s, y - 1}, {x - 1 + s, y + 1}, {x + s, y + 1}};
}

// Sides out of range are clamped, not refused. The same seed and size give the same world, because
// the altitudes take their random numbers first and the holdings follow in row order.
void makeHexWorld(Context& ctx, std::uint64_t seed, int width, int height) {
  width = std::clamp(width, 1, kHexWorldMaxSide);
  height = std::clamp(height, 1, kHexWorldMaxSide);
  Random random(seed);
  const std::vector<int> h = hexAltitudes(random, width, height);
  Json data = Json::array();
  Json cells = Json::object();
  const hexSize size{width, height};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const int altitude = h[static_cast<std::size_t>(y * width + x)];
      // Hills are written as -1, the header's other word for an empty cell.
      int type = altitude >= kHexHillHeight ? -1 : kHexEmpty;
      if (type == kHexEmpty) {
        // The three draws are made for each open cell, even when nothing is placed, so changing
        // the chances below doesn't shift the numbers later cells get. A roll of 0.02 makes a
        // resource, 0.035 a stronghold, and 0.036 or more leaves the cell empty.
        const double roll = random.nextDouble();
        const int tribe = 1 + static_cast<int>(random.range(0, 4));
        const int level = 5 + static_cast<int>(random.range(0, 40));
        if (roll < 0.015)
          type = kHexFortification;
        else if (roll < 0.03)
          type = kHexResource;
        else if (roll < 0.036)
          type = kHexStronghold;
        if (type != kHexEmpty) cells[std::to_string(size.id(x, y))] = hexWildHolding(type, size.id(x, y), tribe, level);
      }
      // One entry per cell in id order, which is what lets others index this list by id - 1. The
      // type here is the one the world was made with; what stands on a cell later is read from the
      // cells value.
      data.push_back(Json{{"h", altitude}, {"t", type}});
    }
  ctx.store.putValue(kHexHeaderKey, qf::json::encode(Json{{"width", width}, {"height", height}, {"data", data}}));
  ctx.store.putValue(kHexCellsKey, qf::json::encode(cells));
  // The homes were on the old world; players take new ones when they next ask.
  const std::string was = ctx.store.value("world3/generation").value_or("0");
  // Raising the generation also makes `hexCache` drop the old header and cells on its next call. A
  // first world gets 1.
  ctx.store.putValue("world3/generation", std::to_string(std::stoll(was.empty() ? "0" : was) + 1));
}

const Json& hexHeader(Context& ctx) {
  HexWorldCache* cache = &hexCache(ctx);
  if (!cache->header) {
    Json header = decodedOr(ctx.store.value(kHexHeaderKey), Json());
    if (!header.is_object()) {
      makeHexWorld(ctx, 1);
      // Asked for again so that the cache takes on the new generation before the header goes in.
      // Otherwise the next `hexCache` call would see a changed generation and throw that header
      // away, along with the reference returned here.
      cache = &hexCache(ctx);
      header = decodedOr(ctx.store.value(kHexHeaderKey), Json());
    }
    cache->header = std::move(header);
  }
  return *cache->header;
}

// Tells two cases apart: none for an id off the map, an empty object for a cell on it with nothing
// there.
std::optional<Json> hexCellRecord(Context& ctx, std::int64_t cellId) {
  const Json& header = hexHeader(ctx);
  const hexSize size = hexSizeOf(header);
  if (cellId < 1 || cellId > static_cast<std::int64_t>(size.width) * size.height) return std::nullopt;
  const Json& cells = hexStoredCells(ctx);
  const std::string key = std::to_string(cellId);
  return cells.contains(key) ? cells[key] : Json::object();
}

// Looks through the stored cells, so a yard may be found on several, or on none. The ids are
// sorted as numbers because the keys are text, where "10" comes before "9".
std::vector<std::int64_t> hexCellsOfYard(Context& ctx, std::int64_t baseId) {
  std::vector<std::int64_t> out;
  const Json& cells = hexStoredCells(ctx);
  for (const auto& [key, record] : cells.items())
    if (hexNumber(record.value("bid", Json(0))) == baseId) out.push_back(std::stoll(key));
  std::sort(out.begin(), out.end());
  return out;
}

void setHexCellRecord(Context& ctx, std::int64_t cellId, const Json& record) {
  // Makes the world if there is none yet. Were the cell written first, the world made later would
  // overwrite it with its own cells.
  hexHeader(ctx);
  Json cells = hexStoredCells(ctx);
  if (record.is_object() && !record.empty())
    cells[std::to_string(cellId)] = record;
  else
    cells.erase(std::to_string(cellId));
  keepHexCells(ctx, std::move(cells));
}

// The list carries no generation, so friendships outlast a new world, unlike homes.
std::set<std::int64_t> hexFriendsOf(Context& ctx, std::int64_t player) {
  std::set<std::int64_t> out;
  for (const Json& v : decodedOr(ctx.store.value(hexFriendsKey(player)), Json::array())) out.insert(hexNumber(v));
  return out;
}

namespace {

// A stored record as the requester sees it.
Json hexAnswered(const Json& stored, int x, int y, std::int64_t requester, const std::set<std::int64_t>& friends) {
  Json out{{"x", x}, {"y", y}};
  // An empty cell is answered with its coordinates alone, without "rel", "fr" or "r".
  if (stored.empty()) return out;
  for (const auto& [k, v] : stored.items()) out[k] = v;
  const std::int64_t owner = hexNumber(stored.value("uid", Json(0)));
  const bool own = owner != 0 && owner == requester;
  // 0 is the requester's own, 1 a wild holding, 3 another player's.
  out["rel"] = own ? 0 : owner == 0 ? 1 : 3;
  out["fr"] = owner != 0 && friends.count(owner) ? 1 : 0;
  const int reach = hexReachOf(static_cast<int>(hexNumber(stored.value("b", Json(0)))), own);
  if (reach > 0) out["r"] = reach;
  return out;
}

bool hexWholeId(const Json& v, std::int64_t last, std::int64_t& id) {
  if (!v.is_number()) return false;
  const double d = v.get<double>();
  // The range is checked before the cast, since converting a double that doesn't fit is undefined.
  // 5.0 passes; 5.5, 0 and `last` + 1 don't, and `id` is then left as it was.
  if (!std::isfinite(d) || d != std::floor(d) || d < 1 || d > static_cast<double>(last)) return false;
  id = static_cast<std::int64_t>(d);
  return true;
}

}  // namespace

// One bad id refuses the whole request. Otherwise the records come in the order asked, and an id
// asked for twice is answered twice.
Json hexCellsFor(Context& ctx, std::int64_t requester, const std::string& cellIds) {
  const Json& header = hexHeader(ctx);
  const hexSize size = hexSizeOf(header);
  Json ids;
  try {
    ids = qf::json::decode(cellIds);
  } catch (const qf::json::DecodeError&) {
    return Json{{"error", "cellids is not a list of cell ids"}};
  }
  if (!ids.is_array()) return Json{{"error", "cellids is not a list of cell ids"}};
  if (ids.size() > kHexMaxCellsAsked) return Json{{"error", "Too many cells asked for"}};
  const std::int64_t last = static_cast<std::int64_t>(size.width) * size.height;
  std::vector<std::int64_t> wanted;
  for (const Json& v : ids) {
    std::int64_t id = 0;
    if (!hexWholeId(v, last, id)) return Json{{"error", "A cell id is not on the map"}};
    wanted.push_back(id);
  }
  const Json& cells = hexStoredCells(ctx);
  const std::set<std::int64_t> friends = hexFriendsOf(ctx, requester);
  Json records = Json::array();
  for (const std::int64_t id : wanted) {
    const std::string key = std::to_string(id);
    const int x = static_cast<int>((id - 1) % size.width), y = static_cast<int>((id - 1) / size.width);
    records.push_back(hexAnswered(cells.contains(key) ? cells[key] : Json::object(), x, y, requester, friends));
  }
  const Json alliances = addHexAlliances(ctx, records);
  return Json{{"error", 0}, {"celldata", records}, {"alliancedata", alliances}};
}

Json hexOwnCells(Context& ctx, std::int64_t requester) {
  const Json& header = hexHeader(ctx);
  const hexSize size = hexSizeOf(header);
  const Json& cells = hexStoredCells(ctx);
  const std::set<std::int64_t> friends = hexFriendsOf(ctx, requester);
  Json out = Json::array();
  // The home goes first in the answer, and the loop below skips its cell so that it isn't listed
  // again.
  const std::optional<HexHome> home = hexHomeOf(ctx, requester);
  std::vector<std::int64_t> ids;
  if (home) ids.push_back(home->cellId);
  for (const auto& [key, record] : cells.items())
    if (hexNumber(record.value("uid", Json(0))) == requester && (!home || std::stoll(key) != home->cellId))
      ids.push_back(std::stoll(key));
  for (const std::int64_t id : ids) {
    const std::string key = std::to_string(id);
    const int x = static_cast<int>((id - 1) % size.width), y = static_cast<int>((id - 1) / size.width);
    if (cells.contains(key)) out.push_back(hexAnswered(cells[key], x, y, requester, friends));
  }
  return out;
}

// None for a player without a home and for one whose home was given on an earlier world;
// `moveToHexMap` then gives a new one.
std::optional<HexHome> hexHomeOf(Context& ctx, std::int64_t player) {
  const Json home = decodedOr(ctx.store.value(hexHomeKey(player)), Json());
  if (!home.is_object() || home.value("generation", Json("")) != ctx.store.value("world3/generation").value_or(""))
    return std::nullopt;
  return HexHome{home["x"].get<int>(), home["y"].get<int>(), hexNumber(home["cellid"])};
}

// Asking again is harmless: a player with a home on this world gets the same one back. Otherwise
// the home and two wild holdings beside it are placed.
HexHome moveToHexMap(Context& ctx, std::int64_t player) {
  if (std::optional<HexHome> home = hexHomeOf(ctx, player)) return *home;
  const Json& header = hexHeader(ctx);
  const hexSize size = hexSizeOf(header);
  Json cells = hexStoredCells(ctx);
  auto free = [&](int x, int y) {
    if (!size.contains(x, y)) return false;
    const Json& h = header["data"][static_cast<std::size_t>(size.id(x, y) - 1)];
    return h["h"].get<int>() < kHexHillHeight && !cells.contains(std::to_string(size.id(x, y)));
  };
  // From a spot that moves with the player id, the first free cell with two free neighbours.
  const std::int64_t cellCount = static_cast<std::int64_t>(size.width) * size.height;
  // Spreads players over the map and gives the same start for the same id: with 10000 cells,
  // player 3 starts at 23757 % 10000 = 3757, which is x 57, y 37. The search wraps round, so it
  // can reach any cell.
  const std::int64_t start = (player * 7919) % cellCount;
  for (std::int64_t n = 0; n < cellCount; ++n) {
    const std::int64_t index = (start + n) % cellCount;
    const int x = static_cast<int>(index % size.width), y = static_cast<int>(index / size.width);
    if (!free(x, y)) continue;
    std::vector<std::pair<int, int>> beside;
    for (const auto& [nx, ny] : hexNeighbours(x, y))
      if (free(nx, ny)) beside.emplace_back(nx, ny);
    // Two are needed because the fortification and the resource holding below each take one.
    if (beside.size() < 2) continue;
    const std::string name = ctx.store.byId(player) ? ctx.store.byId(player)->name : "";
    // "bid" and "uid" are both the player's id; that equality is how `hexYardOf` recognises a main
    // yard.
    cells[std::to_string(size.id(x, y))] =
        Json{{"b", kHexPlayer}, {"bid", player}, {"uid", player},         {"n", name},
             {"l", 10},         {"pl", 10},     {"fbid", std::to_string(player)}};
    const std::int64_t fort = size.id(beside[0].first, beside[0].second);
    const std::int64_t resource = size.id(beside[1].first, beside[1].second);
    cells[std::to_string(fort)] = hexWildHolding(kHexFortification, fort, 1, 10);
    cells[std::to_string(resource)] = hexWildHolding(kHexResource, resource, 1, 10);
    keepHexCells(ctx, std::move(cells));
    const HexHome home{x, y, size.id(x, y)};
    keepHexHome(ctx, player, x, y, home.cellId);
    return home;
  }
  // Also reached when free cells remain but none of them has two free neighbours.
  throw std::runtime_error("the hex world has no free home cell left");
}

bool isFreeHexCell(Context& ctx, int x, int y) {
  const Json& header = hexHeader(ctx);
  const hexSize size = hexSizeOf(header);
  // Checked before the id is worked out: on a map 100 wide, (100, 0) would give id 101, which is
  // the cell (0, 1).
  if (!size.contains(x, y)) return false;
  const Json& terrain = header["data"][static_cast<std::size_t>(size.id(x, y) - 1)];
  const std::optional<Json> record = hexCellRecord(ctx, size.id(x, y));
  return terrain["h"].get<int>() < kHexHillHeight && record && record->empty();
}

// Starts at a random cell and takes the first free one from there, wrapping round. It answers none
// only when the whole map is hill or taken, and it reserves nothing: the caller still has to place
// something there.
std::optional<std::pair<int, int>> randomFreeHexCell(Context& ctx, Random& random) {
  const Json& header = hexHeader(ctx);
  const hexSize size = hexSizeOf(header);
  const Json& cells = hexStoredCells(ctx);
  const std::int64_t cellCount = static_cast<std::int64_t>(size.width) * size.height;
  const std::int64_t start = random.range(0, cellCount);
  for (std::int64_t n = 0; n < cellCount; ++n) {
    const std::int64_t index = (start + n) % cellCount;
    if (header["data"][static_cast<std::size_t>(index)]["h"].get<int>() >= kHexHillHeight ||
        cells.contains(std::to_string(index + 1)))
      continue;
    return std::pair{static_cast<int>(index % size.width), static_cast<int>(index / size.width)};
  }
  return std::nullopt;
}

// Moves the home's record alone; the holdings placed beside the old home stay where they are.
// Unlike a first home, the new cell needs no free neighbours. None when the player has no home on
// this world or the cell isn't free, which includes the cell the home already stands on.
std::optional<HexHome> moveHexHome(Context& ctx, std::int64_t player, int x, int y) {
  const std::optional<HexHome> was = hexHomeOf(ctx, player);
  if (!was || !isFreeHexCell(ctx, x, y)) return std::nullopt;
  const hexSize size = hexSizeOf(hexHeader(ctx));
  Json cells = hexStoredCells(ctx);
  const std::string from = std::to_string(was->cellId);
  const HexHome home{x, y, size.id(x, y)};
  // The record moves unchanged, so name, levels and yard id stay with the player. It is copied
  // before the old cell is erased.
  cells[std::to_string(home.cellId)] = cells.contains(from) ? cells[from] : Json::object();
  cells.erase(from);
  keepHexCells(ctx, std::move(cells));
  keepHexHome(ctx, player, x, y, home.cellId);
  return home;
}

void makeHexFriends(Context& ctx, std::int64_t a, std::int64_t b) {
  // Written from both sides, since each player's list is read on its own. The lists are sets, so
  // making the same friends twice changes nothing.
  for (const auto& [one, other] : {std::pair{a, b}, std::pair{b, a}}) {
    std::set<std::int64_t> list = hexFriendsOf(ctx, one);
    list.insert(other);
    Json out = Json::array();
    for (const std::int64_t id : list) out.push_back(id);
    ctx.store.putValue(hexFriendsKey(one), qf::json::encode(out));
  }
}

HexYard hexYardOf(Context& ctx, std::int64_t requester, std::int64_t cellId, std::int64_t baseId) {
  HexYard out;
  const std::optional<Json> record = hexCellRecord(ctx, cellId);
  // The yard must still be the one on the cell, so an id from before the cell changed hands or
  // kind is refused. 0 is refused by itself because a record without a "bid" also reads as 0.
  if (!record || record->empty() || hexNumber(record->value("bid", Json(0))) != baseId || baseId == 0) {
    out.error = "That yard is not on the cell";
    return out;
  }
  const std::int64_t owner = hexNumber(record->value("uid", Json(0)));
  if (owner != 0) {
    out.user = owner;
    out.base = baseId == owner ? 0 : baseId;  // a player's home cell holds its main yard
    return out;
  }
  // A wild holding's yard: the same tribe and level give the same yard.
  const int tribe = static_cast<int>(hexNumber(record->value("tid", Json(1))));
  const int level = static_cast<int>(hexNumber(record->value("l", Json(1))));
  // Tribe 2 at level 17 gives the seed 2017 and a size step of 17 / 5 = 3. Levels under 10 give
  // step 1, and from 50 on it stays at 10.
  DevelopedYard spec{static_cast<std::uint64_t>(tribe * 1000 + level), std::clamp(level / 5, 1, 10)};
  spec.thirdGeneration = true;
  Json yard = developedYard(ctx.options.assetsDir, spec, ctx.now());
  yard["wmid"] = baseId;
  yard["aiattacks"] = Json::object();
  yard["attacks"] = Json::array();
  // No player owns a wild yard, so the requester is named as its user, with the yard's own id as
  // the base.
  out.user = requester;
  out.base = baseId;
  out.wildYard = yard;
  return out;
}

void addHexLoadFields(Context& ctx, std::int64_t requester, std::int64_t cellId, Json& reply) {
  const std::optional<HexHome> home = hexHomeOf(ctx, requester);
  if (home) {
    reply["homebase"] = Json::array({home->x, home->y});
    reply["homebaseid"] = requester;
  }
  reply["usemap"] = 1;
  // Ours: a player's yard is open to attack unless its owner is under half the attacker's
  // level; wild holdings always are.
  const std::optional<Json> target = cellId > 0 ? hexCellRecord(ctx, cellId) : std::nullopt;
  bool canAttack = true;
  if (target && !target->empty() && hexNumber(target->value("uid", Json(0))) != 0 && home) {
    const std::optional<Json> own = hexCellRecord(ctx, home->cellId);
    const std::int64_t mine = own ? hexNumber(own->value("pl", Json(0))) : 0;
    // Doubling the target's level avoids a rounded half: against a level of 31, a target at 16 is
    // open (32) and one at 15 is not (30).
    canAttack = hexNumber(target->value("pl", Json(0))) * 2 >= mine;
  }
  reply["canattack"] = canAttack;
}

}  // namespace qf::dev

// The stored second-generation world and what "getarea" answers from it.
#include "world.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "attacks.hpp"
#include "developed_yard.hpp"
#include "platform/core/random.hpp"
#include "routes.hpp"
#include "tribes.hpp"
#include "yard_records.hpp"

namespace qf::dev {

namespace {

constexpr const char* kMetaKey = "world/meta";
// The order matters: madeWorldTribeYard passes a name's place in this list as the tribe number,
// and madeTribeYard treats number 2 as the juice tribe.
constexpr const char* kTribeNames[] = {"Dizaradazuv", "Zoda", "Zeroviro", "Dideriver", "Dreadnought"};
constexpr std::int64_t kTribeIds = 2000000;    // tribe yard ids: this plus the cell index
constexpr std::int64_t kOutpostIds = 3000000;  // outpost ids: this plus a running number
constexpr int kLattice = 10;                   // the height noise's lattice spacing
// A tribe's cell level (1 to 40) gives its yard's town hall: four levels to a hall.
constexpr std::int64_t kTribeLevelsPerTownHall = 4;

// Tests the number alone. A tribe's cell that was taken over can keep such an id as an outpost, so
// callers still look at the cell's "b".
bool tribeId(std::int64_t mapId) { return mapId >= kTribeIds && mapId < kTribeIds + kWorldWidth * kWorldHeight; }

// The remainder of a negative number is negative in C++, so n is added and the remainder taken
// again: wrap(-1, 10) goes through -1 and 9 to 9.
int wrap(int v, int n) { return ((v % n) + n) % n; }
// The zone's lower edge, by integer division. Coordinates must be wrapped first, as a small
// negative one would round up to 0 and land in the wrong zone.
int zoneOf(int v) { return v / kZoneSize * kZoneSize; }
std::string zoneKey(int zx, int zy) { return "world/zone/" + std::to_string(zx) + "/" + std::to_string(zy); }
std::string homeKey(std::int64_t player) { return "world/home/" + std::to_string(player); }
std::string outpostKey(std::int64_t id) { return "world/outpost/" + std::to_string(id); }

Json zone(Context& ctx, int zx, int zy) { return decodedOr(ctx.store.value(zoneKey(zx, zy)), Json::object()); }

// The stored zones one request reads, each decoded once.
class Zones {
 public:
  explicit Zones(Context& ctx) : ctx_(ctx) {}
  Json cell(int x, int y) {
    x = wrap(x, kWorldWidth);
    y = wrap(y, kWorldHeight);
    const std::pair<int, int> key{zoneOf(x), zoneOf(y)};
    auto it = zones_.find(key);
    // The decoded copy isn't refreshed when putCell writes, so a Zones object suits a pass that
    // only reads. Its cells are returned as copies, which the caller may change without touching
    // the store.
    if (it == zones_.end()) it = zones_.emplace(key, zone(ctx_, key.first, key.second)).first;
    const std::string cx = std::to_string(x), cy = std::to_string(y);
    const Json& z = it->second;
    if (z.contains(cx) && z[cx].contains(cy)) return z[cx][cy];
    // A cell that isn't stored reads as height 0, which freeLand refuses, so nothing is settled
    // there.
    return Json{{"i", 0}, {"b", 0}};
  }

 private:
  Context& ctx_;
  std::map<std::pair<int, int>, Json> zones_;
};

// Rewrites the whole zone around one changed cell. The coordinates aren't wrapped here, so callers
// must pass them in range. A zone read before this call is out of date after it.
void putCell(Context& ctx, int x, int y, const Json& cell) {
  const int zx = zoneOf(x), zy = zoneOf(y);
  Json z = zone(ctx, zx, zy);
  z[std::to_string(x)][std::to_string(y)] = cell;
  ctx.store.putValue(zoneKey(zx, zy), qf::json::encode(z));
}

// Eases a blend from 0 to 1 with a flat slope at both ends, so that lattice squares meet without a
// visible crease: 0.25 gives 0.15625 and 0.5 stays 0.5.
double smooth(double t) { return t * t * (3 - 2 * t); }

// Heights from value noise on a wrapping lattice, with a little per-cell roughness: low
// lattice values make seas, high ones rock.
std::vector<int> heights(std::uint64_t seed) {
  Random random(seed);
  const int lw = kWorldWidth / kLattice, lh = kWorldHeight / kLattice;
  std::vector<double> lattice(static_cast<std::size_t>(lw * lh));
  for (double& v : lattice) v = random.rangeReal(50, 200);
  // Wrapping the lattice makes the last column blend into the first and the last row into the top
  // one, so the map has no seam.
  auto at = [&](int lx, int ly) { return lattice[static_cast<std::size_t>(wrap(ly, lh) * lw + wrap(lx, lw))]; };
  std::vector<int> out(static_cast<std::size_t>(kWorldWidth * kWorldHeight));
  for (int y = 0; y < kWorldHeight; ++y)
    for (int x = 0; x < kWorldWidth; ++x) {
      const int lx = x / kLattice, ly = y / kLattice;
      const double fx = smooth(static_cast<double>(x % kLattice) / kLattice);
      const double fy = smooth(static_cast<double>(y % kLattice) / kLattice);
      const double top = at(lx, ly) + (at(lx + 1, ly) - at(lx, ly)) * fx;
      const double bottom = at(lx, ly + 1) + (at(lx + 1, ly + 1) - at(lx, ly + 1)) * fx;
      // One roughness draw per cell, taken row by row after all the lattice draws. Another loop
      // order or an extra draw would give the same seed a different world.
      const double h = top + (bottom - top) * fy + random.rangeReal(-6, 6);
      // Cells lie row by row at y * width + x; makeWorld reads them by the same index. The clamp
      // matters at the top, where a lattice value near 200 plus the roughness would pass 199.
      out[static_cast<std::size_t>(y * kWorldWidth + x)] = std::clamp(static_cast<int>(std::lround(h)), 40, 199);
    }
  return out;
}

// Land begins at height 100, the same bound makeWorld uses for placing tribes.
bool freeLand(const Json& cell) { return cell.value("i", 0) >= 100 && cell.value("b", 0) == 0; }

// The first free land cell on a widening square walk around (x, y).
std::optional<std::pair<int, int>> freeLandNear(Context& ctx, int x, int y) {
  ensureWorld(ctx);
  Zones zones(ctx);
  // The walk starts at radius 0, so the asked cell itself is taken when it is free.
  for (int r = 0; r < kWorldWidth / 2; ++r)
    for (int dy = -r; dy <= r; ++dy)
      for (int dx = -r; dx <= r; ++dx) {
        // Keeps to the outer ring, as the inner cells were tried at smaller radii: at r = 2 the
        // square has 25 cells, 9 are skipped and 16 looked at.
        if (std::max(std::abs(dx), std::abs(dy)) != r) continue;
        const int cx = wrap(x + dx, kWorldWidth), cy = wrap(y + dy, kWorldHeight);
        if (freeLand(zones.cell(cx, cy))) return std::make_pair(cx, cy);
      }
  return std::nullopt;
}

// A home that was never placed and one dropped by writing "null" both come back as something other
// than an object, so callers test is_object() rather than presence.
Json homeRecord(Context& ctx, std::int64_t player) { return decodedOr(ctx.store.value(homeKey(player)), Json()); }

MapHome fromRecord(const Json& j) {
  MapHome h;
  h.x = j.value("x", 0);
  h.y = j.value("y", 0);
  if (j.contains("outposts") && j["outposts"].is_array())
    for (const Json& o : j["outposts"]) h.outposts.push_back({o.value("x", 0), o.value("y", 0), o.value("id", std::int64_t{0})});
  return h;
}

std::string nameOf(Context& ctx, std::int64_t player) {
  const auto p = ctx.store.byId(player);
  return p ? p->name : "";
}

// Places the player's main yard near (x, y); none when the world is full.
std::optional<MapHome> placeHome(Context& ctx, std::int64_t player, int x, int y) {
  const auto at = freeLandNear(ctx, x, y);
  if (!at) return std::nullopt;
  // Starting from the stored cell keeps its height "i"; just the ownership fields are changed.
  Json cell = storedCell(ctx, at->first, at->second);
  cell["b"] = 2;
  cell["uid"] = player;
  cell["bid"] = mainYardMapId(player);
  cell["n"] = nameOf(ctx, player);
  putCell(ctx, at->first, at->second, cell);
  // The list of outposts starts empty, so this may only be used for a player who holds none.
  // moveHome drops them before it calls here.
  const Json record{{"x", at->first}, {"y", at->second}, {"outposts", Json::array()}};
  ctx.store.putValue(homeKey(player), qf::json::encode(record));
  return fromRecord(record);
}

// The yard record behind a cell of a player: the main yard (0) or the outpost.
std::int64_t keptYardId(std::int64_t player, std::int64_t mapId) { return mapId == mainYardMapId(player) ? 0 : mapId; }

// Whole numbers of a record's field, 0 for what isn't one.
std::int64_t wholeOf(const Json& j, const char* key) {
  if (!j.is_object() || !j.contains(key) || !j[key].is_number()) return 0;
  const double v = j[key].get<double>();
  // Infinity and NaN have no whole number to cast to, so they count as 0. Fractions are cut toward
  // zero: 2.9 gives 2.
  return std::isfinite(v) ? static_cast<std::int64_t>(v) : 0;
}

// What the map shows of one of the caller's own yards, from its stored record.
void fillOwnCell(Context& ctx, std::int64_t caller, Json& cell) {
  const std::int64_t base = keptYardId(caller, wholeOf(cell, "bid"));
  const Json yard = readYard(ctx.store, YardRoot::Base, caller, base);
  cell["mine"] = 1;
  Json r = Json::object();
  const Json res = yard.value("resources", Json::object());
  for (const char* k : {"r1", "r2", "r3", "r4"}) r[k] = wholeOf(res, k);
  // A missing capacity falls back to 500000, while a missing amount above falls back to 0; a
  // stored capacity of 0 stays 0.
  for (const char* k : {"r1max", "r2max", "r3max", "r4max"}) r[k] = res.contains(k) ? wholeOf(res, k) : 500000;
  cell["r"] = r;
  cell["m"] = yard.value("monsters", Json::object());
  cell["f"] = wholeOf(yard, "flinger");
  cell["c"] = wholeOf(yard, "catapult");
  cell["d"] = wholeOf(yard, "destroyed");
  cell["dm"] = wholeOf(yard, "damage");
  cell["p"] = wholeOf(yard, "protected");
  // The field is left out altogether when there is no pending invitation (thread 0).
  if (const std::int64_t thread = pendingInvitation(ctx, wholeOf(cell, "bid"))) cell["pi"] = thread;
}

// A fresh outpost id of the world.
std::int64_t nextOutpostId(Context& ctx) {
  // The count only goes up while a world lasts, so a dropped outpost's id isn't handed out again.
  // The first outpost gets 3000001.
  Json meta = decodedOr(ctx.store.value(kMetaKey), Json::object());
  const std::int64_t id = kOutpostIds + wholeOf(meta, "outposts") + 1;
  meta["outposts"] = id - kOutpostIds;
  ctx.store.putValue(kMetaKey, qf::json::encode(meta));
  return id;
}

// A neighbour settling beside a player holds none, one or two outposts a few cells from its
// home, by the world's seed and its place among the neighbours; each keeps a developed outpost
// yard no higher than the neighbour's own town hall.
void settleOutposts(Context& ctx, std::int64_t owner, const MapHome& home, int place) {
  // The owner's home record must be stored before this runs: makeOutpost calls homeOf, which would
  // otherwise place the owner afresh and settle its neighbours too.
  const std::uint64_t seed = static_cast<std::uint64_t>(wholeOf(decodedOr(ctx.store.value(kMetaKey), Json::object()), "seed"));
  Random random(seed * 7919 + static_cast<std::uint64_t>(place));
  // The upper bound is exclusive, so this gives 0, 1 or 2, and the offsets below run from -4 to 4.
  const std::int64_t count = random.range(0, 3);
  const int townHall = townHallLevelOf(readYard(ctx.store, YardRoot::Base, owner, 0));
  for (std::int64_t i = 0; i < count; ++i) {
    const int dx = static_cast<int>(random.range(-4, 5)), dy = static_cast<int>(random.range(-4, 5));
    const auto at = freeLandNear(ctx, home.x + dx, home.y + dy);
    if (!at) return;
    const std::int64_t id = nextOutpostId(ctx);
    // Must come before writeYard below, because makeOutpost stores a yard with the core alone,
    // which would replace the developed one.
    makeOutpost(ctx, owner, at->first, at->second, id);
    DevelopedYard spec{seed * 31 + static_cast<std::uint64_t>(id), townHall};
    spec.outpost = true;
    spec.champions = false;
    Json yard = developedYard(ctx.options.assetsDir, spec, ctx.now());
    yard["name"] = yard["basename"] = nameOf(ctx, owner);
    yard["fbid"] = owner;
    writeYard(ctx.store, YardRoot::Base, owner, id, yard);
  }
}

}  // namespace

void makeWorld(Context& ctx, std::uint64_t seed) {
  const std::vector<int> h = heights(seed);
  // A stream of its own, apart from the one that made the heights, though both follow from the
  // same seed.
  Random random(seed ^ 0x9e3779b97f4a7c15ULL);
  for (int zx = 0; zx < kWorldWidth; zx += kZoneSize)
    for (int zy = 0; zy < kWorldHeight; zy += kZoneSize) {
      Json z = Json::object();
      for (int x = zx; x < zx + kZoneSize; ++x)
        for (int y = zy; y < zy + kZoneSize; ++y) {
          const int i = h[static_cast<std::size_t>(y * kWorldWidth + x)];
          Json cell{{"i", i}, {"b", 0}};
          // About one land cell in twenty holds a tribe's yard.
          if (i >= 100 && random.range(0, 20) == 0) {
            cell["b"] = 1;
            // The id holds the cell's place, which baseCell takes apart again by division and
            // remainder; no separate index of tribe yards is needed.
            cell["bid"] = kTribeIds + y * kWorldWidth + x;
            cell["n"] = kTribeNames[random.range(0, 5)];
            // The upper bound is exclusive, so levels run from 1 to 40.
            cell["l"] = random.range(1, 41);
          }
          z[std::to_string(x)][std::to_string(y)] = cell;
        }
      // Each zone is written once when complete. Going through putCell would decode and encode the
      // zone again for each of its cells.
      ctx.store.putValue(zoneKey(zx, zy), qf::json::encode(z));
    }
  // A new world holds no homes yet; the players get theirs on next asking. The old world's
  // outposts go with it.
  const Json old = decodedOr(ctx.store.value(kMetaKey), Json::object());
  // The old record must be read before the new one replaces it below, since its player list and
  // outpost count tell which keys to clear. "null" is the mark for a dropped entry.
  if (old.contains("players"))
    for (const Json& p : old["players"]) ctx.store.putValue(homeKey(p.get<std::int64_t>()), "null");
  for (std::int64_t n = 1; n <= wholeOf(old, "outposts"); ++n) ctx.store.putValue(outpostKey(kOutpostIds + n), "null");
  // Written last, as ensureWorld takes this key as proof of a world: a first making that broke off
  // earlier is begun again. settleOutposts reads the seed from here.
  ctx.store.putValue(kMetaKey, qf::json::encode(Json{{"seed", seed},
                                                     {"width", kWorldWidth},
                                                     {"height", kWorldHeight},
                                                     {"players", Json::array()},
                                                     {"outposts", 0}}));
}

void ensureWorld(Context& ctx) {
  // A store without a world gets the one of seed 1, so a fresh server starts with the same map
  // each time.
  if (!ctx.store.value(kMetaKey)) makeWorld(ctx, 1);
}

// Decodes the cell's whole zone on each call. Passes over many cells use Zones instead.
// Coordinates off the map are wrapped, which putCell doesn't do.
Json storedCell(Context& ctx, int x, int y) {
  ensureWorld(ctx);
  x = wrap(x, kWorldWidth);
  y = wrap(y, kWorldHeight);
  const Json z = zone(ctx, zoneOf(x), zoneOf(y));
  const std::string cx = std::to_string(x), cy = std::to_string(y);
  if (z.contains(cx) && z[cx].contains(cy)) return z[cx][cy];
  return Json{{"i", 0}, {"b", 0}};
}

MapHome homeOf(Context& ctx, std::int64_t player) {
  ensureWorld(ctx);
  const Json kept = homeRecord(ctx, player);
  // A player already placed returns here, so the steps below run on the first asking, or after the
  // home was dropped.
  if (kept.is_object()) return fromRecord(kept);
  // Spread over the world by the player's id.
  const int x = static_cast<int>((player * 37) % kWorldWidth), y = static_cast<int>((player * 61) % kWorldHeight);
  const std::optional<MapHome> home = placeHome(ctx, player, x, y);
  // On a full world the starting point is answered but not stored, so the next call tries again.
  if (!home) return MapHome{x, y, {}};
  const auto joined = [&ctx](std::int64_t who) {
    // The record is read anew each time because settleOutposts raises the outpost count in it
    // between calls. Writing back an older copy would undo the count and hand out ids twice.
    Json meta = decodedOr(ctx.store.value(kMetaKey), Json::object());
    meta["players"].push_back(who);
    ctx.store.putValue(kMetaKey, qf::json::encode(meta));
  };
  joined(player);
  // The neighbours settle around the player, a few cells off, some with outposts.
  int n = 0;
  for (std::int64_t other : neighboursOf(ctx.store, player)) {
    // A neighbour with a home, perhaps placed by its own or another player's asking, stays where
    // it is.
    if (homeRecord(ctx, other).is_object()) continue;
    ++n;
    // The first neighbour to settle looks from (3, 2) off the home, the second from (6, 4). The
    // number also goes into the seed of its outposts.
    if (const std::optional<MapHome> settled = placeHome(ctx, other, home->x + 3 * n, home->y + 2 * n)) {
      joined(other);
      settleOutposts(ctx, other, *settled, n);
    }
  }
  return *home;
}

MapHome::Outpost addOutpost(Context& ctx, std::int64_t player) {
  const MapHome home = homeOf(ctx, player);
  const auto at = freeLandNear(ctx, home.x + 2, home.y + 1);
  // Thrown before an id is drawn or a cell written, so a failed call leaves no half-made outpost.
  if (!at) throw std::runtime_error("the world has no free land left");
  const std::int64_t id = nextOutpostId(ctx);
  makeOutpost(ctx, player, at->first, at->second, id);
  return {at->first, at->second, id};
}

void makeOutpost(Context& ctx, std::int64_t player, int x, int y, std::int64_t id) {
  // Makes sure the player has a home record, because the new outpost is added to its list further
  // down.
  homeOf(ctx, player);
  // A taken outpost leaves its former owner's list.
  if (const auto before = outpostOwner(ctx, id); before && *before != player) {
    Json old = homeRecord(ctx, *before);
    Json kept = Json::array();
    for (const Json& o : old["outposts"])
      if (o.value("id", std::int64_t{0}) != id) kept.push_back(o);
    old["outposts"] = kept;
    ctx.store.putValue(homeKey(*before), qf::json::encode(old));
  }
  // The cell is built from scratch with just its height carried over, so a tribe's level "l" and
  // the destroyed mark "d" go when the yard changes hands.
  putCell(ctx, x, y,
          Json{{"i", storedCell(ctx, x, y).value("i", 100)}, {"b", 3}, {"uid", player}, {"bid", id}, {"n", nameOf(ctx, player)}});
  Json record = homeRecord(ctx, player);
  record["outposts"].push_back(Json{{"x", x}, {"y", y}, {"id", id}});
  ctx.store.putValue(homeKey(player), qf::json::encode(record));
  // Kept as the bare player id, which outpostOwner reads back. This key and the owner's list must
  // change together, as yardCell goes from one to the other.
  ctx.store.putValue(outpostKey(id), std::to_string(player));
  // An outpost's yard is its core alone until the player builds.
  writeYard(ctx.store, YardRoot::Base, player, id,
            Json{{"buildingdata", Json{{"1", Json{{"id", 1}, {"t", 112}, {"X", -20}, {"Y", -20}, {"l", 1}}}}}});
  startNewHistory(ctx.store, YardRoot::Base, player, id);
}

void putStoredCell(Context& ctx, int x, int y, const Json& cell) {
  ensureWorld(ctx);
  putCell(ctx, wrap(x, kWorldWidth), wrap(y, kWorldHeight), cell);
}

void markWorldYardDestroyed(Context& ctx, std::int64_t attacker, std::int64_t mapId) {
  const auto at = baseCell(ctx, mapId);
  if (!at) return;
  Json cell = storedCell(ctx, at->first, at->second);
  // Kind 1 is a tribe's yard, 2 a main yard and 3 an outpost.
  const std::int64_t kind = wholeOf(cell, "b");
  // A tribe's yard or another player's outpost; main yards are never taken over.
  if ((kind != 1 && kind != 3) || wholeOf(cell, "uid") == attacker) return;
  // The mark stays on the map cell until the cell is built anew, as makeOutpost does.
  cell["d"] = 1;
  putCell(ctx, at->first, at->second, cell);
}

std::optional<std::pair<int, int>> baseCell(Context& ctx, std::int64_t mapId) {
  if (tribeId(mapId)) {
    // Undoes the id made in makeWorld: the remainder by the width is the column, the quotient the
    // row.
    const int index = static_cast<int>(mapId - kTribeIds);
    const int x = index % kWorldWidth, y = index / kWorldWidth;
    // The number alone proves nothing, since most cells hold no tribe. The cell must carry the id
    // itself, which also holds for a taken yard that kept it.
    if (wholeOf(storedCell(ctx, x, y), "bid") == mapId) return std::make_pair(x, y);
    return std::nullopt;
  }
  return yardCell(ctx, mapId);
}

std::optional<WorldYard> worldYardOf(Context& ctx, std::int64_t caller, std::int64_t mapId, bool mainYards) {
  // The caller's own yards are refused first, so whatever is answered below belongs to someone
  // else.
  if (mapId <= 0 || ownYardBase(ctx, caller, mapId)) return std::nullopt;
  // A tribe's cell taken over is its taker's outpost, while it stands on the map.
  if (const auto owner = outpostOwner(ctx, mapId); owner && yardCell(ctx, mapId)) return WorldYard{*owner, mapId};
  if (tribeId(mapId)) {
    const auto at = baseCell(ctx, mapId);
    // Kind 1 means the tribe still holds the cell; the id is then answered under the world's own
    // owner.
    if (at && wholeOf(storedCell(ctx, at->first, at->second), "b") == 1) return WorldYard{kWorldYardOwner, mapId};
    return std::nullopt;
  }
  if (!mainYards) return std::nullopt;
  // Here the map id is read as a player id. homeRecord is used rather than homeOf, so asking after
  // an unknown player doesn't place a home for one.
  const Json home = homeRecord(ctx, mapId);
  if (!home.is_object()) return std::nullopt;
  const Json cell = storedCell(ctx, home.value("x", 0), home.value("y", 0));
  // The home record and the cell must agree, so a record whose cell now shows something else gives
  // none.
  if (wholeOf(cell, "b") == 2 && wholeOf(cell, "bid") == mainYardMapId(mapId)) return WorldYard{mapId, 0};
  return std::nullopt;
}

std::optional<Json> madeWorldTribeYard(Context& ctx, std::int64_t mapId) {
  const auto at = tribeId(mapId) ? baseCell(ctx, mapId) : std::nullopt;
  if (!at) return std::nullopt;
  const Json cell = storedCell(ctx, at->first, at->second);
  if (wholeOf(cell, "b") != 1) return std::nullopt;
  const std::string name = cell.contains("n") && cell["n"].is_string() ? cell["n"].get<std::string>() : "";
  const auto named = std::find(std::begin(kTribeNames), std::end(kTribeNames), name);
  // A cell with a missing or unknown name is built as tribe 0.
  const int tribe = named == std::end(kTribeNames) ? 0 : static_cast<int>(named - std::begin(kTribeNames));
  const std::int64_t level = std::max<std::int64_t>(1, wholeOf(cell, "l"));
  // Rounds up to the next group of four: levels 1 to 4 give town hall 1, level 5 gives (5 + 3) / 4
  // = 2 and level 40 gives 10.
  const int townHall = static_cast<int>(std::clamp<std::int64_t>((level + kTribeLevelsPerTownHall - 1) / kTribeLevelsPerTownHall, 1, 10));
  // Each cell its own yard: the cell's id seeds it.
  return madeTribeYard(ctx, tribe, townHall, static_cast<std::uint64_t>(mapId), mapId);
}

std::optional<std::int64_t> outpostOwner(Context& ctx, std::int64_t outpostId) {
  const auto text = ctx.store.value(outpostKey(outpostId));
  // A dropped outpost is kept as "null".
  if (!text || *text == "null") return std::nullopt;
  return std::stoll(*text);
}

Json areaData(Context& ctx, std::int64_t caller, int x, int y, int width, int height) {
  ensureWorld(ctx);
  Zones zones(ctx);
  Json data = Json::object();
  for (int cx = x; cx < x + width; ++cx)
    for (int cy = y; cy < y + height; ++cy) {
      Json cell = zones.cell(cx, cy);
      const std::int64_t owner = wholeOf(cell, "uid");
      // Cells without an owner read as 0, and the first test keeps them from matching a caller of
      // 0.
      if (owner != 0 && owner == caller) fillOwnCell(ctx, caller, cell);
      // Keys keep the coordinates as asked while the lookup wraps them: column -1 is answered
      // under "-1" with the last column's cell.
      data[std::to_string(cx)][std::to_string(cy)] = cell;
    }
  return data;
}

void addWorldFields(Context& ctx, std::int64_t player, Json& reply) {
  // May place the player on the map, neighbours included, if this is the first asking.
  const MapHome home = homeOf(ctx, player);
  reply["worldsize"] = Json::array({kWorldWidth, kWorldHeight});
  reply["homebaseid"] = mainYardMapId(player);
  reply["homebase"] = Json::array({home.x, home.y});
  Json outposts = Json::array();
  for (const MapHome::Outpost& o : home.outposts) outposts.push_back(Json::array({o.x, o.y, o.id}));
  reply["outposts"] = outposts;
  reply["empiredestroyed"] = 0;
}

// Turns a map id into the id the yard is stored under. 0 is a real answer, the main yard, so
// callers must test whether there is a value, not whether it is nonzero.
std::optional<std::int64_t> ownYardBase(Context& ctx, std::int64_t caller, std::int64_t mapId) {
  if (caller == 0) return std::nullopt;
  if (mapId == mainYardMapId(caller)) return 0;
  // An id without an owner gives an empty optional, which never equals the caller.
  if (outpostOwner(ctx, mapId) == caller) return mapId;
  return std::nullopt;
}

std::optional<std::pair<int, int>> yardCell(Context& ctx, std::int64_t mapId) {
  if (const auto owner = outpostOwner(ctx, mapId)) {
    for (const MapHome::Outpost& o : fromRecord(homeRecord(ctx, *owner)).outposts)
      if (o.id == mapId) return std::make_pair(o.x, o.y);
    // An outpost its owner's list doesn't name has no cell; the id must not fall through and be
    // read as a player's.
    return std::nullopt;
  }
  const Json home = homeRecord(ctx, mapId);
  if (!home.is_object()) return std::nullopt;
  return std::make_pair(home.value("x", 0), home.value("y", 0));
}

std::optional<MapHome> moveHome(Context& ctx, std::int64_t player, int x, int y) {
  const MapHome old = homeOf(ctx, player);
  const auto empty = [&](int cx, int cy) {
    // Keeps the height, so the land can be settled again, and drops the other fields.
    Json cell = storedCell(ctx, cx, cy);
    putCell(ctx, cx, cy, Json{{"i", cell.value("i", 100)}, {"b", 0}});
  };
  // The old places go first, so the walk may find them free again.
  empty(old.x, old.y);
  for (const MapHome::Outpost& o : old.outposts) {
    empty(o.x, o.y);
    ctx.store.putValue(outpostKey(o.id), "null");
  }
  // If placeHome finds no land, the record stays "null" and the next homeOf call looks for a place
  // again.
  ctx.store.putValue(homeKey(player), "null");
  return placeHome(ctx, player, x, y);
}

std::optional<MapHome> moveHomeOntoOutpost(Context& ctx, std::int64_t player, std::int64_t outpostId) {
  // Also refuses an outpost nobody owns, since an empty optional differs from any player.
  if (outpostOwner(ctx, outpostId) != player) return std::nullopt;
  const MapHome old = homeOf(ctx, player);
  Json record = homeRecord(ctx, player);
  Json outposts = Json::array();
  std::optional<MapHome::Outpost> target;
  for (const MapHome::Outpost& o : old.outposts) {
    if (o.id == outpostId) {
      target = o;
      continue;
    }
    outposts.push_back(Json{{"x", o.x}, {"y", o.y}, {"id", o.id}});
  }
  // Nothing has been written up to here, so a refusal leaves home and outpost as they were.
  if (!target) return std::nullopt;
  const Json oldCell = storedCell(ctx, old.x, old.y);
  putCell(ctx, old.x, old.y, Json{{"i", oldCell.value("i", 100)}, {"b", 0}});
  Json cell = storedCell(ctx, target->x, target->y);
  cell["b"] = 2;
  cell["uid"] = player;
  cell["bid"] = mainYardMapId(player);
  cell["n"] = nameOf(ctx, player);
  putCell(ctx, target->x, target->y, cell);
  // The cell now carries the main yard's id, so the outpost's own id is dropped, in line with the
  // list that leaves it out.
  ctx.store.putValue(outpostKey(outpostId), "null");
  record["x"] = target->x;
  record["y"] = target->y;
  record["outposts"] = outposts;
  ctx.store.putValue(homeKey(player), qf::json::encode(record));
  return fromRecord(record);
}

void applyMonsterUpdates(Context& ctx, std::int64_t caller, const Json& updates) {
  if (!updates.is_array() || caller == 0) return;
  for (const Json& u : updates) {
    if (!u.is_object()) continue;
    const auto owned = ownYardBase(ctx, caller, wholeOf(u, "baseid"));
    if (!owned) continue;  // not the caller's yard
    const std::int64_t base = *owned;
    // Read anew for each update, so two updates for one yard add up instead of the second undoing
    // the first.
    Json yard = readYard(ctx.store, YardRoot::Base, caller, base);
    // The sent monsters replace the stored ones as a whole; they aren't merged.
    if (u.contains("m") && u["m"].is_object()) yard["monsters"] = u["m"];
    // A "p" of 1 ends the yard's protection; other values leave it as stored.
    if (wholeOf(u, "p") == 1) yard["protected"] = 0;
    writeYard(ctx.store, YardRoot::Base, caller, base, yard);
  }
}

}  // namespace qf::dev

// The hex map's side of a won attack: the cell and its yard change hands, or a wild yard on
// open ground is wrecked for good.
#include "hex_takeover.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "platform/core/value.hpp"
#include "world.hpp"
#include "world3.hpp"
#include "yard_records.hpp"

namespace qf::dev {

namespace {

// Ours: what a taken cell grants, in bands of ten levels (the last band is open-ended).
struct BuffBand {
  std::int64_t upToLevel;
  // Resource cell: banking per second (id 2), storage (id 10), id 7.
  std::int64_t banking, capacity, resourceSeven;
  // Stronghold: monster damage (id 5) and tower damage (id 6) in percent, id 7.
  std::int64_t monsterDamage, towerDamage, strongholdSeven;
};
constexpr std::array<BuffBand, 5> kBuffBands{{
    {10, 5, 25000, 1, 5, 5, 1},
    {20, 10, 60000, 2, 8, 8, 2},
    {30, 20, 150000, 3, 12, 12, 3},
    {40, 35, 400000, 4, 16, 16, 4},
    {INT64_MAX, 50, 1000000, 5, 20, 20, 5},
}};

const BuffBand& bandOf(std::int64_t level) {
  for (const BuffBand& b : kBuffBands)
    if (level <= b.upToLevel) return b;
  return kBuffBands.back();
}

std::int64_t takeoverNumber(const Json& v) { return v.is_number() ? qf::value::toInt64(v.get<double>()) : 0; }

bool isTakeoverKind(int type) { return type == kHexResource || type == kHexStronghold || type == kHexFortification; }
bool isHoldingKind(int type) { return type == kHexPlayer || type == kHexResource || type == kHexStronghold; }

// The map as one value: the header's size and types, and the records standing on it.
struct HexMap {
  const Json& header;
  int width = 0, height = 0;
  bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  std::int64_t id(int x, int y) const { return static_cast<std::int64_t>(y) * width + x + 1; }
  // A cell's type as the map shows it: what stands on it ("b") over the header's; hills (-1)
  // read as open ground.
  int typeOf(std::int64_t id, const Json& record) const {
    const int t = record.contains("b") && record["b"].is_number()
                      ? static_cast<int>(takeoverNumber(record["b"]))
                      : header["data"][static_cast<std::size_t>(id - 1)]["t"].get<int>();
    return t == -1 ? kHexEmpty : t;
  }
};

// The cell holding the yard (`user`, `base`) the attack was started on, with its record: a
// player's outpost is held by `user`; a wild holding by nobody, the attacker standing as user.
std::optional<std::pair<std::int64_t, Json>> attackedCell(Context& ctx, std::int64_t attacker, std::int64_t user,
                                                           std::int64_t base) {
  if (base == 0) return std::nullopt;  // a main yard never changes hands
  for (const std::int64_t id : hexCellsOfYard(ctx, base)) {
    const std::optional<Json> record = hexCellRecord(ctx, id);
    if (!record) continue;
    const std::int64_t holder = takeoverNumber(record->value("uid", Json(0)));
    if (holder == 0 ? user == attacker : holder == user && holder != attacker) return std::make_pair(id, *record);
  }
  return std::nullopt;
}

// The neighbour a taken fortification now strengthens (an own holding beside it) or, failing
// that, weakens (another's holding beside it, else the first cell beside it).
void addFortifyTarget(Context& ctx, const HexMap& map, std::int64_t cellId, std::int64_t attacker, Json& out) {
  const int x = static_cast<int>((cellId - 1) % map.width), y = static_cast<int>((cellId - 1) / map.width);
  std::optional<int> weakened, beside;
  for (const auto& [nx, ny] : hexNeighbours(x, y)) {
    if (!map.contains(nx, ny)) continue;
    const std::int64_t id = map.id(nx, ny);
    const Json record = hexCellRecord(ctx, id).value_or(Json::object());
    const int type = map.typeOf(id, record);
    if (!beside) beside = type;
    if (record.empty() || !isHoldingKind(type)) continue;
    if (takeoverNumber(record.value("uid", Json(0))) == attacker) {
      out["fortified"] = type;
      return;
    }
    if (!weakened) weakened = type;
  }
  if (weakened || beside) out["weakened"] = weakened ? *weakened : *beside;
}

// The yard on the cell becomes the attacker's: a player's outpost moves whole; a wild holding's
// yard, made for the cell until now, is kept from here on.
void passYard(Context& ctx, std::int64_t attacker, std::int64_t holder, std::int64_t cellId, std::int64_t base) {
  Json yard;
  if (holder != 0) {
    yard = readYard(ctx.store, YardRoot::Base, holder, base);
    writeYard(ctx.store, YardRoot::Base, holder, base, Json::object());
  } else {
    HexYard wild = hexYardOf(ctx, attacker, cellId, base);
    if (!wild.wildYard) return;
    yard = *wild.wildYard;
    for (const char* key : {"wmid", "aiattacks", "attacks"}) yard.erase(key);
  }
  const std::optional<Player> owner = ctx.store.byId(attacker);
  yard["basename"] = owner ? owner->name : "";
  writeYard(ctx.store, YardRoot::Base, attacker, base, yard);
  startNewHistory(ctx.store, YardRoot::Base, attacker, base);
}

Json takenRecord(Context& ctx, const Json& was, int type, std::int64_t attacker) {
  const std::optional<Player> owner = ctx.store.byId(attacker);
  const std::optional<HexHome> home = hexHomeOf(ctx, attacker);
  const std::optional<Json> homeRecord = home ? hexCellRecord(ctx, home->cellId) : std::nullopt;
  return Json{{"b", type},
              {"bid", was["bid"]},
              {"uid", attacker},
              {"n", owner ? owner->name : ""},
              {"l", was.value("l", Json(1))},
              {"pl", homeRecord ? homeRecord->value("pl", Json(0)) : Json(0)},
              {"fbid", std::to_string(attacker)}};
}

}  // namespace

Json hexTakeoverBuffs(int cellType, std::int64_t level) {
  const BuffBand& b = bandOf(level);
  if (cellType == kHexResource) return Json{{"2", b.banking}, {"10", b.capacity}, {"7", b.resourceSeven}};
  if (cellType == kHexStronghold) return Json{{"5", b.monsterDamage}, {"6", b.towerDamage}, {"7", b.strongholdSeven}};
  return Json::object();
}

std::optional<Json> hexAttackEnded(Context& ctx, std::int64_t attacker, std::int64_t user, std::int64_t base,
                                   double damage) {
  if (mapVersionOf(ctx, attacker) != 3) return std::nullopt;
  damage = std::isnan(damage) ? 0 : std::clamp(damage, 0.0, 100.0);
  if (damage < kHexVictoryDamage) return std::nullopt;
  HexMap map{hexHeader(ctx)};
  map.width = map.header["width"].get<int>();
  map.height = map.header["height"].get<int>();
  const auto found = attackedCell(ctx, attacker, user, base);
  if (!found) return std::nullopt;
  const auto& [cellId, record] = *found;
  const int type = map.typeOf(cellId, record);
  const std::int64_t holder = takeoverNumber(record.value("uid", Json(0)));
  if (type == kHexEmpty) {
    // A wild-monster yard on open ground is wrecked and stays so.
    if (holder != 0) return std::nullopt;
    Json wrecked = record;
    wrecked["d"] = 1;
    setHexCellRecord(ctx, cellId, wrecked);
    return std::nullopt;
  }
  if (!isTakeoverKind(type)) return std::nullopt;
  passYard(ctx, attacker, holder, cellId, base);
  setHexCellRecord(ctx, cellId, takenRecord(ctx, record, type, attacker));
  const std::int64_t level = takeoverNumber(record.value("l", Json(1)));
  Json takeover = hexTakeoverBuffs(type, level);
  takeover["level"] = level;
  if (type == kHexFortification) addFortifyTarget(ctx, map, cellId, attacker, takeover);
  return takeover;
}

}  // namespace qf::dev

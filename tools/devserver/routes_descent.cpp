#include <algorithm>
#include <stdexcept>
#include <string>

#include "descent.hpp"
#include "developed_yard.hpp"
#include "routes.hpp"
#include "yard_records.hpp"
#include "platform/core/value.hpp"

namespace qf::dev {

namespace {

using Json = qf::json::Json;

constexpr std::uint64_t kDescentSeed = 7000;  // the same depth gives the same yard

std::string rowsKey(std::int64_t player) { return "descent/rows/" + std::to_string(player); }
std::string lootKey(std::int64_t player) { return "descent/loot/" + std::to_string(player); }

std::int64_t number(const Json& v) { return v.is_number() ? qf::value::toInt64(v.get<double>()) : 0; }

Json stored(Store& store, const std::string& key) {
  if (auto text = store.value(key)) {
    try {
      return qf::json::decode(*text);
    } catch (const qf::json::DecodeError&) {
    }
  }
  return Json();
}

}  // namespace

Json descentRows(Context& ctx, std::int64_t player) {
  Json rows = stored(ctx.store, rowsKey(player));
  if (rows.is_array()) return rows;
  rows = Json::array();
  for (int depth = 1; depth <= kDescentDepths; ++depth) rows.push_back(Json::array({kFirstDescentBase + depth - 1, depth, 0}));
  putDescentRows(ctx, player, rows);
  return rows;
}

void putDescentRows(Context& ctx, std::int64_t player, const Json& rows) {
  ctx.store.putValue(rowsKey(player), qf::json::encode(rows));
}

Json descentLoot(Context& ctx, std::int64_t player) {
  const Json kept = stored(ctx.store, lootKey(player));
  Json loot = Json::object();
  for (int n = 1; n <= 4; ++n) {
    const std::string r = "r" + std::to_string(n);
    loot[r] = kept.is_object() ? std::max<std::int64_t>(0, number(kept.value(r, Json(0)))) : 0;
  }
  return loot;
}

void putDescentLoot(Context& ctx, std::int64_t player, const Json& loot) {
  ctx.store.putValue(lootKey(player), qf::json::encode(loot));
}

std::optional<int> descentDepth(Context& ctx, std::int64_t player, std::int64_t base) {
  for (const Json& row : descentRows(ctx, player))
    if (row.is_array() && row.size() >= 3 && number(row[0]) == base) return static_cast<int>(number(row[1]));
  return std::nullopt;
}

int descentTowers(int depth) { return std::clamp(depth, 1, kDescentDepths) == kDescentDepths ? 1 : 0; }

namespace {

// The harvesters and silos a depth's camp keeps beside its hall.
int descentStores(int depth) { return 2 + std::clamp(depth, 1, kDescentDepths) / 4; }

// The n-th place round the hall (n from 1), square ring after square ring, far enough apart
// for any kept building.
std::pair<std::int64_t, std::int64_t> campPlace(int n) {
  constexpr std::int64_t kStep = 150;
  for (int ring = 1;; ++ring) {
    const int side = 2 * ring;
    if (n > 4 * side) {
      n -= 4 * side;
      continue;
    }
    const int edge = (n - 1) / side, along = (n - 1) % side;
    const std::int64_t a = kStep * (along - ring), r = kStep * ring;
    switch (edge) {
      case 0: return {a, -r};
      case 1: return {r, a};
      case 2: return {-a, r};
      default: return {-r, -a};
    }
  }
}

}  // namespace

std::optional<Json> descentYard(Context& ctx, std::int64_t player, std::int64_t base) {
  const std::optional<int> depth = descentDepth(ctx, player, base);
  if (!depth) return std::nullopt;
  // A level-1 hall's yard, of which the camp keeps only a few buildings.
  DevelopedYard spec{kDescentSeed + static_cast<std::uint64_t>(std::max(*depth, 0)), 1};
  spec.champions = false;
  Json yard = developedYard(ctx.options.assetsDir, spec, ctx.now());
  // The tribe's yards are camps that a surface army, worn down by the realm's venom, takes one
  // after another: the hall with a few harvesters and silos close round it, and level-1 sniper
  // tower at the last depth; no walls, traps, housed defenders or champions.
  Json kept = Json::object();
  int stores = descentStores(*depth), towers = descentTowers(*depth), placed = 0;
  for (const auto& [key, b] : yard["buildingdata"].items()) {
    const std::int64_t type = number(b.value("t", Json(0)));
    const bool store = (type >= 1 && type <= 4) || type == 6, tower = type == 21;
    if (type != 14 && !(store && stores > 0) && !(tower && towers > 0)) continue;
    Json camp = b;
    if (type == 14) {
      camp["X"] = 0;
      camp["Y"] = 0;
    } else {
      const auto [x, y] = campPlace(++placed);
      camp["X"] = x;
      camp["Y"] = y;
      if (store) --stores;
      if (tower) {
        --towers;
        camp["l"] = 1;
      }
    }
    kept[key] = camp;
  }
  yard["buildingdata"] = kept;
  yard["monsters"] = Json{{"saved", ctx.now()}, {"housed", Json::object()}, {"space", 0}};
  yard["champion"] = "null";
  yard["wmid"] = base;
  yard["aiattacks"] = Json::object();
  yard["attacks"] = Json::array();
  return yard;
}

void descentYardDestroyed(Context& ctx, std::int64_t player, std::int64_t base, const Json& loot) {
  Json rows = descentRows(ctx, player);
  bool marked = false;
  for (Json& row : rows)
    if (row.is_array() && row.size() >= 3 && number(row[0]) == base) {
      row[2] = 1;
      marked = true;
    }
  if (!marked) return;
  putDescentRows(ctx, player, rows);
  // The player's descent level follows: 1 + the depths fallen, 14 once all have.
  std::int64_t fallen = 0;
  for (const Json& row : rows)
    if (row.is_array() && row.size() >= 3 && number(row[2]) == 1) ++fallen;
  Json home = readYard(ctx.store, YardRoot::Base, player, 0);
  if (!home["stats"].is_object()) home["stats"] = Json::object();
  if (!home["stats"]["other"].is_object()) home["stats"]["other"] = Json{{"s", 1}};
  Json& level = home["stats"]["other"]["descentLvl"];
  level = std::max<std::int64_t>(number(level), 1 + fallen);
  writeYard(ctx.store, YardRoot::Base, player, 0, home);
  Json total = descentLoot(ctx, player);
  if (loot.is_object())
    for (int n = 1; n <= 4; ++n) {
      const std::string r = "r" + std::to_string(n);
      total[r] = number(total[r]) + std::max<std::int64_t>(0, number(loot.value(r, Json(0))));
    }
  putDescentLoot(ctx, player, total);
}

void addDescentControl(Router& r) {
  // id (or token), rows (JSON rows [base id, depth, destroyed]) or destroyed ("all", or how
  // many depths from the first have fallen), loot (JSON "r1" to "r4"): the player's descent.
  // With destroyed, the main yard's stat says how far the player got, as its saves would.
  // Answers both.
  r.control("descent", [](Call& c) {
    const std::int64_t player = existingPlayer(c).id;
    if (c.has("rows")) {
      const Json rows = qf::json::decode(c.field("rows"));
      if (!rows.is_array()) throw std::invalid_argument("rows is a JSON array");
      putDescentRows(c.ctx, player, rows);
    }
    if (c.has("destroyed")) {
      const std::string text = c.field("destroyed");
      const int fallen = text == "all" ? kDescentDepths : std::clamp(std::stoi(text), 0, kDescentDepths);
      Json rows = Json::array();
      for (int depth = 1; depth <= kDescentDepths; ++depth)
        rows.push_back(Json::array({kFirstDescentBase + depth - 1, depth, depth <= fallen ? 1 : 0}));
      putDescentRows(c.ctx, player, rows);
      Json yard = readYard(c.ctx.store, YardRoot::Base, player, 0);
      if (!yard["stats"].is_object()) yard["stats"] = Json::object();
      if (!yard["stats"]["other"].is_object()) yard["stats"]["other"] = Json{{"s", 1}};
      yard["stats"]["other"]["descentLvl"] = 1 + fallen;
      writeYard(c.ctx.store, YardRoot::Base, player, 0, yard);
    }
    if (c.has("loot")) {
      const Json loot = qf::json::decode(c.field("loot"));
      if (!loot.is_object()) throw std::invalid_argument("loot is a JSON object");
      putDescentLoot(c.ctx, player, loot);
    }
    return Reply::json(Json{{"error", 0}, {"rows", descentRows(c.ctx, player)}, {"loot", descentLoot(c.ctx, player)}});
  });
}

}  // namespace qf::dev

// The realm map's tribes and portraits (the realm's neighbour list itself is the neighbour
// list of type "ashdeep", routes_neighbours.cpp).
#include <algorithm>
#include <string>

#include "ashdeep_map.hpp"
#include "developed_yard.hpp"
#include "platform/core/value.hpp"
#include "routes.hpp"
#include "yard_records.hpp"

namespace qf::dev {

namespace {

// The first tribe stands this many levels below the player, the last nine above her.
constexpr std::int64_t kLevelsBelow = 3;
constexpr int kPortraits = 6;

std::string rowsKey(std::int64_t player) { return "ashdeep/wmstatus/" + std::to_string(player); }

std::int64_t number(const Json& v) { return v.is_number() ? qf::value::toInt64(v.get<double>()) : 0; }

std::optional<std::int64_t> rowLevel(Context& ctx, std::int64_t player, std::int64_t base) {
  for (const Json& row : realmTribeStatus(ctx, player))
    if (row.is_array() && row.size() >= 3 && number(row[0]) == base) return number(row[1]);
  return std::nullopt;
}

}  // namespace

bool isRealmTribeBase(std::int64_t player, std::int64_t base) {
  const std::int64_t first = kRealmTribeIds + player * kRealmTribes;
  return base >= first && base < first + kRealmTribes;
}

Json realmTribeStatus(Context& ctx, std::int64_t player) {
  Json rows = decodedOr(ctx.store.value(rowsKey(player)), Json());
  if (rows.is_array()) return rows;
  const std::int64_t own = playerLevel(ctx.store, YardRoot::Ashdeep, player);
  rows = Json::array();
  for (std::int64_t slot = 0; slot < kRealmTribes; ++slot)
    rows.push_back(Json::array({kRealmTribeIds + player * kRealmTribes + slot,
                                std::max<std::int64_t>(1, own - kLevelsBelow + slot), 0}));
  ctx.store.putValue(rowsKey(player), qf::json::encode(rows));
  return rows;
}

std::optional<Json> realmTribeYard(Context& ctx, std::int64_t player, std::int64_t base) {
  if (!isRealmTribeBase(player, base)) return std::nullopt;
  const std::optional<std::int64_t> level = rowLevel(ctx, player, base);
  if (!level) return std::nullopt;
  // The same tribe base at the same level gives the same yard.
  DevelopedYard spec{static_cast<std::uint64_t>(base) * 31u + static_cast<std::uint64_t>(*level),
                     static_cast<int>(std::clamp<std::int64_t>(*level, 1, 10))};
  spec.champions = false;
  Json yard = developedYard(ctx.options.assetsDir, spec, ctx.now());
  yard["wmid"] = base;
  yard["aiattacks"] = Json::object();
  yard["attacks"] = Json::array();
  return yard;
}

void markRealmTribeDestroyed(Context& ctx, std::int64_t player, std::int64_t base) {
  if (!isRealmTribeBase(player, base)) return;
  Json rows = realmTribeStatus(ctx, player);
  for (Json& row : rows)
    if (row.is_array() && row.size() >= 3 && number(row[0]) == base) row[2] = 1;
  ctx.store.putValue(rowsKey(player), qf::json::encode(rows));
}

std::string realmPortraitAddress(const Call& c, std::int64_t player) {
  return "http://" + c.req.get_header_value("Host") + "/assets/ashdeep/neighbour_portrait" +
         std::to_string(player % kPortraits) + ".png";
}

void addAshdeepMapControl(Router& r) {
  // userid (or token); rows (a JSON array of [base id, level, destroyed]): the player's realm
  // tribes from now on. Answers the rows.
  r.control("ashdeeptribes", [](Call& c) {
    const auto p = c.has("token") ? c.ctx.store.byToken(c.field("token"))
                                  : c.ctx.store.byId(qf::value::textToInt64(c.field("userid")));
    if (!p) return Reply::error("no such player");
    if (c.has("rows")) {
      const Json rows = decodedOr(c.field("rows"), Json());
      if (!rows.is_array()) return Reply::error("rows is a JSON array");
      c.ctx.store.putValue(rowsKey(p->id), qf::json::encode(rows));
    }
    return Reply::json(Json{{"error", 0}, {"rows", realmTribeStatus(c.ctx, p->id)}});
  });
}

}  // namespace qf::dev

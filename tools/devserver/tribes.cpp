/*
 * Keeps a player's list of wild bases in the store and builds the yard that answers for one of
 * them. The list is made from the town hall in the player's main yard when no readable one is
 * stored; later calls read the stored rows, so levels don't follow the player's growth. tribeYard
 * takes a base's level from its row and passes it with the tribe to madeTribeYard, which fits the
 * generated yard to the tribe. The yard isn't stored here; the row's destroyed mark is what lasts
 * between calls.
 */
#include "tribes.hpp"

#include <algorithm>
#include <string>

#include "developed_yard.hpp"
#include "platform/core/value.hpp"
#include "yard_records.hpp"

namespace qf::dev {

namespace {

using Json = qf::json::Json;

constexpr std::int64_t kBasesPerTribe = 10;
constexpr std::int64_t kTribes = 4;
// Levels run from three below the player's to six above it.
constexpr std::int64_t kLevelsBelow = 3;
constexpr int kJuiceTribe = 2;  // 0-based: Zeroviro, bases 21 to 30
// The buildings only a juice tribe's yard keeps: the juicer, its hatcheries, their centre.
constexpr int kJuiceBuildings[] = {9, 13, 16};

std::string wildStatusKey(std::int64_t player) { return "wmstatus/" + std::to_string(player); }

// Ids start at 1, hence the subtraction: base 10 gives 0, base 11 gives 1 and base 30 gives 2.
int tribeIndex(std::int64_t base) { return static_cast<int>((base - 1) / kBasesPerTribe); }

std::int64_t rowNumber(const Json& v) { return v.is_number() ? qf::value::toInt64(v.get<double>()) : 0; }

int ownTownHallLevel(const Json& yard) {
  if (!yard.contains("buildingdata") || !yard["buildingdata"].is_object()) return 1;
  for (const auto& [key, b] : yard["buildingdata"].items())
    if (b.is_object() && rowNumber(b.value("t", Json(0))) == 14) return static_cast<int>(std::max<std::int64_t>(1, rowNumber(b.value("l", Json(1)))));
  return 1;
}

// A missing, undecodable or non-array record comes back as a JSON null, which wildBaseStatus takes
// as the sign to make the rows anew.
Json storedWildStatus(Store& store, std::int64_t player) {
  if (auto text = store.value(wildStatusKey(player))) {
    try {
      Json rows = qf::json::decode(*text);
      if (rows.is_array()) return rows;
    } catch (const qf::json::DecodeError&) {
    }
  }
  return Json();
}

// The centre (type 16) isn't asked for, but a juicer without a hatchery is not enough.
bool hasJuiceBuildings(const Json& yard) {
  bool juicer = false, hatchery = false;
  for (const auto& [key, b] : yard["buildingdata"].items()) {
    const std::int64_t t = rowNumber(b.value("t", Json(0)));
    juicer = juicer || t == 9;
    hatchery = hatchery || t == 13;
  }
  return juicer && hatchery;
}

void removeJuiceBuildings(Json& yard) {
  Json kept = Json::object();
  for (const auto& [key, b] : yard["buildingdata"].items()) {
    const std::int64_t t = rowNumber(b.value("t", Json(0)));
    if (std::find(std::begin(kJuiceBuildings), std::end(kJuiceBuildings), t) == std::end(kJuiceBuildings)) kept[key] = b;
  }
  yard["buildingdata"] = kept;
}

}  // namespace

bool isTribeBase(std::int64_t base) { return base >= 1 && base <= kTribes * kBasesPerTribe; }

Json wildBaseStatus(Context& ctx, std::int64_t player) {
  Json rows = storedWildStatus(ctx.store, player);
  if (rows.is_array()) return rows;
  const std::int64_t own = ownTownHallLevel(readYard(ctx.store, YardRoot::Base, player, 0));
  rows = Json::array();
  for (std::int64_t base = 1; isTribeBase(base); ++base) {
    // With a town hall of 5, base 1 gets level 2 and base 10 gets level 11; with a town hall of 1,
    // bases 1 to 4 all get level 1. The upper end isn't capped here but in tribeYard.
    const std::int64_t level = std::max<std::int64_t>(1, own - kLevelsBelow + (base - 1) % kBasesPerTribe);
    rows.push_back(Json::array({base, level, 0}));
  }
  ctx.store.putValue(wildStatusKey(player), qf::json::encode(rows));
  return rows;
}

std::optional<Json> tribeYard(Context& ctx, std::int64_t player, std::int64_t base) {
  if (!isTribeBase(base)) return std::nullopt;
  std::optional<std::int64_t> level;
  for (const Json& row : wildBaseStatus(ctx, player))
    if (row.is_array() && row.size() >= 3 && rowNumber(row[0]) == base) level = rowNumber(row[1]);
  if (!level) return std::nullopt;
  const int tribe = tribeIndex(base);
  // The seed takes the level before clamping: tribe 2 at level 11 has town hall 10 and seed 2011.
  // Bases of one tribe and level share a seed.
  return madeTribeYard(ctx, tribe, static_cast<int>(std::clamp<std::int64_t>(*level, 1, 10)),
                       static_cast<std::uint64_t>(tribe * 1000 + *level), base);
}

Json madeTribeYard(Context& ctx, int tribe, int townHall, std::uint64_t seed, std::int64_t wmid) {
  // A juice tribe's yard has hatcheries and a juicer, so it takes the lowest town hall that
  // allows them when its own is lower.
  DevelopedYard spec{seed, std::clamp(townHall, 1, 10)};
  Json yard = developedYard(ctx.options.assetsDir, spec, ctx.now());
  // The seed stays the same while the hall rises, and the bound of 10 ends the search even if no
  // yard had both buildings.
  while (tribe == kJuiceTribe && !hasJuiceBuildings(yard) && spec.townHall < 10) {
    ++spec.townHall;
    yard = developedYard(ctx.options.assetsDir, spec, ctx.now());
  }
  if (tribe != kJuiceTribe) removeJuiceBuildings(yard);
  yard["wmid"] = wmid;
  yard["aiattacks"] = Json::object();
  yard["attacks"] = Json::array();
  return yard;
}

int townHallLevelOf(const Json& yard) { return ownTownHallLevel(yard); }

void markWildBaseDestroyed(Context& ctx, std::int64_t player, std::int64_t base) {
  Json rows = wildBaseStatus(ctx, player);
  bool marked = false;
  for (Json& row : rows)
    if (row.is_array() && row.size() >= 3 && rowNumber(row[0]) == base) {
      row[2] = 1;
      marked = true;
    }
  if (marked) ctx.store.putValue(wildStatusKey(player), qf::json::encode(rows));
}

}  // namespace qf::dev

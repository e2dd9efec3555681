/*
 * Keeps alliances as JSON entries in the store: one per player for membership, and one per
 * alliance for its record and for its powers. Lookups start from a player, whose membership entry
 * gives the alliance id that the other keys are built from. An entry that is absent or of the
 * wrong shape reads as no alliance, no record or no powers. The test control writes these entries;
 * the reply helpers only read them, adding what they find to replies and cell records.
 */
#include "alliances.hpp"

#include <algorithm>
#include <set>
#include <string>

#include "world.hpp"

namespace qf::dev {

namespace {
std::string membershipKey(std::int64_t player) { return "alliance/member/" + std::to_string(player); }
std::string allianceKey(std::int64_t alliance) { return "alliance/record/" + std::to_string(alliance); }
std::string powersKey(std::int64_t alliance) { return "alliance/powers/" + std::to_string(alliance); }

// A missing key, a non-object or a value that is not a number gives 0, which callers take as no
// owner or as a power already ended.
std::int64_t wholeAt(const Json& o, const char* key) {
  return o.is_object() && o.contains(key) && o[key].is_number() ? o[key].get<std::int64_t>() : 0;
}
}  // namespace

std::optional<std::int64_t> allianceOf(Context& ctx, std::int64_t player) {
  const Json m = decodedOr(ctx.store.value(membershipKey(player)), Json());
  if (!m.is_object() || !m.contains("alliance_id") || !m["alliance_id"].is_number_integer()) return std::nullopt;
  const std::int64_t id = m["alliance_id"].get<std::int64_t>();
  return id > 0 ? std::optional<std::int64_t>(id) : std::nullopt;
}

Json allianceRecord(Context& ctx, std::int64_t alliance) {
  Json a = decodedOr(ctx.store.value(allianceKey(alliance)), Json());
  if (!a.is_object()) return Json();
  // Callers can rely on relationships being an object; this repairs only the returned copy, not
  // the stored entry.
  if (!a.contains("relationships") || !a["relationships"].is_object()) a["relationships"] = Json::object();
  return a;
}

Json alliancePowers(Context& ctx, std::int64_t player) {
  Json out = Json::array();
  const auto alliance = allianceOf(ctx, player);
  if (!alliance) return out;
  const Json kept = decodedOr(ctx.store.value(powersKey(*alliance)), Json::array());
  if (!kept.is_array()) return out;
  const std::int64_t now = ctx.now();
  // A power ends at its endtime, so one with endtime equal to now is left out. Ended powers stay
  // stored; they are only filtered here.
  for (const Json& p : kept)
    if (p.is_object() && p.contains("id") && p["id"].is_string() && wholeAt(p, "endtime") > now)
      out.push_back(Json{{"id", p["id"]}, {"endtime", wholeAt(p, "endtime")}});
  return out;
}

bool allianceHolds(Context& ctx, std::int64_t player, const std::string& power) {
  for (const Json& p : alliancePowers(ctx, player))
    if (p["id"] == power) return true;
  return false;
}

void addAllianceFields(Context& ctx, Json& reply, std::int64_t owner, std::int64_t visitor, bool ownMainYard) {
  if (ownMainYard) {
    const auto alliance = allianceOf(ctx, owner);
    const Json record = alliance ? allianceRecord(ctx, *alliance) : Json();
    // Without a record neither key is set, even if the alliance has powers stored.
    if (!record.is_object()) return;
    reply["alliancedata"] = record;
    reply["powerups"] = alliancePowers(ctx, owner);
    return;
  }
  // A member whose alliance has no running powers still gets the key, with an empty list; a
  // visitor in no alliance gets no key.
  if (visitor != 0 && visitor != owner && allianceOf(ctx, visitor)) reply["attpowerups"] = alliancePowers(ctx, visitor);
}

Json tagAlliances(Context& ctx, const std::vector<Json*>& records) {
  Json alliances = Json::array();
  std::set<std::int64_t> listed;
  for (Json* record : records) {
    const std::int64_t owner = wholeAt(*record, "uid");
    if (owner <= 0) continue;
    const auto alliance = allianceOf(ctx, owner);
    if (!alliance) continue;
    (*record)["aid"] = *alliance;
    // Comes after the tag, so every member's cell is marked while each record is read once. Owners
    // in alliances 7, 3 and 7 give three tags and the records of 7 and 3.
    if (!listed.insert(*alliance).second) continue;
    if (Json a = allianceRecord(ctx, *alliance); a.is_object()) alliances.push_back(std::move(a));
  }
  return alliances;
}

namespace {
// The other player's yard nearest to the player's home on the second-generation map, or none.
std::optional<std::int64_t> nearestNeighbour(Context& ctx, std::int64_t player) {
  const MapHome home = homeOf(ctx, player);
  const Json data = areaData(ctx, player, 0, 0, kWorldWidth, kWorldHeight);
  std::optional<std::int64_t> best;
  long bestDistance = 0;
  for (const auto& [cx, column] : data.items())
    for (const auto& [cy, cell] : column.items()) {
      const std::int64_t owner = wholeAt(cell, "uid");
      if (owner <= 0 || owner == player) continue;
      const long dx = std::stol(cx) - home.x, dy = std::stol(cy) - home.y, d = dx * dx + dy * dy;
      // Squared distances order the same as real ones, so no root is needed. The strict comparison
      // keeps the first yard met on a tie: offsets 3,4 and 5,0 both give 25.
      if (!best || d < bestDistance) best = owner, bestDistance = d;
    }
  return best;
}
}  // namespace

// Test control "alliance". id (or token), alliance_id: makes the player a member of that
// alliance (0 takes the player out); neighbour_alliance: makes the first other player's yard
// nearest to the player's home a member of that alliance. name, image: the alliance's record; relationships: a JSON object of alliance
// id to relation code; powers: a JSON list [{id, endtime}] or [{id, seconds}] (from now), replacing
// the alliance's powers. Answers the alliance's invitations.
Reply allianceControl(Call& c) {
  const std::int64_t alliance = std::stoll(c.field("alliance_id"));
  const auto join = [&c](std::int64_t player, std::int64_t id) {
    // Leaving stores a JSON null over the entry, which allianceOf() reads as no alliance.
    c.ctx.store.putValue(membershipKey(player), qf::json::encode(id ? Json{{"alliance_id", id}} : Json()));
  };
  if (c.has("id") || c.has("token")) {
    const std::int64_t player = existingPlayer(c).id;
    join(player, alliance);
    if (c.has("neighbour_alliance")) {
      const auto neighbour = nearestNeighbour(c.ctx, player);
      if (!neighbour) throw std::invalid_argument("no neighbour near the player's home");
      join(*neighbour, std::stoll(c.field("neighbour_alliance")));
    }
  }
  if (alliance > 0 && (c.has("name") || c.has("image") || c.has("relationships"))) {
    Json record = allianceRecord(c.ctx, alliance);
    // A new record starts with an empty name and picture 1; an existing one keeps the fields this
    // call does not send.
    if (!record.is_object()) record = Json{{"alliance_id", alliance}, {"name", ""}, {"image", 1}};
    if (c.has("name")) record["name"] = c.field("name");
    if (c.has("image")) record["image"] = std::stoll(c.field("image"));
    if (c.has("relationships")) {
      const Json rel = qf::json::decode(c.field("relationships"));
      if (!rel.is_object()) throw std::invalid_argument("relationships is not an object");
      record["relationships"] = rel;
    }
    c.ctx.store.putValue(allianceKey(alliance), qf::json::encode(record));
  }
  if (alliance > 0 && c.has("powers")) {
    const Json given = qf::json::decode(c.field("powers"));
    if (!given.is_array()) throw std::invalid_argument("powers is not a list");
    Json kept = Json::array();
    for (const Json& p : given) {
      if (!p.is_object() || !p.contains("id") || !p["id"].is_string()) throw std::invalid_argument("a power has no id");
      // seconds wins over endtime when both are sent: with now at 1000, seconds 60 stores 1060. A
      // power with neither is stored with endtime 0, which counts as ended.
      const std::int64_t end = p.contains("seconds") ? c.ctx.now() + wholeAt(p, "seconds") : wholeAt(p, "endtime");
      kept.push_back(Json{{"id", p["id"]}, {"endtime", end}});
    }
    c.ctx.store.putValue(powersKey(alliance), qf::json::encode(kept));
  }
  return Reply::json(Json{{"error", 0},
                          {"invites", decodedOr(c.ctx.store.value("alliance/invites/" + std::to_string(alliance)),
                                                Json::array())}});
}

}  // namespace qf::dev

// The realm's monster roster ("ashdeepmonsters" under the Ashdeep root): what lives below, by
// kind, as a count or as one record per monster. The client may send back fewer monsters
// after some climbed to the surface, never more. And the descent's rows and loot, answered
// to the Ashdeep root's "load" of type "idescent".
#include <algorithm>
#include <stdexcept>
#include <string>

#include "descent.hpp"
#include "routes.hpp"
#include "yard_records.hpp"

namespace qf::dev {

namespace {

std::string rosterKey(std::int64_t player) { return "ashdeep/monsters/" + std::to_string(player); }

Json rosterOf(Context& ctx, std::int64_t player) {
  Json roster = decodedOr(ctx.store.value(rosterKey(player)), Json::object());
  return roster.is_object() ? roster : Json::object();
}

// The number of monsters an entry holds, or -1 for an entry that is neither form.
std::int64_t countOf(const Json& entry) {
  if (entry.is_number_integer()) return entry.get<std::int64_t>() >= 0 ? entry.get<std::int64_t>() : -1;
  if (!entry.is_array()) return -1;
  for (const Json& r : entry)
    if (!r.is_object() || !r.contains("health") || !r["health"].is_number() || r["health"].get<double>() < 0) return -1;
  return static_cast<std::int64_t>(entry.size());
}

Reply roster(Call& c) {
  if (!c.player) return Reply::error("Not logged in.");
  const std::int64_t self = c.player->id;
  const std::string type = c.field("type");
  if (type == "get") return Reply::json(Json{{"error", 0}, {"imonsters", rosterOf(c.ctx, self)}});
  if (type != "set") return Reply::error("Unknown type");
  const Json sent = qf::json::decode(c.field("imonsters"));
  if (!sent.is_object()) return Reply::error("Invalid monsters");
  const Json stored = rosterOf(c.ctx, self);
  for (const auto& [id, entry] : sent.items()) {
    const std::int64_t now = countOf(entry);
    const std::int64_t before = stored.contains(id) ? countOf(stored[id]) : 0;
    if (now < 0) return Reply::error("Invalid monsters");
    if (now > before) return Reply::error("More " + id + " than live in Ashdeep");
    // A record's health comes only from the realm: a sent record is one of those stored.
    if (entry.is_array())
      for (const Json& r : entry) {
        const Json& kept = stored[id];
        bool known = false;
        if (kept.is_array())
          for (const Json& k : kept) known = known || k == r;
        if (!known) return Reply::error("Unknown " + id + " record");
      }
  }
  c.ctx.store.putValue(rosterKey(self), qf::json::encode(sent));
  return Reply::json(Json{{"error", 0}});
}

std::string descentKey(std::int64_t player) { return "ashdeep/descent/" + std::to_string(player); }

// {"destroyed": [depths], "loot": {r1..r4}}
Json descentRecord(Context& ctx, std::int64_t player) {
  Json record = decodedOr(ctx.store.value(descentKey(player)), Json::object());
  if (!record.is_object()) record = Json::object();
  if (!record["destroyed"].is_array()) record["destroyed"] = Json::array();
  if (!record["loot"].is_object()) record["loot"] = Json::object();
  for (const char* r : {"r1", "r2", "r3", "r4"})
    if (!record["loot"][r].is_number_integer()) record["loot"][r] = 0;
  return record;
}

void keepDescent(Context& ctx, std::int64_t player, const Json& record) {
  ctx.store.putValue(descentKey(player), qf::json::encode(record));
}

bool destroyedIn(const Json& record, int depth) {
  for (const Json& d : record["destroyed"])
    if (d.is_number_integer() && d.get<int>() == depth) return true;
  return false;
}

// The depths a test seeds: "all", a count from the top ("2": depths 1 and 2) or none.
Json seededDepths(const std::string& text) {
  Json out = Json::array();
  const int count = text == "all" ? kDescentDepths : std::clamp(std::stoi(text), 0, kDescentDepths);
  for (int d = 1; d <= count; ++d) out.push_back(d);
  return out;
}

}  // namespace

std::optional<int> descentDepthOf(std::int64_t baseid) {
  const std::int64_t depth = baseid - kFirstDescentBaseId + 1;
  if (depth < 1 || depth > kDescentDepths) return std::nullopt;
  return static_cast<int>(depth);
}

Json descentRows(Context& ctx, std::int64_t player) {
  const Json record = descentRecord(ctx, player);
  Json rows = Json::array();
  for (int depth = 1; depth <= kDescentDepths; ++depth)
    rows.push_back(Json::array({kFirstDescentBaseId + depth - 1, depth, destroyedIn(record, depth) ? 1 : 0}));
  return rows;
}

Json descentLoot(Context& ctx, std::int64_t player) { return descentRecord(ctx, player)["loot"]; }

bool markDescentDestroyed(Context& ctx, std::int64_t player, int depth) {
  Json record = descentRecord(ctx, player);
  if (depth < 1 || depth > kDescentDepths || destroyedIn(record, depth)) return false;
  record["destroyed"].push_back(depth);
  keepDescent(ctx, player, record);
  return true;
}

void addDescentLoot(Context& ctx, std::int64_t player, const Json& loot) {
  Json record = descentRecord(ctx, player);
  if (loot.is_object())
    for (const char* r : {"r1", "r2", "r3", "r4"})
      if (loot.contains(r) && loot[r].is_number() && loot[r].get<double>() > 0)
        record["loot"][r] = record["loot"][r].get<std::int64_t>() + static_cast<std::int64_t>(loot[r].get<double>());
  keepDescent(ctx, player, record);
}

Reply descentLoad(Call& c) {
  if (!c.player) return Reply::error("Not logged in.");
  const std::int64_t self = c.player->id;
  return Reply::json(Json{{"error", 0}, {"wmstatus", descentRows(c.ctx, self)}, {"resources", descentLoot(c.ctx, self)}});
}

void addAshdeepRoutes(Router& r) { r.api("qf/base/ashdeepmonsters", roster); }

void addAshdeepControl(Router& r) {
  // id (or token), imonsters (a JSON object): the player's realm roster. Answers the roster.
  r.control("ashdeepmonsters", [](Call& c) {
    const std::int64_t player = existingPlayer(c).id;
    if (c.has("imonsters")) {
      const Json roster = qf::json::decode(c.field("imonsters"));
      if (!roster.is_object()) throw std::invalid_argument("imonsters is a JSON object");
      c.ctx.store.putValue(rosterKey(player), qf::json::encode(roster));
    }
    return Reply::json(Json{{"error", 0}, {"imonsters", rosterOf(c.ctx, player)}});
  });
  // id (or token), destroyed ("all" or how many depths from the top have fallen), loot (a JSON
  // object r1..r4): the player's descent. Answers the rows and the loot.
  r.control("descent", [](Call& c) {
    const std::int64_t player = existingPlayer(c).id;
    Json record = descentRecord(c.ctx, player);
    if (c.has("destroyed")) record["destroyed"] = seededDepths(c.field("destroyed"));
    if (c.has("loot")) {
      const Json loot = qf::json::decode(c.field("loot"));
      if (!loot.is_object()) throw std::invalid_argument("loot is a JSON object");
      for (const char* r : {"r1", "r2", "r3", "r4"})
        record["loot"][r] = loot.contains(r) && loot[r].is_number_integer() ? loot[r].get<std::int64_t>() : 0;
    }
    keepDescent(c.ctx, player, record);
    if (c.has("destroyed")) {
      // The main yard's stat says how far the player got, as its saves would have.
      Json yard = readYard(c.ctx.store, YardRoot::Base, player, 0);
      if (!yard["stats"].is_object()) yard["stats"] = Json::object();
      if (!yard["stats"]["other"].is_object()) yard["stats"]["other"] = Json{{"s", 1}};
      yard["stats"]["other"]["descentLvl"] = 1 + static_cast<int>(record["destroyed"].size());
      writeYard(c.ctx.store, YardRoot::Base, player, 0, yard);
    }
    return Reply::json(Json{{"error", 0}, {"wmstatus", descentRows(c.ctx, player)}, {"resources", record["loot"]}});
  });
}

}  // namespace qf::dev

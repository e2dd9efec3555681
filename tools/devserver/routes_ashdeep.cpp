// The realm's monster roster ("ashdeepmonsters" under the Ashdeep root): what lives below, by
// kind, as a count or as one record per monster. The client may send back fewer monsters
// after some climbed to the surface, never more.
#include <stdexcept>
#include <string>

#include "routes.hpp"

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

}  // namespace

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
}

}  // namespace qf::dev

// The second-generation map root: "setmapversion" keeps the player's world-map generation
// per player ("maproom/<userid>"), gives a home cell of the stored world on the first move
// and names the base root and the yard's last save id; "getarea" answers one zone of the
// world. Test control can shape the next "setmapversion" replies and seed the world.
#include <optional>
#include <stdexcept>
#include <string>

#include "alliances.hpp"
#include "routes.hpp"
#include "truces.hpp"
#include "world.hpp"
#include "world3.hpp"
#include "yard_records.hpp"

namespace qf::dev {

namespace {

std::string playerKey(std::int64_t id) { return "maproom/" + std::to_string(id); }
const char* kNextReplyKey = "fault/setmapversion/next";

// The player's map state: {"version", "homebase"}; version 1 and no home cell at first.
Json mapState(Store& store, std::int64_t id) {
  Json state = decodedOr(store.value(playerKey(id)), Json::object());
  if (!state.is_object()) state = Json::object();
  if (!state.contains("version")) state["version"] = 1;
  return state;
}

// The fields a test asked for, laid over the reply (null removes a field); counted down.
void applyNextReply(Store& store, Json& reply) {
  Json next = decodedOr(store.value(kNextReplyKey), Json());
  if (!next.is_object() || !next["fields"].is_object()) return;
  for (auto& [k, v] : next["fields"].items()) {
    if (v.is_null()) {
      reply.erase(k);
    } else {
      reply[k] = v;
    }
  }
  const std::int64_t left = next["count"].is_number() ? next["count"].get<std::int64_t>() - 1 : 0;
  next["count"] = left;
  store.putValue(kNextReplyKey, left > 0 ? qf::json::encode(next) : "null");
}

Reply setMapVersion(Call& c) {
  if (!c.player) return Reply::error("Not logged in.");
  const std::string version = c.field("version");
  if (version != "1" && version != "2") return Reply::error("Invalid map version");
  auto& store = c.ctx.store;
  const std::int64_t id = c.player->id;

  Json state = mapState(store, id);
  state["version"] = std::stoi(version);
  if (version == "2") {
    const MapHome home = homeOf(c.ctx, id);
    state["homebase"] = Json::array({home.x, home.y});
  }
  store.putValue(playerKey(id), qf::json::encode(state));

  const Json yard = readYard(store, YardRoot::Base, id, 0);
  const std::string host = c.req.get_header_value("Host");
  Json reply{{"error", 0},
             {"baseurl", "http://" + host + "/base/"},
             {"basesaveid", yard.contains("id") && yard["id"].is_number() ? yard["id"] : Json(1)}};
  if (version == "2") {
    addWorldFields(c.ctx, id, reply);
    reply.erase("empiredestroyed");
    // This reply names the outposts by their cells alone, [x, y]; the yard load adds the ids.
    for (Json& o : reply["outposts"]) o.erase(2);
  }
  applyNextReply(store, reply);
  return Reply::json(reply);
}

// A whole number field within [lo, hi], or none.
std::optional<std::int64_t> boundedField(const Call& c, const std::string& name, std::int64_t lo, std::int64_t hi) {
  const std::string v = c.field(name);
  try {
    std::size_t used = 0;
    const std::int64_t n = std::stoll(v, &used);
    if (used == v.size() && n >= lo && n <= hi) return n;
  } catch (const std::exception&) {
  }
  return std::nullopt;
}

// The player's resources and caps as the map hands them out, from the main yard's record.
Json mapResources(Store& store, std::int64_t id) {
  const Json yard = readYard(store, YardRoot::Base, id, 0);
  const Json res = yard.value("resources", Json::object());
  Json out = Json::object();
  for (const char* k : {"r1", "r2", "r3", "r4"}) out[k] = res.value(k, Json(0));
  for (const char* k : {"r1max", "r2max", "r3max", "r4max"}) out[k] = res.value(k, Json(500000));
  return out;
}

Reply getArea(Call& c) {
  if (!c.player) return Reply::error("Not logged in.");
  const auto x = boundedField(c, "x", 0, kWorldWidth - 1), y = boundedField(c, "y", 0, kWorldHeight - 1);
  const auto width = boundedField(c, "width", 1, kZoneSize), height = boundedField(c, "height", 1, kZoneSize);
  if (!x || !y || !width || !height) return Reply::error("Invalid area");
  Json data = areaData(c.ctx, c.player->id, static_cast<int>(*x), static_cast<int>(*y), static_cast<int>(*width),
                       static_cast<int>(*height));
  addTruceTimes(c.ctx, c.player->id, data);
  Json reply{{"error", 0}, {"x", *x}, {"y", *y}, {"data", std::move(data)}};
  if (c.field("sendresources") == "1") reply["resources"] = mapResources(c.ctx.store, c.player->id);
  std::vector<Json*> cells;
  for (auto& [cx, column] : reply["data"].items())
    for (auto& [cy, cell] : column.items()) cells.push_back(&cell);
  reply["alliancedata"] = tagAlliances(c.ctx, cells);
  return Reply::json(reply);
}

}  // namespace

int mapVersionOf(Context& ctx, std::int64_t player) {
  return static_cast<int>(qf::value::toInt64(mapState(ctx.store, player)["version"]));
}

void moveToThirdMap(Context& ctx, std::int64_t player) {
  Json state = mapState(ctx.store, player);
  state["version"] = 3;
  const HexHome home = moveToHexMap(ctx, player);
  state["homebase"] = Json::array({home.x, home.y});
  ctx.store.putValue(playerKey(player), qf::json::encode(state));
}

void setMapVersionOf(Context& ctx, std::int64_t player, int version) {
  if (version == 2) return moveToSecondMap(ctx, player);
  if (version == 3) return moveToThirdMap(ctx, player);
  Json state = mapState(ctx.store, player);
  state["version"] = version;
  ctx.store.putValue(playerKey(player), qf::json::encode(state));
}

void moveToSecondMap(Context& ctx, std::int64_t player) {
  Json state = mapState(ctx.store, player);
  state["version"] = 2;
  const MapHome home = homeOf(ctx, player);
  state["homebase"] = Json::array({home.x, home.y});
  ctx.store.putValue(playerKey(player), qf::json::encode(state));
}

void addMapRoomRoutes(Router& r) {
  r.root("worldmapv2/setmapversion", setMapVersion);
  r.root("worldmapv2/getarea", getArea);
}

void addMapRoomControl(Router& r) {
  // fields: a JSON object laid over the next "setmapversion" replies (a null field is left
  // out), count: how many replies (default 1). With id=<player> the reply also tells that
  // player's kept map state.
  r.control("maproom", [](Call& c) {
    Json out{{"error", 0}};
    if (c.has("fields")) {
      const Json fields = qf::json::decode(c.field("fields"));
      if (!fields.is_object()) throw std::invalid_argument("fields is a JSON object");
      const std::int64_t count = c.has("count") ? std::stoll(c.field("count")) : 1;
      c.ctx.store.putValue(kNextReplyKey, qf::json::encode(Json{{"fields", fields}, {"count", count}}));
    }
    if (c.has("id")) out["state"] = mapState(c.ctx.store, std::stoll(c.field("id")));
    return Reply::json(out);
  });
  // seed: makes the world anew from it (every home goes); outpost=<userid>: gives that
  // player an outpost near its home and answers {x, y, id}.
  r.control("world", [](Call& c) {
    Json out{{"error", 0}};
    if (c.has("seed")) makeWorld(c.ctx, static_cast<std::uint64_t>(std::stoull(c.field("seed"))));
    if (c.has("outpost")) {
      const MapHome::Outpost o = addOutpost(c.ctx, std::stoll(c.field("outpost")));
      out["x"] = o.x;
      out["y"] = o.y;
      out["id"] = o.id;
    }
    if (c.has("home")) {
      const MapHome h = homeOf(c.ctx, std::stoll(c.field("home")));
      out["home"] = Json::array({h.x, h.y});
    }
    return Reply::json(out);
  });
  // userid (or token): a new outpost beside that player's home holding only its core, as a
  // starter kit finds it; resources ({"r1": …}) are what the outpost holds, and credits Radud
  // stored with it as before Radud was the player's (the owner's first load of it folds them
  // into the player's).
  // Answers {x, y, id}.
  r.control("emptyoutpost", [](Call& c) {
    const Player owner = existingPlayer(c, "userid");
    const MapHome::Outpost o = addOutpost(c.ctx, owner.id);
    Json yard = readYard(c.ctx.store, YardRoot::Base, owner.id, o.id);
    if (c.has("credits")) yard["credits"] = std::stoll(c.field("credits"));
    if (c.has("resources")) {
      const Json resources = qf::json::decode(c.field("resources"));
      if (!resources.is_object()) throw std::invalid_argument("resources is a JSON object");
      yard["resources"] = resources;
    }
    writeYard(c.ctx.store, YardRoot::Base, owner.id, o.id, yard);
    return Reply::json(Json{{"error", 0}, {"x", o.x}, {"y", o.y}, {"id", o.id}});
  });
}

}  // namespace qf::dev

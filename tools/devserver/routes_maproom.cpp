// "setmapversion" under the second-generation map root: the player's world-map generation is
// kept per player ("maproom/<userid>"), a home cell is given on the first move, and the reply
// names the base root and the yard's last save id. Test control can shape the next replies.
#include <optional>
#include <stdexcept>
#include <string>

#include "routes.hpp"
#include "yard_records.hpp"

namespace qf::dev {

namespace {

constexpr std::int64_t kWorldSize = 500;

std::string playerKey(std::int64_t id) { return "maproom/" + std::to_string(id); }
const char* kNextReplyKey = "fault/setmapversion/next";

// The player's map state: {"version", "homebase"}; version 1 and no home cell at first.
Json mapState(Store& store, std::int64_t id) {
  Json state = decodedOr(store.value(playerKey(id)), Json::object());
  if (!state.is_object()) state = Json::object();
  if (!state.contains("version")) state["version"] = 1;
  return state;
}

// A home cell that stays the player's: spread over the world by the player's id.
Json homeCell(std::int64_t id) { return Json::array({(id * 37) % kWorldSize, (id * 91) % kWorldSize}); }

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
  if (!state.contains("homebase")) state["homebase"] = homeCell(id);
  store.putValue(playerKey(id), qf::json::encode(state));

  const Json yard = readYard(store, YardRoot::Base, id, 0);
  const std::string host = c.req.get_header_value("Host");
  Json reply{{"error", 0},
             {"baseurl", "http://" + host + "/base/"},
             {"basesaveid", yard.contains("id") && yard["id"].is_number() ? yard["id"] : Json(1)}};
  if (version == "2") {
    // The devserver keeps one yard per player, so the home yard is its main yard (id 0).
    reply["homebaseid"] = 0;
    reply["homebase"] = state["homebase"];
    reply["worldsize"] = Json::array({kWorldSize, kWorldSize});
    reply["outposts"] = Json::array();
  }
  applyNextReply(store, reply);
  return Reply::json(reply);
}

}  // namespace

void addMapRoomRoutes(Router& r) { r.root("worldmapv2/setmapversion", setMapVersion); }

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
}

}  // namespace qf::dev

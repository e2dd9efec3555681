// The third-generation map root: the header by plain GET, "setmapversion" (to the hex map
// only), "initworldmap" (the caller's own cells) and "getcells" (records by cell id, worked
// out for the caller). Test control makes the world, sets cells, friends and generations.
#include <string>

#include "routes.hpp"
#include "world.hpp"
#include "world3.hpp"

namespace qf::dev {

namespace {

Reply setHexMapVersion(Call& c) {
  if (!c.player) return Reply::error("Not logged in.");
  if (c.field("version") != "3") return Reply::error("Invalid map version");
  moveToThirdMap(c.ctx, c.player->id);
  return Reply::json(Json{{"error", 0}});
}

Reply initHexWorldMap(Call& c) {
  if (!c.player) return Reply::error("Not logged in.");
  return Reply::json(Json{{"error", 0}, {"celldata", hexOwnCells(c.ctx, c.player->id)}, {"alliancedata", Json::array()}});
}

Reply getHexCells(Call& c) {
  if (!c.player) return Reply::error("Not logged in.");
  return Reply::json(hexCellsFor(c.ctx, c.player->id, c.field("cellids")));
}

}  // namespace

std::string hexHeaderAddress(const Call& c) {
  return "http://" + c.req.get_header_value("Host") + "/worldmapv3/header.json";
}

void addWorldMap3Routes(Router& r) {
  r.get(R"(/worldmapv3/header\.json)", [](Call& c) { return Reply::json(hexHeader(c.ctx)); });
  r.root("worldmapv3/setmapversion", setHexMapVersion);
  r.root("worldmapv3/initworldmap", initHexWorldMap);
  r.root("worldmapv3/getcells", getHexCells);
}

void addWorldMap3Control(Router& r) {
  // seed (width, height): makes the hex world anew; cellid + record: sets what stands on a
  // cell ({} clears it); friends "a,b": two players become friends; id + version: sets the
  // player's generation (3 gives the home cell, answered as home).
  r.control("hexworld", [](Call& c) {
    Json out{{"error", 0}};
    if (c.has("seed")) {
      const int width = c.has("width") ? std::stoi(c.field("width")) : kHexWorldDefaultSide;
      const int height = c.has("height") ? std::stoi(c.field("height")) : kHexWorldDefaultSide;
      makeHexWorld(c.ctx, std::stoull(c.field("seed")), width, height);
    }
    if (c.has("cellid")) {
      const Json record = qf::json::decode(c.has("record") ? c.field("record") : "{}");
      if (!record.is_object()) throw std::invalid_argument("record is a JSON object");
      setHexCellRecord(c.ctx, std::stoll(c.field("cellid")), record);
    }
    if (c.has("friends")) {
      const std::string pair = c.field("friends");
      const std::size_t comma = pair.find(',');
      if (comma == std::string::npos) throw std::invalid_argument("friends is a,b");
      makeHexFriends(c.ctx, std::stoll(pair.substr(0, comma)), std::stoll(pair.substr(comma + 1)));
    }
    if (c.has("id") && c.has("version")) {
      const std::int64_t id = std::stoll(c.field("id"));
      setMapVersionOf(c.ctx, id, std::stoi(c.field("version")));
      if (const auto home = hexHomeOf(c.ctx, id); home && mapVersionOf(c.ctx, id) == 3)
        out["home"] = Json{{"x", home->x}, {"y", home->y}, {"cellid", home->cellId}};
    }
    return Reply::json(out);
  });
}

}  // namespace qf::dev

// The hex map's move of the main yard: "getfriendinfo" (the caller's friends who play on the
// hex map; their home's column and row only when they play in the caller's world) and
// "relocate" (beside such a friend, on a free cell next to the friend's home, else on a
// random free cell; or, without a friend, on a random free cell), which answers the address
// of the map header of the caller's world. A move starts a cool-down of its own; a move
// asked for during it is refused. Test control sets a player's world and cool-down.
#include <algorithm>
#include <optional>
#include <string>

#include "routes.hpp"
#include "world.hpp"
#include "world3.hpp"

namespace qf::dev {

namespace {

constexpr std::int64_t kRelocationCooldownSeconds = 24 * 60 * 60;
// The devserver keeps one hex world; a player's world id is only a label that test control
// may change, to show friends who play elsewhere.
constexpr std::int64_t kHexWorldId = 1;

std::string worldKey(std::int64_t player) { return "world3/worldid/" + std::to_string(player); }
std::string lastMoveKey(std::int64_t player) { return "world3/relocated/" + std::to_string(player); }

std::int64_t worldOf(Context& ctx, std::int64_t player) {
  const Json id = decodedOr(ctx.store.value(worldKey(player)), Json(kHexWorldId));
  return id.is_number_integer() ? id.get<std::int64_t>() : kHexWorldId;
}

// Seconds left of the player's cool-down, 0 when none runs.
std::int64_t cooldownLeft(Context& ctx, std::int64_t player) {
  const Json at = decodedOr(ctx.store.value(lastMoveKey(player)), Json());
  if (!at.is_number_integer()) return 0;
  return std::max<std::int64_t>(0, at.get<std::int64_t>() + kRelocationCooldownSeconds - ctx.now());
}

// A friend on the hex map, with a home on the current world.
std::optional<HexHome> hexFriendHome(Context& ctx, std::int64_t player, std::int64_t other) {
  if (!hexFriendsOf(ctx, player).count(other) || mapVersionOf(ctx, other) != 3) return std::nullopt;
  return hexHomeOf(ctx, other);
}

Reply friendInfo(Call& c) {
  if (!c.player) return Reply::error("Not logged in.");
  const std::int64_t self = c.player->id;
  const std::int64_t world = worldOf(c.ctx, self);
  Json friends = Json::array();
  for (const std::int64_t other : hexFriendsOf(c.ctx, self)) {
    const std::optional<HexHome> home = hexFriendHome(c.ctx, self, other);
    const std::optional<Player> who = c.ctx.store.byId(other);
    if (!home || !who) continue;
    const std::optional<Json> cell = hexCellRecord(c.ctx, home->cellId);
    Json entry{{"fbid", std::to_string(other)},
               {"name", who->name},
               {"userid", other},
               {"level", cell ? cell->value("pl", Json(0)) : Json(0)},
               {"worldid", worldOf(c.ctx, other)}};
    if (worldOf(c.ctx, other) == world) {
      entry["x"] = home->x;
      entry["y"] = home->y;
    }
    friends.push_back(entry);
  }
  return Reply::json(Json{{"error", 0}, {"friends", friends}});
}

Reply relocate(Call& c) {
  if (!c.player) return Reply::error("Not logged in.");
  const std::int64_t self = c.player->id;
  if (mapVersionOf(c.ctx, self) != 3 || !hexHomeOf(c.ctx, self)) return Reply::error("You are not on the world map");
  if (const std::int64_t left = cooldownLeft(c.ctx, self))
    return Reply::error("You moved your yard recently; you can move it again in " + std::to_string(left) + " seconds");

  std::optional<std::pair<int, int>> target;
  if (c.has("userid")) {
    const std::optional<std::int64_t> other = positiveNumber(c.field("userid"));
    const std::optional<HexHome> beside = other ? hexFriendHome(c.ctx, self, *other) : std::nullopt;
    if (!beside || worldOf(c.ctx, *other) != worldOf(c.ctx, self))
      return Reply::error("That player is not your friend in your world");
    for (const auto& [x, y] : hexNeighbours(beside->x, beside->y))
      if (isFreeHexCell(c.ctx, x, y)) {
        target = std::pair{x, y};
        break;
      }
  }
  if (!target) {
    Random random(static_cast<std::uint64_t>(self) * 1000003u + static_cast<std::uint64_t>(c.ctx.now()));
    target = randomFreeHexCell(c.ctx, random);
  }
  if (!target || !moveHexHome(c.ctx, self, target->first, target->second))
    return Reply::error("There is no free place on the map");
  c.ctx.store.putValue(lastMoveKey(self), std::to_string(c.ctx.now()));
  return Reply::json(Json{{"error", 0}, {"mapheaderurl", hexHeaderAddress(c)}});
}

}  // namespace

void addRelocateRoutes(Router& r) {
  r.root("worldmapv3/getfriendinfo", friendInfo);
  r.root("worldmapv3/relocate", relocate);
}

void addRelocateControl(Router& r) {
  // id, and worldid: the player's world from now on; cooldown: the seconds its cool-down
  // still runs (0 ends it). Answers the player's home cell and the cool-down left.
  r.control("relocation", [](Call& c) {
    const std::int64_t player = std::stoll(c.field("id"));
    if (c.has("worldid")) c.ctx.store.putValue(worldKey(player), std::to_string(std::stoll(c.field("worldid"))));
    if (c.has("cooldown")) {
      const std::int64_t left = std::clamp<std::int64_t>(std::stoll(c.field("cooldown")), 0, kRelocationCooldownSeconds);
      c.ctx.store.putValue(lastMoveKey(player), left ? std::to_string(c.ctx.now() - kRelocationCooldownSeconds + left)
                                                     : std::string("null"));
    }
    Json out{{"error", 0}, {"cooldown", cooldownLeft(c.ctx, player)}};
    if (const auto home = hexHomeOf(c.ctx, player)) out["home"] = Json{{"x", home->x}, {"y", home->y}, {"cellid", home->cellId}};
    return Reply::json(out);
  });
}

}  // namespace qf::dev

// The takeover of a destroyed yard on the second-generation world ("takeovercell"): the server
// prices it from its own cell records and the player's home, checks the cell (destroyed, not
// protected, not held by another player, within the flinger reach of one of the player's own
// yards), charges the stored Radud or resources and makes the cell the player's outpost. A
// price that differs from its own is refused.
#include <cmath>
#include <optional>
#include <string>

#include "alliances.hpp"
#include "routes.hpp"
#include "world.hpp"
#include "yard_records.hpp"

namespace qf::dev {

namespace takeover_rules {
namespace {

constexpr double kCap = 65000000, kLeast = 1000000, kStep = 250000;

std::int64_t wholeOf(const Json& j, const char* key) {
  if (!j.is_object() || !j.contains(key) || !j[key].is_number()) return 0;
  const double v = j[key].get<double>();
  return std::isfinite(v) ? static_cast<std::int64_t>(v) : 0;
}

std::optional<std::int64_t> exactWhole(const std::string& text) {
  try {
    std::size_t used = 0;
    const std::int64_t n = std::stoll(text, &used);
    if (used == text.size()) return n;
  } catch (const std::exception&) {
  }
  return std::nullopt;
}

// Offset columns, odd columns half a cell lower: the distance in hex steps, across the seams.
int hexDistance(int ax, int ay, int bx, int by) {
  auto cube = [](int x, int y) { return std::pair<int, int>{x, y - (x - (x & 1)) / 2}; };
  int best = 1 << 30;
  for (int sx : {-kWorldWidth, 0, kWorldWidth})
    for (int sy : {-kWorldHeight, 0, kWorldHeight}) {
      const auto [q1, r1] = cube(ax, ay);
      const auto [q2, r2] = cube(bx + sx, by + sy);
      const int dq = q2 - q1, dr = r2 - r1;
      best = std::min(best, (std::abs(dq) + std::abs(dr) + std::abs(dq + dr)) / 2);
    }
  return best;
}

bool besideHome(int x, int y, int hx, int hy) {
  if (x == hx) return y == hy - 1 || y == hy + 1;
  if (x != hx - 1 && x != hx + 1) return false;
  return y == hy || y == (hx % 2 == 0 ? hy - 1 : hy + 1);
}

// The yard's own list (set by the test control) or the player's alliance's powers now.
bool holdsPower(Context& ctx, std::int64_t player, const Json& yard, const char* name) {
  if (allianceHolds(ctx, player, name)) return true;
  const Json list = yard.value("powerups", Json::array());
  if (!list.is_array()) return false;
  for (const Json& p : list)
    if (p.is_object() && p.value("id", Json()) == Json(name)) return true;
  return false;
}

// The price in each resource, as the game sets it.
std::int64_t resourcePrice(const Json& cell, bool beside, bool conquest) {
  const bool tribe = wholeOf(cell, "b") == 1;
  double price = kLeast;
  if (tribe) {
    price = static_cast<double>(wholeOf(cell, "l")) * 562500 - 14750000;
  } else if (cell.contains("v") && cell["v"].is_number() && cell["v"].get<double>() > 0) {
    price = std::log(cell["v"].get<double>()) * 15820570.7 - 227080916.9;
  }
  price = std::max(std::floor(price / kStep + 0.5) * kStep, kLeast);
  if (!tribe) price = std::min(price, kCap);
  if (beside) price /= 2;
  if (conquest) price = std::ceil(price * 0.75);
  return static_cast<std::int64_t>(price);
}

std::int64_t radudPrice(std::int64_t resources) {
  return static_cast<std::int64_t>(std::ceil(std::pow(std::sqrt(static_cast<double>(resources) / 2), 0.75) * 4));
}

// The flinger reach of each of the player's own yards covers the cell.
bool inReach(Context& ctx, std::int64_t player, int x, int y, bool declareWar) {
  const MapHome home = homeOf(ctx, player);
  const int bonus = declareWar ? 2 : 0;
  auto reaches = [&](int cx, int cy, std::int64_t base, bool main) {
    const std::int64_t f = wholeOf(readYard(ctx.store, YardRoot::Base, player, base), "flinger");
    if (f <= 0) return false;
    const std::int64_t range = (main ? 2 + 2 * f : f) + bonus;
    return hexDistance(cx, cy, x, y) <= range;
  };
  if (reaches(home.x, home.y, 0, true)) return true;
  for (const MapHome::Outpost& o : home.outposts)
    if (reaches(o.x, o.y, o.id, false)) return true;
  return false;
}

std::optional<std::string> charge(Call& c, Json& yard, std::int64_t price) {
  const bool radud = c.has("radud"), resources = c.has("resources");
  if (radud == resources) return "Invalid price.";
  if (radud) {
    const std::int64_t asked = radudPrice(price);
    if (exactWhole(c.field("radud")) != asked) return "Invalid price.";
    const std::int64_t credits = wholeOf(yard, "credits");
    if (credits < asked) return "Not enough Radud.";
    yard["credits"] = credits - asked;
    return std::nullopt;
  }
  Json offered;
  try {
    offered = qf::json::decode(c.field("resources"));
  } catch (const qf::json::DecodeError&) {
    return "Invalid price.";
  }
  const Json expected{{"r1", price}, {"r2", price}, {"r3", price}, {"r4", price}};
  if (offered != expected) return "Invalid price.";
  Json res = yard.value("resources", Json::object());
  for (const char* k : {"r1", "r2", "r3", "r4"})
    if (wholeOf(res, k) < price) return "Not enough resources.";
  for (const char* k : {"r1", "r2", "r3", "r4"}) res[k] = wholeOf(res, k) - price;
  yard["resources"] = res;
  return std::nullopt;
}

Reply takeoverCell(Call& c) {
  if (!c.player) return Reply::error("Not logged in.");
  const std::int64_t me = c.player->id;
  const auto base = exactWhole(c.field("baseid"));
  if (!base) return Reply::error("There is no such yard.");
  const auto at = baseCell(c.ctx, *base);
  if (!at) return Reply::error("There is no such yard.");
  const Json cell = storedCell(c.ctx, at->first, at->second);
  const std::int64_t kind = wholeOf(cell, "b");
  if (wholeOf(cell, "bid") != *base || (kind != 1 && kind != 3) || wholeOf(cell, "uid") == me)
    return Reply::error("This yard cannot be taken over.");
  if (wholeOf(cell, "d") == 0) return Reply::error("The yard is not destroyed.");
  if (wholeOf(cell, "p") != 0) return Reply::error("The yard is protected.");
  const std::int64_t holder = wholeOf(cell, "lo");
  if (holder != 0 && holder != me) return Reply::error("Another player holds the yard.");
  Json yard = readYard(c.ctx.store, YardRoot::Base, me, 0);
  if (!inReach(c.ctx, me, at->first, at->second, holdsPower(c.ctx, me, yard, "ap_declarewar")))
    return Reply::error("The yard is out of your flingers' reach.");
  const MapHome home = homeOf(c.ctx, me);
  const std::int64_t price =
      resourcePrice(cell, besideHome(at->first, at->second, home.x, home.y), holdsPower(c.ctx, me, yard, "ap_conquest"));
  if (const auto refused = charge(c, yard, price)) return Reply::error(*refused);
  writeYard(c.ctx.store, YardRoot::Base, me, 0, yard);
  makeOutpost(c.ctx, me, at->first, at->second, *base);
  return Reply::json(Json{{"error", 0}});
}

}  // namespace
}  // namespace takeover_rules

void addTakeoverRoutes(Router& r) { r.root("worldmapv2/takeovercell", takeover_rules::takeoverCell); }

void addTakeoverControl(Router& r) {
  // x, y: a cell of the world; fields: a JSON object laid over its stored record (a null
  // field removes one). Answers the record.
  r.control("worldcell", [](Call& c) {
    const int x = std::stoi(c.field("x")), y = std::stoi(c.field("y"));
    Json cell = storedCell(c.ctx, x, y);
    if (c.has("fields")) {
      const Json fields = qf::json::decode(c.field("fields"));
      if (!fields.is_object()) throw std::invalid_argument("fields is a JSON object");
      for (const auto& [k, v] : fields.items()) {
        if (v.is_null())
          cell.erase(k);
        else
          cell[k] = v;
      }
      putStoredCell(c.ctx, x, y, cell);
    }
    return Reply::json(Json{{"error", 0}, {"cell", cell}});
  });
}

}  // namespace qf::dev

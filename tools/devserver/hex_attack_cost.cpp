/*
 * Prices an attack on a hex-map cell by its distance beyond the attacker's own holdings, and takes
 * the payment offered for it. chargeHexAttack has hexAttackCost work out the amounts, checks the
 * parsed offer against them and the stored main yard, and writes that yard back once, at the end.
 * A refusal is returned as text before that write, so it leaves the store as it was. An empty
 * result lets the attack go on, paid or free.
 */
#include "hex_attack_cost.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/core/md5.hpp"
#include "routes.hpp"
#include "store/RadudPrices.hpp"
#include "world3.hpp"
#include "yard_records.hpp"

namespace qf::dev {

namespace {

using Json = qf::json::Json;

// Indexed by the result of townHallLevel, whose clamp to 0 to 10 must keep matching the eleven
// entries here.
constexpr std::array<std::int64_t, 11> kPerHexByTownHall = {0,    100,   200,   400,   800,   1600,
                                                            4000, 10000, 25000, 75000, 225000};

std::int64_t whole(const Json& v) {
  if (!v.is_number()) return 0;
  const double d = v.get<double>();
  return std::isfinite(d) ? static_cast<std::int64_t>(std::trunc(d)) : 0;
}

// Odd rows sit half a cell to the right.
int hexDistance(int ax, int ay, int bx, int by) {
  // Shifts each row so that steps along both slanted axes are plain differences. From (0,0) to
  // (3,1) gives dq 3 and dr 1, the same sign, so 4 steps; to (0,2) gives dq -1 and dr 2, opposite
  // signs, where one step can change both, so the larger, 2, counts.
  auto q = [](int x, int y) { return x - static_cast<int>(std::floor(y / 2.0)); };
  const int dq = q(bx, by) - q(ax, ay), dr = by - ay;
  if (static_cast<long long>(dq) * dr >= 0) return std::abs(dq + dr);
  return std::max(std::abs(dq), std::abs(dr));
}

// 1.5, 0.5 or 1 by the last byte of the digest of "flingercosts" and the player id.
double groupFactor(std::int64_t player) {
  const std::string digest = md5Hex("flingercosts" + std::to_string(player));
  const int group = static_cast<int>(std::stoi(digest.substr(digest.size() - 2), nullptr, 16));
  if (group >= 168) return 1.5;
  if (group >= 84) return 0.5;
  return 1;
}

// The highest level among the main yard's buildings of type 14. One without a level counts as
// level 1, and a yard with no such building gives 0, which makes the price zero.
int townHallLevel(Context& ctx, std::int64_t player) {
  const Json yard = readYard(ctx.store, YardRoot::Base, player, 0);
  int level = 0;
  if (yard.contains("buildingdata") && yard["buildingdata"].is_object())
    for (const auto& [key, b] : yard["buildingdata"].items())
      if (b.is_object() && whole(b.value("t", Json(0))) == 14)
        level = std::max(level, static_cast<int>(std::max<std::int64_t>(1, whole(b.value("l", Json(1))))));
  return std::clamp(level, 0, 10);
}

// The offer as the client writes it: {"radud": n} or {"resources": [four whole numbers]}.
struct Offer {
  // parseOffer sets exactly one of the two, and chargeHexAttack relies on that when it reads
  // `radud` after finding no `resources`.
  std::optional<std::int64_t> radud;
  std::optional<std::array<std::int64_t, 4>> resources;
};
std::optional<Offer> parseOffer(const std::string& text) {
  Json v;
  try {
    v = qf::json::decode(text);
  } catch (const qf::json::DecodeError&) {
    return std::nullopt;
  }
  if (!v.is_object() || v.size() != 1) return std::nullopt;
  auto wholeOf = [](const Json& n) -> std::optional<std::int64_t> {
    if (!n.is_number()) return std::nullopt;
    const double d = n.get<double>();
    // The bound lies just under 2^53, up to which a double holds every whole number exactly, so
    // the cast loses nothing; 5.0 passes and 5.5 does not.
    if (!std::isfinite(d) || d != std::floor(d) || d < 0 || d > 9e15) return std::nullopt;
    return static_cast<std::int64_t>(d);
  };
  Offer out;
  if (v.contains("radud")) {
    out.radud = wholeOf(v["radud"]);
    if (!out.radud) return std::nullopt;
    return out;
  }
  if (v.contains("resources") && v["resources"].is_array() && v["resources"].size() == 4) {
    std::array<std::int64_t, 4> r{};
    for (std::size_t i = 0; i < 4; ++i) {
      const auto n = wholeOf(v["resources"][i]);
      if (!n) return std::nullopt;
      r[i] = *n;
    }
    out.resources = r;
    return out;
  }
  return std::nullopt;
}

}  // namespace

std::int64_t radudForResources(std::int64_t total) { return qf::radud::resourceCost(static_cast<double>(total)); }

std::array<std::int64_t, 4> hexAttackCost(Context& ctx, std::int64_t attacker, std::int64_t cellId) {
  const Json& header = hexHeader(ctx);
  const int width = header["width"].get<int>();
  // Cell ids start at 1 and run row by row: in a map 100 wide, id 203 is x 2, y 2.
  const int tx = static_cast<int>((cellId - 1) % width), ty = static_cast<int>((cellId - 1) / width);
  int beyond = -1;
  for (const Json& own : hexOwnCells(ctx, attacker)) {
    const int x = static_cast<int>(whole(own["x"])), y = static_cast<int>(whole(own["y"]));
    const int type = static_cast<int>(whole(own.value("b", Json(0))));
    const int reach = static_cast<int>(whole(own.value("r", Json(0))));
    const int d = hexDistance(x, y, tx, ty);
    if (reach > 0 && d <= reach) return {0, 0, 0, 0};  // any own cell, a fortification too
    // A fortification can make the attack free through its reach above, but the distance to pay
    // for is measured from these three kinds only.
    if (type != kHexPlayer && type != kHexResource && type != kHexStronghold) continue;
    const int past = std::max(0, d - reach);
    if (beyond < 0 || past < beyond) beyond = past;
  }
  if (beyond < 0) return {0, 0, 0, 0};
  const double perHex = static_cast<double>(kPerHexByTownHall[static_cast<std::size_t>(townHallLevel(ctx, attacker))]);
  // Level 3, factor 1.5 and 4 cells beyond reach give 400 * 1.5 * 4 = 2400, asked of each of r1 to
  // r3.
  const auto cost = static_cast<std::int64_t>(std::trunc(perHex * groupFactor(attacker) * beyond));
  return {cost, cost, cost, 0};
}

std::optional<std::string> chargeHexAttack(Context& ctx, std::int64_t attacker, std::int64_t cellId,
                                           const std::optional<std::string>& offered) {
  const std::array<std::int64_t, 4> cost = hexAttackCost(ctx, attacker, cellId);
  std::int64_t total = 0;
  for (const std::int64_t c : cost) total += c;
  if (!offered) {
    if (total > 0) return "This attack must be paid for.";
    return std::nullopt;
  }
  const std::optional<Offer> offer = parseOffer(*offered);
  if (!offer) return "Invalid attack cost.";
  Json yard = readYard(ctx.store, YardRoot::Base, attacker, 0);
  Json resources = yard.value("resources", Json::object());
  if (!resources.is_object()) resources = Json::object();
  std::array<std::int64_t, 4> held{};
  for (std::size_t i = 0; i < 4; ++i) held[i] = whole(resources.value("r" + std::to_string(i + 1), Json(0)));
  const std::int64_t credits = whole(yard.value("credits", Json(0)));

  if (offer->resources) {
    for (std::size_t i = 0; i < 4; ++i)
      if ((*offer->resources)[i] != cost[i]) return "Invalid attack cost.";
    for (std::size_t i = 0; i < 4; ++i)
      if (held[i] < cost[i]) return "Not enough resources.";
    for (std::size_t i = 0; i < 4; ++i) resources["r" + std::to_string(i + 1)] = held[i] - cost[i];
    yard["resources"] = resources;
  } else {
    // Radud buys the whole cost, or tops off what the stored resources lack, which then go too.
    std::int64_t shortfall = 0;
    for (std::size_t i = 0; i < 4; ++i) shortfall += std::max<std::int64_t>(0, cost[i] - held[i]);
    // Say the cost is 2400 each of r1 to r3 and the yard holds 2400, 1000 and 3000: the shortfall
    // is 1400, and paying the top-off leaves 0, 0 and 600.
    const std::int64_t whole = radudForResources(total), topOff = radudForResources(shortfall);
    const std::int64_t paid = *offer->radud;
    if (paid != whole && paid != topOff) return "Invalid attack cost.";
    if (credits < paid) return "Not enough Radud.";
    yard["credits"] = credits - paid;
    // Paying the whole price leaves the stored resources alone, also when both prices come out
    // equal.
    if (paid != whole) {
      for (std::size_t i = 0; i < 4; ++i)
        resources["r" + std::to_string(i + 1)] = held[i] - std::min(held[i], cost[i]);
      yard["resources"] = resources;
    }
  }
  writeYard(ctx.store, YardRoot::Base, attacker, 0, yard);
  return std::nullopt;
}

// The size is that of the text, not of the parsed record, and exactly 64 KiB still passes.
std::optional<std::string> hexBookmarkProblem(const std::string& field, const Json& record) {
  if (!record.is_object()) return "The bookmarks are not a record.";
  if (field.size() > kMostHexBookmarkBytes) return "The bookmarks are too large.";
  return std::nullopt;
}

}  // namespace qf::dev

#pragma once
// The realm map below: the tribes each player meets in the realm (their "wmstatus" rows, made
// on first asking around the level of the player's realm yard), the yard a load of one of
// them answers, and the portraits of the realm's neighbours on this server's pictures.
#include <cstdint>
#include <optional>
#include <string>

#include "router.hpp"

namespace qf::dev {

// The realm tribes' bases of a player: kRealmTribeIds + player × 10 + slot (0 to 9).
constexpr std::int64_t kRealmTribeIds = 600000000;
constexpr std::int64_t kRealmTribes = 10;

bool isRealmTribeBase(std::int64_t player, std::int64_t base);
// The player's realm rows [base id, level, destroyed], lowest level first.
qf::json::Json realmTribeStatus(Context& ctx, std::int64_t player);
// The yard of one of the player's realm tribes; none for a base the rows don't hold.
std::optional<qf::json::Json> realmTribeYard(Context& ctx, std::int64_t player, std::int64_t base);
void markRealmTribeDestroyed(Context& ctx, std::int64_t player, std::int64_t base);

// The portrait of a realm neighbour, a picture of this server as the caller reached it.
std::string realmPortraitAddress(const Call& c, std::int64_t player);

// /__test/ashdeeptribes (only with --test-control).
void addAshdeepMapControl(Router& r);

}  // namespace qf::dev

#pragma once
// Attacks on other players' yards: the neighbours a new player gets to attack, the attack a
// "load" of type "attack" starts, and the attack saves, each applied once.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "router.hpp"
#include "yard_records.hpp"

namespace qf::dev {

// Three neighbours with developed yards, their town halls one below, at and one above
// `townHall` (kept within 1 to 10); answers their player ids.
std::vector<std::int64_t> makeNeighbours(Context& ctx, std::int64_t playerId, int townHall, std::uint64_t seed);
// A player made to be met in the world: its tutorial done, and a developed yard of that town
// hall (no champions) from the seed.
void seedDevelopedPlayer(Context& ctx, const Player& player, std::uint64_t seed, int townHall);
std::vector<std::int64_t> neighboursOf(Store& store, std::int64_t playerId);

// Whether the caller's neighbour board (the realm's under the Ashdeep root) lists the player.
bool onBoard(Context& ctx, YardRoot root, std::int64_t caller, std::int64_t player);
// Why the caller may not start an attack on the player's main (or realm) yard now, by the
// rules its board entry shows: the owner in its yard, protection, an attack under way, a
// truce; none when it may.
std::optional<std::string> attackRefused(Context& ctx, YardRoot root, std::int64_t caller, std::int64_t target);
// The stored yard, or for a tribe's yard of the world never saved its made one.
qf::json::Json yardOrMadeNeighbour(Context& ctx, YardRoot root, std::int64_t user, std::int64_t base);

// The yard an attack load goes to: the one it names, or the caller's first neighbour when
// it names the caller's own main yard. None when there is nobody to attack.
struct AttackTarget {
  std::int64_t user = 0, base = 0;
};
std::optional<AttackTarget> attackTarget(Store& store, std::int64_t caller, std::int64_t user, std::int64_t base);

// Attacking another player's yard ends the attacker's own protection, as the attack's
// confirmation tells the player.
void endAttackersProtection(Context& ctx, YardRoot root, std::int64_t attacker);

// Starts an attack of `attacker` on the yard; answers its fresh id.
std::int64_t startAttack(Context& ctx, std::int64_t attacker, YardRoot root, AttackTarget target);

// A save that carries an attack's fields ("attackid" or "over").
Reply attackSave(Call& c, YardRoot root);

}  // namespace qf::dev

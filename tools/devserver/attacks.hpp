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

// Keeps with the attack what the yard it answered holds for looters: the bound of its loot
// when no stored yard of a player is its defender (a tribe's or an event's yard).
void noteAttackedYard(Context& ctx, std::int64_t attackId, const qf::json::Json& yard);

// The loot notice of the player's last attack, once: for the own yard's next load ("loot").
// A realm attack's waits for the realm yard.
std::optional<qf::json::Json> takeLastLoot(Store& store, std::int64_t player, bool ashdeep);

// A save that carries an attack's fields ("attackid" or "over"). One naming no attack (id 0)
// is answered and applies nothing; any other is taken only from the attacker of an attack this
// server started, while the attack runs; a save that brings back
// monsters the attack did not take, claims more loot than the yard held, or damages a yard
// with nothing sent in is refused with nothing stored changed.
Reply attackSave(Call& c, YardRoot root);

}  // namespace qf::dev

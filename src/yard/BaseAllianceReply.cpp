/*
 * Takes the alliance part of a server reply and passes it to the yard, the player's alliance state
 * and the powers. The alliance goes first, then the powers, which are refilled whatever the mode
 * or yard.
 */
#include "yard/BaseAllianceReply.hpp"

#include "alliances/ALLIANCES.hpp"
#include "alliances/POWERUPS.hpp"
#include "progression/ACHIEVEMENTS.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/LOGIN.hpp"
#include "yard/BASE.hpp"

namespace qf::yardalliance {

namespace {
using Json = value::Json;

// Null when the key is absent or the reply is no object; a key holding JSON null still gives a
// pointer.
const Json* keyed(const Json& reply, const char* key) {
  return reply.is_object() && reply.contains(key) ? &reply[key] : nullptr;
}

void applyAlliance(const Json& reply, bool pageReply) {
  if (GLOBAL::mode() != "build" || !BASE::isMainYard()) return;
  const bool own = BASE::_userID() == LOGIN::_playerID();
  const Json* data = keyed(reply, "alliancedata");
  if (data && data->is_object() && !data->empty()) {
    BASE::_allianceID() = data->contains("alliance_id") ? value::toInt32((*data)["alliance_id"]) : 0;
    // On another player's yard only the yard's alliance id is taken; the player's own alliance
    // stays untouched.
    if (!own) return;
    ALLIANCES::_allianceID() = BASE::_allianceID();
    ALLIANCES::_myAlliance() = ALLIANCES::SetAlliance(*data);
    if (!pageReply) ACHIEVEMENTS::Check("alliance", 1);
  } else if (own && (ALLIANCES::_allianceID() != 0 || ALLIANCES::_myAlliance())) {
    ALLIANCES::Clear();
    if (pageReply) POWERUPS::Validate();
  }
}
}  // namespace

void apply(const Json& reply, bool pageReply) {
  applyAlliance(reply, pageReply);
  // One refill for both lists: the maps are emptied once, so the defender's powers stay
  // beside the attacker's when a reply carries both.
  const Json* defender = keyed(reply, "powerups");
  const Json* attacker = keyed(reply, "attpowerups");
  // With neither list in the reply, the powers already held stay.
  if (defender || attacker) POWERUPS::Setup(defender, attacker, !pageReply);
}

}  // namespace qf::yardalliance

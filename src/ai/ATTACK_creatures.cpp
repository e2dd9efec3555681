/*
 * Tells whether the player still has a fit champion or a stored creature to attack with, and
 * closes an attack by counting the call and putting the siege weapon away.
 */
#include "ai/ATTACK.hpp"

#include "buildings/CREATURELOCKER.hpp"
#include "maproom_ashdeep/MAPROOM_DESCENT.hpp"
#include "shell/GLOBAL.hpp"
#include "siege/SiegeWeapons.hpp"

namespace qf {

void ATTACK::End() {
  ++state().endCalls;
  SiegeWeapons::deactivateWeapon();
}

bool ATTACK::hasCreaturesToAttackWith() {
  // Champions fight in Ashdeep loads only until the descent is passed.
  const bool plainLoad = GLOBAL::_loadmode() == GLOBAL::mode();
  if (plainLoad || !MAPROOM_DESCENT::DescentPassed())
    for (const GuardianRecord& g : GLOBAL::_playerGuardianData())
      if (g.status == GuardianRecord::k_CHAMPION_STATUS_NORMAL && g.hp && *g.hp > 0) return true;
  const value::Json& available = _curCreaturesAvailable();
  if (!available.is_object()) return false;
  // An entry needs both a count above zero and a key the locker knows; other entries are passed
  // over.
  for (auto it = available.begin(); it != available.end(); ++it)
    if (value::toNumber(it.value()) > 0 && CREATURELOCKER::_creatures().find(it.key())) return true;
  return false;
}

}  // namespace qf

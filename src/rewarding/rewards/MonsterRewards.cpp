/*
 * Switches a monster's blocked flag in the creature table, and for the unlocking kinds also writes
 * or erases its entry in the locker data. The unlocking methods do their locker part, then call
 * the base class for the flag.
 */
#include "rewarding/rewards/MonsterRewards.hpp"

#include "buildings/CREATURELOCKER.hpp"
#include "shell/GLOBAL.hpp"
#include "yard/BASE.hpp"

namespace qf {

namespace {

void setMonsterBlocked(const std::string& id, bool blocked) {
  // An id the table lacks is passed over.
  if (CreatureRow* row = CREATURELOCKER::_mainCreatures().find(id)) row->blocked = blocked;
}

}  // namespace

bool UnblockMonsterAward::canBeApplied() {
  return GLOBAL::mode() == "build" && !BASE::isAshdeepMainYardOrOutpost();
}
void UnblockMonsterAward::onApplication() { setMonsterBlocked(m_monsterID, false); }
void UnblockMonsterAward::reset() { setMonsterBlocked(m_monsterID, true); }

void UnblockUnlockMonsterAward::onApplication() {
  // Unlocked outright, in place of any unlocking in progress.
  CREATURELOCKER::_lockerData()[m_monsterID] = value::Json{{"t", 2}};
  UnblockMonsterAward::onApplication();
}

void UnblockUnlockMonsterAward::reset() {
  value::Json& locker = CREATURELOCKER::_lockerData();
  // Erasing by key needs a JSON object, hence the test.
  if (locker.is_object()) locker.erase(m_monsterID);
  UnblockMonsterAward::reset();
}

}  // namespace qf

/*
 * Files a target in one of three slots by its dynamic type and later answers from that slot. A
 * target of another type fills no slot, so given() is true while get() returns none.
 */
#include "projectiles/ShotTarget.hpp"

#include "buildings/BFOUNDATION.hpp"
#include "siege/weapons/Vacuum.hpp"

namespace qf {

ShotTarget::ShotTarget(IAttackable* target) : given_(target != nullptr) {
  if (!target) return;
  if (auto* m = dynamic_cast<MonsterBase*>(target)) {
    monster_ = m;
  } else if (auto* b = dynamic_cast<BFOUNDATION*>(target)) {
    building_ = b;
  } else if (auto* h = dynamic_cast<VacuumHose*>(target)) {
    hose_ = h;
  }
}

IAttackable* ShotTarget::get() const {
  if (MonsterBase* m = monster_.get()) return m;
  if (BFOUNDATION* b = building_.get()) return b;
  // The pointer returned is the one Vacuum hands out, since the kept one is const and may be
  // stale.
  if (hose_ && hose_ == Vacuum::getHose()) return Vacuum::getHose();
  return nullptr;
}

bool ShotTarget::isHose() const { return hose_ && hose_ == Vacuum::getHose(); }

}  // namespace qf

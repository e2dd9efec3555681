/*
 * Works in two phases divided by the owner's death. Before it, onDefend copies the firing data of
 * each projectile that hits and rescales the owner's graphics. The death event then spawns the
 * kept shells and empties the optional, after which onDefend only passes amounts through.
 */
#include "monsters/components/abilities/AbsorbProjectiles.hpp"

#include <cmath>

#include "buildings/BFOUNDATION.hpp"
#include "monsters/MonsterBase.hpp"
#include "platform/core/random.hpp"
#include "platform/core/value.hpp"
#include "projectiles/PROJECTILE.hpp"
#include "projectiles/PROJECTILES.hpp"

namespace qf {

double AbsorbProjectiles::onDefend(IAttackable* defender, double amount, ITargetable* source) {
  (void)defender;
  // A null source, or one that is no PROJECTILE, gives null here, and the amount goes on with
  // nothing kept.
  auto* shell = dynamic_cast<PROJECTILE*>(source);
  if (!shell || !absorbed_ || !owner) return amount;
  absorbed_->push_back({shell->_maxSpeed, value::toInt32(shell->_damage), shell->_rocket,
                        value::toInt32(shell->_splash), shell->_splashTargetFlags});
  // The cast drops any fraction. A shell without positive damage is still kept but does not add to
  // the swelling.
  if (shell->_damage > 0) damageAbsorbed_ += static_cast<std::int64_t>(shell->_damage);
  const double maximum = owner->maxHealth();
  // With 500 absorbed and a maximum health of 2000 the scale is 1.25; the check avoids dividing by
  // zero.
  if (maximum > 0) setOwnerScale(1 + static_cast<double>(damageAbsorbed_) / maximum);
  return amount;
}

void AbsorbProjectiles::setOwnerScale(double scale) {
  if (owner->_graphicMC) {
    owner->_graphicMC->setScaleX(scale);
    owner->_graphicMC->setScaleY(scale);
  }
  if (owner->_rasterData) {
    owner->_rasterData->setScaleX(scale);
    owner->_rasterData->setScaleY(scale);
  }
}

void AbsorbProjectiles::onRegister() {
  // The owner keeps the listener; it must not reach a component that has gone.
  std::weak_ptr<Component> self = weak_from_this();
  deathListener_ = owner->addEventListener(MonsterBase::k_DEATH_EVENT, [self](Event&) {
    if (auto live = self.lock()) static_cast<AbsorbProjectiles&>(*live).ownerDied();
  });
}

void AbsorbProjectiles::onUnregister() {
  owner->removeEventListener(deathListener_);
  deathListener_ = {};
}

void AbsorbProjectiles::ownerDied() {
  if (!owner || !absorbed_) return;
  const Point at{owner->x(), owner->y()};
  const std::int32_t flags = Targeting::getEnemyFlag(*owner) | Targeting::k_TARGETS_FLYING |
                             Targeting::k_TARGETS_GROUND | Targeting::k_TARGETS_BUILDINGS;
  Targeting::getTargetsInRange(found_, m_blastRadius, at, flags);
  if (!found_.empty()) {
    for (const AbsorbedShell& shell : *absorbed_) {
      // Drawn before the target is checked, so a shell whose target has gone still uses up one
      // number of the simulation's random sequence.
      const auto pick = static_cast<std::size_t>(simulationRandom().nextDouble() * (found_.size() - 1));
      const TargetInRange& r = found_[pick];
      IAttackable* target = r.monster ? static_cast<IAttackable*>(r.monster.get()) : r.building.get();
      if (!target) continue;
      PROJECTILES::Spawn(at, {target->x(), target->y()}, target, shell.maxSpeed, shell.damage, shell.rocket,
                         shell.splash, shell.splashFlags);
    }
  }
  found_.clear();
  setOwnerScale(1);
  // Ends the absorbing for good: a further death event returns at the first check and fires
  // nothing twice.
  absorbed_.reset();
}

}  // namespace qf

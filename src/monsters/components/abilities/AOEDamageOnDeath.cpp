/*
 * Turns the owner's death event into a blast: registering adds the listener, the event leads to
 * ownerDied, and unregistering removes the listener while owner is still set.
 */
#include "monsters/components/abilities/AOEDamageOnDeath.hpp"

#include "monsters/MonsterBase.hpp"

namespace qf {

AOEDamageOnDeath::AOEDamageOnDeath(std::uint32_t radius, std::int32_t flags, std::uint32_t maxTargets)
    : AOEDamage(radius, flags, maxTargets) {}

void AOEDamageOnDeath::onRegister() {
  // The owner keeps the listener; it must not reach a component that has gone.
  std::weak_ptr<Component> self = weak_from_this();
  deathListener_ = owner->addEventListener(MonsterBase::k_DEATH_EVENT, [self](Event&) {
    if (auto live = self.lock()) static_cast<AOEDamageOnDeath&>(*live).ownerDied();
  });
}

void AOEDamageOnDeath::onUnregister() {
  owner->removeEventListener(deathListener_);
  deathListener_ = {};
}

// A damage of 100 at power level 2 gives 100 * (1 + 1) = 200; at level 0 it stays 100.
double AOEDamageOnDeath::deathAmount() const { return owner->damage() * (1 + owner->powerUpLevel() * 0.5); }

void AOEDamageOnDeath::ownerDied() {
  if (!owner) return;
  dealAOEDamage(deathAmount());
}

}  // namespace qf

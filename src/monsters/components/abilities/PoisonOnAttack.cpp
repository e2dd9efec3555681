#include "monsters/components/abilities/PoisonOnAttack.hpp"

#include "monsters/MonsterBase.hpp"
#include "monsters/components/AbilityTally.hpp"
#include "monsters/components/statusEffects/CStatusEffect.hpp"

namespace qf {

double PoisonOnAttack::onAttack(IAttackable* target, double, ITargetable*) {
  auto* monster = dynamic_cast<MonsterBase*>(target);
  if (!monster || !owner) return 0;
  const double perPeriod = owner->damage() * owner->powerUpLevel() * 0.1;
  // A monster poisoned already gets a stack on its venom instead.
  monster->addStatusEffect(std::make_shared<DOTEffect>(monster, perPeriod, "venom", DOTEffect::kDOTType_Stacks, -1));
  noteAbilityAct(*this);
  return 0;
}

}  // namespace qf

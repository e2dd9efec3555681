/*
 * Adds the once-per-target blast, built with 100, the shared flags and the power-up level, when
 * that level is not 0.
 */
#include "monsters/creeps/Wormzer.hpp"

#include <memory>

#include "monsters/components/abilities/AOEDamageOnAttackOncePerTarget.hpp"
#include "monsters/creeps/KindSupport.hpp"

namespace qf {

Wormzer::Wormzer(const CreepArgs& args) : CreepBase(args) {
  if (const int level = powerUpLevel(); level != 0)
    addComponent(std::make_shared<AOEDamageOnAttackOncePerTarget>(100, blastFlags(*this), level));
}

}  // namespace qf

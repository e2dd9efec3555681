/*
 * Attaches the same once-per-target blast as Wormzer, but unconditionally and with a fixed 4 in
 * place of the power-up level.
 */
#include "monsters/creeps/ashdeep/KingWormzer.hpp"

#include <memory>

#include "monsters/components/abilities/AOEDamageOnAttackOncePerTarget.hpp"
#include "monsters/creeps/KindSupport.hpp"

namespace qf {

KingWormzer::KingWormzer(const CreepArgs& args) : CreepBase(args) {
  addComponent(std::make_shared<AOEDamageOnAttackOncePerTarget>(100, blastFlags(*this), 4));
}

}  // namespace qf

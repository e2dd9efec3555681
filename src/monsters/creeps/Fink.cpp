/*
 * The power-up level decides both whether the on-attack blast is added and how many it may strike.
 */
#include "monsters/creeps/Fink.hpp"

#include <memory>

#include "monsters/components/abilities/AOEDamageOnAttack.hpp"
#include "monsters/creeps/KindSupport.hpp"

namespace qf {

Fink::Fink(const CreepArgs& args) : CreepBase(args) {
  if (const int level = powerUpLevel(); level != 0)
    addComponent(std::make_shared<AOEDamageOnAttack>(60, blastFlags(*this), static_cast<unsigned>(level)));
}

}  // namespace qf

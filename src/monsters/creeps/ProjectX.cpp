/*
 * Powered up, it gets a death blast of radius 60 that uses the shared flags from blastFlags.
 */
#include "monsters/creeps/ProjectX.hpp"

#include <memory>

#include "monsters/components/abilities/AOEDamageOnDeath.hpp"
#include "monsters/creeps/KindSupport.hpp"

namespace qf {

ProjectX::ProjectX(const CreepArgs& args) : CreepBase(args) {
  if (poweredUp()) addComponent(std::make_shared<AOEDamageOnDeath>(60, blastFlags(*this)));
}

}  // namespace qf

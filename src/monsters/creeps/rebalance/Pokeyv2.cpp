/*
 * Powered up, it gets an AOEZergBonus component built with its own _creatureID, not a fixed id.
 */
#include "monsters/creeps/rebalance/Pokeyv2.hpp"

#include <memory>

#include "monsters/components/abilities/AOEZergBonus.hpp"

namespace qf {

Pokeyv2::Pokeyv2(const CreepArgs& args) : CreepBase(args) {
  if (poweredUp()) addComponent(std::make_shared<AOEZergBonus>(_creatureID));
}

}  // namespace qf

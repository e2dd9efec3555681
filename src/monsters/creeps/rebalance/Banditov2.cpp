/*
 * Forwards its arguments to CreepBase and adds nothing in the constructor.
 */
#include "monsters/creeps/rebalance/Banditov2.hpp"

namespace qf {

Banditov2::Banditov2(const CreepArgs& args) : CreepBase(args) {}

}  // namespace qf

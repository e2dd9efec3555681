/*
 * Replaces the base death splat with EFFECTS::Burn at the creature's position.
 */
#include "monsters/creeps/ashdeep/Spurtz.hpp"

#include "effects/EFFECTS.hpp"

namespace qf {

Spurtz::Spurtz(const CreepArgs& args) : CreepBase(args) {}

void Spurtz::deathSplat() { EFFECTS::Burn(x(), y()); }

}  // namespace qf

// The behaviours of a creep that are not straight fighting: healing, the decoy, the walk
// back to a bunker, the walks out of the yard, housing and the pen. So far each removes the
// creep at health 0 and does nothing else.
#include "monsters/CreepBase.hpp"

namespace qf {

void CreepBase::findHealingTargets() {}

bool CreepBase::explode() { return false; }

void CreepBase::airburst() {}

bool CreepBase::tickBDecoy() { return false; }

bool CreepBase::tickBDeathRun() { return health() <= 0; }

bool CreepBase::tickBHeal() { return health() <= 0; }

bool CreepBase::tickBPen() { return health() <= 0; }

bool CreepBase::tickBHousing() { return false; }

bool CreepBase::tickBBunker() { return health() <= 0; }

}  // namespace qf

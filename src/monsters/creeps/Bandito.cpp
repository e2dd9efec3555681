#include "monsters/creeps/Bandito.hpp"

#include <memory>

#include "monsters/components/abilities/BanditoAOEDamageSpin.hpp"
#include "monsters/creeps/KindSupport.hpp"

namespace qf {

// The spin gets the blast flags like the other blasting kinds (it drops the buildings
// itself), so a powered-up spin hits the monsters it fights. Kinds that reuse the class under
// another id never spin.
Bandito::Bandito(const CreepArgs& args) : CreepBase(args) {
  if (poweredUp() && _creatureID == "C7") addComponent(std::make_shared<BanditoAOEDamageSpin>(60, blastFlags(*this)));
}

}  // namespace qf

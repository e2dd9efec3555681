#include "monsters/components/abilities/GlavesOnAttack.hpp"

namespace qf {

GlavesOnAttack::GlavesOnAttack(std::uint32_t bounces) : m_amountOfGlaves(bounces) {}

double GlavesOnAttack::onAttack(IAttackable*, double, ITargetable*) {
  // Stand-in until the homing fireballs exist: no shot to set a bounce count on.
  return 0;
}

}  // namespace qf

/*
 * Lists, by address, the type descriptors of three creep classes; the start-up hook itself is
 * empty.
 */
#include "utils/exposed/ReferencedExposedStructures.hpp"

#include "monsters/creep_types/CreepType.hpp"

namespace qf {

void ReferencedExposedStructures::Include() {}

std::vector<const ExposedType*> ReferencedExposedStructures::Classes() {
  return {&CreepType::Type(), &CreepUpgrade::Type(), &CreepProps::Type()};
}

}  // namespace qf

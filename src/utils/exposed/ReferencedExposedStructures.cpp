#include "utils/exposed/ReferencedExposedStructures.hpp"

namespace qf {

// The classes saved states may name are allow-listed with ExposedDefinitionManager; this
// marker stays empty.
void ReferencedExposedStructures::Include() {}

}  // namespace qf
